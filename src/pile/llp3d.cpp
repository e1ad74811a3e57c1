#include "pile/llp3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/input_bytes.h"
#include "common/model.h"
#include "io/format.h"
#include "pile/axial.h"
#include "pile/node_props.h"
#include "pile/outcome.h"
#include "pile/result_store.h"
#include "pile/springs.h"
#include "pile/workspace.h"
#include "soil/section_props.h"
#include "soil/soil_props.h"

namespace pilecap {

namespace {
constexpr std::size_t I(int j) { return node_index(j); }
}  // namespace

void llp_head_rows(const PlaneHead& head, double R, double h, double* A, double* B, double* C) {
  for (int j = -2; j <= -1; ++j) {
    A[I(j)] = 0.0;
    B[I(j)] = 0.0;
    C[I(j)] = 0.0;
  }
  A[I(1)] = 0.0;
  B[I(1)] = 0.0;
  C[I(1)] = head.yh;
  A[I(0)] = 0.0;
  if (head.code == 1) {
    C[I(0)] = 2.0 * head.yh;
    B[I(0)] = -1.0;
  } else if (head.code == 2) {
    C[I(0)] = 2.0 * h * head.S;
    B[I(0)] = 1.0;
  } else {
    const double D = 2.0 * R + h * head.ktheta;
    C[I(0)] = (2.0 * h * h * head.ktheta * head.S + 4.0 * R * head.yh) / D;
    B[I(0)] = (h * head.ktheta - 2.0 * R) / D;
  }
}

void llp_plane_rows(std::int32_t n, double h, const double* EI, const double* P, PlaneRows& r) {
  const double h2 = h * h;
  r.h4 = h2 * h2;
  for (int j = 2; j <= n + 1; ++j) {
    const double Rm = EI[I(j - 1)], R0 = EI[I(j)], Rp = EI[I(j + 1)];
    const double Ph2 = P[I(j)] * h2;
    r.a1[I(j)] = Rm;
    r.a2[I(j)] = -2.0 * Rm - 2.0 * R0 + Ph2;
    r.a3[I(j)] = Rm + 4.0 * R0 + Rp - 2.0 * Ph2;
    r.a4[I(j)] = -2.0 * R0 - 2.0 * Rp + Ph2;
    r.a5[I(j)] = Rp;
  }
  r.tipQ = P[I(n + 1)] * h2 / EI[I(n + 1)] - 2.0;
}

namespace {

// Free tip: zero moment and zero shear (with the axial-force term) at node n+1,
// through the coefficients of nodes n-1, n, n+1: y of nodes n+2 .. n+4.
void free_tip(std::int32_t n, double q, const double* A, const double* B, const double* C, double* y) {
  const double A2 = A[I(n - 1)], B2 = B[I(n - 1)], C2 = C[I(n - 1)];
  const double A3 = A[I(n)], B3 = B[I(n)], C3 = C[I(n)];
  const double A4 = A[I(n + 1)], B4 = B[I(n + 1)], C4 = C[I(n + 1)];
  const double G1 = B2 * C4 + C2 + (A2 + q) * (A3 * C4 + C3);
  const double G2 = A4 * B2 + (A2 + q) * (A3 * A4 + B3) - q;
  const double G3 = (B2 + (A2 + q) * A3) * B4 - 1.0;
  const double G4 = B3 + 1.0 + A4 * (A3 - 2.0);
  const double G5 = (A3 - 2.0) * B4;
  const double G6 = C4 * (A3 - 2.0) + C3;
  const double det = G3 * G4 - G2 * G5;
  double u = 0.0, v = 0.0;
  if (det != 0.0) {
    u = (G5 * G1 - G3 * G6) / det;
    v = (G2 * G6 - G4 * G1) / det;
  }
  y[I(n + 4)] = 0.0;
  y[I(n + 3)] = v;
  y[I(n + 2)] = u;
}

// Row by row elimination of one plane. The coefficients of the row before the current one
// are held in locals: the next row's divisor needs them at once, and a trip through memory
// would lengthen the chain of divisions that sets the sweep's pace. Those of the row two
// back have a row's time to spare and are read back from the arrays, which leaves the
// registers to two planes' sweeps at once. The spring joins the diagonal term last, as the
// full expression Rm + 4 R0 + Rp - 2 P h^2 + Es h^4 adds it.
struct PlaneSweep {
  double Am1, Bm1, Cm1;

  PlaneSweep(const double* A, const double* B, const double* C) : Am1(A[I(1)]), Bm1(B[I(1)]), Cm1(C[I(1)]) {}

  // With `Record`, g and e of the row go to G and E for later solves of the same system.
  template <bool Record = false>
  inline void row(const PlaneRows& r, int j, double Es, double W, double* A, double* B, double* C,
                  double* G = nullptr, double* E = nullptr) {
    const double Am2 = A[I(j - 2)], Bm2 = B[I(j - 2)], Cm2 = C[I(j - 2)];
    const double a1 = r.a1[I(j)];
    const double a3 = r.a3[I(j)] + Es * r.h4;
    const double rhs = W * r.h4;
    const double e = a1 * Am2 + r.a2[I(j)];
    const double dd = a3 + a1 * Bm2 + e * Am1;
    const double g = dd == 0.0 ? 0.0 : -1.0 / dd;
    const double Aj = g * (r.a4[I(j)] + e * Bm1);
    const double Bj = g * r.a5[I(j)];
    const double Cj = g * (a1 * Cm2 + e * Cm1 - rhs);
    A[I(j)] = Aj;
    B[I(j)] = Bj;
    C[I(j)] = Cj;
    if constexpr (Record) {
      G[I(j)] = g;
      E[I(j)] = e;
    }
    Am1 = Aj;
    Bm1 = Bj;
    Cm1 = Cj;
  }
};

// The elimination of a kept system: g, e (and A, B) as recorded, C formed by the same
// expression as in PlaneSweep.
struct KeptPlaneSweep {
  double Cm2, Cm1;
  explicit KeptPlaneSweep(const double* C) : Cm2(C[I(0)]), Cm1(C[I(1)]) {}
  inline void row(const PlaneRows& r, int j, double W, const double* G, const double* E, double* C) {
    const double rhs = W * r.h4;
    const double Cj = G[I(j)] * (r.a1[I(j)] * Cm2 + E[I(j)] * Cm1 - rhs);
    C[I(j)] = Cj;
    Cm2 = Cm1;
    Cm1 = Cj;
  }
};

// Back substitution of one plane from the tip values, y of the two nodes below held in locals.
struct BackSweep {
  double yp1, yp2;
  BackSweep(std::int32_t n, const double* y) : yp1(y[I(n + 2)]), yp2(y[I(n + 3)]) {}
  inline void row(int j, const double* A, const double* B, const double* C, double* y) {
    const double yj = A[I(j)] * yp1 + B[I(j)] * yp2 + C[I(j)];
    y[I(j)] = yj;
    yp2 = yp1;
    yp1 = yj;
  }
};

// rho = sqrt(y1^2 + y2^2) of nodes 1 .. n+1. The library's sqrt keeps errno, which
// holds the compiler to one root at a time; the packed root is the same correctly
// rounded operation, two nodes at once.
void resultant(std::int32_t n, const double* y1, const double* y2, double* rho) {
  int j = 1;
#if defined(__SSE2__)
  for (; j + 1 <= n + 1; j += 2) {
    const __m128d a = _mm_loadu_pd(y1 + I(j)), b = _mm_loadu_pd(y2 + I(j));
    _mm_storeu_pd(rho + I(j), _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b))));
  }
#endif
  for (; j <= n + 1; ++j) rho[I(j)] = std::sqrt(y1[I(j)] * y1[I(j)] + y2[I(j)] * y2[I(j)]);
}

// The free tips and the back substitutions of the planes, in one loop.
template <int Planes>
void back_substitute(std::int32_t n, const PlaneRows* const* r, const double* const* A, const double* const* B,
                     const double* const* C, double* const* y) {
  for (int q = 0; q < Planes; ++q) free_tip(n, r[q]->tipQ, A[q], B[q], C[q], y[q]);
  BackSweep b0(n, y[0]);
  if constexpr (Planes == 1) {
    for (int j = n + 1; j >= -2; --j) b0.row(j, A[0], B[0], C[0], y[0]);
  } else {
    BackSweep b1(n, y[1]);
    for (int j = n + 1; j >= -2; --j) {
      b0.row(j, A[0], B[0], C[0], y[0]);
      b1.row(j, A[1], B[1], C[1], y[1]);
    }
  }
}

// The planes' solve on the rows r (their recursions are independent: one loop lets their
// divisions overlap; each plane sees the operations of a solve of its own); with
// `Record`, g and e of every row go to G and E.
template <int Planes, bool Record = false>
void solve_planes(std::int32_t n, const PlaneRows* const* r, const double* Es, const double* const* W,
                  double* const* A, double* const* B, double* const* C, double* const* y, double* const* G = nullptr,
                  double* const* E = nullptr) {
  // The sweeps are separate locals, so that their carried coefficients stay in registers.
  auto row = [&](PlaneSweep& s, int q, int j) {
    if constexpr (Record) {
      s.template row<true>(*r[q], j, Es[I(j)], W[q][I(j)], A[q], B[q], C[q], G[q], E[q]);
    } else {
      s.row(*r[q], j, Es[I(j)], W[q][I(j)], A[q], B[q], C[q]);
    }
  };
  PlaneSweep s0(A[0], B[0], C[0]);
  if constexpr (Planes == 1) {
    for (int j = 2; j <= n + 1; ++j) row(s0, 0, j);
  } else {
    PlaneSweep s1(A[1], B[1], C[1]);
    for (int j = 2; j <= n + 1; ++j) {
      row(s0, 0, j);
      row(s1, 1, j);
    }
  }
  back_substitute<Planes>(n, r, A, B, C, y);
}

}  // namespace

void llp_solve_rows(std::int32_t n, const PlaneRows& r, const double* Es, const double* W, double* A, double* B,
                    double* C, double* y) {
  const PlaneRows* rp[] = {&r};
  const double* Wp[] = {W};
  double *Ap[] = {A}, *Bp[] = {B}, *Cp[] = {C}, *yp[] = {y};
  solve_planes<1>(n, rp, Es, Wp, Ap, Bp, Cp, yp);
}

void llp_solve_planes(std::int32_t n, const PlaneRows& r1, const PlaneRows& r2, const double* Es, const double* W1,
                      const double* W2, double* A1, double* B1, double* C1, double* y1, double* A2, double* B2,
                      double* C2, double* y2) {
  const PlaneRows* r[] = {&r1, &r2};
  const double* W[] = {W1, W2};
  double *A[] = {A1, A2}, *B[] = {B1, B2}, *C[] = {C1, C2}, *y[] = {y1, y2};
  solve_planes<2>(n, r, Es, W, A, B, C, y);
}

namespace {

// Hands every input of the starting springs and the bending stiffness of pile p to
// `f(address, bytes)` in a fixed order; false when `f` stops or the tables have a shape
// the copy does not cover.
template <class F>
bool each_setup_input(const Model& m, std::int32_t p, std::int32_t k, std::int32_t n, F&& f) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const SoilLayerRecords& layers = m.soilTables.layers;
  const SoilProfiles& pr = m.soilTables.profiles;
  const std::int32_t sections = t.groupProps[set_slot(k)].SectionCount;
  if (n < 0 || n + 1 > limits::MaxNodesPerPile || layers.LayerCount < 0 || layers.LayerCount > limits::MaxLayers ||
      pr.PropertyCount < 0 || pr.PropertyCount > limits::MaxProfilePoints || sections > limits::MaxSectionsPerSet ||
      p > m.soilTables.nodes.slots) {
    return false;
  }
  const std::int32_t ints[] = {p, k, n, m.UnitSystem, layers.LayerCount, pr.PropertyCount, sections};
  const double reals[] = {t.PileHeadDepth[slot], t.arrays.HeadToGround[slot]};
  if (!f(ints, sizeof ints) || !f(reals, sizeof reals) ||
      !f(layers.LayerTop.data(), static_cast<std::size_t>(layers.LayerCount) * sizeof(double))) {
    return false;
  }
  const std::size_t points = static_cast<std::size_t>(pr.PropertyCount) * sizeof(double);
  if (!f(pr.PropertyDepth.data(), points) || !f(m.soilTables.values.SubgradeModulus.data(), points) ||
      !f(pr.Strength.data(), points)) {
    return false;
  }
  const PileNodeTables& nodes = m.soilTables.nodes;
  const std::size_t first = PileNodeTables::node_index(1, p);
  const auto nodeBytes = static_cast<std::size_t>(n + 1) * sizeof(double);
  if (!f(nodes.NodeDepthStore.data() + first, nodeBytes) || !f(nodes.NodeSoilWorkStore.data() + first, nodeBytes)) {
    return false;
  }
  // A set without sections still reads its first.
  for (std::int32_t s = 1; s <= std::max(sections, 1); ++s) {
    const PileSectionProps& v = t.sections[set_slot(k)].Props[section_slot(s)];
    if (!f(&v, offsetof(PileSectionProps, Shape))) return false;
  }
  return true;
}

bool setup_inputs_match(const Model& m, std::int32_t p, std::int32_t k, std::int32_t n, const KeptSetup& kept) {
  return same_input_bytes([&](auto&& f) { return each_setup_input(m, p, k, n, f); },
                          std::span<const std::byte>(kept.inputs.data(), kept.inputBytes));
}

void keep_setup_inputs(const Model& m, std::int32_t p, std::int32_t k, std::int32_t n, KeptSetup& kept) {
  kept.inputBytes = keep_input_bytes([&](auto&& f) { return each_setup_input(m, p, k, n, f); }, kept.inputs);
}

// The arrays of one bending plane: plane 0 is the first (y1, EI1, ...), plane 1 the second.
struct Plane {
  NodeArray &EI, &W, &Wd, &move, &y, &yold, &A, &B, &C, &S, &M, &V, &p, &WSolved;
  PlaneRows& rows;
};
inline Plane plane(PileWorkspace& w, int k) {
  if (k == 0) {
    return {w.EI1, w.W1, w.Wd1, w.m1, w.y1, w.y1old, w.A1, w.B1, w.C1, w.S1, w.M1, w.V1, w.p1, w.W1Solved, w.rows1};
  }
  return {w.EI2, w.W2, w.Wd2, w.m2, w.y2, w.y2old, w.A2, w.B2, w.C2, w.S2, w.M2, w.V2, w.p2, w.W2Solved, w.rows2};
}

// Whether the pile's kept sweeps describe this solution's system (planes, bending
// stiffness, axial forces, increment, head rows); if not, they are made to, with the
// rows' stiffness terms formed anew and without sets.
template <int Planes>
void key_sweeps(std::int32_t p, std::int32_t n, double h, PileWorkspace& ws) {
  KeptSweeps& k = ws.sweeps;
  double head[8] = {};
  for (int q = 0; q < Planes; ++q) {
    const Plane a = plane(ws, q);
    const double rows[4] = {a.A[I(0)], a.B[I(0)], a.A[I(1)], a.B[I(1)]};
    std::memcpy(head + 4 * q, rows, sizeof rows);
  }
  const std::size_t bytes = static_cast<std::size_t>(n + 7) * sizeof(double);
  bool same = k.valid && k.planes == Planes && k.pile == p && k.n == n && std::memcmp(&k.h, &h, sizeof h) == 0 &&
              std::memcmp(k.head, head, sizeof head) == 0 && std::memcmp(k.P.data(), ws.P.data(), bytes) == 0;
  for (int q = 0; same && q < Planes; ++q) same = std::memcmp(k.EI[q].data(), plane(ws, q).EI.data(), bytes) == 0;
  if (same) return;
  k.valid = true;
  k.planes = Planes;
  k.pile = p;
  k.n = n;
  k.h = h;
  std::memcpy(k.head, head, sizeof head);
  std::memcpy(k.P.data(), ws.P.data(), bytes);
  for (int q = 0; q < Planes; ++q) {
    std::memcpy(k.EI[q].data(), plane(ws, q).EI.data(), bytes);
    llp_plane_rows(n, h, k.EI[q].data(), ws.P.data(), k.rows[q]);
  }
  for (KeptSweeps::Set& set : k.sets) set.valid = false;
}

// The planes' arrays of the workspace as the sweeps take them.
template <int Planes>
struct PlanePointers {
  const PlaneRows* r[Planes];
  const double* W[Planes];
  double *A[Planes], *B[Planes], *C[Planes], *y[Planes];
  PlanePointers(PileWorkspace& ws, const PlaneRows* const* rows) {
    for (int q = 0; q < Planes; ++q) {
      const Plane a = plane(ws, q);
      r[q] = rows[q];
      W[q] = a.W.data();
      A[q] = a.A.data(), B[q] = a.B.data(), C[q] = a.C.data(), y[q] = a.y.data();
    }
  }
};

// The planes' solve of a keyed system: through the set whose springs match, else in
// full, recorded into set `record` (none when outside the sets).
template <int Planes>
void solve_keyed(std::int32_t n, std::size_t record, PileWorkspace& ws) {
  KeptSweeps& k = ws.sweeps;
  const std::size_t rows = static_cast<std::size_t>(n) * sizeof(double);
  const PlaneRows* kr[] = {&k.rows[0], &k.rows[1]};
  PlanePointers<Planes> a(ws, kr);
  for (KeptSweeps::Set& set : k.sets) {
    if (!set.valid || std::memcmp(&set.Es[I(2)], &ws.Es[I(2)], rows) != 0) continue;
    const double *A[Planes], *B[Planes], *G[Planes], *E[Planes];
    for (int q = 0; q < Planes; ++q) {
      A[q] = set.planes[q].A.data(), B[q] = set.planes[q].B.data();
      G[q] = set.planes[q].g.data(), E[q] = set.planes[q].e.data();
    }
    KeptPlaneSweep s0(a.C[0]);
    if constexpr (Planes == 1) {
      for (int j = 2; j <= n + 1; ++j) s0.row(*a.r[0], j, a.W[0][I(j)], G[0], E[0], a.C[0]);
    } else {
      KeptPlaneSweep s1(a.C[1]);
      for (int j = 2; j <= n + 1; ++j) {
        s0.row(*a.r[0], j, a.W[0][I(j)], G[0], E[0], a.C[0]);
        s1.row(*a.r[1], j, a.W[1][I(j)], G[1], E[1], a.C[1]);
      }
    }
    back_substitute<Planes>(n, a.r, A, B, a.C, a.y);
    return;
  }
  if (record >= k.sets.size()) {
    solve_planes<Planes>(n, a.r, ws.Es.data(), a.W, a.A, a.B, a.C, a.y);
    return;
  }
  KeptSweeps::Set& set = k.sets[record];
  double *G[Planes], *E[Planes];
  for (int q = 0; q < Planes; ++q) G[q] = set.planes[q].g.data(), E[q] = set.planes[q].e.data();
  solve_planes<Planes, true>(n, a.r, ws.Es.data(), a.W, a.A, a.B, a.C, a.y, G, E);
  const std::size_t coefficients = static_cast<std::size_t>(n + 4) * sizeof(double);  // rows -2 .. n+1
  for (int q = 0; q < Planes; ++q) {
    std::memcpy(set.planes[q].A.data(), a.A[q], coefficients);
    std::memcpy(set.planes[q].B.data(), a.B[q], coefficients);
  }
  std::memcpy(&set.Es[I(2)], &ws.Es[I(2)], rows);
  set.valid = true;
}

}  // namespace

void llp_solve_plane(std::int32_t n, double h, const double* EI, const double* P, const double* Es, const double* W,
                     double* A, double* B, double* C, double* y) {
  PlaneRows r;
  llp_plane_rows(n, h, EI, P, r);
  llp_solve_rows(n, r, Es, W, A, B, C, y);
}

void llp_no_closure(const Model& m, std::int32_t p, PileOutcome& out) {
  static const io::Format f("(/,/,5X,'** WARNING **  ','NO CLOSURE OF A LLP AFTER ',I5,2X,'ITERATIONS',10X,"
                            "'PILE GROUP',I5)");
  write_block(out.messages, f, {static_cast<std::int64_t>(m.LlpIterLimit), static_cast<std::int64_t>(p)}, {16, 10});
}

void llp_plane_results(std::int32_t n, double h, const double* EI, const double* P, const double* y, double* S,
                       double* M, double* V) {
  const double h2 = h * h;
  for (int j = 1; j <= n + 2; ++j) {
    const std::size_t i = I(j);
    S[i] = (y[i + 1] - y[i - 1]) / (2.0 * h);
    M[i] = llp_moment(i, h2, EI, y);
  }
  M[I(-1)] = 0.0;
  M[I(n + 3)] = 0.0;
  V[I(1)] = P[I(1)] * S[I(1)] - (M[I(2)] - M[I(1)]) / h;
  for (int j = 2; j <= n + 1; ++j) {
    const std::size_t i = I(j);
    V[i] = P[i] * S[i] - (M[i + 1] - M[i - 1]) / (2.0 * h);
  }
}

double llp_head_shear(std::int32_t n, double h, const double* Es, const double* y, const double* W, double* p) {
  // The trapezoid integral of reaction minus load along the pile: the load is halved at
  // the end nodes like the reaction, so a pile that moves with its load carries nothing.
  double V = 0.0;
  for (int j = 1; j <= n + 1; ++j) {
    const std::size_t i = I(j);
    p[i] = Es[i] * y[i];
    const double wgt = (j == 1 || j == n + 1) ? 0.5 : 1.0;
    V += wgt * (p[i] - W[i]) * h;
  }
  return V;
}

void llp_store_row_work(Model& m, std::int32_t p, std::int32_t n, double h, double Fa, double axial, double torsion,
                        int planes, const PileWorkspace& ws) {
  PileRowWork& w = m.pileAnalysis.pileRowWork;
  const std::size_t s = pile_slot(p);
  w.AxialForce[s] = Fa;
  if (std::fabs(axial) > 1.0e-14) {
    w.AxialStiffness[s] = Fa / axial;
  } else {
    AXSLOPE(m, p, 1, w.AxialStiffness[s]);
  }
  w.TorsionStiffness[s] = torsion;
  w.IncrementLength[s] = h;
  // The secant modulus of the closed lateral iteration at every node and in every plane:
  // p/y where the node moves, the small-deflection modulus where it does not, so a
  // group loaded one way only still resists the others.
  for (int j = 1; j <= n + 1; ++j) {
    const std::int32_t r = ResultSet::row_of_node(j);
    w.NodeDistance(r, p) = static_cast<double>(j - 1) * h;
    w.Modulus1(r, p) = ws.Es[I(j)];
    if (planes == 2) w.Modulus2(r, p) = ws.Es[I(j)];
  }
}

template <int Planes>
LlpNodeRow llp_node_row(const Model& m, std::int32_t p, std::int32_t j, double Fa, const PileWorkspace& ws) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const std::int32_t k = t.PileGroupOf[slot];
  const CaseFlags& cf = m.pileAnalysis.caseFlags;
  const std::size_t i = I(j);
  const double x = m.soilTables.nodes.NodeSoilWork(j, p);
  const double M1 = ws.M1[i];
  // Bending stress and the resultant moment and shear: of the one plane, or of both
  // (round sections by the resultant moment, others by the sum of the planes' stresses).
  double sb, Mr, Vr;
  if constexpr (Planes == 2) {
    const double M2 = ws.M2[i];
    if (SECTSHP(t, p, k, x) < 2) {
      const double D = SECTDIA(t, p, k, x);
      const double a = M1 * D / (2.0 * SECTI1(t, p, k, x));
      const double b = M2 * D / (2.0 * SECTI2(t, p, k, x));
      sb = std::sqrt(a * a + b * b);
    } else {
      sb = std::fabs(M1 * SECTDIM1(t, p, k, x) / (2.0 * SECTI1(t, p, k, x))) +
           std::fabs(M2 * SECTDIM2(t, p, k, x) / (2.0 * SECTI2(t, p, k, x)));
    }
    Mr = std::sqrt(M1 * M1 + M2 * M2);
    Vr = std::sqrt(ws.V1[i] * ws.V1[i] + ws.V2[i] * ws.V2[i]);
  } else {
    const double D = SECTSHP(t, p, k, x) < 2 ? SECTDIA(t, p, k, x) : SECTDIM1(t, p, k, x);
    sb = std::fabs(M1) * D / (2.0 * SECTI1(t, p, k, x));
    Mr = std::fabs(M1);
    Vr = std::fabs(ws.V1[i]);
  }
  LlpNodeRow r;
  r.sigma = std::fabs(ws.P[i]) / SECTAREA(t, p, k, x) + sb;
  // The demand-to-capacity ratios are stored for load combinations only.
  const double Mn = SECTMN(t, p, k, x), Vn = SECTVN(t, p, k, x);
  if (Mn > 1.0e-14 && cf.BendingRF > 0.0 && cf.CurrentComb != 0) r.rM = Mr / Mn / cf.BendingRF;
  if (Vn > 1.0e-14 && cf.ShearRF > 0.0 && cf.CurrentComb != 0) r.rV = Vr / Vn / cf.ShearRF;
  const bool axialDist = m.runControl.AxialDistSwitch == 1 && t.arrays.LsCurve[slot] < 1;
  r.ax = axialDist ? ws.axDisp[i] : 0.0;
  r.af = axialDist ? ws.axForce[i] : Fa;
  return r;
}
template LlpNodeRow llp_node_row<1>(const Model&, std::int32_t, std::int32_t, double, const PileWorkspace&);
template LlpNodeRow llp_node_row<2>(const Model&, std::int32_t, std::int32_t, double, const PileWorkspace&);

namespace {

// Results stored in the printing pass: head arrays and the 25 node quantities.
void store_print(Model& m, std::int32_t p, std::int32_t n, double Fa, const double* Fl, const double* d,
                 const Matrix6& Rt, PileWorkspace& ws) {
  const bool move = m.input.soilMovement.PointCount > 0;
  auto& q = ws.pack;
  for (int j = 1; j <= n + 1; ++j) {
    const std::size_t i = I(j);
    const LlpNodeRow row = llp_node_row<2>(m, p, j, Fa, ws);
    if (j == 1) {
      double dg[6], Fg[6];
      for (int r = 0; r < 6; ++r) {
        double a = 0.0, b = 0.0;
        for (int c = 0; c < 6; ++c) {
          a += Rt[m6(r + 1, c + 1)] * Fl[c];
          b += Rt[m6(r + 1, c + 1)] * d[c];
        }
        Fg[r] = a;
        dg[r] = b;
      }
      HDSTOR(m, p, row.sigma, dg, d, Fg, Fl);
    }
    double p1 = ws.p1[i], p2 = ws.p2[i];
    const double m1 = ws.m1[i], m2 = ws.m2[i];
    if (move && (m1 != 0.0 || m2 != 0.0)) {
      const double mag = std::sqrt(m1 * m1 + m2 * m2);
      p2 = m2 * ws.pr[i] / mag;
      p1 = ws.pr[i] * m1 / mag;
    }
    double X, Y, Z;
    PILROT(m, p, row.ax, ws.y1[i], ws.y2[i], X, Y, Z);
    const double M1 = ws.M1[i], M2 = ws.M2[i];
    q[0][i] = row.ax;
    q[1][i] = ws.y1[i];
    q[2][i] = ws.y2[i];
    q[3][i] = HYPOT0(ws.y1[i], ws.y2[i]);
    q[4][i] = X;
    q[5][i] = Y;
    q[6][i] = Z;
    q[7][i] = HYPOT0(Y, Z);
    q[8][i] = -M1;
    q[9][i] = -M2;
    q[10][i] = HYPOT0(-M1, -M2);
    q[11][i] = ws.V1[i];
    q[12][i] = ws.V2[i];
    q[13][i] = HYPOT0(ws.V1[i], ws.V2[i]);
    q[14][i] = p1;
    q[15][i] = p2;
    q[16][i] = move ? ws.pr[i] : HYPOT0(p1, p2);
    q[17][i] = row.af;
    q[18][i] = row.sigma;
    q[19][i] = ws.EI1[i];
    q[20][i] = ws.EI2[i];
    q[21][i] = ws.Wd1[i];  // the stored loads exclude the soil-movement term
    q[22][i] = ws.Wd2[i];
    q[23][i] = row.rM;
    q[24][i] = row.rV;
  }
  NODEENV(m, p, n + 4, q);
}

// What a lateral analysis of pile p starts from: every node array the planes use zeroed
// over the pile's nodes, the soil movement in m1 (and m2) and the distributed load in Wd1
// and W1 (and Wd2, W2) of the planes (the plane analysis zeroes the movement above the
// ground first), and every node's axial force: the distributed one where the
// distribution ran, else Fa.
struct LlpStart {
  std::size_t slot = 0;
  std::int32_t k = 0, n = 0;  // property set, increments
  double h = 0.0;             // increment length
  bool move = false;          // soil movement given
  bool user = false;          // the pile is on a user p-y set
  PySprings* springs = nullptr;
};

template <int Planes>
LlpStart llp_start(Model& m, std::int32_t p, double Fa, PileWorkspace& ws) {
  const PileTables& t = m.pileTables;
  LlpStart s;
  s.slot = pile_slot(p);
  s.k = t.PileGroupOf[s.slot];
  s.n = t.GroupIncrements[set_slot(s.k)];
  s.h = t.groupProps[set_slot(s.k)].IncrementLength;
  const std::int32_t n = s.n;
  auto clear = [&](std::initializer_list<NodeArray*> cleared) {
    for (NodeArray* a : cleared) std::fill_n(a->begin(), static_cast<std::size_t>(n + 7), 0.0);
  };
  clear({&ws.P, &ws.Es, &ws.EsNew, &ws.EsM, &ws.pr, &ws.rho, &ws.m1, &ws.m2});
  for (int q = 0; q < Planes; ++q) {
    const Plane a = plane(ws, q);
    clear({&a.EI, &a.W, &a.Wd, &a.y, &a.yold, &a.A, &a.B, &a.C});
  }

  s.move = m.input.soilMovement.PointCount > 0;
  if (s.move) {
    SOILMOVE(m, p);
    if constexpr (Planes == 1) NODEZERO(m, p, real_nodes(ws.m1));
    NODEPRF1(m, p, real_nodes(ws.m1));
    if constexpr (Planes == 2) NODEPRF2(m, p, real_nodes(ws.m2));
  }
  if (m.pileAnalysis.distLoadHead.NodeCount[s.slot] != 0) {
    LDPROFY(m, p, real_nodes(ws.Wd1));
    if constexpr (Planes == 2) LDPROFZ(m, p, real_nodes(ws.Wd2));
    for (int q = 0; q < Planes; ++q) {
      const Plane a = plane(ws, q);
      for (int j = 1; j <= n + 1; ++j) a.W[I(j)] = a.Wd[I(j)];
    }
  }

  s.user = m.runStatus.PySource == 1 && t.arrays.PySet[s.slot] >= 1;
  s.springs = ws.springs != nullptr ? ws.springs : &frame_springs();
  const bool axialDist = m.runControl.AxialDistSwitch == 1 && t.arrays.LsCurve[s.slot] < 1;
  for (int j = 1; j <= n + 1; ++j) ws.P[I(j)] = axialDist ? ws.axForce[I(j)] : Fa;
  return s;
}

// The curves kept for one solution live exactly as long as the solution.
class KeptSolution {
 public:
  KeptSolution(KeptCurves& k, std::int32_t p) : k_(k) { k_.begin_solution(p); }
  ~KeptSolution() { k_.end_solution(); }
  KeptSolution(const KeptSolution&) = delete;
  KeptSolution& operator=(const KeptSolution&) = delete;

 private:
  KeptCurves& k_;
};

// The starting springs of the spatial pile on profile curves: from the subgrade modulus,
// those of the last call while their inputs are unchanged.
void start_springs_by_depth(Model& m, std::int32_t p, const LlpStart& s, bool same, PileWorkspace& ws,
                            PileOutcome& out) {
  KeptSetup& kept = ws.setup;
  const std::int32_t n = s.n;
  const std::size_t bytes = static_cast<std::size_t>(n + 1) * sizeof(double);
  if (same && kept.springs) {
    std::memcpy(&ws.Es[I(1)], &kept.Es0[I(1)], bytes);
    return;
  }
  const std::size_t lines = out.messages.lines().size();
  const SoilLayerRecords& layers = m.soilTables.layers;
  const PileTables& t = m.pileTables;
  const double groundDepth = t.arrays.HeadToGround[s.slot] + t.PileHeadDepth[s.slot];
  std::int32_t L = 1;
  for (int j = 1; j <= n + 1; ++j) {
    const double depth = m.soilTables.nodes.NodeDepth(j, p);
    if (L <= layers.LayerCount && layers.top(L) <= depth) ++L;
    const double kz = SOILKD(m, depth, out.messages);
    // Nodes between the top of the first layer and a lower ground surface start
    // without a spring, as the first soil update leaves them.
    const double below = depth - groundDepth;
    ws.Es[I(j)] = (L > 1 && below > 0.0) ? kz * below : 0.0;
  }
  if (!same) keep_setup_inputs(m, p, s.k, n, kept);
  kept.springs = kept.inputBytes != 0 && out.messages.lines().size() == lines;
  if (kept.springs) std::memcpy(&kept.Es0[I(1)], &ws.Es[I(1)], bytes);
}

// The starting springs. The spatial pile takes them from the subgrade modulus (profile
// curves) or from the user's curves at rest; the plane pile from the curves of a straight
// deflection line, the head deflection to 0 at the tip (profile curves), or the nodes'
// distances below the head (user curves). False when the springs failed (code in `status`).
template <int Planes>
bool start_springs(Model& m, std::int32_t p, const LlpStart& s, double yh, bool same, std::int32_t& status,
                   PileWorkspace& ws, PileOutcome& out) {
  const std::int32_t n = s.n;
  if constexpr (Planes == 2) {
    if (!s.user) {
      start_springs_by_depth(m, p, s, same, ws, out);
      return true;
    }
    std::int32_t ignored = 0;
    s.springs->moduli(m, p, true, real_nodes(ws.rho), real_nodes(ws.m1), real_nodes(ws.m2), real_nodes(ws.EsNew),
                      real_nodes(ws.EsM), real_nodes(ws.pr), ignored, out, ws.kept);
  } else {
    if (s.user) {
      for (int j = 1; j <= n + 1; ++j) ws.Es[I(j)] = static_cast<double>(j - 1) * s.h;
      return true;
    }
    for (int j = 1; j <= n + 1; ++j) {
      ws.rho[I(j)] = yh * (1.0 - static_cast<double>(j - 1) / static_cast<double>(n));
    }
    s.springs->moduli(m, p, false, real_nodes(ws.rho), real_nodes(ws.m1), real_nodes(ws.m2), real_nodes(ws.EsNew),
                      real_nodes(ws.EsM), real_nodes(ws.pr), status, out, ws.kept);
    if (status != 0) return false;
  }
  for (int j = 1; j <= n + 1; ++j) ws.Es[I(j)] = ws.EsNew[I(j)];
  return true;
}

// Bending stiffness of the planes, those of the last call while their inputs are
// unchanged; the fictitious nodes take the head and tip values.
template <int Planes>
void bending_stiffness(const Model& m, std::int32_t p, const LlpStart& s, bool same, PileWorkspace& ws) {
  KeptSetup& kept = ws.setup;
  const std::int32_t n = s.n;
  const std::size_t bytes = static_cast<std::size_t>(n + 1) * sizeof(double);
  if (same) {
    std::memcpy(&ws.EI1[I(1)], &kept.EI1[I(1)], bytes);
    std::memcpy(&ws.EI2[I(1)], &kept.EI2[I(1)], bytes);
  } else {
    const PileNodeTables& nodes = m.soilTables.nodes;
    section_ei_along(m.pileTables, p, s.k, &nodes.NodeSoilWorkStore[PileNodeTables::node_index(1, p)], n + 1,
                     &ws.EI1[I(1)], &ws.EI2[I(1)]);
    // Springs that do not come from the depth keep nothing but the stiffness.
    if (s.user || Planes == 1) {
      keep_setup_inputs(m, p, s.k, n, kept);
      kept.springs = false;
    }
    std::memcpy(&kept.EI1[I(1)], &ws.EI1[I(1)], bytes);
    std::memcpy(&kept.EI2[I(1)], &ws.EI2[I(1)], bytes);
  }
  for (const int j : {0, n + 2, n + 3}) {
    const int r = std::clamp(j, 1, n + 1);
    for (int q = 0; q < Planes; ++q) {
      const Plane a = plane(ws, q);
      a.EI[I(j)] = a.EI[I(r)];
    }
  }
}

// The moment-curvature update of the planes' bending stiffness from their deflections.
template <int Planes>
void update_stiffness(Model& m, std::int32_t p, double Fa, PileWorkspace& ws) {
  EIMPHIY(m, p, Fa, ws.EI1.data(), ws.y1.data());
  if constexpr (Planes == 2) EIMPHIZ(m, p, Fa, ws.EI2.data(), ws.y2.data());
}

}  // namespace

template <int Planes>
bool llp_iterate(Model& m, std::int32_t p, double Fa, const std::array<PlaneHead, Planes>& heads,
                 std::int32_t& status, PileWorkspace& ws, PileOutcome& out, LlpClosed<Planes>& r) noexcept {
  const LlpStart s = llp_start<Planes>(m, p, Fa, ws);
  const std::int32_t n = s.n;
  const double h = s.h;
  r.n = n;
  r.h = h;
  // Every springs evaluation of the call, the starting one included, is one solution's.
  const KeptSolution keptScope(ws.kept, p);
  const bool same = setup_inputs_match(m, p, s.k, n, ws.setup);
  if (!start_springs<Planes>(m, p, s, heads[0].yh, same, status, ws, out)) return false;
  bending_stiffness<Planes>(m, p, s, same, ws);

  const bool nonlinearEI = m.generalOptions.MomentCurvatureOption > 0;
  const std::int32_t order = m.runControl.EiUpdateOrder;
  if (nonlinearEI) update_stiffness<Planes>(m, p, Fa, ws);
  for (int q = 0; q < Planes; ++q) {
    const Plane a = plane(ws, q);
    llp_head_rows(heads[q], a.EI[I(1)], h, a.A.data(), a.B.data(), a.C.data());
  }

  const double tol = m.solutionControl.PileTolerance;
  const std::size_t rows = static_cast<std::size_t>(n) * sizeof(double);
  std::int32_t c = 1;
  for (;;) {
    if (nonlinearEI && order == 1) update_stiffness<Planes>(m, p, Fa, ws);
    // The rows' stiffness terms change only with the bending stiffness: every iteration
    // when it follows the moments, else they are those of the kept sweeps' key.
    if (nonlinearEI) {
      for (int q = 0; q < Planes; ++q) llp_plane_rows(n, h, plane(ws, q).EI.data(), ws.P.data(), plane(ws, q).rows);
    } else if (c == 1) {
      key_sweeps<Planes>(p, n, h, ws);
    }
    for (int q = 0; q < Planes; ++q) {
      const Plane a = plane(ws, q);
      for (int j = 1; j <= n + 1; ++j) a.yold[I(j)] = a.y[I(j)];
    }
    // Springs and loads bit for bit those of the last solve (a linear soil after its
    // first update): the same system has the same solution, already in the deflections.
    bool sameSystem = c > 1 && !nonlinearEI && std::memcmp(&ws.Es[I(2)], &ws.EsSolved[I(2)], rows) == 0;
    for (int q = 0; sameSystem && q < Planes; ++q) {
      sameSystem = std::memcmp(&plane(ws, q).W[I(2)], &plane(ws, q).WSolved[I(2)], rows) == 0;
    }
    if (!sameSystem) {
      if (nonlinearEI) {
        const PlaneRows* wr[] = {&ws.rows1, &ws.rows2};
        PlanePointers<Planes> a(ws, wr);
        solve_planes<Planes>(n, a.r, ws.Es.data(), a.W, a.A, a.B, a.C, a.y);
      } else {
        solve_keyed<Planes>(n, static_cast<std::size_t>(c - 1), ws);
      }
      std::memcpy(&ws.EsSolved[I(2)], &ws.Es[I(2)], rows);
      for (int q = 0; q < Planes; ++q) std::memcpy(&plane(ws, q).WSolved[I(2)], &plane(ws, q).W[I(2)], rows);
    }
    if (nonlinearEI && order == 0) update_stiffness<Planes>(m, p, Fa, ws);
    bool closed = c != 1;
    for (int q = 0; closed && q < Planes; ++q) {
      const double *y = plane(ws, q).y.data(), *yold = plane(ws, q).yold.data();
      for (int j = 1; closed && j <= n + 1; ++j) {
        if (!(std::fabs(yold[I(j)] - y[I(j)]) < tol)) closed = false;
      }
    }
    if (closed) break;
    ++c;
    ++out.LateralIterations;
    if (c > m.LlpIterLimit) {
      llp_no_closure(m, p, out);
      out.set_state(1);
      return false;
    }
    // Both planes' springs see the resultant deflection; the one plane's its signed
    // deflection (with soil movement the springs form the deflection relative to it).
    const double* deflection = ws.y1.data();
    if constexpr (Planes == 2) {
      resultant(n, ws.y1.data(), ws.y2.data(), ws.rho.data());
      deflection = ws.rho.data();
    }
    const double* y = deflection + I(1);
    if (!s.user) {
      s.springs->moduli(m, p, false, y, real_nodes(ws.m1), real_nodes(ws.m2), real_nodes(ws.EsNew),
                        real_nodes(ws.EsM), real_nodes(ws.pr), status, out, ws.kept);
      if (status != 0) return false;
      for (int q = 0; s.move && q < Planes; ++q) {
        const Plane a = plane(ws, q);
        for (int j = 1; j <= n + 1; ++j) a.W[I(j)] = ws.EsNew[I(j)] * a.move[I(j)] + a.Wd[I(j)];
      }
    } else {
      std::int32_t ignored = 0;
      s.springs->moduli(m, p, true, y, real_nodes(ws.m1), real_nodes(ws.m2), real_nodes(ws.EsNew),
                        real_nodes(ws.EsM), real_nodes(ws.pr), ignored, out, ws.kept);
    }
    for (int j = 1; j <= n + 1; ++j) ws.Es[I(j)] = ws.EsNew[I(j)];
  }

  ++out.LateralIterations;

  // Slopes, moments, shears and reactions along the pile: only the printing pass reads
  // them beyond the head moments.
  const bool printing = m.runStatus.SolutionPass == 1;
  for (int q = 0; q < Planes; ++q) {
    const Plane a = plane(ws, q);
    if (printing) {
      llp_plane_results(n, h, a.EI.data(), ws.P.data(), a.y.data(), a.S.data(), a.M.data(), a.V.data());
    } else {
      a.M[I(1)] = llp_moment(I(1), h * h, a.EI.data(), a.y.data());
    }
  }
  for (int q = 0; q < Planes; ++q) {
    const Plane a = plane(ws, q);
    r.V[q] = llp_head_shear(n, h, ws.Es.data(), a.y.data(), a.W.data(), a.p.data());
    r.M[q] = a.M[I(1)];
  }
  return true;
}
template bool llp_iterate<1>(Model&, std::int32_t, double, const std::array<PlaneHead, 1>&, std::int32_t&,
                             PileWorkspace&, PileOutcome&, LlpClosed<1>&) noexcept;
template bool llp_iterate<2>(Model&, std::int32_t, double, const std::array<PlaneHead, 2>&, std::int32_t&,
                             PileWorkspace&, PileOutcome&, LlpClosed<2>&) noexcept;

bool LLP3D(Model& m, std::int32_t p, double yt, double S1, double zt, double S2, double Fa, double T, double& V1,
           double& V2, double& M1, double& M2, std::int32_t& status, const double* d, const Matrix6& Rt,
           PileWorkspace& ws, PileOutcome& out) noexcept {
  V1 = V2 = M1 = M2 = 0.0;
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const std::array<PlaneHead, 2> heads = {PlaneHead{t.flags.ConnZ[slot], t.arrays.SpringZ[slot], S1, yt},
                                          PlaneHead{t.flags.ConnY[slot], t.arrays.SpringY[slot], S2, zt}};
  LlpClosed<2> r;
  if (!llp_iterate<2>(m, p, Fa, heads, status, ws, out, r)) return false;
  V1 = r.V[0];
  V2 = r.V[1];
  M1 = r.M[0];
  M2 = r.M[1];

  const std::int32_t pass = m.runStatus.SolutionPass;
  if (pass == 2) {
    if (m.pileAnalysis.EquivStiffMode == 0) {
      double torsion = 0.0;
      if (std::fabs(d[3]) > 1.0e-14) {
        torsion = T / d[3];
      } else {
        TQSLOPE(m, p, 1, torsion);
      }
      llp_store_row_work(m, p, r.n, r.h, Fa, d[0], torsion, 2, ws);
    }
  } else if (pass == 1) {
    const double Fl[6] = {Fa, V1, V2, T, -M2, M1};
    store_print(m, p, r.n, Fa, Fl, d, Rt, ws);
  }
  return true;
}

}  // namespace pilecap
