#include "capstiff/headk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/format.h"
#include "io/list_directed.h"
#include "soil/section_props.h"

namespace pilecap {

namespace {

constexpr std::size_t at12(int i, int j) { return static_cast<std::size_t>((j - 1) * 12 + (i - 1)); }
constexpr std::size_t at6(int i, int j) { return static_cast<std::size_t>((j - 1) * 6 + (i - 1)); }

// Sets (i, j) and (j, i).
template <class M, class At>
void put(M& K, At at, int i, int j, double v) {
  K[at(i, j)] = v;
  K[at(j, i)] = v;
}
template <class M, class At>
void add(M& K, At at, int i, int j, double v) {
  K[at(i, j)] += v;
  if (i != j) K[at(j, i)] += v;
}

// An axial or torsional pair of DOFs i, j with stiffness k.
template <class M, class At>
void pair_terms(M& K, At at, int i, int j, double k) {
  put(K, at, i, i, k);
  put(K, at, j, j, k);
  put(K, at, i, j, -k);
}

// One bending plane of an element: DOFs (lateral, rotation) of end 1, then of end 2;
// `s` the sign of the lateral-rotation coupling (the second spatial plane has -1). With
// `axial` the axial force P (compression positive) adds its terms.
template <class M, class At>
void bending(M& K, At at, std::array<int, 4> d, double EI, double L, double P, bool axial, double s) {
  const auto [v1, r1, v2, r2] = d;
  const double L2 = L * L, L3 = L2 * L;
  put(K, at, v1, v1, 12.0 * EI / L3);
  put(K, at, v2, v2, 12.0 * EI / L3);
  put(K, at, v1, v2, -12.0 * EI / L3);
  put(K, at, v1, r1, -s * 6.0 * EI / L2);
  put(K, at, v1, r2, -s * 6.0 * EI / L2);
  put(K, at, r1, v2, s * 6.0 * EI / L2);
  put(K, at, v2, r2, s * 6.0 * EI / L2);
  put(K, at, r1, r1, 4.0 * EI / L);
  put(K, at, r2, r2, 4.0 * EI / L);
  put(K, at, r1, r2, 2.0 * EI / L);
  if (!axial) return;
  add(K, at, v1, v1, -P / L);
  add(K, at, v2, v2, -P / L);
  add(K, at, v1, v2, P / L);
  add(K, at, v1, r1, s * P / 10.0);
  add(K, at, v1, r2, s * P / 10.0);
  add(K, at, r1, v2, -s * P / 10.0);
  add(K, at, v2, r2, -s * P / 10.0);
  add(K, at, r1, r1, -2.0 * P * L / 15.0);
  add(K, at, r2, r2, -2.0 * P * L / 15.0);
  add(K, at, r1, r2, P * L / 30.0);
}

// Gauss elimination of DOFs 1..e of the a x a matrix K (leading dimension a); false at
// an exactly zero pivot.
bool eliminate(double* K, int a, int e) {
  auto A = [&](int i, int j) -> double& { return K[(j - 1) * a + (i - 1)]; };
  for (int k = 1; k <= e; ++k) {
    const double piv = A(k, k);
    if (piv == 0.0) return false;
    for (int i = k + 1; i <= a; ++i) {
      const double f = A(i, k) / piv;
      if (f == 0.0) continue;
      for (int j = k + 1; j <= a; ++j) A(i, j) -= f * A(k, j);
    }
  }
  return true;
}

// Releases rotation r of a bending plane (lateral DOF v) of the n x n head matrix H:
// code 1 (or 3 without restraint) pinned, code 3 an elastic restraint kr in series,
// anything else fixed. `floor` is the smallest rotational stiffness a release divides by.
template <class M>
void release(M& H, int n, int v, int r, std::int32_t code, double kr, double floor, std::int32_t p, int plane,
             WarningSink* trace) {
  auto A = [&](int i, int j) -> double& { return H[static_cast<std::size_t>((j - 1) * n + (i - 1))]; };
  const bool pinned = code == 1 || (code == 3 && kr == 0.0);
  if (!pinned && code != 3) return;
  const double krr = A(r, r);
  if (pinned && !(krr > floor)) {
    for (int k = 1; k <= n; ++k) A(v, k) = A(k, v) = A(r, k) = A(k, r) = 0.0;
    if (trace) {
      static const io::Format kLine("(5X,'PILE=',I5,' NO BENDING STIFFNESS, PLANE',I2)");
      trace->line(29, kLine.to_string({std::int64_t{p}, std::int64_t{plane}}));
    }
    return;
  }
  M old = H;
  auto O = [&](int i, int j) { return old[static_cast<std::size_t>((j - 1) * n + (i - 1))]; };
  if (pinned) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (i != r && j != r) A(i, j) = O(i, j) - O(i, r) * O(r, j) / krr;
    for (int k = 1; k <= n; ++k) A(r, k) = A(k, r) = 0.0;
    return;
  }
  const double d = krr / kr + 1.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i != r && j != r) A(i, j) = O(i, j) - O(i, r) * O(r, j) / (d * kr);
  for (int i = 1; i <= n; ++i)
    if (i != r) {
      A(i, r) = O(i, r) / d;
      A(r, i) = O(r, i) / d;
    }
  A(r, r) = krr / d;
}

void trace_head(WarningSink* trace, std::int32_t p, std::int32_t n, std::initializer_list<io::ListItem> springs,
                const double* S) {
  if (!trace) return;
  static const io::Format kPile("(5X,'PILE=',I5,5X,'NNODES=',I5)");
  trace->line(29, kPile.to_string({std::int64_t{p}, std::int64_t{n + 1}}));
  trace->line(29, io::list_directed(springs));
  for (std::int32_t j = 1; j <= n + 1; ++j) trace->line(29, io::list_directed_real(S[j - 1]));
}

}  // namespace

void BEAMK12(double EI1, double EI2, double EA, double GJ, double L, double P, std::int32_t axialSwitch,
             Matrix12& K) {
  K.fill(0.0);
  auto at = [](int i, int j) { return at12(i, j); };
  pair_terms(K, at, 1, 7, EA / L);
  pair_terms(K, at, 4, 10, GJ / L);
  bending(K, at, {2, 6, 8, 12}, EI1, L, P, axialSwitch == 1, 1.0);
  bending(K, at, {3, 5, 9, 11}, EI2, L, P, axialSwitch == 1, -1.0);
}

void BEAMK6(double EI, double EA, double L, double P, std::int32_t axialSwitch, std::array<double, 36>& K) {
  K.fill(0.0);
  auto at = [](int i, int j) { return at6(i, j); };
  pair_terms(K, at, 1, 4, EA / L);
  bending(K, at, {2, 3, 5, 6}, EI, L, P, axialSwitch == 1, 1.0);
}

void CONDENSE(double* K, double* R, std::int32_t a, std::int32_t m, std::int32_t& zeroPivot) {
  zeroPivot = 0;
  std::fill_n(R, static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0.0);
  if (!eliminate(K, a, a - m)) {
    zeroPivot = 1;
    return;
  }
  for (int j = 1; j <= m; ++j)
    for (int i = 1; i <= m; ++i) R[(j - 1) * m + (i - 1)] = K[(a - m + j - 1) * a + (a - m + i - 1)];
}

void NODECOL(const Model& m, std::int32_t p, double* a) {
  const PileTables& t = m.pileTables;
  const std::int32_t n = t.GroupIncrements[set_slot(t.PileGroupOf[pile_slot(p)])];
  const EquivStiffness& e = m.pileAnalysis.equivStiffness;
  for (std::int32_t j = 1; j <= n + 1; ++j) a[j - 1] = e.NodalSpring(j, p);
}

void condense_chain(std::int32_t n, double h, const double* EI1, const double* EI2, const double* S, double P,
                    std::int32_t axialSwitch, std::array<double, 36>& C) {
  // From the tip up: end 1 of each element is its lower node.
  Matrix12 Ke;
  C.fill(0.0);
  for (std::int32_t k = n; k >= 1; --k) {
    const auto u = static_cast<std::size_t>(k - 1), l = static_cast<std::size_t>(k);
    BEAMK12(0.5 * (EI1[u] + EI1[l]), 0.5 * (EI2[u] + EI2[l]), 1.0, 1.0, h, P, axialSwitch, Ke);
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) Ke[at12(i, j)] += C[at6(i, j)];
    if (k == n) {
      Ke[at12(2, 2)] += S[n];
      Ke[at12(3, 3)] += S[n];
    }
    Ke[at12(8, 8)] += S[u];
    Ke[at12(9, 9)] += S[u];
    std::int32_t zero = 0;
    CONDENSE(Ke.data(), C.data(), 12, 6, zero);
  }
}

namespace {

// What a pile's head matrix is built from: its slot, property set, increments and their
// length, the axial force and secant springs read back from the equivalent-stiffness
// file, and the nodal springs.
struct HeadChain {
  std::size_t s = 0;
  std::int32_t g = 0, n = 0;
  double h = 0.0, P = 0.0, KA = 0.0, KT = 0.0;
  std::array<double, limits::MaxNodesPerPile> S{};

  HeadChain(const Model& m, std::int32_t p) {
    const PileTables& t = m.pileTables;
    s = pile_slot(p);
    g = t.PileGroupOf[s];
    n = t.GroupIncrements[set_slot(g)];
    h = t.groupProps[set_slot(g)].IncrementLength;
    const EquivStiffness& e = m.pileAnalysis.equivStiffness;
    P = e.AxialForce[s];
    KA = e.AxialSpring[s];
    KT = e.TorsionSpring[s];
    NODECOL(m, p, S.data());
  }
  // A release divides by the head's rotational stiffness: below this it is round-off.
  double release_floor(const std::array<double, limits::MaxNodesPerPile>& EI) const {
    return 1.0e-10 * 4.0 * 0.5 * (EI[0] + EI[1]) / h;
  }
};

}  // namespace

void HEADK(const Model& m, std::int32_t p, std::int32_t axialSwitch, std::array<double, 36>& H, WarningSink* trace) {
  const PileTables& t = m.pileTables;
  const HeadChain c(m, p);
  // Node j carries the section of node j-1 (nodes 1 and 2 both the head's).
  std::array<double, limits::MaxNodesPerPile> EI1{}, EI2{};
  for (std::int32_t j = 1; j <= c.n + 1; ++j) {
    const double x = m.soilTables.nodes.NodeSoilWork(std::max(j - 1, 1), p);
    EI1[static_cast<std::size_t>(j - 1)] = SECTEI1(t, p, c.g, x);
    EI2[static_cast<std::size_t>(j - 1)] = SECTEI2(t, p, c.g, x);
  }
  trace_head(trace, p, c.n, {c.KA, c.KT}, c.S.data());
  condense_chain(c.n, c.h, EI1.data(), EI2.data(), c.S.data(), c.P, axialSwitch, H);
  H[at6(1, 1)] = c.KA;
  H[at6(4, 4)] = c.KT;
  release(H, 6, 2, 6, t.flags.ConnZ[c.s], t.arrays.SpringZ[c.s], c.release_floor(EI1), p, 1, trace);
  release(H, 6, 3, 5, t.flags.ConnY[c.s], t.arrays.SpringY[c.s], c.release_floor(EI2), p, 2, trace);
}

void HEADK2D(const Model& m, std::int32_t p, std::int32_t axialSwitch, std::array<double, 9>& H,
             WarningSink* trace) {
  H.fill(0.0);
  const PileTables& t = m.pileTables;
  const HeadChain c(m, p);
  const std::int32_t n = c.n;
  const auto& S = c.S;
  std::array<double, limits::MaxNodesPerPile> EI{};
  for (std::int32_t j = 1; j <= n + 1; ++j)
    EI[static_cast<std::size_t>(j - 1)] = SECTEI1(t, p, c.g, m.soilTables.nodes.NodeDepth(std::max(j - 1, 1), p));
  trace_head(trace, p, n, {c.KA}, S.data());

  std::array<double, 36> Ke;
  std::array<double, 9> C{};
  for (std::int32_t k = n; k >= 1; --k) {
    const auto u = static_cast<std::size_t>(k - 1), l = static_cast<std::size_t>(k);
    BEAMK6(0.5 * (EI[u] + EI[l]), 1.0, c.h, c.P, axialSwitch, Ke);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) Ke[at6(i, j)] += C[static_cast<std::size_t>((j - 1) * 3 + (i - 1))];
    if (k == n) Ke[at6(2, 2)] += S[static_cast<std::size_t>(n)];
    Ke[at6(5, 5)] += S[static_cast<std::size_t>(k - 1)];
    std::int32_t zero = 0;
    CONDENSE(Ke.data(), C.data(), 6, 3, zero);
  }
  H = C;
  H[0] = c.KA;
  release(H, 3, 2, 3, t.flags.ConnZ[c.s], t.arrays.SpringZ[c.s], c.release_floor(EI), p, 1, trace);
}

}  // namespace pilecap
