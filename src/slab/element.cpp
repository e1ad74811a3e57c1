#include "slab/element.h"

#include <cassert>
#include <cmath>
#include <string>

#include "slab/element_items.h"
#include "slab/slab_lines.h"

namespace pilecap {

SlabGauss SLABGAUS(std::int32_t NGAUS) {
  SlabGauss g;
  g.NGAUS = NGAUS;
  // Single-precision constants widened to double: the integrals of the reports carry their rounding.
  if (NGAUS == 1) {
    g.position[0] = -0.0;
    g.weight[0] = 2.0;
  } else if (NGAUS == 2) {
    g.position[0] = -static_cast<double>(0.577350269f);
    g.position[1] = static_cast<double>(0.577350269f);
    g.weight[0] = 1.0;
    g.weight[1] = 1.0;
  } else if (NGAUS == 3) {
    g.position[0] = -static_cast<double>(0.774596669f);
    g.position[1] = 0.0;
    g.position[2] = static_cast<double>(0.774596669f);
    g.weight[0] = static_cast<double>(0.555555556f);
    g.weight[1] = static_cast<double>(0.888888889f);
    g.weight[2] = static_cast<double>(0.555555556f);
  }
  return g;
}

namespace {

constexpr double kXiNode[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double kEtaNode[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

void lagrange3(double s, double L[3], double dL[3]) {  // positions -1, 0, 1
  L[0] = s * (s - 1.0) / 2.0;
  L[1] = 1.0 - s * s;
  L[2] = s * (s + 1.0) / 2.0;
  dL[0] = (2.0 * s - 1.0) / 2.0;
  dL[1] = -2.0 * s;
  dL[2] = (2.0 * s + 1.0) / 2.0;
}

}  // namespace

void SHAPEQ(double xi, double eta, std::int32_t NNODE, SlabWork& work) {
  assert(NNODE == 4 || NNODE == 8 || NNODE == 9);
  if (NNODE == 4) {
    for (int i = 0; i < 4; ++i) {
      const double a = 1.0 + xi * kXiNode[i];
      const double b = 1.0 + eta * kEtaNode[i];
      work.shape[i] = a * b / 4.0;
      work.deriv[i][0] = kXiNode[i] * b / 4.0;
      work.deriv[i][1] = kEtaNode[i] * a / 4.0;
    }
  } else if (NNODE == 8) {
    for (int i = 0; i < 8; ++i) {
      const double xn = kXiNode[i];
      const double en = kEtaNode[i];
      if (i < 4) {
        const double a = 1.0 + xi * xn;
        const double b = 1.0 + eta * en;
        work.shape[i] = a * b * (xi * xn + eta * en - 1.0) / 4.0;
        work.deriv[i][0] = xn * b * (2.0 * xi * xn + eta * en) / 4.0;
        work.deriv[i][1] = en * a * (xi * xn + 2.0 * eta * en) / 4.0;
      } else if (xn == 0.0) {
        const double b = 1.0 + eta * en;
        work.shape[i] = (1.0 - xi * xi) * b / 2.0;
        work.deriv[i][0] = -xi * b;
        work.deriv[i][1] = en * (1.0 - xi * xi) / 2.0;
      } else {
        const double a = 1.0 + xi * xn;
        work.shape[i] = a * (1.0 - eta * eta) / 2.0;
        work.deriv[i][0] = xn * (1.0 - eta * eta) / 2.0;
        work.deriv[i][1] = -eta * a;
      }
    }
  } else if (NNODE == 9) {
    double Lx[3], dLx[3], Ly[3], dLy[3];
    lagrange3(xi, Lx, dLx);
    lagrange3(eta, Ly, dLy);
    for (int i = 0; i < 9; ++i) {
      const int a = static_cast<int>(kXiNode[i]) + 1;
      const int b = static_cast<int>(kEtaNode[i]) + 1;
      work.shape[i] = Lx[a] * Ly[b];
      work.deriv[i][0] = dLx[a] * Ly[b];
      work.deriv[i][1] = Lx[a] * dLy[b];
    }
  }
}

bool JACOB2(SlabWork& work, std::int32_t NNODE, std::int32_t g, double& det) {
  double x = 0.0, y = 0.0;
  for (int k = 0; k < NNODE; ++k) {
    x += work.shape[k] * work.elcod[k][0];
    y += work.shape[k] * work.elcod[k][1];
  }
  if (g >= 1 && g <= 9) {
    work.gpcod[g - 1][0] = x;
    work.gpcod[g - 1][1] = y;
  }
  double J[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      double s = 0.0;
      for (int k = 0; k < NNODE; ++k) s += work.deriv[k][i] * work.elcod[k][j];
      J[i][j] = s;
    }
  }
  det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
  if (!(det > 0.0)) return false;  // NaN fails too
  const double inv[2][2] = {{J[1][1] / det, -J[0][1] / det}, {-J[1][0] / det, J[0][0] / det}};
  for (int k = 0; k < NNODE; ++k) {
    work.cartd[k][0] = inv[0][0] * work.deriv[k][0] + inv[0][1] * work.deriv[k][1];
    work.cartd[k][1] = inv[1][0] * work.deriv[k][0] + inv[1][1] * work.deriv[k][1];
  }
  return true;
}

void DMEMB(const SlabMaterial& m, SlabWork& work) {
  const double c = m.E / (1.0 - m.nu * m.nu);
  work.Dm[0][0] = c;
  work.Dm[0][1] = c * m.nu;
  work.Dm[0][2] = 0.0;
  work.Dm[1][0] = c * m.nu;
  work.Dm[1][1] = c;
  work.Dm[1][2] = 0.0;
  work.Dm[2][0] = 0.0;
  work.Dm[2][1] = 0.0;
  work.Dm[2][2] = c * (1.0 - m.nu) / 2.0;
}

void DPLATE(const SlabMaterial& m, SlabWork& work) {
  for (auto& row : work.Dp)
    for (double& v : row) v = 0.0;
  const double Db = m.E * m.t * m.t * m.t / (12.0 * (1.0 - m.nu * m.nu));
  work.Dp[0][0] = Db;
  work.Dp[0][1] = Db * m.nu;
  work.Dp[1][0] = Db * m.nu;
  work.Dp[1][1] = Db;
  work.Dp[2][2] = Db * (1.0 - m.nu) / 2.0;
  const double Ds = m.E * m.t / (2.4 * (1.0 + m.nu));  // shear modulus times t times 5/6
  work.Dp[3][3] = Ds;
  work.Dp[4][4] = Ds;
}

void BMEMB(std::int32_t NNODE, SlabWork& work) {
  for (int i = 0; i < NNODE; ++i) {
    const double nx = work.cartd[i][0], ny = work.cartd[i][1];
    const int c = 2 * i;
    work.Bm[0][c] = nx;
    work.Bm[0][c + 1] = 0.0;
    work.Bm[1][c] = 0.0;
    work.Bm[1][c + 1] = ny;
    work.Bm[2][c] = ny;
    work.Bm[2][c + 1] = nx;
  }
}

void BPLATE(std::int32_t NNODE, SlabWork& work) {
  for (int i = 0; i < NNODE; ++i) {
    const double n = work.shape[i], nx = work.cartd[i][0], ny = work.cartd[i][1];
    const int c = 3 * i;
    const double rows[5][3] = {{0.0, -nx, 0.0}, {0.0, 0.0, -ny}, {0.0, -ny, -nx}, {nx, -n, 0.0}, {ny, 0.0, -n}};
    for (int r = 0; r < 5; ++r)
      for (int m = 0; m < 3; ++m) work.Bp[r][c + m] = rows[r][m];
  }
}

void DBMEMB(std::int32_t NNODE, SlabWork& work) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2 * NNODE; ++c) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += work.Dm[r][k] * work.Bm[k][c];
      work.DmBm[r][c] = s;
    }
}

void DBPLATE(std::int32_t NNODE, SlabWork& work) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3 * NNODE; ++c) {
      double s = 0.0;
      for (int k = 0; k < 5; ++k) s += work.Dp[r][k] * work.Bp[k][c];
      work.DpBp[r][c] = s;
    }
}

Mat6 slab_axis_change() {
  // Plate frame: x = cap Z, y = cap Y, z = -cap X (right-handed). A slope bx = dw/dx is a rotation of
  // -bx about cap Y, a slope by = dw/dy a rotation of +by about cap Z, and thz about z is -thz about X.
  Mat6 C{};
  auto set = [&C](int i, int j, double v) { C[static_cast<std::size_t>((j - 1) * 6 + (i - 1))] = v; };
  set(1, 3, -1.0);
  set(2, 2, 1.0);
  set(3, 1, 1.0);
  set(4, 6, -1.0);
  set(5, 4, -1.0);
  set(6, 5, 1.0);
  return C;
}

std::vector<std::string> jacobian_halt_lines(std::int32_t element) {
  return {"", "", " PROGRAM HALTED IN SUBROUTINE JACOB2", std::string(11, ' ') + " ZERO OR NEGATIVE AREA",
          std::string(10, ' ') + " ELEMENT NUMBER " + slab_field_I(element, 5)};
}

void load_element_coordinates(const PlateModel& model, std::int32_t element, SlabWork& work) {
  const std::int32_t nn = model.control.NNODE;
  for (std::int32_t i = 1; i <= nn; ++i) {
    const auto& xy = model.coord[static_cast<std::size_t>(model.node(element, i) - 1)];
    work.elcod[i - 1][0] = xy[0];
    work.elcod[i - 1][1] = xy[1];
  }
}

Vec6 plate_point_value(const PlateModel& model, std::int32_t element, double xi, double eta,
                       std::span<const double> a, std::span<const double> b, SlabWork& work) {
  const std::int32_t nn = model.control.NNODE;
  SHAPEQ(xi, eta, nn, work);
  Vec6 up{};
  for (int k = 0; k < 6; ++k) {
    double s = 0.0;
    for (std::int32_t i = 1; i <= nn; ++i) {
      const std::size_t d = static_cast<std::size_t>(model.node(element, i) - 1) * 6 + static_cast<std::size_t>(k);
      double v = a.empty() ? 0.0 : a[d];
      if (!b.empty()) v += b[d];
      s += work.shape[i - 1] * v;
    }
    up[static_cast<std::size_t>(k)] = s;
  }
  return up;
}

void matvec6(Vec6& y, const Mat6& A, const Vec6& x) {
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += A[static_cast<std::size_t>(j * 6 + i)] * x[static_cast<std::size_t>(j)];
    y[static_cast<std::size_t>(i)] = s;
  }
}

Mat6 matmul6(const Mat6& A, const Mat6& B) {  // column by column, as a batch of six vectors
  Mat6 R{};
  for (int j = 0; j < 6; ++j) {
    Vec6 x, y;
    for (int i = 0; i < 6; ++i) x[static_cast<std::size_t>(i)] = B[static_cast<std::size_t>(j * 6 + i)];
    matvec6(y, A, x);
    for (int i = 0; i < 6; ++i) R[static_cast<std::size_t>(j * 6 + i)] = y[static_cast<std::size_t>(i)];
  }
  return R;
}

Mat6 transpose6(const Mat6& A) {
  Mat6 T{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) T[static_cast<std::size_t>(i * 6 + j)] = A[static_cast<std::size_t>(j * 6 + i)];
  return T;
}

}  // namespace pilecap
