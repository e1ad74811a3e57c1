#include "slab/plate_model.h"

#include <cmath>
#include <string>

namespace pilecap {

namespace {

SlabOutcome model_error(std::string message) {
  SlabOutcome o;
  o.kind = SlabOutcomeKind::model;
  o.message = std::move(message);
  return o;
}

// Marks the nodes that some element holds (index 0 unused). Assumes a valid mesh.
std::vector<char> nodes_in_elements(const PlateModel& model) {
  std::vector<char> used(static_cast<std::size_t>(model.control.NPOIN) + 1, 0);
  for (std::int32_t n : model.lnods) used[static_cast<std::size_t>(n)] = 1;
  return used;
}

}  // namespace

void sync_counts(PlateModel& model) {
  SlabControl& c = model.control;
  c.NPOIN = static_cast<std::int32_t>(model.coord.size());
  c.NELEM = static_cast<std::int32_t>(model.matno.size());
  c.NMATS = static_cast<std::int32_t>(model.props.size());
  c.NEVAB = 6 * c.NNODE;
  c.NVFIX = static_cast<std::int32_t>(model.restraints.size());
  c.NNLOD = static_cast<std::int32_t>(model.nodal_loads.size());
  c.NNSTI = static_cast<std::int32_t>(model.nodal_stiffnesses.size());
  c.NDLOD = static_cast<std::int32_t>(model.distributed_loads.size());
  c.NDSTI = static_cast<std::int32_t>(model.distributed_stiffnesses.size());
  c.NCLOD = static_cast<std::int32_t>(model.concentrated_loads.size());
  c.NCSTI = static_cast<std::int32_t>(model.concentrated_stiffnesses.size());
  c.edge_load_count = static_cast<std::int32_t>(model.edge_loads.size());
  c.edge_stiffness_count = static_cast<std::int32_t>(model.edge_stiffnesses.size());
  c.NCTSTI = static_cast<std::int32_t>(model.pile_heads.size());
}

SlabOutcome validate_mesh(const PlateModel& model) {
  const SlabControl& c = model.control;
  if (c.NNODE != 4 && c.NNODE != 8 && c.NNODE != 9)
    return model_error("NNODE = " + std::to_string(c.NNODE) + ": the element has 4, 8 or 9 nodes");
  if (c.NGAUS < 1 || c.NGAUS > 3)
    return model_error("NGAUS = " + std::to_string(c.NGAUS) + ": 1 to 3 Gauss points per direction");
  if (c.NPOIN < 0 || c.NELEM < 0 || c.NMATS < 0) return model_error("negative count");
  if (c.NEVAB != 6 * c.NNODE) return model_error("NEVAB is not 6 * NNODE");
  if (model.coord.size() != static_cast<std::size_t>(c.NPOIN))
    return model_error("node coordinates do not match NPOIN");
  if (model.matno.size() != static_cast<std::size_t>(c.NELEM))
    return model_error("element material numbers do not match NELEM");
  if (model.lnods.size() != static_cast<std::size_t>(c.NELEM) * static_cast<std::size_t>(c.NNODE))
    return model_error("element node lists do not match NELEM * NNODE");
  if (model.props.size() != static_cast<std::size_t>(c.NMATS))
    return model_error("material table does not match NMATS");
  for (std::int32_t e = 1; e <= c.NELEM; ++e) {
    for (std::int32_t i = 1; i <= c.NNODE; ++i) {
      const std::int32_t n = model.node(e, i);
      if (n < 1 || n > c.NPOIN)
        return model_error("element " + std::to_string(e) + " names node " + std::to_string(n) +
                           " outside 1.." + std::to_string(c.NPOIN));
    }
    const std::int32_t m = model.matno[static_cast<std::size_t>(e - 1)];
    if (m < 1 || m > c.NMATS)
      return model_error("element " + std::to_string(e) + " names material " + std::to_string(m) +
                         " outside 1.." + std::to_string(c.NMATS));
  }
  return {};
}

SlabOutcome validate_material(const PlateModel& model) {
  for (std::size_t k = 0; k < model.props.size(); ++k) {
    const SlabMaterial& m = model.props[k];
    SlabOutcome o;
    o.kind = SlabOutcomeKind::material;
    o.material = static_cast<std::int32_t>(k + 1);
    const std::string name = "material " + std::to_string(k + 1) + ": ";
    // NaN fails every comparison, so the tests are written to reject it.
    if (!(m.E > 0.0) || !std::isfinite(m.E)) {
      o.field = "E";
      o.message = name + "Young's modulus E must be greater than 0";
      return o;
    }
    if (!(m.nu > -1.0 && m.nu <= 0.5)) {
      o.field = "nu";
      o.message = name + "Poisson's ratio nu must lie in (-1, 0.5]";
      return o;
    }
    if (!(m.t > 0.0) || !std::isfinite(m.t)) {
      o.field = "t";
      o.message = name + "thickness t must be greater than 0";
      return o;
    }
  }
  return {};
}

SlabOutcome validate_items(const PlateModel& model) {
  SlabOutcome mesh = validate_mesh(model);
  if (!mesh.ok()) return mesh;
  const SlabControl& c = model.control;
  const std::vector<char> used = nodes_in_elements(model);
  auto element_ok = [&](std::int32_t e, bool zero_allowed) {
    return (zero_allowed && e == 0) || (e >= 1 && e <= c.NELEM);
  };
  auto nodal = [&](const std::vector<NodalItem>& items, const char* what) -> SlabOutcome {
    for (std::size_t k = 0; k < items.size(); ++k) {
      const std::int32_t n = items[k].node;
      if (n < 1 || n > c.NPOIN)
        return model_error(std::string(what) + " " + std::to_string(k + 1) + ": node " +
                           std::to_string(n) + " outside 1.." + std::to_string(c.NPOIN));
      if (!used[static_cast<std::size_t>(n)])
        return model_error(std::string(what) + " " + std::to_string(k + 1) + ": node " +
                           std::to_string(n) + " belongs to no element");
    }
    return {};
  };
  auto element = [&](const std::vector<ElementItem>& items, const char* what) -> SlabOutcome {
    for (std::size_t k = 0; k < items.size(); ++k)
      if (!element_ok(items[k].element, false))
        return model_error(std::string(what) + " " + std::to_string(k + 1) + ": element " +
                           std::to_string(items[k].element) + " outside 1.." + std::to_string(c.NELEM));
    return {};
  };
  auto point = [&](std::int32_t e, double xi, double eta, std::size_t k, const char* what) -> SlabOutcome {
    if (!element_ok(e, true))
      return model_error(std::string(what) + " " + std::to_string(k + 1) + ": element " +
                         std::to_string(e) + " outside 1.." + std::to_string(c.NELEM));
    if (e != 0 && !(std::fabs(xi) <= 1.0 + 1e-9 && std::fabs(eta) <= 1.0 + 1e-9))
      return model_error(std::string(what) + " " + std::to_string(k + 1) +
                         ": local coordinates outside the element");
    return {};
  };
  auto edge = [&](const std::vector<EdgeItem>& items, const char* what) -> SlabOutcome {
    for (std::size_t k = 0; k < items.size(); ++k) {
      const EdgeItem& it = items[k];
      const std::string id = std::string(what) + " " + std::to_string(k + 1) + ": ";
      if (!element_ok(it.element, false))
        return model_error(id + "element " + std::to_string(it.element) + " outside 1.." +
                           std::to_string(c.NELEM));
      if (it.side < 1 || it.side > 4) return model_error(id + "side " + std::to_string(it.side) + " outside 1-4");
      if (it.dof < 1 || it.dof > 6)
        return model_error(id + "degree of freedom " + std::to_string(it.dof) + " outside 1-6");
    }
    return {};
  };
  SlabOutcome o;
  if (!(o = nodal(model.nodal_loads, "nodal load")).ok()) return o;
  if (!(o = nodal(model.nodal_stiffnesses, "nodal stiffness")).ok()) return o;
  if (!(o = element(model.distributed_loads, "distributed load")).ok()) return o;
  if (!(o = element(model.distributed_stiffnesses, "distributed stiffness")).ok()) return o;
  for (std::size_t k = 0; k < model.concentrated_loads.size(); ++k) {
    const PointItem& it = model.concentrated_loads[k];
    if (!(o = point(it.element, it.xi, it.eta, k, "concentrated load")).ok()) return o;
  }
  for (std::size_t k = 0; k < model.concentrated_stiffnesses.size(); ++k) {
    const PointItem& it = model.concentrated_stiffnesses[k];
    if (!(o = point(it.element, it.xi, it.eta, k, "concentrated stiffness")).ok()) return o;
  }
  for (std::size_t k = 0; k < model.pile_heads.size(); ++k) {
    const PileHead& it = model.pile_heads[k];
    if (!(o = point(it.element, it.xi, it.eta, k, "pile head")).ok()) return o;
  }
  if (!(o = edge(model.edge_loads, "edge load")).ok()) return o;
  if (!(o = edge(model.edge_stiffnesses, "edge stiffness")).ok()) return o;
  for (std::size_t k = 0; k < model.restraints.size(); ++k) {
    const std::int32_t n = model.restraints[k].node;
    if (n < 1 || n > c.NPOIN)
      return model_error("restrained node " + std::to_string(k + 1) + ": node " + std::to_string(n) +
                         " outside 1.." + std::to_string(c.NPOIN));
  }
  return {};
}

}  // namespace pilecap
