// The flat-shell element of the flexible cap: shape functions, Jacobian, elasticity and strain matrices,
// the element pass SLABSTIF with its spring items and pile springs, and the axis change between the plate
// and the cap.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "slab/pile_springs.h"
#include "slab/plate_model.h"

namespace pilecap {

// Gauss rule per direction, positions in increasing order. The constants are single-precision values
// widened to double, so that the integrals carry the same rounding as the reports expect.
struct SlabGauss {
  std::int32_t NGAUS = 0;
  std::array<double, 3> position{};
  std::array<double, 3> weight{};
};

// Positions and weights of the 1-, 2- or 3-point Gauss rule; other counts leave them 0.
SlabGauss SLABGAUS(std::int32_t NGAUS);

// One element at a time: node coordinates, shape functions and derivatives at the current point,
// elasticity and strain matrices, and the Gauss point coordinates. 0-based arrays.
struct SlabWork {
  double elcod[9][2]{};
  double shape[9]{};
  double deriv[9][2]{};  // dN/dxi, dN/deta
  double cartd[9][2]{};  // dN/dx, dN/dy
  double Dm[3][3]{};
  double Dp[5][5]{};
  double Bm[3][18]{};
  double Bp[5][27]{};
  double DmBm[3][18]{};
  double DpBp[5][27]{};
  double gpcod[9][2]{};
};

// Shape functions and local derivatives for NNODE 4, 8 or 9 at (xi, eta). Any other NNODE leaves the
// work area unchanged (a programming error: the mesh check rejects such models).
void SHAPEQ(double xi, double eta, std::int32_t NNODE, SlabWork& work);

// Point coordinates (stored as Gauss point g, 1..9; other g store nothing), Jacobian determinant and
// Cartesian derivatives from work.elcod and the current shape functions. Returns det > 0 (false for NaN).
bool JACOB2(SlabWork& work, std::int32_t NNODE, std::int32_t g, double& det);

// DMEMB: membrane elasticity E/(1-nu^2) [1 nu 0; nu 1 0; 0 0 (1-nu)/2], without the thickness.
void DMEMB(const SlabMaterial& m, SlabWork& work);
// DPLATE: plate elasticity, bending block E t^3/(12(1-nu^2)) and shear diagonal E t/(2.4(1+nu)).
void DPLATE(const SlabMaterial& m, SlabWork& work);
// BMEMB: membrane strain-displacement matrix (3 x 2 NNODE) from the Cartesian derivatives.
void BMEMB(std::int32_t NNODE, SlabWork& work);
// BPLATE: plate strain-displacement matrix (5 x 3 NNODE) from the shape functions and derivatives.
void BPLATE(std::int32_t NNODE, SlabWork& work);
// DBMEMB: Dm Bm.
void DBMEMB(std::int32_t NNODE, SlabWork& work);
// DBPLATE: Dp Bp.
void DBPLATE(std::int32_t NNODE, SlabWork& work);

// The element record the stress pass reads back: fixed size whatever NNODE and NGAUS; entries beyond the
// element's columns and Gauss points are 0.
struct ElementRecord {
  std::array<double, 5 * 27 * 9> DpBp{};  // (r, c, g) at r + 5*(c + 27*g)
  std::array<double, 3 * 18 * 9> DmBm{};  // (r, c, g) at r + 3*(c + 18*g)
  std::array<double, 2 * 9> gauss_xy{};   // (x, y) of point g at 2*g, 2*g + 1
};

// The axis change from plate variables (u, v, w, bx, by, thz) to cap-axis components at a head point:
// X = -w, Y = v, Z = u; rotation about X = -thz, about Y = -bx, about Z = +by.
Mat6 slab_axis_change();

// Copies the node coordinates of `element` (1-based) into work.elcod.
void load_element_coordinates(const PlateModel& model, std::int32_t element, SlabWork& work);

// Plate values at a point of an element: sum of N_i times (a + b) at its nodes, 6 per node; an empty
// span counts as zero.
Vec6 plate_point_value(const PlateModel& model, std::int32_t element, double xi, double eta,
                       std::span<const double> a, std::span<const double> b, SlabWork& work);

// Iteration data the pile tangent may use to size its difference steps.
struct PileIterationContext {
  std::int32_t iteration = 0;
  std::span<const double> last_increment;  // nodal increment of the last iteration; empty: zero
};

// Element pass: every element's matrix into ElementStiffness (NEVAB^2 per element, column by column),
// minus the internal forces at ASDIS + TSDIS into ElementResidual (added to what is there), the element
// records (resized to NELEM), and the pile springs through `piles` when the pile flag is > 0.
// The pass runs to its end when a pile reports a failure and returns the `pile` outcome then.
SlabOutcome SLABSTIF(const PlateModel& model, const SlabGauss& gauss, std::span<const double> ASDIS,
                     std::span<const double> TSDIS, std::span<double> ElementResidual,
                     std::span<double> ElementStiffness, std::vector<ElementRecord>& records,
                     SlabWork& work, PileSprings* piles, const PileIterationContext& context,
                     const SlabSinks& sinks);

// The report lines of a halt in JACOB2 for `element`.
std::vector<std::string> jacobian_halt_lines(std::int32_t element);

}  // namespace pilecap
