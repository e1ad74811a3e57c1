#include "slab/pile_springs.h"

#include <cmath>

namespace pilecap {

const Mat6& LinearPileSprings::matrix(std::int32_t pile) const {
  static const Mat6 zero{};
  if (stiffness_.size() == 1) return stiffness_[0];
  if (pile < 1 || static_cast<std::size_t>(pile) > stiffness_.size()) return zero;
  return stiffness_[static_cast<std::size_t>(pile - 1)];
}

PileCallResult LinearPileSprings::tangent(std::int32_t pile, const Vec6&, const PileTangentContext&,
                                          Mat6& Kh) {
  const Mat6& K = matrix(pile);
  for (int i = 0; i < 36; ++i) Kh[i] = -K[i];
  return {};
}

PileCallResult LinearPileSprings::force(std::int32_t pile, const Vec6& dh, Vec6& Fh) {
  const Mat6& K = matrix(pile);
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += K[j * 6 + i] * dh[j];
    Fh[i] = -s;
  }
  return {};
}

PileCallResult SofteningPileSprings::tangent(std::int32_t, const Vec6& dh, const PileTangentContext&,
                                             Mat6& Kh) {
  Kh.fill(0.0);
  for (int i = 0; i < 6; ++i) {
    if (k_[i] == 0.0) continue;
    const double s = 1.0 + std::fabs(dh[i]) / d0_[i];
    Kh[i * 6 + i] = -k_[i] / (s * s);  // d/dd of k d / (1 + |d|/d0)
  }
  return {};
}

PileCallResult SofteningPileSprings::force(std::int32_t, const Vec6& dh, Vec6& Fh) {
  for (int i = 0; i < 6; ++i) {
    Fh[i] = k_[i] == 0.0 ? 0.0 : -k_[i] * dh[i] / (1.0 + std::fabs(dh[i]) / d0_[i]);
  }
  return {};
}

PileCallResult FailingPileSprings::tangent(std::int32_t pile, const Vec6& dh,
                                           const PileTangentContext& context, Mat6& Kh) {
  PileCallResult r = inner_.tangent(pile, dh, context, Kh);
  if (pile == pile_ && in_tangent_) return failure_;
  return r;
}

PileCallResult FailingPileSprings::force(std::int32_t pile, const Vec6& dh, Vec6& Fh) {
  PileCallResult r = inner_.force(pile, dh, Fh);
  if (pile == pile_) {
    Fh.fill(0.0);  // a failed pile analysis hands back zero forces
    return failure_;
  }
  return r;
}

}  // namespace pilecap
