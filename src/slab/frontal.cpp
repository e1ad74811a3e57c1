#include "slab/frontal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "slab/slab_lines.h"

namespace pilecap {

std::int32_t largest_front_width(const PlateModel& model) {
  const SlabControl& c = model.control;
  if (c.NPOIN <= 0 || c.NELEM <= 0) return 0;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  if (model.lnods.size() < static_cast<std::size_t>(c.NELEM) * nn) return 0;
  std::vector<std::int32_t> first(static_cast<std::size_t>(c.NPOIN) + 1, 0), last(first.size(), 0);
  for (std::int32_t e = 1; e <= c.NELEM; ++e)
    for (std::size_t i = 0; i < nn; ++i) {
      const std::int32_t n = model.lnods[static_cast<std::size_t>(e - 1) * nn + i];
      if (n < 1 || n > c.NPOIN) continue;
      if (first[static_cast<std::size_t>(n)] == 0) first[static_cast<std::size_t>(n)] = e;
      last[static_cast<std::size_t>(n)] = e;
    }
  std::vector<std::int64_t> counter(static_cast<std::size_t>(c.NELEM) + 2, 0);
  for (std::size_t n = 1; n < first.size(); ++n) {
    if (first[n] == 0) continue;
    counter[static_cast<std::size_t>(first[n])] += c.NDOFN;
    counter[static_cast<std::size_t>(last[n]) + 1] -= c.NDOFN;
  }
  std::int64_t running = 0, widest = 0;
  for (std::int32_t e = 1; e <= c.NELEM; ++e) {
    running += counter[static_cast<std::size_t>(e)];
    widest = std::max(widest, running);
  }
  return static_cast<std::int32_t>(widest);
}

std::int32_t front_capacity(std::int32_t largest_width) {
  return largest_width > 60 ? largest_width + 1 : 60;
}

std::vector<double> prescribed_increments(const PlateModel& model, std::span<const double> ASDIS,
                                          std::span<const double> TSDIS, bool first_iteration) {
  std::vector<double> inc(6 * model.restraints.size(), 0.0);
  if (!first_iteration) return inc;
  const std::size_t ntotv = 6 * static_cast<std::size_t>(model.control.NPOIN);
  for (std::size_t j = 0; j < model.restraints.size(); ++j) {
    const SlabRestraint& r = model.restraints[j];
    if (r.node < 1 || r.node > model.control.NPOIN) continue;
    for (std::size_t k = 0; k < 6; ++k) {
      if (r.code[k] != 1) continue;
      const std::size_t d = static_cast<std::size_t>(r.node - 1) * 6 + k;
      double current = 0.0;
      if (d < ASDIS.size() && d < ntotv) current += ASDIS[d];
      if (d < TSDIS.size() && d < ntotv) current += TSDIS[d];
      inc[6 * j + k] = r.value[k] - current;
    }
  }
  return inc;
}

std::string pivot_halt_line(std::int32_t variable, double pivot) {
  return std::string(" ") + "   " + "NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. " +
         slab_field_I(variable, 4) + " OF VALUE " + slab_field_E(pivot, 17, 6);
}

namespace {

SlabOutcome model_error(std::string message) {
  SlabOutcome o;
  o.kind = SlabOutcomeKind::model;
  o.pass = SlabPass::solver;
  o.message = std::move(message);
  return o;
}

// One eliminated equation: its pivot row over front positions 0..length-1 (0 at empty positions),
// the reduced right-hand side, the pivot's front position and its global variable.
struct EquationRecord {
  std::size_t offset = 0;
  std::int32_t length = 0;
  double rhs = 0.0;
  std::int32_t position = 0;
  std::int32_t variable = 0;
};

}  // namespace

SlabOutcome SLABFRNT(const PlateModel& model, std::span<const double> prescribed, std::span<double> DSDIS,
                     std::span<const double> ElementResidual, std::span<double> reactions,
                     std::span<const double> ElementStiffness, const SlabSinks& sinks, FrontalStats* stats) {
  SlabOutcome check = validate_mesh(model);
  if (!check.ok()) {
    check.pass = SlabPass::solver;
    return check;
  }
  const SlabControl& c = model.control;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  const std::size_t nevab = 6 * nn;
  const std::size_t nelem = static_cast<std::size_t>(c.NELEM);
  const std::size_t ntotv = 6 * static_cast<std::size_t>(c.NPOIN);
  if (DSDIS.size() < ntotv) return model_error("DSDIS is smaller than the model needs");
  if (reactions.size() < ntotv) return model_error("the reaction vector is smaller than the model needs");
  if (ElementResidual.size() < nevab * nelem) return model_error("ElementResidual is smaller than the model needs");
  if (ElementStiffness.size() < nevab * nevab * nelem)
    return model_error("ElementStiffness is smaller than the model needs");
  if (prescribed.size() < 6 * model.restraints.size())
    return model_error("fewer prescribed increments than restrained degrees of freedom");

  std::fill(DSDIS.begin(), DSDIS.begin() + static_cast<std::ptrdiff_t>(ntotv), 0.0);
  std::fill(reactions.begin(), reactions.begin() + static_cast<std::ptrdiff_t>(ntotv), 0.0);
  if (stats) {
    const bool keep = stats->keep_ids;
    *stats = FrontalStats{};
    stats->keep_ids = keep;
    stats->NTOTV = static_cast<std::int32_t>(ntotv);
  }

  // Restraint codes and prescribed increments by global variable.
  std::vector<std::int32_t> code(ntotv, 0);
  std::vector<double> given(ntotv, 0.0);
  for (std::size_t j = 0; j < model.restraints.size(); ++j) {
    const SlabRestraint& r = model.restraints[j];
    if (r.node < 1 || r.node > c.NPOIN) continue;
    for (std::size_t k = 0; k < 6; ++k) {
      const std::size_t d = static_cast<std::size_t>(r.node - 1) * 6 + k;
      code[d] = r.code[k];
      given[d] = prescribed[6 * j + k];
    }
  }
  // Last element of every node.
  std::vector<std::int32_t> last(static_cast<std::size_t>(c.NPOIN) + 1, 0);
  for (std::int32_t e = 1; e <= c.NELEM; ++e)
    for (std::int32_t i = 1; i <= c.NNODE; ++i) last[static_cast<std::size_t>(model.node(e, i))] = e;

  // Front: packed upper triangle, row j holding columns j..W-1.
  const std::size_t W = static_cast<std::size_t>(std::max<std::int32_t>(largest_front_width(model), 1));
  std::vector<double> A(W * (W + 1) / 2, 0.0), rhs(W, 0.0), diag_sum(W, 0.0), buf(W, 0.0);
  std::vector<std::size_t> row_start(W);
  for (std::size_t j = 0, s = 0; j < W; s += W - j, ++j) row_start[j] = s;
  auto at = [&](std::size_t i, std::size_t j) -> double& {
    if (i > j) std::swap(i, j);
    return A[row_start[i] + (j - i)];
  };
  std::vector<std::int32_t> holder(W, -1);     // global variable at each position, -1 free
  std::vector<std::int32_t> where(ntotv, -1);  // front position of each active variable
  std::vector<std::size_t> loc(nevab);
  std::size_t high = 0;  // one past the highest occupied position
  std::size_t active = 0;

  std::vector<EquationRecord> records;
  records.reserve(ntotv);
  std::vector<double> rows;
  // Rows are never wider than the front: reserving that bound up front avoids copying the store as it
  // grows (only the pages written are touched).
  rows.reserve(ntotv * W);
  std::size_t peak_rows = 0;

  for (std::int32_t e = 1; e <= c.NELEM; ++e) {
    const std::size_t e0 = static_cast<std::size_t>(e - 1);
    // Front positions: where the variable is active, else the lowest free position.
    std::size_t scan = 0;
    for (std::size_t a = 0; a < nevab; ++a) {
      const std::int32_t var = (model.node(e, static_cast<std::int32_t>(a / 6 + 1)) - 1) * 6 + static_cast<std::int32_t>(a % 6);
      std::int32_t p = where[static_cast<std::size_t>(var)];
      if (p < 0) {
        while (scan < W && holder[scan] >= 0) ++scan;
        if (scan == W) return model_error("the front is wider than the node numbering allows");
        p = static_cast<std::int32_t>(scan);
        holder[scan] = var;
        where[static_cast<std::size_t>(var)] = p;
        high = std::max(high, scan + 1);
        ++active;
      }
      loc[a] = static_cast<std::size_t>(p);
    }
    if (stats) stats->front_width = std::max(stats->front_width, static_cast<std::int32_t>(active));
    // Upper triangle of the element matrix into the symmetric front.
    const double* K = ElementStiffness.data() + e0 * nevab * nevab;
    for (std::size_t b = 0; b < nevab; ++b)
      for (std::size_t a = 0; a <= b; ++a) at(loc[a], loc[b]) += K[b * nevab + a];
    for (std::size_t a = 0; a < nevab; ++a) diag_sum[loc[a]] += std::fabs(K[a * nevab + a]);
    const double* Re = ElementResidual.data() + e0 * nevab;
    for (std::size_t a = 0; a < nevab; ++a) rhs[loc[a]] += Re[a];

    // Eliminate, in element variable order, the variables whose node ends here.
    for (std::size_t a = 0; a < nevab; ++a) {
      const std::int32_t n = model.node(e, static_cast<std::int32_t>(a / 6 + 1));
      if (last[static_cast<std::size_t>(n)] != e) continue;
      const std::int32_t var = (n - 1) * 6 + static_cast<std::int32_t>(a % 6);
      const std::int32_t pp = where[static_cast<std::size_t>(var)];
      if (pp < 0) continue;  // a node listed twice in this element: already eliminated
      const std::size_t p = static_cast<std::size_t>(pp);
      for (std::size_t j = 0; j < high; ++j) buf[j] = at(p, j);
      EquationRecord rec;
      rec.offset = rows.size();
      rec.length = static_cast<std::int32_t>(high);
      rec.rhs = rhs[p];
      rec.position = pp;
      rec.variable = var;
      rows.insert(rows.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(high));
      records.push_back(rec);
      peak_rows = std::max(peak_rows, rows.size());
      if (stats) {
        stats->records += 1;
        stats->multiply_adds += static_cast<double>(active) * static_cast<double>(active - 1) / 2.0;
        if (stats->keep_ids) stats->ids.push_back({pp + 1, var + 1});
      }
      const double pivot = buf[p];
      if (code[static_cast<std::size_t>(var)] == 1) {
        // A restrained variable carries its increment to the right-hand side; no division, so a zero
        // diagonal here is no fault.
        const double x = given[static_cast<std::size_t>(var)];
        for (std::size_t j = 0; j < high; ++j)
          if (j != p) rhs[j] -= buf[j] * x;
      } else {
        // Round-off-sized pivots of unsupported or hourglass modes are rejected as well as exact zeros;
        // the measure sums magnitudes so that signed drilling terms cannot hide a cancellation.
        if (!std::isfinite(pivot) || pivot == 0.0 || std::fabs(pivot) <= 1.0e-12 * diag_sum[p]) {
          if (sinks.report) sinks.report(pivot_halt_line(var + 1, pivot));
          SlabOutcome o;
          o.kind = SlabOutcomeKind::pivot;
          o.pass = SlabPass::solver;
          o.variable = var + 1;
          o.pivot = pivot;
          if (stats) stats->equation_bytes = peak_rows * sizeof(double) + records.capacity() * sizeof(EquationRecord);
          return o;
        }
        const double rp = rhs[p];
        for (std::size_t j = 0; j < high; ++j) {
          if (j == p || buf[j] == 0.0) continue;
          const double f = buf[j] / pivot;
          double* row = A.data() + row_start[j];  // columns j..high-1 of row j
          const double* bk = buf.data() + j;
          const std::size_t len = high - j;
          for (std::size_t k = 0; k < len; ++k) row[k] -= f * bk[k];
          rhs[j] -= f * rp;
        }
      }
      for (std::size_t j = 0; j < high; ++j) at(p, j) = 0.0;
      rhs[p] = 0.0;
      diag_sum[p] = 0.0;
      holder[p] = -1;
      where[static_cast<std::size_t>(var)] = -1;
      --active;
      while (high > 0 && holder[high - 1] < 0) --high;
    }
  }

  // Back-substitution in reverse order; x at each position is the value last found there.
  std::vector<double> x(W, 0.0);
  for (std::size_t r = records.size(); r-- > 0;) {
    const EquationRecord& rec = records[r];
    const double* row = rows.data() + rec.offset;
    const std::size_t p = static_cast<std::size_t>(rec.position);
    const std::size_t var = static_cast<std::size_t>(rec.variable);
    double value;
    if (code[var] == 1) {
      value = given[var];
      x[p] = value;
      double s = 0.0;
      for (std::size_t j = 0; j < static_cast<std::size_t>(rec.length); ++j)
        if (row[j] != 0.0) s += row[j] * x[j];
      reactions[var] = s - rec.rhs;
    } else {
      double s = 0.0;
      for (std::size_t j = 0; j < static_cast<std::size_t>(rec.length); ++j)
        if (j != p && row[j] != 0.0) s += row[j] * x[j];
      value = (rec.rhs - s) / row[p];
      x[p] = value;
    }
    DSDIS[var] = value;
  }
  if (stats) {
    stats->front_bytes = (A.size() + rhs.size() + diag_sum.size() + buf.size() + x.size()) * sizeof(double) +
                         (holder.size() + row_start.size() * 2) * sizeof(std::int32_t);
    stats->equation_bytes = peak_rows * sizeof(double) + records.size() * sizeof(EquationRecord);
  }
  return {};
}

void SLABASSM(const PlateModel& model, std::span<const double> ElementResidual, std::span<double> nodal) {
  const SlabControl& c = model.control;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  const std::size_t nevab = 6 * nn;
  if (c.NELEM < 0 || model.lnods.size() < static_cast<std::size_t>(c.NELEM) * nn) return;
  for (std::int32_t e = 1; e <= c.NELEM; ++e)
    for (std::size_t i = 0; i < nn; ++i) {
      const std::int32_t n = model.node(e, static_cast<std::int32_t>(i + 1));
      if (n < 1 || n > c.NPOIN) continue;
      const std::size_t base = static_cast<std::size_t>(e - 1) * nevab + 6 * i;
      if (base + 6 > ElementResidual.size()) return;
      const std::size_t d = static_cast<std::size_t>(n - 1) * 6;
      if (d + 6 > nodal.size()) continue;
      for (std::size_t k = 0; k < 6; ++k) nodal[d + k] += ElementResidual[base + k];
    }
}

void VECADD(std::span<double> a, std::span<const double> b, std::int32_t n) {
  const std::size_t m = std::min({static_cast<std::size_t>(std::max(n, 0)), a.size(), b.size()});
  for (std::size_t i = 0; i < m; ++i) a[i] += b[i];
}

void VECFILL(std::span<double> a, std::int32_t n, double value) {
  if (n < 1) return;
  const std::size_t m = std::min(static_cast<std::size_t>(n), a.size());
  for (std::size_t i = 0; i < m; ++i) a[i] = value;
}

void SLABNORM(std::span<const double> v, double& translational, double& rotational, std::int32_t n) {
  double st = 0.0, sr = 0.0;
  const std::size_t nodes = std::min(static_cast<std::size_t>(std::max(n, 0) / 6), v.size() / 6);
  for (std::size_t i = 0; i < nodes; ++i) {
    for (std::size_t k = 0; k < 3; ++k) st += v[6 * i + k] * v[6 * i + k];
    for (std::size_t k = 3; k < 6; ++k) sr += v[6 * i + k] * v[6 * i + k];
  }
  translational = std::sqrt(st);
  rotational = std::sqrt(sr);
}

}  // namespace pilecap
