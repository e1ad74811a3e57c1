// Elastic subgrade p-y curve (criterion code 12): a linear spring k b per unit length,
// optionally capped at the limiting reaction b st.
#pragma once

namespace pilecap {

struct ElasticCurve {
  double kb = 0.0;   // spring constant per unit length
  double pl = 0.0;   // limiting reaction
  double yl = 0.0;   // deflection at which the limit is reached
  double st = 0.0;   // limiting pressure (<= 0: no limit)
  double rfp = 1.0;  // the p-multiplier, which this curve carries itself

  // Reaction at deflection Y, the p-multiplier included.
  double P(double Y) const { return (st > 0.0 && Y >= yl) ? rfp * pl : rfp * kb * Y; }
  // Step of the 17 own report deflections.
  double report_step(double b) const { return st > 0.0 ? yl / 10.0 : 0.003125 * b; }
};

// The curve of subgrade modulus k (force/length^3), limiting pressure st, width b and p-multiplier rfp.
inline ElasticCurve elastic_curve(double k, double st, double b, double rfp) {
  ElasticCurve e;
  e.kb = k * b;
  e.pl = b * st;
  e.yl = st / k;
  e.st = st;
  e.rfp = rfp;
  return e;
}

}  // namespace pilecap
