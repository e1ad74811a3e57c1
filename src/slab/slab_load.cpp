#include <cmath>
#include <string>

#include "slab/element_items.h"
#include "slab/loads.h"

namespace pilecap {

namespace {
constexpr double kSkip = 1.0E-30;
}

double slab_load_fraction(const SlabControl& control) {
  if (control.TEND == control.TINI) return 1.0;
  return (control.TCUR - control.TINI) / (control.TEND - control.TINI);
}

SlabOutcome SLABLOAD(const PlateModel& model, const SlabGauss& gauss, std::span<double> ElementResidual,
                     SlabWork& work, const SlabSinks& sinks) {
  SlabOutcome check = validate_mesh(model);
  if (!check.ok()) return check;
  const SlabControl& c = model.control;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  const std::size_t nevab = 6 * nn;
  if (ElementResidual.size() < nevab * static_cast<std::size_t>(c.NELEM)) {
    SlabOutcome o;
    o.kind = SlabOutcomeKind::model;
    o.message = "ElementResidual is smaller than the model needs";
    return o;
  }
  if (gauss.NGAUS != c.NGAUS) {
    SlabOutcome o;
    o.kind = SlabOutcomeKind::model;
    o.message = "Gauss rule does not match NGAUS";
    return o;
  }
  const double h = slab_load_fraction(c);
  auto R = [&](std::int32_t e) { return ElementResidual.data() + static_cast<std::size_t>(e - 1) * nevab; };

  // Nodal loads: once, in the first element that holds the node.
  if (!model.nodal_loads.empty()) {
    const FirstHolder first(model);
    for (const NodalItem& it : model.nodal_loads) {
      if (it.node < 1 || it.node > c.NPOIN) continue;
      const std::int32_t e = first.element[static_cast<std::size_t>(it.node)];
      if (e == 0) continue;
      const std::size_t i = static_cast<std::size_t>(first.local[static_cast<std::size_t>(it.node)] - 1);
      double* r = R(e);
      for (std::size_t k = 0; k < 6; ++k) {
        const double v = h * it.values[k];
        if (std::fabs(v) < kSkip) continue;
        r[6 * i + k] += v;
      }
    }
  }
  // Distributed loads: the consistent load of N_i q over the element.
  for (const ElementItem& it : model.distributed_loads) {
    if (it.element < 1 || it.element > c.NELEM) continue;
    load_element_coordinates(model, it.element, work);
    double* r = R(it.element);
    std::int32_t g = 0;
    for (std::int32_t a = 0; a < c.NGAUS; ++a)
      for (std::int32_t b = 0; b < c.NGAUS; ++b) {
        ++g;
        SHAPEQ(gauss.position[static_cast<std::size_t>(a)], gauss.position[static_cast<std::size_t>(b)], c.NNODE, work);
        double det = 0.0;
        if (!JACOB2(work, c.NNODE, g, det)) {
          if (sinks.report)
            for (const std::string& line : jacobian_halt_lines(it.element)) sinks.report(line);
          SlabOutcome o;
          o.kind = SlabOutcomeKind::jacobian;
          o.pass = SlabPass::distributed_load;
          o.element = it.element;
          return o;
        }
        const double dV = det * gauss.weight[static_cast<std::size_t>(a)] * gauss.weight[static_cast<std::size_t>(b)];
        for (std::size_t i = 0; i < nn; ++i)
          for (std::size_t k = 0; k < 6; ++k) {
            const double hv = h * it.values[k];
            if (std::fabs(hv) < kSkip) continue;
            r[6 * i + k] += work.shape[i] * dV * h * it.values[k];
          }
      }
  }
  // Concentrated loads; a point in no element has no vector to go to.
  for (const PointItem& it : model.concentrated_loads) {
    if (it.element < 1 || it.element > c.NELEM) continue;
    SHAPEQ(it.xi, it.eta, c.NNODE, work);
    double* r = R(it.element);
    for (std::size_t i = 0; i < nn; ++i)
      for (std::size_t k = 0; k < 6; ++k) {
        const double hv = h * it.values[k];
        if (std::fabs(hv) < kSkip) continue;
        r[6 * i + k] += work.shape[i] * h * it.values[k];
      }
  }
  // Edge loads act whole (not scaled by h): the first step carries them, the final state is the same.
  for (const EdgeItem& it : model.edge_loads) {
    if (it.element < 1 || it.element > c.NELEM || it.side < 1 || it.side > 4 || it.dof < 1 || it.dof > 6) continue;
    std::int32_t local[3];
    side_nodes(it.side, local);
    const int count = c.NNODE > 4 ? 3 : 2;
    double* r = R(it.element);
    for (std::int32_t gp = 0; gp < c.NGAUS; ++gp) {
      const double tg = gauss.position[static_cast<std::size_t>(gp)];
      double N[3], dN[3];
      side_shape(c.NNODE, tg, N, dN);
      double load = N[0] * it.values[0] + N[1] * it.values[1];
      if (count == 3) load += N[2] * it.values[2];
      const double q = load * gauss.weight[static_cast<std::size_t>(gp)] *
                       side_length_factor(model, it.element, it.side, tg);
      for (int m = 0; m < count; ++m)
        r[6 * static_cast<std::size_t>(local[m] - 1) + static_cast<std::size_t>(it.dof - 1)] += N[m] * q;
    }
  }
  return {};
}

}  // namespace pilecap
