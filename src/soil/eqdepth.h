// Equivalent depth of a lower soil layer: the depth, measured in the layer's own soil,
// at which its ultimate lateral resistance integrated from the ground surface equals
// the resistance the layers above provide along the pile. Also the fixed depth-factor
// tables of the stiff clays (DFACT1, DFACT2) and the caller-table lookup (DFACTU).
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;

// The two fixed depth-factor tables over depth/diameter.
// dfact1_table: As, the static factor of stiff clay with free water.
double dfact1_table(double ratio);
// dfact2_table: Ac, the cyclic factor of stiff clay with free water.
double dfact2_table(double ratio);

// What the layer being settled passes; each branch reads the values it needs.
struct EqDepthInput {
  std::int32_t code = 1;     // criterion code of the layer being settled
  std::int32_t loading = 1;  // 1 static
  double S = 0.0;            // resistance of the layers above
  double b = 0.0, c = 0.0, ca = 0.0, gamma = 0.0;
  double phi = 0.0, alpha = 0.0, beta = 0.0, K0 = 0.4, Ka = 0.0, tb2 = 0.0;
  double zn = 0.0;           // the node's depth below the ground surface
  double J = 0.5;
};

// depth/diameter at zi below the ground surface, as the pile's section lookups give it.
class DepthRatio {
 public:
  virtual ~DepthRatio() = default;
  virtual double operator()(double zi) const = 0;
};

// The branch's depth z with F(z) = S. Returns false (z untouched) when the branch has
// no sound answer: a transition depth that is not a positive finite number, a deep
// continuation whose divisor is not positive, or a non-finite result.
bool eqdepth_solve(const EqDepthInput& in, const DepthRatio& ratio, double& z);

// Depth-factor functions of pile p (property set k) at x, a depth below the origin:
// ratio = (x - PileGroundDepth[p]) / SECTDIA(p, k, x). With PyContext -1 the fixed
// diameter of the run constants is used instead; a diameter that is not positive gives
// the factor at ratio 0 rather than a division by zero.
// DFACT1: As at x (static stiff clay with free water).
double DFACT1(const Model& m, std::int32_t p, std::int32_t k, double x);
// DFACT2: Ac at x (cyclic stiff clay with free water).
double DFACT2(const Model& m, std::int32_t p, std::int32_t k, double x);
// DFACTU: the caller's 10-point table f over the ratios r, at x.
double DFACTU(const Model& m, std::int32_t p, std::int32_t k, double x, const double* f, const double* r);

}  // namespace pilecap
