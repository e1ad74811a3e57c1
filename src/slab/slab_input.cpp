// The plate input pass: reader, echo, diagnoses and point location.
#include "slab/slab_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "io/format.h"
#include "slab/slab_lines.h"
#include "slab/frontal.h"

namespace pilecap {

namespace {

using Sink = SlabLineSink;

io::Item I(std::int64_t v) { return io::Item{v}; }
io::Item R(double v) { return io::Item{v}; }

// The number of pairs of nodes among the first n at equal coordinates (three nodes at one
// place are three pairs). The nodes sorted by their coordinates put equal ones side by
// side, so a large mesh is checked in n log n, not in n^2 comparisons; a coordinate that
// is not a number equals nothing and stays out of the sort.
int coincident_pairs(const std::vector<std::array<double, 2>>& coord, std::size_t n) {
  std::vector<std::array<double, 2>> p;
  p.reserve(n);
  for (std::size_t k = 0; k < n; ++k)
    if (!std::isnan(coord[k][0]) && !std::isnan(coord[k][1])) p.push_back(coord[k]);
  auto less = [](const std::array<double, 2>& u, const std::array<double, 2>& v) {
    return u[0] < v[0] || (u[0] == v[0] && u[1] < v[1]);
  };
  std::sort(p.begin(), p.end(), less);
  long long pairs = 0;
  for (std::size_t i = 0; i < p.size();) {
    std::size_t j = i + 1;
    while (j < p.size() && p[j][0] == p[i][0] && p[j][1] == p[i][1]) ++j;
    const auto k = static_cast<long long>(j - i);
    pairs += k * (k - 1) / 2;
    i = j;
  }
  return static_cast<int>(std::min<long long>(pairs, 2147483647));
}

// What each diagnosis means, for the message that ends the run.
const char* diagnosis_text(int k) {
  static const std::array<const char*, kSlabDiagnoses + 1> text = {
      "",
      "NPOIN is not greater than 0",
      "NPOIN exceeds NELEM * NNODE",
      "NVFIX is below 0 or above NPOIN",
      "NCASE is not greater than 0",
      "NTYPE is outside 0..2",
      "NNODE is not 4, 8 or 9",
      "NDOFN is outside 2..6",
      "NMATS is not greater than 0 or exceeds NELEM",
      "NPROP is outside 3..5",
      "NGAUS is outside 1..3",
      "NDIME is outside 1..3",
      "NSTRE is outside 2..8",
      "nodes with the same coordinates",
      "elements with a material outside 1..NMATS",
      "element node entries of 0",
      "element node entries below 0 or above NPOIN",
      "a node repeated within one element",
      "nodes that no element holds",
      "nodes that no element holds, away from the origin",
      "restraints of nodes that no element holds",
      "",
      "restraints of nodes outside 1..NPOIN",
      "restraints without a restrained degree of freedom",
      "nodes restrained twice",
      "an item count below 0, or more pile heads than piles",
      "DT or DTMIN not greater than 0, or a stepping value not finite",
      "element records outside 1..NELEM, repeated or missing",
      "node records outside 1..NPOIN or repeated",
      "material records outside 1..NMATS, repeated, missing or out of range",
      "point items (loads, stiffnesses, pile heads) in no element",
      "items that point outside the model",
  };
  return k >= 1 && k <= kSlabDiagnoses ? text[static_cast<std::size_t>(k)] : "";
}

// The listing that closes a stopped input pass: the rest of the file as 80-character lines.
void post_disaster_listing(io::FreeReader& in, const PlateStreams& out) {
  slab_put(out.report, "");
  slab_put(out.report, "");
  slab_put(out.report, " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS");
  slab_put(out.report, "");
  std::string line;
  while (in.read_line(line)) {
    line.resize(80, ' ');
    slab_put(out.report, "     " + line);
  }
}

SlabOutcome data_stop(int diagnosis, int number) {
  SlabOutcome o;
  o.kind = SlabOutcomeKind::model;
  o.message = "plate data diagnosis " + std::to_string(diagnosis) + ": " + diagnosis_text(diagnosis);
  if (number > 0) o.message += " (associated number " + std::to_string(number) + ")";
  return o;
}

SlabOutcome read_stop(const io::ReadError& e, const std::string& what) {
  SlabOutcome o;
  o.kind = SlabOutcomeKind::model;
  o.message = "plate input file " + e.file + ", line " + std::to_string(e.line) + ", item " +
              std::to_string(e.item) + " of the " + what + ": ";
  if (e.kind == io::ReadError::Kind::EndOfFile)
    o.message += "the file ends early";
  else
    o.message += "\"" + e.text + "\" " + (e.reason.empty() ? std::string("cannot be read") : e.reason);
  return o;
}

class Reader {
 public:
  Reader(io::FreeReader& in, const PlateStreams& out) : in_(in), out_(out) {}

  // One record; on failure the message goes to the plate log and the runtime log.
  bool record(std::initializer_list<io::Target> targets, const std::string& what) {
    if (in_.read(targets)) {
      for (const io::Target& t : targets)
        if (const auto* p = std::get_if<double*>(&t); p && !std::isfinite(**p)) {
          io::ReadError e;
          e.kind = io::ReadError::Kind::BadValue;
          e.file = in_.error().file;
          e.line = in_.line();
          e.text = "a value";
          e.reason = "is not finite";
          return fail(e, what);
        }
      return true;
    }
    return fail(in_.error(), what);
  }

  SlabOutcome failure;

 private:
  bool fail(const io::ReadError& e, const std::string& what) {
    failure = read_stop(e, what);
    slab_put(out_.log, " " + failure.message);
    slab_put(out_.console, " " + failure.message);
    return false;
  }
  io::FreeReader& in_;
  const PlateStreams& out_;
};

void echo_control(const SlabControl& c, const Sink& report) {
  static const io::Format block1(
      "(//' NPOIN =',I4,4X,' NELEM =',I4,4X,' NVFIX =',I4,4X,' NCASE =',I4,4X,' NTYPE =',I4,4X,"
      "' NNODE =',I4,4X,' NDOFN =',I4/"
      "/' NMATS =',I4,4X,' NPROP =',I4,4X,' NGAUS =',I4,4X,' NDIME =',I4,4X,' NSTRE =',I4,4X,"
      "' NEVAB =',I4/"
      "/' NNLOD =',I4,4X,' NNSTI =',I4,4X,' NDLOD =',I4,4X,' NDSTI =',I4,4X,' NCLOD =',I4,4X,"
      "' NCSTI =',I4,' NCTSTI =',I4)");
  static const io::Format block2("(/'    DT =',F10.4,4X,'  TINI =',F10.4,4X,' TEND  =',F10.4,4X,"
                                 "' DTMIN =',F10.4,4X,' MAXITER =',I5)");
  slab_put(report, block1,
      {I(c.NPOIN), I(c.NELEM), I(c.NVFIX), I(c.NCASE), I(c.NTYPE), I(c.NNODE), I(c.NDOFN), I(c.NMATS),
       I(c.NPROP), I(c.NGAUS), I(c.NDIME), I(c.NSTRE), I(c.NEVAB), I(c.NNLOD), I(c.NNSTI), I(c.NDLOD),
       I(c.NDSTI), I(c.NCLOD), I(c.NCSTI), I(c.NCTSTI)});
  slab_put(report, block2, {R(c.DT), R(c.TINI), R(c.TEND), R(c.DTMIN), I(c.MAXITER)});
}

// The count tests; the flags of the diagnoses found are set.
std::array<int, kSlabDiagnoses + 1> CHECK1(const SlabControl& c, std::int32_t pile_count) {
  std::array<int, kSlabDiagnoses + 1> e{};
  auto out = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo || v > hi; };
  e[1] = c.NPOIN <= 0;
  e[2] = static_cast<std::int64_t>(c.NPOIN) > static_cast<std::int64_t>(c.NELEM) * c.NNODE;
  e[3] = c.NVFIX < 0 || c.NVFIX > c.NPOIN;
  e[4] = c.NCASE <= 0;
  e[5] = out(c.NTYPE, 0, 2);
  e[6] = c.NNODE != 4 && c.NNODE != 8 && c.NNODE != 9;
  e[7] = out(c.NDOFN, 2, 6);
  e[8] = c.NMATS <= 0 || c.NMATS > c.NELEM;
  e[9] = out(c.NPROP, 3, 5);
  e[10] = out(c.NGAUS, 1, 3);
  e[11] = out(c.NDIME, 1, 3);
  e[12] = out(c.NSTRE, 2, 8);
  e[25] = c.NELEM < 0 || c.NNLOD < 0 || c.NNSTI < 0 || c.NDLOD < 0 || c.NDSTI < 0 || c.NCLOD < 0 ||
          c.NCSTI < 0 || c.edge_load_count < 0 || c.edge_stiffness_count < 0 || c.NCTSTI < 0 ||
          (c.pile_flag > 0 && pile_count >= 0 && c.NCTSTI > pile_count);
  e[26] = !(c.DT > 0.0) || !(c.DTMIN > 0.0) || !std::isfinite(c.DT) || !std::isfinite(c.DTMIN) ||
          !std::isfinite(c.TINI) || !std::isfinite(c.TEND) || !std::isfinite(c.tolerance);
  return e;
}

const io::Format& values_format() {
  static const io::Format f("(1X,I7,2X,6E13.5)");
  return f;
}

void heading(const Sink& report, std::string_view title, std::string_view columns) {
  slab_put(report, "");
  slab_put(report, "");
  slab_put(report, title);
  slab_put(report, columns);
}

}  // namespace

bool locate_in_element(const PlateModel& model, std::int32_t e, double x, double y, double& xi, double& eta,
                       SlabWork& work) {
  const std::int32_t nn = model.control.NNODE;
  load_element_coordinates(model, e, work);
  double s = 0.0, t = 0.0;
  for (int iter = 1; iter <= 50; ++iter) {
    SHAPEQ(s, t, nn, work);
    double xh = 0.0, yh = 0.0, J11 = 0.0, J12 = 0.0, J21 = 0.0, J22 = 0.0;
    for (std::int32_t k = 0; k < nn; ++k) {
      xh += work.shape[k] * work.elcod[k][0];
      yh += work.shape[k] * work.elcod[k][1];
      J11 += work.deriv[k][0] * work.elcod[k][0];
      J12 += work.deriv[k][0] * work.elcod[k][1];
      J21 += work.deriv[k][1] * work.elcod[k][0];
      J22 += work.deriv[k][1] * work.elcod[k][1];
    }
    // The local axes may run along either global axis (xi along y): only a singular Jacobian ends the
    // search in this element.
    const double det = J11 * J22 - J12 * J21;
    if (det == 0.0 || !std::isfinite(det)) return false;
    const double rx = x - xh, ry = y - yh;
    const double ds = (J22 * rx - J21 * ry) / det;
    const double dt = (J11 * ry - J12 * rx) / det;
    s += ds;
    t += dt;
    if (iter < 2) continue;  // the first step from the centre is never taken as converged
    // Absolute increments: a relative test cycles as a coordinate tends to 0.
    if (std::fabs(ds) <= 1.0E-10 && std::fabs(dt) <= 1.0E-10) {
      // Points on shared nodes and sides land a rounding beyond +-1.
      constexpr double slack = 1.0 + 1.0E-8;
      if (!(s >= -slack && s <= slack && t >= -slack && t <= slack)) return false;
      xi = std::fmin(1.0, std::fmax(-1.0, s));
      eta = std::fmin(1.0, std::fmax(-1.0, t));
      return true;
    }
  }
  return false;
}

std::int32_t PNTLOC(const PlateModel& model, double x, double y, double& xi, double& eta, SlabWork& work) {
  for (std::int32_t e = 1; e <= model.control.NELEM; ++e)
    if (locate_in_element(model, e, x, y, xi, eta, work)) return e;
  return 0;
}

SlabOutcome SLABINP(io::FreeReader& in, PlateModel& model, SlabGauss& gauss, std::int32_t pile_count,
                    const PlateStreams& out) {
  model = PlateModel{};
  SlabControl& c = model.control;
  Reader rd(in, out);
  std::string title;
  if (!in.read_line(title)) {
    rd.failure = read_stop(in.error(), "title");
    slab_put(out.log, " " + rd.failure.message);
    slab_put(out.console, " " + rd.failure.message);
    return rd.failure;
  }
  title.resize(std::min<std::size_t>(title.size(), 72));
  slab_put(out.report, title);

  // 1. Control and stepping records, echo, count checks.
  if (!rd.record({&c.NPOIN, &c.NELEM, &c.NMATS, &c.NNODE, &c.NGAUS, &c.NVFIX, &c.NNLOD, &c.NNSTI, &c.NDLOD,
                  &c.NDSTI, &c.NCLOD, &c.NCSTI, &c.edge_load_count, &c.edge_stiffness_count, &c.NCTSTI,
                  &c.pile_flag},
                 "control record")) {
    post_disaster_listing(in, out);
    return rd.failure;
  }
  if (!rd.record({&c.DT, &c.TINI, &c.TEND, &c.DTMIN, &c.MAXITER, &c.tolerance}, "stepping record")) {
    post_disaster_listing(in, out);
    return rd.failure;
  }
  c.NDOFN = 6;
  c.NDIME = 2;
  c.NSTRE = 8;
  c.NPROP = 3;
  c.NTYPE = 0;
  c.NCASE = 1;
  c.NEVAB = 6 * c.NNODE;
  echo_control(c, out.report);

  const std::array<int, kSlabDiagnoses + 1> e1 = CHECK1(c, pile_count);
  static const io::Format check1_line("(//' *** DIAGNOSIS BY CHECK1, ERROR',I3)");
  int first1 = 0;
  for (int k = 1; k <= kSlabDiagnoses; ++k) {
    if (!e1[static_cast<std::size_t>(k)]) continue;
    if (first1 == 0) first1 = k;
    slab_put(out.log, check1_line, {I(k)});
    slab_put(out.report, check1_line, {I(k)});
    slab_put(out.console, check1_line, {I(k)});
  }
  if (first1 != 0) {
    post_disaster_listing(in, out);
    return data_stop(first1, 0);
  }

  // Counters of the data diagnoses.
  std::array<int, kSlabDiagnoses + 1> e2{};
  const std::size_t npoin = static_cast<std::size_t>(c.NPOIN), nelem = static_cast<std::size_t>(c.NELEM);
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);

  // 2. Elements.
  model.lnods.assign(nelem * nn, 0);
  model.matno.assign(nelem, 0);
  model.element_labels.assign(nelem, 0);
  slab_put(out.report, "");
  slab_put(out.report, "");
  slab_put(out.report, " ELEMENT   PROPERTY      NODE NUMBERS");
  {
    static const io::Format row("(12I8)");
    std::vector<char> seen(nelem + 1, 0);
    std::vector<std::int32_t> nodes(nn);
    for (std::size_t k = 0; k < nelem; ++k) {
      std::int32_t e = 0, label = 0, mat = 0;
      std::vector<io::Target> t{&e, &label, &mat};
      for (auto& n : nodes) {
        n = 0;
        t.emplace_back(&n);
      }
      if (!in.read(std::span<const io::Target>(t.data(), t.size()))) {
        rd.failure = read_stop(in.error(), "element record " + std::to_string(k + 1));
        slab_put(out.log, " " + rd.failure.message);
        slab_put(out.console, " " + rd.failure.message);
        post_disaster_listing(in, out);
        return rd.failure;
      }
      std::vector<io::Item> items{I(label), I(mat)};
      for (std::int32_t n : nodes) items.push_back(I(n));
      slab_put(out.report, row, items);
      if (e < 1 || e > c.NELEM || seen[static_cast<std::size_t>(e)]) {
        ++e2[27];
        continue;
      }
      seen[static_cast<std::size_t>(e)] = 1;
      const std::size_t e0 = static_cast<std::size_t>(e - 1);
      model.matno[e0] = mat;
      model.element_labels[e0] = label;
      for (std::size_t i = 0; i < nn; ++i) model.lnods[e0 * nn + i] = nodes[i];
    }
    for (std::size_t e = 1; e <= nelem; ++e) e2[27] += !seen[e];
  }

  // 3. Nodes, until the record of node NPOIN.
  model.coord.assign(npoin, {0.0, 0.0});
  model.node_labels.assign(npoin, 0);
  {
    std::vector<char> seen(npoin + 1, 0);
    for (std::int32_t n = 0, record = 1; n != c.NPOIN; ++record) {
      std::int32_t label = 0;
      double x = 0.0, y = 0.0;
      if (!rd.record({&n, &label, &x, &y}, "node record " + std::to_string(record))) {
        post_disaster_listing(in, out);
        return rd.failure;
      }
      if (n < 1 || n > c.NPOIN || seen[static_cast<std::size_t>(n)]) {
        ++e2[28];
        continue;
      }
      seen[static_cast<std::size_t>(n)] = 1;
      model.coord[static_cast<std::size_t>(n - 1)] = {x, y};
      model.node_labels[static_cast<std::size_t>(n - 1)] = label;
    }
  }
  slab_put(out.report, "");
  slab_put(out.report, "");
  slab_put(out.report, "   NODAL POINT COORDINATES");
  slab_put(out.report, "     NODE          X            Y");
  {
    static const io::Format row("(1X,I8,2F13.4)");
    for (std::size_t n = 0; n < npoin; ++n)
      slab_put(out.report, row, {I(model.node_labels[n]), R(model.coord[n][0]), R(model.coord[n][1])});
  }
  auto node_label = [&](std::int32_t n) -> std::int64_t {
    return n >= 1 && n <= c.NPOIN ? model.node_labels[static_cast<std::size_t>(n - 1)] : n;
  };
  auto element_label = [&](std::int32_t e) -> std::int64_t {
    return e >= 1 && e <= c.NELEM ? model.element_labels[static_cast<std::size_t>(e - 1)] : e;
  };

  // 4. Restraints.
  heading(out.report, " RESTRAINED NODES", "    NODF  CODF       FIXED VALUES");
  {
    static const io::Format row("(1X,I7,2X,6I1,6E13.5)");
    for (std::int32_t k = 1; k <= c.NVFIX; ++k) {
      SlabRestraint r;
      auto& cd = r.code;
      auto& v = r.value;
      if (!rd.record({&r.node, &cd[0], &cd[1], &cd[2], &cd[3], &cd[4], &cd[5], &v[0], &v[1], &v[2], &v[3],
                      &v[4], &v[5]},
                     "restraint record " + std::to_string(k))) {
        post_disaster_listing(in, out);
        return rd.failure;
      }
      slab_put(out.report, row,
          {I(node_label(r.node)), I(cd[0]), I(cd[1]), I(cd[2]), I(cd[3]), I(cd[4]), I(cd[5]), R(v[0]), R(v[1]),
           R(v[2]), R(v[3]), R(v[4]), R(v[5])});
      model.restraints.push_back(r);
    }
  }

  // 5. Materials.
  heading(out.report, "  MATERIAL PROPERTIES", "  NUMBER       YOUNG MODULUS POISSON RATIO   THICKNESS   ");
  model.props.assign(static_cast<std::size_t>(c.NMATS), SlabMaterial{});
  {
    static const io::Format row("(1X,I5,7X,3E14.6)");
    std::vector<char> seen(static_cast<std::size_t>(c.NMATS) + 1, 0);
    for (std::int32_t k = 1; k <= c.NMATS; ++k) {
      std::int32_t m = 0;
      SlabMaterial p;
      if (!rd.record({&m, &p.E, &p.nu, &p.t}, "material record " + std::to_string(k))) {
        post_disaster_listing(in, out);
        return rd.failure;
      }
      slab_put(out.report, row, {I(m), R(p.E), R(p.nu), R(p.t)});
      if (m < 1 || m > c.NMATS || seen[static_cast<std::size_t>(m)]) {
        ++e2[29];
        continue;
      }
      seen[static_cast<std::size_t>(m)] = 1;
      PlateModel one;
      one.props.push_back(p);
      if (!validate_material(one).ok()) ++e2[29];
      model.props[static_cast<std::size_t>(m - 1)] = p;
    }
    for (std::size_t m = 1; m < seen.size(); ++m) e2[29] += !seen[m];
  }

  // 6. Items.
  auto nodal_block = [&](std::vector<NodalItem>& list, std::int32_t count, const char* blockTitle,
                         const char* what) -> bool {
    if (count <= 0) return true;
    heading(out.report, blockTitle, "    NODE,           VALUES");
    for (std::int32_t k = 1; k <= count; ++k) {
      NodalItem it;
      auto& v = it.values;
      if (!rd.record({&it.node, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]}, std::string(what) + " " + std::to_string(k)))
        return false;
      slab_put(out.report, values_format(),
          {I(node_label(it.node)), R(v[0]), R(v[1]), R(v[2]), R(v[3]), R(v[4]), R(v[5])});
      list.push_back(it);
    }
    return true;
  };
  auto element_block = [&](std::vector<ElementItem>& list, std::int32_t count, const char* blockTitle,
                           const char* what) -> bool {
    if (count <= 0) return true;
    heading(out.report, blockTitle, "  ELEMENT           VALUES");
    for (std::int32_t k = 1; k <= count; ++k) {
      ElementItem it;
      auto& v = it.values;
      if (!rd.record({&it.element, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]},
                     std::string(what) + " " + std::to_string(k)))
        return false;
      slab_put(out.report, values_format(),
          {I(element_label(it.element)), R(v[0]), R(v[1]), R(v[2]), R(v[3]), R(v[4]), R(v[5])});
      list.push_back(it);
    }
    return true;
  };
  SlabWork work;
  std::vector<std::array<double, 2>> lost;  // points in no element
  auto locate = [&](auto& list) {
    for (auto& it : list) {
      it.element = PNTLOC(model, it.x, it.y, it.xi, it.eta, work);
      if (it.element == 0) {
        it.xi = it.x;
        it.eta = it.y;
        lost.push_back({it.x, it.y});
      }
    }
  };
  // Point location needs a mesh it can index; a broken mesh is diagnosed below and nothing is located.
  const bool mesh_ok = e2[27] == 0 && validate_mesh(model).ok();
  auto point_block = [&](std::vector<PointItem>& list, std::int32_t count, const char* blockTitle,
                         const char* what) -> bool {
    if (count <= 0) return true;
    heading(out.report, blockTitle, "     X        Y            VALUES");
    static const io::Format row("(1X,2F10.4,2X,6E13.5)");
    for (std::int32_t k = 1; k <= count; ++k) {
      PointItem it;
      auto& v = it.values;
      if (!rd.record({&it.x, &it.y, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]},
                     std::string(what) + " " + std::to_string(k)))
        return false;
      slab_put(out.report, row, {R(it.x), R(it.y), R(v[0]), R(v[1]), R(v[2]), R(v[3]), R(v[4]), R(v[5])});
      list.push_back(it);
    }
    if (mesh_ok) locate(list);
    return true;
  };
  auto edge_block = [&](std::vector<EdgeItem>& list, std::int32_t count, const char* blockTitle,
                        const char* what) -> bool {
    if (count <= 0) return true;
    heading(out.report, blockTitle, "   ELEM    SIDE    DOF             VALUES");
    static const io::Format row("(3I8,2X,3E13.5)");
    for (std::int32_t k = 1; k <= count; ++k) {
      EdgeItem it;
      auto& v = it.values;
      if (!rd.record({&it.element, &it.side, &it.dof, &v[0], &v[1], &v[2]},
                     std::string(what) + " " + std::to_string(k)))
        return false;
      slab_put(out.report, row, {I(it.element), I(it.side), I(it.dof), R(v[0]), R(v[1]), R(v[2])});
      list.push_back(it);
    }
    return true;
  };
  const bool items_read =
      nodal_block(model.nodal_loads, c.NNLOD, " NODAL LOADS", "nodal load") &&
      nodal_block(model.nodal_stiffnesses, c.NNSTI, " NODAL STIFFNESSES", "nodal stiffness") &&
      element_block(model.distributed_loads, c.NDLOD, " DISTRIBUTED LOADS", "distributed load") &&
      element_block(model.distributed_stiffnesses, c.NDSTI, " DISTRIBUTED STIFFNESSES", "distributed stiffness") &&
      point_block(model.concentrated_loads, c.NCLOD, " CONCENTRATED LOADS", "concentrated load") &&
      point_block(model.concentrated_stiffnesses, c.NCSTI, " CONCENTRATED STIFFNESSES", "concentrated stiffness") &&
      edge_block(model.edge_loads, c.edge_load_count, " EDGE LOADS", "edge load") &&
      edge_block(model.edge_stiffnesses, c.edge_stiffness_count, " EDGE STIFFNESS", "edge stiffness");
  if (!items_read) {
    post_disaster_listing(in, out);
    return rd.failure;
  }
  if (c.NCTSTI > 0) {
    heading(out.report, " CONCENTRATED TOTAL STIFFNESSES", "       X          Y ");
    static const io::Format row("(1X,2F10.4)");
    for (std::int32_t k = 1; k <= c.NCTSTI; ++k) {
      PileHead h;
      if (!rd.record({&h.x, &h.y}, "pile head " + std::to_string(k))) {
        post_disaster_listing(in, out);
        return rd.failure;
      }
      slab_put(out.report, row, {R(h.x), R(h.y)});
      model.pile_heads.push_back(h);
    }
    if (mesh_ok) locate(model.pile_heads);
  }
  e2[30] = static_cast<int>(lost.size());

  gauss = SLABGAUS(c.NGAUS);

  // 7. Mesh and restraint checks.
  e2[13] = coincident_pairs(model.coord, npoin);
  for (std::int32_t m : model.matno) e2[14] += m < 1 || m > c.NMATS;
  std::vector<char> used(npoin + 1, 0);
  for (std::size_t e = 0; e < nelem; ++e)
    for (std::size_t i = 0; i < nn; ++i) {
      const std::int32_t n = model.lnods[e * nn + i];
      if (n == 0) {
        ++e2[15];
      } else if (n < 0 || n > c.NPOIN) {
        ++e2[16];
      } else {
        for (std::size_t j = 0; j < i; ++j)
          if (model.lnods[e * nn + j] == n) {
            ++e2[17];
            break;
          }
        used[static_cast<std::size_t>(n)] = 1;
      }
    }
  static const io::Format never("(/' CHECK WHY NODE',I4,' NEVER APPEARS')");
  for (std::size_t n = 1; n <= npoin; ++n) {
    if (used[n]) continue;
    slab_put(out.report, never, {I(static_cast<std::int64_t>(n))});
    ++e2[18];
    if (std::fabs(model.coord[n - 1][0]) + std::fabs(model.coord[n - 1][1]) > 1.0E-30) ++e2[19];
    for (const SlabRestraint& r : model.restraints) e2[20] += r.node == static_cast<std::int32_t>(n);
  }
  const std::int32_t width = largest_front_width(model);
  static const io::Format front("(//' MAXIMUM FRONTWIDTH ENCOUNTERED =',I5)");
  slab_put(out.report, front, {I(width)});
  c.MFRON = front_capacity(width);
  for (std::size_t j = 0; j < model.restraints.size(); ++j) {
    const SlabRestraint& r = model.restraints[j];
    e2[22] += r.node < 1 || r.node > c.NPOIN;
    bool any = false;
    for (std::int32_t code : r.code) any = any || code > 0;
    e2[23] += !any;
    for (std::size_t i = 0; i < j; ++i) e2[24] += model.restraints[i].node == r.node;
  }
  bool clean = true;
  for (int k = 13; k <= 30; ++k) clean = clean && e2[static_cast<std::size_t>(k)] == 0;
  if (clean) e2[31] = validate_items(model).ok() ? 0 : 1;

  static const io::Format lost_line("(/' CHECK WHY POINT',2F10.4,' LIES IN NO ELEMENT')");
  for (const auto& p : lost) slab_put(out.report, lost_line, {R(p[0]), R(p[1])});
  static const io::Format check2_line("(//' *** DIAGNOSIS BY CHECK2, ERROR',I3,6X,' ASSOCIATED NUMBER',I5)");
  int first2 = 0;
  for (int k = 13; k <= kSlabDiagnoses; ++k) {
    const int count = e2[static_cast<std::size_t>(k)];
    if (count == 0) continue;
    if (first2 == 0) first2 = k;
    slab_put(out.report, check2_line, {I(k), I(count)});
  }
  if (first2 != 0) {
    post_disaster_listing(in, out);
    return data_stop(first2, e2[static_cast<std::size_t>(first2)]);
  }
  return {};
}

}  // namespace pilecap
