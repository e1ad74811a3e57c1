// The cap as a plate: mesh, loads and pile heads, the plate input file and the slab model files.
#include "slab/cap_plate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/format.h"
#include "slab/slab_lines.h"

namespace pilecap {

namespace {

using Sink = SlabLineSink;

constexpr double kTorsionFloor = 1.0E-10;

// Direction cosine terms below 1e-10 are written as 0.
double direction_term(double v) {
  const double a = std::fabs(v);
  return a < 1.0E-10 ? 0.0 : a;
}

// A pile-head record of the slab files: (X, Y, Z, cX, cY, cZ, r, r, r).
std::array<double, 9> head_record(const CapPlate::Head& h) {
  const double c3 = std::cos(h.theta3);
  const double s1 = std::sin(h.theta1), c1 = std::cos(h.theta1);
  const double c2 = std::cos(h.theta2);
  const double r = h.connection == 1 ? 0.0 : 1.0;
  return {h.X, h.Y, h.Z, direction_term(c3), direction_term(c1 * c2), direction_term(s1 * c2), r, r, r};
}

// The concentrated load records of the slab files: the case load at the origin without its torsion,
// then the torsion points.
std::vector<std::array<double, 9>> load_records(const CapPlate& cap) {
  const Vec6& F = cap.load;
  std::vector<std::array<double, 9>> out;
  out.push_back({0.0, 0.0, 0.0, F[0], F[1], F[2], 0.0, F[4], F[5]});
  for (const auto& p : torsion_points(F[3], torsion_arm(cap)))
    out.push_back({0.0, p[0], p[1], 0.0, p[2], p[3], 0.0, 0.0, 0.0});
  return out;
}

std::string reals(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += io::format_exp(v, 24, 16, 1);
  return s;
}

std::string ints(std::initializer_list<std::int64_t> values) {
  std::string s;
  for (std::int64_t v : values) s += " " + std::to_string(v);
  return s;
}

std::string ints_and(std::string s, const Vec6& v) {
  for (double x : v) s += io::format_exp(x, 24, 16, 1);
  return s;
}

}  // namespace

std::int32_t cap_mesh_nodes(std::int32_t a, std::int32_t b) { return (2 * a + 1) * (b + 1) + (a + 1) * b; }

std::array<double, 2> cap_mesh_node(const CapPlate& cap, std::int32_t n) {
  const double dY = cap.L / (2.0 * cap.a), dZ = cap.W / (2.0 * cap.b);
  const double Y0 = cap.oY - cap.L / 2.0, Z0 = cap.oZ + cap.W / 2.0;
  const std::int32_t period = 3 * cap.a + 2;
  const std::int32_t j = (n - 1) / period, r = (n - 1) % period;
  if (r < 2 * cap.a + 1) return {Y0 + r * dY, Z0 - 2 * j * dZ};
  const std::int32_t k = r - (2 * cap.a + 1);
  return {Y0 + 2 * k * dY, Z0 - (2 * j + 1) * dZ};
}

std::array<std::int32_t, 8> cap_mesh_element(std::int32_t a, std::int32_t e) {
  const std::int32_t r = (e - 1) / a + 1, c = (e - 1) % a + 1;
  const std::int32_t s = 1 + (r - 1) * (3 * a + 2), m = s + 2 * a + 1, u = s + 3 * a + 2;
  const std::int32_t q1 = s + 2 * (c - 1), q4 = u + 2 * (c - 1);
  return {q1, q1 + 2, u + 2 * c, q4, q1 + 1, m + c, q4 + 1, m + c - 1};
}

double torsion_arm(const CapPlate& cap) {
  return std::min({cap.t, cap.L / 2.0 - std::fabs(cap.oY), cap.W / 2.0 - std::fabs(cap.oZ)});
}

std::vector<std::array<double, 4>> torsion_points(double F4, double d) {
  std::vector<std::array<double, 4>> p;
  if (!(std::fabs(F4) > kTorsionFloor) || !(d > 0.0)) return p;
  const double f = F4 / (8.0 * d);
  const double dd = 0.7071067811865476 * d, ff = 0.7071067811865476 * f;
  p.push_back({d, 0.0, 0.0, f});
  p.push_back({0.0, d, -f, 0.0});
  p.push_back({-d, 0.0, 0.0, -f});
  p.push_back({0.0, -d, f, 0.0});
  p.push_back({dd, dd, -ff, ff});
  p.push_back({-dd, dd, -ff, -ff});
  p.push_back({-dd, -dd, ff, -ff});
  p.push_back({dd, -dd, ff, ff});
  return p;
}

PlateModel cap_plate_model(const CapPlate& cap) {
  PlateModel m;
  SlabControl& c = m.control;
  c.NNODE = 8;
  c.NGAUS = 2;
  c.pile_flag = 1;
  c.DT = cap.DT;
  c.TINI = 0.0;
  c.TEND = 1.0;
  c.DTMIN = cap.DTMIN;
  c.MAXITER = cap.MAXITER;
  c.tolerance = cap.tolerance;
  const std::int32_t npoin = cap_mesh_nodes(cap.a, cap.b), nelem = cap.a * cap.b;
  for (std::int32_t n = 1; n <= npoin; ++n) {
    const auto yz = cap_mesh_node(cap, n);
    m.coord.push_back({yz[1], yz[0]});
    m.node_labels.push_back(n);
  }
  for (std::int32_t e = 1; e <= nelem; ++e) {
    for (std::int32_t q : cap_mesh_element(cap.a, e)) m.lnods.push_back(q);
    m.matno.push_back(1);
    m.element_labels.push_back(e);
  }
  m.props.push_back({cap.E, cap.nu, cap.t});
  const Vec6& F = cap.load;
  PointItem load;
  load.values = {F[2], F[1], -F[0], -F[4], F[5], 0.0};
  m.concentrated_loads.push_back(load);
  for (const auto& p : torsion_points(F[3], torsion_arm(cap))) {
    PointItem it;
    it.x = p[1];
    it.y = p[0];
    it.values = {p[3], p[2], 0.0, 0.0, 0.0, 0.0};
    m.concentrated_loads.push_back(it);
  }
  for (const CapPlate::Head& h : cap.heads) {
    PileHead head;
    head.x = h.Z;
    head.y = h.Y;
    m.pile_heads.push_back(head);
  }
  sync_counts(m);
  return m;
}

void write_plate_input(const PlateModel& m, std::string_view title, const Sink& line) {
  const SlabControl& c = m.control;
  slab_put(line, title);
  slab_put(line, ints({c.NPOIN, c.NELEM, c.NMATS, c.NNODE, c.NGAUS, c.NVFIX, c.NNLOD, c.NNSTI, c.NDLOD, c.NDSTI,
                  c.NCLOD, c.NCSTI, c.edge_load_count, c.edge_stiffness_count, c.NCTSTI, c.pile_flag}));
  slab_put(line, reals({c.DT, c.TINI, c.TEND, c.DTMIN}) + " " + std::to_string(c.MAXITER) + reals({c.tolerance}));
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  for (std::size_t e = 0; e < m.matno.size(); ++e) {
    std::string s = ints({static_cast<std::int64_t>(e + 1),
                          e < m.element_labels.size() ? m.element_labels[e] : static_cast<std::int64_t>(e + 1),
                          m.matno[e]});
    for (std::size_t i = 0; i < nn; ++i) s += " " + std::to_string(m.lnods[e * nn + i]);
    slab_put(line, s);
  }
  for (std::size_t n = 0; n < m.coord.size(); ++n)
    slab_put(line, ints({static_cast<std::int64_t>(n + 1),
                    n < m.node_labels.size() ? m.node_labels[n] : static_cast<std::int64_t>(n + 1)}) +
                  reals({m.coord[n][0], m.coord[n][1]}));
  for (const SlabRestraint& r : m.restraints) {
    std::string s = " " + std::to_string(r.node);
    for (std::int32_t code : r.code) s += " " + std::to_string(code);
    slab_put(line, ints_and(s, r.value));
  }
  for (std::size_t k = 0; k < m.props.size(); ++k)
    slab_put(line, ints({static_cast<std::int64_t>(k + 1)}) + reals({m.props[k].E, m.props[k].nu, m.props[k].t}));
  for (const NodalItem& it : m.nodal_loads) slab_put(line, ints_and(ints({it.node}), it.values));
  for (const NodalItem& it : m.nodal_stiffnesses) slab_put(line, ints_and(ints({it.node}), it.values));
  for (const ElementItem& it : m.distributed_loads) slab_put(line, ints_and(ints({it.element}), it.values));
  for (const ElementItem& it : m.distributed_stiffnesses) slab_put(line, ints_and(ints({it.element}), it.values));
  for (const PointItem& it : m.concentrated_loads) slab_put(line, ints_and(reals({it.x, it.y}), it.values));
  for (const PointItem& it : m.concentrated_stiffnesses) slab_put(line, ints_and(reals({it.x, it.y}), it.values));
  for (const EdgeItem& it : m.edge_loads)
    slab_put(line, ints({it.element, it.side, it.dof}) + reals({it.values[0], it.values[1], it.values[2]}));
  for (const EdgeItem& it : m.edge_stiffnesses)
    slab_put(line, ints({it.element, it.side, it.dof}) + reals({it.values[0], it.values[1], it.values[2]}));
  for (const PileHead& h : m.pile_heads) slab_put(line, reals({h.x, h.y}));
}

void write_slab_model_files(const CapPlate& cap, const Sink& slab, const Sink& keywords) {
  static const io::Format control("(16I8)");
  static const io::Format stepping("(4F10.4,I10,E13.5)");
  static const io::Format element("(11I8)");
  static const io::Format element_kw("('*',10I8)");
  static const io::Format node("(2I8,3F12.4)");
  static const io::Format node_kw("('*',I8,3F12.4)");
  static const io::Format material("(I8,3E13.5)");
  static const io::Format material_kw("('*','    ALL',3E13.5)");
  static const io::Format record("(9E13.5)");
  static const io::Format record_kw("('*',9E13.5)");
  using io::Item;
  auto I = [](std::int64_t v) { return Item{v}; };

  const std::int32_t npoin = cap_mesh_nodes(cap.a, cap.b), nelem = cap.a * cap.b;
  const std::vector<std::array<double, 9>> loads = load_records(cap);
  const std::int32_t nclod = static_cast<std::int32_t>(loads.size());
  const std::int32_t piles = static_cast<std::int32_t>(cap.heads.size());

  slab_put(slab, " TEST OF VARNO5_FC");
  for (const char* s : {" VARNO5_FC", " TITLE", " TEST OF VARNO5_FC"}) slab_put(keywords, s);
  slab_put(slab, control, {I(npoin), I(nelem), I(1), I(8), I(2), I(0), I(0), I(0), I(0), I(0), I(nclod), I(0), I(0),
                      I(0), I(piles), I(1)});
  const std::vector<Item> step{Item{cap.DT}, Item{0.0}, Item{1.0}, Item{cap.DTMIN}, I(cap.MAXITER), Item{cap.tolerance}};
  slab_put(slab, stepping, step);
  slab_put(keywords, " ELEMENT_DATA");
  slab_put(keywords, " QUAD8  REDUCED_INTEGRATION");
  for (std::int32_t e = 1; e <= nelem; ++e) {
    const auto q = cap_mesh_element(cap.a, e);
    std::vector<Item> items{I(e), I(e), I(1)}, kw{I(e), I(1)};
    for (std::int32_t n : q) {
      items.push_back(I(n));
      kw.push_back(I(n));
    }
    slab_put(slab, element, items);
    slab_put(keywords, element_kw, kw);
  }
  slab_put(keywords, " END_ELEMENT_DATA");
  slab_put(keywords, " NODE_DATA");
  for (std::int32_t n = 1; n <= npoin; ++n) {
    const auto yz = cap_mesh_node(cap, n);
    slab_put(slab, node, {I(n), I(n), Item{0.0}, Item{yz[0]}, Item{yz[1]}});
    slab_put(keywords, node_kw, {I(n), Item{0.0}, Item{yz[0]}, Item{yz[1]}});
  }
  slab_put(keywords, " END_NODE_DATA");
  slab_put(keywords, " MATERIAL_DATA");
  slab_put(slab, material, {I(1), Item{cap.E}, Item{cap.nu}, Item{cap.t}});
  slab_put(keywords, material_kw, {Item{cap.E}, Item{cap.nu}, Item{cap.t}});
  slab_put(keywords, " END_MATERIAL_DATA");
  slab_put(keywords, " CONCENTRATED_LOAD_DATA");
  auto items9 = [](const std::array<double, 9>& r) {
    std::vector<Item> v;
    for (double x : r) v.emplace_back(x);
    return v;
  };
  for (const auto& r : loads) slab_put(slab, record, items9(r));
  for (const auto& r : loads) slab_put(keywords, record_kw, items9(r));
  slab_put(keywords, " END_CONCENTRATED_LOAD_DATA");
  slab_put(keywords, " TOTAL_CONCENTRATED_STIFFNESS_DATA");
  for (const CapPlate::Head& h : cap.heads) {
    const auto r = items9(head_record(h));
    slab_put(slab, record, r);
    slab_put(keywords, record_kw, r);
  }
  slab_put(keywords, " END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
  slab_put(keywords, " TIME_STEPPING_DATA");
  slab_put(keywords, stepping, step);
  slab_put(keywords, " END_TIME_STEPPING_DATA");
  slab_put(keywords, " END_DATA");
}

}  // namespace pilecap
