#include "common/lceqld.h"

#include "common/model.h"

namespace pilecap {

void LCEQLD(const Model& m, std::int32_t c, std::array<double, 6>& load) {
  load.fill(0.0);
  const LoadCase& k = m.input.loadCaseTables.Case.at(static_cast<std::size_t>(c - 1));
  if (k.CaseType == 1) return;
  const bool plane = m.runStatus.AnalysisType == 2;
  for (const ConcentratedLoad& f : k.Loads) {
    load[0] += f.Fx;
    load[1] += f.Fy;
    if (plane) {
      load[5] += f.Mz + f.Fy * f.X - f.Fx * f.Y;
    } else {
      load[2] += f.Fz;
      load[3] += f.Mx + f.Fz * f.Y - f.Fy * f.Z;
      load[4] += f.My + f.Fx * f.Z - f.Fz * f.X;
      load[5] += f.Mz + f.Fy * f.X - f.Fx * f.Y;
    }
  }
  for (double& v : load) v *= k.ScaleFactor;
}

void LCEQLDE(const Model& m, std::int32_t c, std::array<double, 6>& load) { LCEQLD(m, c, load); }

}  // namespace pilecap
