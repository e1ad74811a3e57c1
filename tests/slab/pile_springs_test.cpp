// Piles acting on the plate through the seam: call order and sense, lumping, failures, trace lines,
// a stiff plate against the rigid cap, an interior pile and a softening pile in a Newton loop.
#include <gtest/gtest.h>

#include <cmath>

#include "slab/plate_fixture.h"

namespace pilecap {
namespace {

using slabtest::PlateRun;
using slabtest::rect_mesh;

Mat6 mat6(std::initializer_list<std::tuple<int, int, double>> entries) {  // 1-based (i, j, value)
  Mat6 K{};
  for (auto [i, j, v] : entries) K[static_cast<std::size_t>((j - 1) * 6 + i - 1)] = v;
  return K;
}

double at6(const Mat6& A, int i, int j) { return A[static_cast<std::size_t>((j - 1) * 6 + i - 1)]; }

// Records every call and answers like a linear pile with a nonsymmetric stiffness.
class RecordingPiles : public PileSprings {
 public:
  explicit RecordingPiles(Mat6 K) : K_(K) {}
  struct Call {
    char kind;
    int pile;
    Vec6 dh;
    int iteration;
  };
  std::vector<Call> calls;
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& ctx, Mat6& Kh) override {
    calls.push_back({'t', pile, dh, ctx.iteration});
    for (int i = 0; i < 36; ++i) Kh[static_cast<std::size_t>(i)] = -K_[static_cast<std::size_t>(i)];
    return {};
  }
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override {
    calls.push_back({'f', pile, dh, 0});
    for (int i = 1; i <= 6; ++i) {
      double s = 0;
      for (int j = 1; j <= 6; ++j) s += at6(K_, i, j) * dh[static_cast<std::size_t>(j - 1)];
      Fh[static_cast<std::size_t>(i - 1)] = -s;
    }
    return {};
  }

 private:
  Mat6 K_;
};

Mat6 nonsymmetric() {
  Mat6 K{};
  for (int i = 0; i < 36; ++i) K[static_cast<std::size_t>(i)] = 1.0 + i;  // entry (i, j) = 1 + i + 6 j
  return K;
}

TEST(PileSprings, OrderSenseAndTranspositionAtACornerHead) {
  PlateModel m = rect_mesh(2, 1, 4, 2, 8, {1e3, 0.3, 0.2});
  m.pile_heads.push_back({2, -1.0, -1.0});  // corner 1 of element 2: N = 1 there, 0 elsewhere
  m.control.pile_flag = 1;
  sync_counts(m);
  RecordingPiles piles(nonsymmetric());
  PlateRun with(m, &piles);
  PlateModel plain = m;
  plain.control.pile_flag = 0;
  PlateRun without(plain);
  const int head_node = m.node(2, 1);
  for (int k = 0; k < 6; ++k) {
    with.ASDIS[static_cast<std::size_t>(6 * (head_node - 1) + k)] = 0.001 * (k + 1);
    without.ASDIS[static_cast<std::size_t>(6 * (head_node - 1) + k)] = 0.001 * (k + 1);
  }
  PileIterationContext ctx;
  ctx.iteration = 3;
  ASSERT_TRUE(SLABSTIF(m, with.gauss, with.ASDIS, with.TSDIS, with.ER, with.EK, with.records, with.work, &piles, ctx, with.sinks).ok());
  ASSERT_TRUE(SLABSTIF(plain, without.gauss, without.ASDIS, without.TSDIS, without.ER, without.EK, without.records, without.work, nullptr, {}, without.sinks).ok());
  // tangent first, then force, at the same dh = C up; the context passes through.
  ASSERT_EQ(piles.calls.size(), 2u);
  EXPECT_EQ(piles.calls[0].kind, 't');
  EXPECT_EQ(piles.calls[1].kind, 'f');
  EXPECT_EQ(piles.calls[0].iteration, 3);
  const Vec6 dh = {-0.003, 0.002, 0.001, -0.006, -0.004, 0.005};
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(piles.calls[0].dh[static_cast<std::size_t>(k)], dh[static_cast<std::size_t>(k)]);
    EXPECT_EQ(piles.calls[1].dh, piles.calls[0].dh);
  }
  // Element 2's node-1 block gains +(C^T K C)^T, i.e. block (r, c) gains (C^T K C)(c, r).
  const Mat6 C = slab_axis_change();
  auto Kc = [&](int i, int j) {
    double s = 0;
    for (int a = 1; a <= 6; ++a)
      for (int b = 1; b <= 6; ++b) s += at6(C, a, i) * at6(nonsymmetric(), a, b) * at6(C, b, j);
    return s;
  };
  const std::size_t base = 48 * 48;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) {
      const std::size_t idx = base + static_cast<std::size_t>((c - 1) * 48 + r - 1);
      EXPECT_NEAR(with.EK[idx] - without.EK[idx], Kc(c, r), 1e-9 * std::fabs(Kc(c, r)) + 1e-9) << r << "," << c;
    }
  for (std::size_t i = 0; i < base; ++i) ASSERT_EQ(with.EK[i], without.EK[i]);  // element 1 untouched
  // Residual gains the resisting force C^T F.
  for (int k = 1; k <= 6; ++k) {
    double F = 0;
    for (int a = 1; a <= 6; ++a) {
      double Fa = 0;
      for (int b = 1; b <= 6; ++b) Fa -= at6(nonsymmetric(), a, b) * dh[static_cast<std::size_t>(b - 1)];
      F += at6(C, a, k) * Fa;
    }
    EXPECT_NEAR(with.ER[48 + static_cast<std::size_t>(k - 1)] - without.ER[48 + static_cast<std::size_t>(k - 1)], F, 1e-12);
  }
}

TEST(PileSprings, WhenPilesActAndHowTheySpread) {
  const Mat6 K = mat6({{1, 1, 100.0}});
  struct Case {
    const char* what;
    int flag;
    PileHead head;
    std::size_t calls;
  };
  const Case cases[] = {
      {"flag 0 ignores the pile", 0, {1, 0.3, -0.4}, 0},
      {"head in no element adds nothing", 1, {0, 0.3, -0.4}, 0},
      {"interior head spreads with N_i", 1, {1, 0.3, -0.4}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlateModel m = rect_mesh(1, 1, 2, 2, 8, {1e3, 0.3, 0.2});
    m.pile_heads.push_back(c.head);
    m.control.pile_flag = c.flag;
    RecordingPiles piles(K);
    PlateRun with(m, &piles);
    PlateModel plain = m;
    plain.pile_heads.clear();
    PlateRun without(plain);
    ASSERT_TRUE(SLABSTIF(m, with.gauss, with.ASDIS, with.TSDIS, with.ER, with.EK, with.records, with.work, &piles, {}, with.sinks).ok());
    ASSERT_TRUE(SLABSTIF(plain, without.gauss, without.ASDIS, without.TSDIS, without.ER, without.EK, without.records, without.work, nullptr, {}, without.sinks).ok());
    EXPECT_EQ(piles.calls.size(), c.calls);
    SlabWork w;
    SHAPEQ(0.3, -0.4, 8, w);
    for (int i = 0; i < 8; ++i) {
      const std::size_t v = static_cast<std::size_t>(6 * i + 2);  // w: pile X = -w, so +100 N_i
      const double expect = c.calls ? 100.0 * w.shape[i] : 0.0;
      EXPECT_NEAR(with.EK[v * 48 + v] - without.EK[v * 48 + v], expect, 1e-9);
    }
  }
}

TEST(PileSprings, FailuresComeBackInPileOrderAfterAFullPass) {
  struct Case {
    const char* what;
    int pile;
    PileCallResult failure;
    bool in_tangent;
    int second_pile;  // another failing pile after it (lesser in order), 0 = none
  };
  const Case cases[] = {
      {"status from the force", 2, {5, 0}, false, 0},
      {"status from the tangent", 3, {7, 0}, true, 0},
      {"pile state 1", 1, {0, 1}, false, 0},
      {"first in pile order wins", 2, {0, 1}, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlateModel m = rect_mesh(2, 2, 4, 4, 8, {1e3, 0.3, 0.2});
    m.pile_heads = {{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}};
    m.control.pile_flag = 1;
    sync_counts(m);
    LinearPileSprings linear({mat6({{1, 1, 10.0}})});
    FailingPileSprings first(linear, c.pile, c.failure, c.in_tangent);
    FailingPileSprings second(first, c.second_pile, {9, 0}, false);
    PlateRun run(m, &second);
    const SlabOutcome o = SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, &second, {}, run.sinks);
    EXPECT_EQ(o.kind, SlabOutcomeKind::pile);
    EXPECT_EQ(o.pile, c.pile);
    EXPECT_EQ(o.status, c.failure.status);
    EXPECT_EQ(o.pile_state, c.failure.pile_state);
    // The pass ran to its end: the last element's matrix is there and every pile wrote its trace.
    double last = 0;
    for (std::size_t i = 3 * 48 * 48; i < run.EK.size(); ++i) last += std::fabs(run.EK[i]);
    EXPECT_GT(last, 0.0);
    EXPECT_EQ(run.trace.size(), 4u * 14u);
  }
}

// A linear pile whose tangent and force calls raise chosen pile states.
class StatePiles : public PileSprings {
 public:
  StatePiles(PileSprings& inner, std::int32_t tangentState, std::int32_t forceState)
      : inner_(inner), t_(tangentState), f_(forceState) {}
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& ctx, Mat6& Kh) override {
    PileCallResult r = inner_.tangent(pile, dh, ctx, Kh);
    r.pile_state = t_;
    return r;
  }
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override {
    PileCallResult r = inner_.force(pile, dh, Fh);
    r.pile_state = f_;
    return r;
  }

 private:
  PileSprings& inner_;
  std::int32_t t_, f_;
};

TEST(PileSprings, TangentAndForceStatesMeetByRank) {
  struct Case {
    std::int32_t tangent, force;
    std::int32_t expect;  // 0: the pass is ok
  };
  const Case cases[] = {
      {4, 1, 1}, {1, 4, 1}, {4, 5, 5}, {5, 4, 5}, {1, 5, 1}, {5, 1, 5},
      {0, 5, 5}, {5, 0, 5}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tangent) + " then " + std::to_string(c.force));
    PlateModel m = rect_mesh(1, 1, 2, 2, 8, {1e3, 0.3, 0.2});
    m.pile_heads = {{1, 0, 0}};
    m.control.pile_flag = 1;
    sync_counts(m);
    LinearPileSprings linear({mat6({{1, 1, 10.0}})});
    StatePiles piles(linear, c.tangent, c.force);
    PlateRun run(m, &piles);
    const SlabOutcome o =
        SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, &piles, {}, run.sinks);
    if (c.expect == 0) {
      EXPECT_TRUE(o.ok());
    } else {
      EXPECT_EQ(o.kind, SlabOutcomeKind::pile);
      EXPECT_EQ(o.pile, 1);
      EXPECT_EQ(o.pile_state, c.expect);
    }
  }
}

TEST(PileSprings, TraceLinesInElementOrder) {
  PlateModel m = rect_mesh(2, 1, 4, 2, 8, {1e3, 0.3, 0.2});
  m.pile_heads = {{2, 0, 0}, {1, -1, -1}};  // pile 1 in element 2, pile 2 in element 1
  m.control.pile_flag = 1;
  sync_counts(m);
  LinearPileSprings piles({mat6({{1, 1, 2.0}, {2, 6, 1.0}})});
  PlateRun run(m, &piles);
  run.ASDIS[2] = 0.5;  // node 1, w: pile 2's head
  ASSERT_TRUE(SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, &piles, {}, run.sinks).ok());
  ASSERT_EQ(run.trace.size(), 28u);
  // Element 1 comes first, so pile 2's lines lead.
  EXPECT_EQ(run.trace[0], "DDD    0.00000E+00  0.00000E+00  0.50000E+00  0.00000E+00  0.00000E+00  0.00000E+00");
  EXPECT_EQ(run.trace[1], "DD2   -0.50000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00");
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(run.trace[static_cast<std::size_t>(2 + r)].substr(0, 10), "SS2  " + std::string(4, ' ') + std::to_string(r + 1));
    EXPECT_EQ(run.trace[static_cast<std::size_t>(8 + r)].substr(0, 10), "SS   " + std::string(4, ' ') + std::to_string(r + 1));
    EXPECT_EQ(run.trace[static_cast<std::size_t>(2 + r)].size(), 88u);
  }
  // Kc(3, 3) = C^T Kh C on w = -2 (row 3 of the SS lines, third field).
  EXPECT_EQ(run.trace[10].substr(10 + 2 * 13, 13), " -0.20000E+01");
  EXPECT_EQ(run.trace[14].substr(0, 5), "DDD  ");
}

// Rigid cap: sum of O^T K O over the heads, solved for the origin displacement.
Vec6 rigid_cap(const Mat6& K, const std::vector<std::pair<double, double>>& heads, const Vec6& F) {
  std::vector<double> A(36, 0.0);
  for (auto [Y, Z] : heads) {
    Mat6 O = mat6({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 5, 1}, {6, 6, 1},
                   {1, 5, Z}, {1, 6, -Y}, {2, 4, -Z}, {2, 6, 0.0}, {3, 4, Y}, {3, 5, 0.0}});
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        double s = 0;
        for (int a = 1; a <= 6; ++a)
          for (int b = 1; b <= 6; ++b) s += at6(O, a, i) * at6(K, a, b) * at6(O, b, j);
        A[static_cast<std::size_t>((i - 1) * 6 + j - 1)] += s;
      }
  }
  std::vector<double> b(F.begin(), F.end());
  EXPECT_TRUE(slabtest::dense_solve(A, b));
  Vec6 D;
  for (int i = 0; i < 6; ++i) D[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)];
  return D;
}

// The rotation rows as first written (rotation about Y = by, about Z = bx), emulated behind the seam:
// the plate hands over C up; this wrapper feeds the piles Cs up = M dh with M = Cs C^T and carries the
// answers back with M^T.
class SwappedRotationRows : public PileSprings {
 public:
  explicit SwappedRotationRows(PileSprings& inner) : inner_(inner) {
    const Mat6 Cs = mat6({{1, 3, -1}, {2, 2, 1}, {3, 1, 1}, {4, 6, -1}, {5, 5, 1}, {6, 4, 1}});
    const Mat6 C = slab_axis_change();
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        double s = 0;
        for (int k = 1; k <= 6; ++k) s += at6(Cs, i, k) * at6(C, j, k);
        M_[static_cast<std::size_t>((j - 1) * 6 + i - 1)] = s;
      }
  }
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& ctx, Mat6& Kh) override {
    Mat6 K{};
    const PileCallResult r = inner_.tangent(pile, map(dh), ctx, K);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        double s = 0;
        for (int a = 1; a <= 6; ++a)
          for (int b = 1; b <= 6; ++b) s += at6(M_, a, i) * at6(K, a, b) * at6(M_, b, j);
        Kh[static_cast<std::size_t>((j - 1) * 6 + i - 1)] = s;
      }
    return r;
  }
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override {
    Vec6 F{};
    const PileCallResult r = inner_.force(pile, map(dh), F);
    for (int i = 1; i <= 6; ++i) {
      double s = 0;
      for (int a = 1; a <= 6; ++a) s += at6(M_, a, i) * F[static_cast<std::size_t>(a - 1)];
      Fh[static_cast<std::size_t>(i - 1)] = s;
    }
    return r;
  }

 private:
  Vec6 map(const Vec6& dh) const {
    Vec6 y{};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) y[static_cast<std::size_t>(i - 1)] += at6(M_, i, j) * dh[static_cast<std::size_t>(j - 1)];
    return y;
  }
  PileSprings& inner_;
  Mat6 M_{};
};

TEST(PileSprings, StiffPlateOnFourPilesIsTheRigidCap) {
  const Mat6 K = mat6({{1, 1, 1e6}, {2, 2, 5e4}, {3, 3, 5e4}, {4, 4, 1e6}, {5, 5, 5e7}, {6, 6, 5e7},
                       {2, 6, 1e6}, {6, 2, 1e6}, {3, 5, -1e6}, {5, 3, -1e6}});
  const std::vector<std::pair<double, double>> heads = {{-120, -60}, {-120, 60}, {120, -60}, {120, 60}};
  struct Case {
    Vec6 F;
    std::vector<std::pair<int, double>> expect;  // 1-based component, rigid value
  };
  const Case cases[] = {
      {{4e5, 4e4, 0, 0, 0, 2e6}, {{1, 0.1}, {2, 0.1995841996}, {6, 2.079002079e-5}}},
      {{0, 0, 0, 0, 1e6, 0}, {{3, 1.377410468e-3}, {5, 6.887052342e-5}}},
      {{0, 0, 0, 0, 0, 1e6}, {{2, -3.465003465e-4}, {6, 1.732501733e-5}}},
  };
  const Mat6 C = slab_axis_change();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.F[0] << " " << c.F[4] << " " << c.F[5]);
    const Vec6 rigid = rigid_cap(K, heads, c.F);
    for (auto [k, v] : c.expect) EXPECT_NEAR(rigid[static_cast<std::size_t>(k - 1)], v, 1e-9 * std::fabs(v));
    // Plate: x = cap Z, y = cap Y; heads at the four corners; load C^T F at the centre node.
    PlateModel m = rect_mesh(2, 2, 120, 240, 8, {1e12, 0.3, 12}, 2, -60, -120);
    m.pile_heads = {{1, -1, -1}, {2, 1, -1}, {3, -1, 1}, {4, 1, 1}};
    m.control.pile_flag = 1;
    const int centre = slabtest::node_at(m, 0, 0);
    Vec6 load{};
    for (int i = 1; i <= 6; ++i)
      for (int a = 1; a <= 6; ++a) load[static_cast<std::size_t>(i - 1)] += at6(C, a, i) * c.F[static_cast<std::size_t>(a - 1)];
    m.nodal_loads.push_back({centre, load});
    sync_counts(m);
    LinearPileSprings piles({K});
    PlateRun run(m, &piles);
    const SlabOutcome o = run.iterate();
    ASSERT_TRUE(o.ok()) << o.message << " " << o.variable << " " << o.pivot;
    Vec6 up, D{};
    for (int k = 1; k <= 6; ++k) up[static_cast<std::size_t>(k - 1)] = run.total(centre, k);
    for (int i = 1; i <= 6; ++i)
      for (int a = 1; a <= 6; ++a) D[static_cast<std::size_t>(i - 1)] += at6(C, i, a) * up[static_cast<std::size_t>(a - 1)];
    // With the rotation rows as first written, the oblong group misses the rigid rotation by about 4.
    // The load goes on with Cs^T and the answer is read with Cs, as the same function would do.
    {
      const Mat6 Cs = mat6({{1, 3, -1}, {2, 2, 1}, {3, 1, 1}, {4, 6, -1}, {5, 5, 1}, {6, 4, 1}});
      PlateModel mo = m;
      Vec6 load_old{};
      for (int i = 1; i <= 6; ++i)
        for (int a = 1; a <= 6; ++a) load_old[static_cast<std::size_t>(i - 1)] += at6(Cs, a, i) * c.F[static_cast<std::size_t>(a - 1)];
      mo.nodal_loads = {{centre, load_old}};
      SwappedRotationRows swapped(piles);
      PlateRun old(mo, &swapped);
      ASSERT_TRUE(old.iterate().ok());
      const int k = c.F[4] != 0.0 ? 5 : 6;  // the loaded rotation
      const double r = rigid[static_cast<std::size_t>(k - 1)];
      Vec6 u_old, D_old{};
      for (int q = 1; q <= 6; ++q) u_old[static_cast<std::size_t>(q - 1)] = old.total(centre, q);
      for (int i = 1; i <= 6; ++i)
        for (int a = 1; a <= 6; ++a) D_old[static_cast<std::size_t>(i - 1)] += at6(Cs, i, a) * u_old[static_cast<std::size_t>(a - 1)];
      const double ratio = D_old[static_cast<std::size_t>(k - 1)] / r;
      EXPECT_TRUE(ratio > 3.9 || ratio < 1.0 / 3.9) << ratio;
    }
    for (int k = 1; k <= 6; ++k) {
      const double r = rigid[static_cast<std::size_t>(k - 1)];
      if (std::fabs(r) > 1e-8) {
        EXPECT_NEAR(D[static_cast<std::size_t>(k - 1)], r, 1e-3 * std::fabs(r)) << "component " << k;
      } else {
        EXPECT_LT(std::fabs(D[static_cast<std::size_t>(k - 1)]), 1e-8) << "component " << k;
      }
    }
  }
}

TEST(PileSprings, InteriorPileIteratesToTheConsistentSolution) {
  // Linear pile on w inside element 1; springs at the four plate corners; P at the centre.
  auto model = [](double kp, PileHead head) {
    PlateModel m = rect_mesh(2, 2, 4, 4, 8, {200.0, 0.3, 0.3});
    for (std::size_t q = 0; q < m.coord.size(); ++q) slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 6});
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 4.0}, {4.0, 4.0}})
      m.nodal_stiffnesses.push_back({slabtest::node_at(m, x, y), {0, 0, 10, 0, 0, 0}});
    m.nodal_loads.push_back({slabtest::node_at(m, 2, 2), {0, 0, 1, 0, 0, 0}});
    m.pile_heads.push_back(head);
    m.control.pile_flag = kp > 0 ? 1 : 0;
    sync_counts(m);
    return m;
  };
  // Consistent solution: the spring kp N_i N_j on the w variables of element 1, one linear solve.
  auto consistent = [&](double kp, PileHead head) {
    PlateModel m = model(0.0, head);
    PlateRun run(m);
    EXPECT_TRUE(SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, nullptr, {}, run.sinks).ok());
    EXPECT_TRUE(SLABLOAD(m, run.gauss, run.ER, run.work, run.sinks).ok());
    SlabWork w;
    SHAPEQ(head.xi, head.eta, 8, w);
    double* K = run.EK.data() + static_cast<std::size_t>(head.element - 1) * 48 * 48;
    for (std::size_t i = 0; i < 8; ++i)
      for (std::size_t j = 0; j < 8; ++j) K[(6 * j + 2) * 48 + 6 * i + 2] += kp * w.shape[i] * w.shape[j];
    std::vector<double> x(run.ASDIS.size());
    EXPECT_TRUE(SLABFRNT(m, std::vector<double>(6 * m.restraints.size(), 0.0), x, run.ER, run.nodal, run.EK, {}).ok());
    return x;
  };
  struct Case {
    double kp;
    PileHead head;
    int iterations;
    double error;  // max |u - uc| / max |uc|; 0: below 1e-9
  };
  const Case cases[] = {
      {0.1, {1, 0.3, -0.4}, 4, 1.9e-7},
      {1.0, {1, 0.3, -0.4}, 6, 5.0e-5},
      {3.0, {1, 0.3, -0.4}, 23, 6.2e-5},
      {3.0, {1, 1.0, 1.0}, 2, 0.0},  // on a node: N_i = 1 there, the lumped spring is exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kp " << c.kp << " at " << c.head.xi << ", " << c.head.eta);
    PlateModel m = model(c.kp, c.head);
    LinearPileSprings piles({mat6({{1, 1, c.kp}})});
    PlateRun run(m, &piles);
    EXPECT_EQ(run.newton(60, 1e-4), c.iterations);
    const auto uc = consistent(c.kp, c.head);
    double top = 0, err = 0;
    for (std::size_t d = 0; d < uc.size(); ++d) {
      top = std::max(top, std::fabs(uc[d]));
      err = std::max(err, std::fabs(run.ASDIS[d] + run.TSDIS[d] - uc[d]));
    }
    if (c.error == 0.0) {
      EXPECT_LT(err / top, 1e-9);
    } else {
      EXPECT_NEAR(err / top, c.error, 0.1 * c.error);
    }
  }
}

TEST(PileSprings, SofteningPilesConvergeToTheClosedForm) {
  // Square on four corner piles F(w) = k w / (1 + |w| / w0), centre load P: by symmetry each pile
  // carries P/4 whatever the plate's stiffness, so w = (P/4) / (k - P / (4 w0)) at the corners.
  PlateModel m = rect_mesh(2, 2, 2, 2, 8, {1e6, 0.3, 0.5});
  for (std::size_t q = 0; q < m.coord.size(); ++q) slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 6});
  m.pile_heads = {{1, -1, -1}, {2, 1, -1}, {3, -1, 1}, {4, 1, 1}};
  m.control.pile_flag = 1;
  m.nodal_loads.push_back({slabtest::node_at(m, 1, 1), {0, 0, 20, 0, 0, 0}});
  sync_counts(m);
  SofteningPileSprings piles({1000, 0, 0, 0, 0, 0}, {0.01, 1, 1, 1, 1, 1});
  PlateRun run(m, &piles);
  const int corner = slabtest::node_at(m, 0, 0);
  double previous = 0.0;
  int used = 0;
  for (int k = 0; k < 40; ++k) {
    ASSERT_TRUE(run.iterate().ok());
    const double w = run.total(corner, 3);
    EXPECT_GE(w, previous);  // rises monotonically from 0
    previous = w;
    if (run.iteration >= 2 && run.D / run.U <= 1e-12) {
      used = run.iteration;
      break;
    }
  }
  EXPECT_GT(used, 2);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}, {2.0, 2.0}})
    EXPECT_NEAR(run.total(slabtest::node_at(m, x, y), 3), 0.01, 1e-9);
}

}  // namespace
}  // namespace pilecap
