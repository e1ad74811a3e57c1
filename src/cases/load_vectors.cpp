#include "cases/load_vectors.h"

#include "common/lceqld.h"
#include "common/model.h"

namespace pilecap {

namespace {

const LoadCase& case_of(const Model& m, std::int32_t c) {
  return m.input.loadCaseTables.Case.at(static_cast<std::size_t>(c - 1));
}

// One degree of freedom: the prescribed value that its flag keeps, the other 0. A flag
// other than 0 prescribes the load, whatever its value.
void keep(const DofPrescription& d, std::size_t k, PrescribedDofs& dofs) {
  const bool loaded = d.LoadFlag != 0;
  dofs.Flags[k] = loaded ? 1 : 0;
  dofs.Loads[k] = loaded ? d.Load : 0.0;
  dofs.Displacements[k] = loaded ? 0.0 : d.Displacement;
}

void scale(const LoadCase& lc, std::array<double, 6>& load, PrescribedDofs& dofs) {
  for (std::size_t k = 0; k < 6; ++k) {
    load[k] *= lc.ScaleFactor;
    dofs.Loads[k] *= lc.ScaleFactor;
    dofs.Displacements[k] *= lc.ScaleFactor;
  }
}

}  // namespace

void LOADRES(const Model& m, std::int32_t k, std::array<double, 6>& load) {
  load.fill(0.0);
  const LoadComb& lm = m.input.loadCombTables.Comb.at(static_cast<std::size_t>(k - 1));
  std::array<double, 6> v{};
  for (std::size_t i = 0; i < lm.PairCase.size(); ++i) {
    LCEQLD(m, lm.PairCase[i], v);
    const double g = lm.PairFactor[i];
    for (std::size_t j = 0; j < 6; ++j) load[j] += g * v[j];
  }
}

void DOFLD3D(const Model& m, std::int32_t c, std::array<double, 6>& load, PrescribedDofs& dofs) {
  const LoadCase& lc = case_of(m, c);
  const DofPrescriptions& d = lc.Dof;
  keep(d.X, 0, dofs);
  keep(d.Y, 1, dofs);
  keep(d.Z, 2, dofs);
  keep(d.RX, 3, dofs);
  keep(d.RY, 4, dofs);
  keep(d.RZ, 5, dofs);
  const Point3& p = lc.DefinitionPoint;
  dofs.Point = {p.X, p.Y, p.Z};
  const auto& f = dofs.Loads;
  load = {f[0], f[1], f[2], f[3] + p.Y * f[2] - p.Z * f[1], f[4] + p.Z * f[0] - p.X * f[2],
          f[5] + p.X * f[1] - p.Y * f[0]};
  scale(lc, load, dofs);
}

void DOFLOADS(const Model& m, std::int32_t c, std::array<double, 6>& load, PrescribedDofs& dofs) {
  load.fill(0.0);
  dofs = PrescribedDofs{};
  const LoadCase& lc = case_of(m, c);
  if (lc.CaseType != 1) return;
  if (m.runStatus.AnalysisType != 2) return DOFLD3D(m, c, load, dofs);
  const DofPrescriptions& d = lc.Dof;
  keep(d.X, 0, dofs);
  keep(d.Y, 1, dofs);
  keep(d.RZ, 5, dofs);
  // The plane solution takes the moment third.
  dofs.Loads[2] = dofs.Loads[5];
  dofs.Loads[5] = 0.0;
  const Point3& p = lc.DefinitionPoint;
  dofs.Point = {p.X, p.Y, 0.0};
  const auto& f = dofs.Loads;
  load = {f[0], f[1], 0.0, 0.0, 0.0, f[2] + p.X * f[1] - p.Y * f[0]};
  scale(lc, load, dofs);
}

}  // namespace pilecap
