#include "pile/piletrm.h"

#include <cmath>

namespace pilecap {

void PILETRM(PileTables& t, std::int32_t p, Matrix6& Ot, Matrix6& O, Matrix6& Rt, Matrix6& R) {
  Ot.fill(0.0);
  O.fill(0.0);
  Rt.fill(0.0);
  R.fill(0.0);

  const std::size_t i = pile_slot(p);
  const double alpha = t.arrays.Angle3[i];
  const double beta = t.arrays.Angle2[i];
  const double theta = t.geometry.Rotation[i];
  const double s3 = std::sin(alpha), c3 = std::cos(alpha);
  const double s2 = std::sin(beta), c2 = std::cos(beta);
  const double sR = std::sin(theta), cR = std::cos(theta);
  PileAngleTrig& g = t.angleTrig;
  g.CosAlpha[i] = c3;
  g.SinAlpha[i] = s3;
  g.CosBeta[i] = c2;
  g.SinBeta[i] = s2;
  g.SinTheta[i] = sR;
  g.CosTheta[i] = cR;

  const double x = t.arrays.HeadX[i], y = t.arrays.HeadY[i], z = t.arrays.HeadZ[i];
  // Head displacement = origin translation + rotation x head position.
  const double off[3][3] = {{0.0, z, -y}, {-z, 0.0, x}, {y, -x, 0.0}};
  for (int k = 1; k <= 6; ++k) {
    O[m6(k, k)] = 1.0;
    Ot[m6(k, k)] = 1.0;
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      O[m6(a + 1, b + 4)] = off[a][b];
      Ot[m6(b + 4, a + 1)] = off[a][b];
    }

  // Rows: the pile axis, then the two lateral axes, in cap axes.
  const double r[3][3] = {
      {s2, c3 * c2, s3 * c2},
      {-c2 * cR, c3 * s2 * cR - s3 * sR, s3 * s2 * cR + c3 * sR},
      {c2 * sR, -s3 * cR - c3 * s2 * sR, c3 * cR - s3 * s2 * sR},
  };
  for (int blk = 0; blk <= 3; blk += 3)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        R[m6(blk + a + 1, blk + b + 1)] = r[a][b];
        Rt[m6(blk + b + 1, blk + a + 1)] = r[a][b];
      }
}

}  // namespace pilecap
