#include "capsol/redftan.h"

#include "capsol/assembly.h"
#include "capsol/capsolv.h"
#include "common/model.h"
#include "pile/pilehead.h"

namespace pilecap {

void REDFTAN(Model& m, CapContext& c, Matrix6& T, const std::array<double, 6>& D, const double* dD,
             const std::array<double, 6>& load, std::int32_t it, std::int32_t f, std::int32_t& status) {
  const TangentSteps s = pilektan_steps(m.UnitSystem, f, it, dD);
  std::array<double, 6> d = D;
  double Fp[6][6], Fm[6][6];
  for (int sign = 0; sign < 2; ++sign) {
    for (std::size_t j = 0; j < 6; ++j) {
      const double step = j < 3 ? s.dt : s.dr;
      d[j] = sign == 0 ? D[j] + step : D[j] - step;
      orient_reduction_factors(m, d, load);
      FVEC(m, c, sign == 0 ? Fp[j] : Fm[j], d.data(), status);
      d[j] = D[j];
    }
  }
  for (int j = 0; j < 6; ++j) {
    const double step = j < 3 ? s.dt : s.dr;
    for (int i = 0; i < 6; ++i) T[m6(i + 1, j + 1)] = (Fp[j][i] - Fm[j][i]) * 0.5 / step;
  }
}

}  // namespace pilecap
