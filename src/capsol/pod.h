// A load case that prescribes, per degree of freedom, a load or a displacement at a
// point of definition P away from the cap origin. The cap displacement at the origin
// stays the unknown; each prescribed displacement adds a multiplier and a constraint
// row (the displacement of P in that component), so the cap tangent of n unknowns
// becomes a symmetric system of 2n (12 spatial, 6 plane). Matrices are column by
// column. A flag that is not 0 prescribes the load.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

using Matrix12 = std::array<double, 144>;

// In the first iteration of a step: every off-diagonal K(i, j) larger than half of
// |K(i, i)| in magnitude is cut to that bound with its sign, written to K(i, j) and
// K(j, i); rows in order, each seeing what earlier rows left. K is n x n.
void clip_tangent(double* K, int n);

// The displacement at P of the cap displacement u at the origin (translations t and
// rotations th): t + th x r; the rotations are those of the cap.
void point_displacement(const double* u, const double* P, double* uP);
// Plane: (X, Y, rotation) at P = (X, Y).
void point_displacement2d(const double* u, const double* P, double* uP);

// A := [K C'; C 0] with the constraint rows of the displacement-prescribed degrees of
// freedom, an identity entry (and nothing else) for the load-prescribed ones.
void PODMAT(Matrix12& A, const double* K, const double* P, const std::int32_t* flags);
void PODMAT2D(double* A, const double* K, const double* P, const std::int32_t* flags);

// b := (R, prescribed - current displacement of P, 0 where the load is prescribed);
// c := (F, the prescribed displacement where it is prescribed, else 0).
void PODRHS(double* b, double* c, const double* R, const double* F, const double* prescribed, const double* D,
            const double* P, const std::int32_t* flags);
void PODRHS2D(double* b, double* c, const double* R, const double* F, const double* prescribed, const double* D,
              const double* P, const std::int32_t* flags);

// y := A x for a 12 x 12 matrix, each row summed from the first column on.
void MATVEC12(double* y, const Matrix12& A, const double* x);

// The displacement and the loads at P after the solution; false (nothing computed)
// when P is the origin. A prescribed load stands at P and, for a force, replaces the
// origin load's component; the moments are moved to P with the origin forces as they
// were before.
bool PODXFER(const double* D, double* load, const double* P, double* dispP, double* loadP,
             const double* prescribedLoads, const std::int32_t* flags);
bool PODXFR2D(const double* D, double* load, const double* P, double* dispP, double* loadP,
              const double* prescribedLoads, const std::int32_t* flags);

// "*" on the load of a load-prescribed degree of freedom and on the displacement of a
// displacement-prescribed one, " " on the other (n markers each).
void DOFMARK(const std::int32_t* flags, int n, char* loadMarks, char* dispMarks);

}  // namespace pilecap
