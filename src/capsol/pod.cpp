#include "capsol/pod.h"

#include <cmath>

namespace pilecap {

namespace {

// Element (i, j), 1-based, of an n x n matrix by columns.
inline double& at(double* A, int n, int i, int j) { return A[(j - 1) * n + (i - 1)]; }

// Coefficients of the constraint row of degree of freedom k: the displacement of P in
// component k as a combination of the cap displacement at the origin.
struct Coefficient {
  int column;
  double value;
};

void constraint_row(int k, const double* P, Coefficient (&row)[3], int& count) {
  const double X = P[0], Y = P[1], Z = P[2];
  count = 3;
  switch (k) {
    case 1: row[0] = {1, 1.0}; row[1] = {5, Z}; row[2] = {6, -Y}; break;
    case 2: row[0] = {2, 1.0}; row[1] = {4, -Z}; row[2] = {6, X}; break;
    case 3: row[0] = {3, 1.0}; row[1] = {4, Y}; row[2] = {5, -X}; break;
    default: row[0] = {k, 1.0}; count = 1; break;
  }
}

void constraint_row2d(int k, const double* P, Coefficient (&row)[3], int& count) {
  const double X = P[0], Y = P[1];
  count = 2;
  switch (k) {
    case 1: row[0] = {1, 1.0}; row[1] = {3, -Y}; break;
    case 2: row[0] = {2, 1.0}; row[1] = {3, X}; break;
    default: row[0] = {3, 1.0}; count = 1; break;
  }
}

template <typename Row>
void augment(double* A, const double* K, int n, const double* P, const std::int32_t* flags, Row row_of) {
  const int na = 2 * n;
  for (int i = 0; i < na * na; ++i) A[i] = 0.0;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) at(A, na, i, j) = K[(j - 1) * n + (i - 1)];
  for (int k = 1; k <= n; ++k) {
    if (flags[k - 1] != 0) {
      at(A, na, n + k, n + k) = 1.0;
      continue;
    }
    Coefficient row[3];
    int count = 0;
    row_of(k, P, row, count);
    for (int r = 0; r < count; ++r) {
      at(A, na, n + k, row[r].column) = row[r].value;
      at(A, na, row[r].column, n + k) = row[r].value;
    }
  }
}

void rhs(double* b, double* c, int n, const double* R, const double* F, const double* prescribed,
         const double* uP, const std::int32_t* flags) {
  for (int i = 0; i < n; ++i) {
    b[i] = R[i];
    c[i] = F[i];
  }
  for (int k = 0; k < n; ++k) {
    if (flags[k] != 0) {
      b[n + k] = 0.0;
      c[n + k] = 0.0;
    } else {
      b[n + k] = prescribed[k] - uP[k];
      c[n + k] = prescribed[k];
    }
  }
}

}  // namespace

void clip_tangent(double* K, int n) {
  for (int i = 1; i <= n; ++i) {
    const double limit = 0.5 * std::fabs(at(K, n, i, i));
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      const double v = at(K, n, i, j);
      if (std::fabs(v) > limit) {
        const double clipped = v / std::fabs(v) * limit;
        at(K, n, i, j) = clipped;
        at(K, n, j, i) = clipped;
      }
    }
  }
}

void point_displacement(const double* u, const double* P, double* uP) {
  const double X = P[0], Y = P[1], Z = P[2];
  uP[0] = u[0] + u[4] * Z - u[5] * Y;
  uP[1] = u[1] + u[5] * X - u[3] * Z;
  uP[2] = u[2] + u[3] * Y - u[4] * X;
  uP[3] = u[3];
  uP[4] = u[4];
  uP[5] = u[5];
}

void point_displacement2d(const double* u, const double* P, double* uP) {
  uP[0] = u[0] - u[2] * P[1];
  uP[1] = u[1] + u[2] * P[0];
  uP[2] = u[2];
}

void PODMAT(Matrix12& A, const double* K, const double* P, const std::int32_t* flags) {
  augment(A.data(), K, 6, P, flags, constraint_row);
}

void PODMAT2D(double* A, const double* K, const double* P, const std::int32_t* flags) {
  augment(A, K, 3, P, flags, constraint_row2d);
}

void PODRHS(double* b, double* c, const double* R, const double* F, const double* prescribed, const double* D,
            const double* P, const std::int32_t* flags) {
  double uP[6];
  point_displacement(D, P, uP);
  rhs(b, c, 6, R, F, prescribed, uP, flags);
}

void PODRHS2D(double* b, double* c, const double* R, const double* F, const double* prescribed, const double* D,
              const double* P, const std::int32_t* flags) {
  double uP[3];
  point_displacement2d(D, P, uP);
  rhs(b, c, 3, R, F, prescribed, uP, flags);
}

void MATVEC12(double* y, const Matrix12& A, const double* x) {
  double out[12];
  for (int r = 0; r < 12; ++r) {
    double s = A[static_cast<std::size_t>(r)] * x[0];
    for (int j = 1; j < 12; ++j) s = s + A[static_cast<std::size_t>(j * 12 + r)] * x[j];
    out[r] = s;
  }
  for (int r = 0; r < 12; ++r) y[r] = out[r];
}

namespace {

// The loads at the point: a prescribed load as given (a prescribed force also stands at
// the origin, where a force is the same), any other the origin load moved to the point.
void point_loads(int n, int forces, const double* moved, double* load, double* loadP, const double* prescribedLoads,
                 const std::int32_t* flags) {
  for (int k = 0; k < n; ++k) {
    if (flags[k] != 0) {
      loadP[k] = prescribedLoads[k];
      if (k < forces) load[k] = prescribedLoads[k];
    } else {
      loadP[k] = moved[k];
    }
  }
}

}  // namespace

bool PODXFER(const double* D, double* load, const double* P, double* dispP, double* loadP,
             const double* prescribedLoads, const std::int32_t* flags) {
  if (P[0] == 0.0 && P[1] == 0.0 && P[2] == 0.0) return false;
  point_displacement(D, P, dispP);
  const double X = P[0], Y = P[1], Z = P[2];
  const double FX = load[0], FY = load[1], FZ = load[2];
  const double moved[6] = {FX, FY, FZ, load[3] - Y * FZ + Z * FY, load[4] + X * FZ - Z * FX,
                           load[5] - X * FY + Y * FX};
  point_loads(6, 3, moved, load, loadP, prescribedLoads, flags);
  return true;
}

bool PODXFR2D(const double* D, double* load, const double* P, double* dispP, double* loadP,
              const double* prescribedLoads, const std::int32_t* flags) {
  if (P[0] == 0.0 && P[1] == 0.0) return false;
  point_displacement2d(D, P, dispP);
  const double FX = load[0], FY = load[1];
  const double moved[3] = {FX, FY, load[2] - P[0] * FY + P[1] * FX};
  point_loads(3, 2, moved, load, loadP, prescribedLoads, flags);
  return true;
}

void DOFMARK(const std::int32_t* flags, int n, char* loadMarks, char* dispMarks) {
  for (int k = 0; k < n; ++k) {
    loadMarks[k] = flags[k] != 0 ? '*' : ' ';
    dispMarks[k] = flags[k] != 0 ? ' ' : '*';
  }
}

}  // namespace pilecap
