// The frontal solver against a dense solve of the mirrored upper triangles, its pivot outcomes, its
// elimination order and front widths, and the vector helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "slab/plate_fixture.h"

namespace pilecap {
namespace {

using slabtest::rect_mesh;

struct DenseResult {
  std::vector<double> x, reactions;
  bool ok = false;
};

// Assembles the mirrored upper triangles of the element matrices, moves prescribed columns to the
// right-hand side and solves the free equations of the variables that some element holds.
DenseResult dense_reference(const PlateModel& m, const std::vector<double>& EK, const std::vector<double>& ER,
                            const std::vector<double>& prescribed) {
  const std::size_t ntotv = 6 * static_cast<std::size_t>(m.control.NPOIN);
  const std::size_t nevab = 6 * static_cast<std::size_t>(m.control.NNODE);
  std::vector<double> K(ntotv * ntotv, 0.0), R(ntotv, 0.0);
  std::vector<char> used(ntotv, 0);
  for (int e = 1; e <= m.control.NELEM; ++e) {
    const double* Ke = EK.data() + static_cast<std::size_t>(e - 1) * nevab * nevab;
    auto gvar = [&](std::size_t a) {
      return static_cast<std::size_t>(m.node(e, static_cast<int>(a / 6 + 1)) - 1) * 6 + a % 6;
    };
    for (std::size_t b = 0; b < nevab; ++b)
      for (std::size_t a = 0; a <= b; ++a) {
        const std::size_t A = gvar(a), B = gvar(b);
        K[A * ntotv + B] += Ke[b * nevab + a];
        if (A != B) K[B * ntotv + A] += Ke[b * nevab + a];
      }
    for (std::size_t a = 0; a < nevab; ++a) {
      R[gvar(a)] += ER[static_cast<std::size_t>(e - 1) * nevab + a];
      used[gvar(a)] = 1;
    }
  }
  std::vector<double> x(ntotv, 0.0);
  std::vector<char> fixed(ntotv, 0);
  for (std::size_t j = 0; j < m.restraints.size(); ++j)
    for (std::size_t k = 0; k < 6; ++k)
      if (m.restraints[j].code[k] == 1) {
        const std::size_t d = static_cast<std::size_t>(m.restraints[j].node - 1) * 6 + k;
        fixed[d] = 1;
        x[d] = prescribed[6 * j + k];
      }
  std::vector<std::size_t> freev;
  for (std::size_t d = 0; d < ntotv; ++d)
    if (used[d] && !fixed[d]) freev.push_back(d);
  const std::size_t n = freev.size();
  std::vector<double> A(n * n), b(n);
  for (std::size_t i = 0; i < n; ++i) {
    double s = R[freev[i]];
    for (std::size_t d = 0; d < ntotv; ++d)
      if (fixed[d]) s -= K[freev[i] * ntotv + d] * x[d];
    b[i] = s;
    for (std::size_t j = 0; j < n; ++j) A[i * n + j] = K[freev[i] * ntotv + freev[j]];
  }
  DenseResult r;
  r.ok = slabtest::dense_solve(A, b);
  for (std::size_t i = 0; i < n; ++i) x[freev[i]] = b[i];
  r.reactions.assign(ntotv, 0.0);
  for (std::size_t d = 0; d < ntotv; ++d)
    if (fixed[d] && used[d]) {
      double s = 0.0;
      for (std::size_t c = 0; c < ntotv; ++c) s += K[d * ntotv + c] * x[c];
      r.reactions[d] = s - R[d];
    }
  r.x = x;
  return r;
}

// A 2 x 1 mesh of 8-node elements plus one node in no element.
PlateModel two_element_mesh() {
  PlateModel m = rect_mesh(2, 1, 4, 2, 8, {1.0, 0.3, 0.2});
  m.coord.push_back({9.0, 9.0});
  sync_counts(m);
  return m;
}

struct Matrices {
  std::vector<double> EK, ER;
};

// Random element matrices: B^T B + 6 I (SPD) or a nonsymmetric one whose lower triangle is noise.
Matrices random_matrices(const PlateModel& m, unsigned seed, bool symmetric_positive, bool noisy_lower) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const std::size_t nevab = 6 * static_cast<std::size_t>(m.control.NNODE);
  Matrices r;
  r.EK.assign(nevab * nevab * static_cast<std::size_t>(m.control.NELEM), 0.0);
  r.ER.assign(nevab * static_cast<std::size_t>(m.control.NELEM), 0.0);
  for (int e = 0; e < m.control.NELEM; ++e) {
    double* K = r.EK.data() + static_cast<std::size_t>(e) * nevab * nevab;
    std::vector<double> B(nevab * nevab);
    for (double& v : B) v = u(gen);
    for (std::size_t i = 0; i < nevab; ++i)
      for (std::size_t j = 0; j < nevab; ++j) {
        double s = 0.0;
        if (symmetric_positive) {
          for (std::size_t k = 0; k < nevab; ++k) s += B[k * nevab + i] * B[k * nevab + j];
          if (i == j) s += 6.0;
        } else {
          s = B[i * nevab + j] + (i == j ? 10.0 : 0.0);
        }
        K[j * nevab + i] = s;
      }
    if (noisy_lower)
      for (std::size_t j = 0; j < nevab; ++j)
        for (std::size_t i = j + 1; i < nevab; ++i) K[j * nevab + i] = 100.0 * u(gen);
    for (std::size_t a = 0; a < nevab; ++a) r.ER[static_cast<std::size_t>(e) * nevab + a] = 10.0 * u(gen);
  }
  return r;
}

void expect_matches_dense(const PlateModel& m, const Matrices& mx, const std::vector<double>& pres) {
  const std::size_t ntotv = 6 * static_cast<std::size_t>(m.control.NPOIN);
  std::vector<double> x(ntotv, 7.0), reac(ntotv, 7.0);  // stale values must be overwritten
  SlabSinks sinks;
  FrontalStats stats;
  const SlabOutcome o = SLABFRNT(m, pres, x, mx.ER, reac, mx.EK, sinks, &stats);
  ASSERT_TRUE(o.ok()) << o.message << " variable " << o.variable << " pivot " << o.pivot;
  const DenseResult d = dense_reference(m, mx.EK, mx.ER, pres);
  ASSERT_TRUE(d.ok);
  double xmax = 0, rmax = 0;
  for (std::size_t i = 0; i < ntotv; ++i) {
    xmax = std::max(xmax, std::fabs(d.x[i]));
    rmax = std::max(rmax, std::fabs(d.reactions[i]));
  }
  for (std::size_t i = 0; i < ntotv; ++i) {
    EXPECT_NEAR(x[i], d.x[i], 1e-10 * std::max(1.0, xmax)) << "variable " << i + 1;
    EXPECT_NEAR(reac[i], d.reactions[i], 1e-10 * std::max(1.0, rmax)) << "variable " << i + 1;
  }
  EXPECT_EQ(stats.front_width, largest_front_width(m));
}

TEST(SLABFRNT, AgreesWithADenseSolve) {
  struct Case {
    const char* what;
    bool spd, noisy_lower;
    std::function<void(PlateModel&)> restrain;
    double given;  // prescribed increment on node 1's w when restrained
  };
  auto edge = [](PlateModel& m) {
    for (int n : slabtest::nodes_where(m, [](double x, double y) { return x == 0.0 && y <= 2.0; }))
      slabtest::restrain(m, n, {1, 2, 3, 4, 5, 6});
  };
  const Case cases[] = {
      {"SPD without restraints", true, false, [](PlateModel&) {}, 0.0},
      {"restrained edge at 0", true, false, edge, 0.0},
      {"prescribed increment 0.01", true, false, edge, 0.01},
      {"lower triangle ignored", false, true, edge, 0.01},
      {"nonsymmetric upper, no restraint", false, false, [](PlateModel&) {}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlateModel m = two_element_mesh();
    c.restrain(m);
    const Matrices mx = random_matrices(m, 42, c.spd, c.noisy_lower);
    std::vector<double> pres(6 * m.restraints.size(), 0.0);
    if (!m.restraints.empty()) pres[2] = c.given;  // node 1, w
    expect_matches_dense(m, mx, pres);
    if (c.given != 0.0) {
      std::vector<double> x(6 * static_cast<std::size_t>(m.control.NPOIN)), reac(x.size());
      ASSERT_TRUE(SLABFRNT(m, pres, x, mx.ER, reac, mx.EK, {}).ok());
      EXPECT_EQ(x[2], 0.01);  // stands unchanged
    }
  }
}

TEST(SLABFRNT, NodeInNoElementAndZeroDiagonalAtARestraint) {
  PlateModel m = two_element_mesh();
  slabtest::restrain(m, 1, {1, 2, 3, 4, 5, 6});
  Matrices mx = random_matrices(m, 7, true, false);
  // Node 1's w: zero row and column in every element, restrained -> no division, solves.
  const std::size_t nevab = 48;
  for (std::size_t j = 0; j < nevab; ++j) {
    mx.EK[j * nevab + 2] = 0.0;
    mx.EK[2 * nevab + j] = 0.0;
  }
  std::vector<double> pres(6, 0.0);
  expect_matches_dense(m, mx, pres);
  std::vector<double> x(6 * static_cast<std::size_t>(m.control.NPOIN), 3.0), reac(x.size(), 3.0);
  ASSERT_TRUE(SLABFRNT(m, pres, x, mx.ER, reac, mx.EK, {}).ok());
  const std::size_t lonely = 6 * static_cast<std::size_t>(m.control.NPOIN - 1);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(x[lonely + k], 0.0);
    EXPECT_EQ(reac[lonely + k], 0.0);
  }
}

TEST(SLABFRNT, IndefiniteDrillingSystemSolves) {
  // A real plate with free thz: drilling diagonals of 8-node elements are signed, pivots go negative.
  const slabtest::HeldPlate h = slabtest::held_plate(3, 2, 6, 4, {1.0e3, 0.3, 0.3});
  ASSERT_TRUE(h.ok);
  expect_matches_dense(h.m, Matrices{h.EK, h.ER}, std::vector<double>(6 * h.m.restraints.size(), 0.0));
}

TEST(SLABFRNT, PivotOutcomesWithTheirReportLine) {
  // Exact zero: a free variable with no stiffness at all.
  {
    PlateModel m = two_element_mesh();
    Matrices mx = random_matrices(m, 3, true, false);
    const std::size_t nevab = 48;
    for (std::size_t j = 0; j < nevab; ++j) {
      mx.EK[j * nevab + 5] = 0.0;  // node 1, thz, element 1
      mx.EK[5 * nevab + j] = 0.0;
    }
    std::vector<double> x(6 * static_cast<std::size_t>(m.control.NPOIN)), reac(x.size());
    std::vector<std::string> report;
    SlabSinks sinks;
    sinks.report = [&](std::string_view s) { report.emplace_back(s); };
    const SlabOutcome o = SLABFRNT(m, {}, x, mx.ER, reac, mx.EK, sinks);
    EXPECT_EQ(o.kind, SlabOutcomeKind::pivot);
    EXPECT_EQ(o.variable, 6);
    EXPECT_EQ(o.pivot, 0.0);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    6 OF VALUE      0.000000E+00");
  }
  // Round-off pivot: an unsupported membrane (u, v free, nothing holds them in plane).
  {
    PlateModel m = rect_mesh(2, 2, 4, 4, 8, {1.0e3, 0.3, 0.3});
    for (std::size_t q = 0; q < m.coord.size(); ++q) {
      slabtest::restrain(m, static_cast<int>(q + 1), {6});
      const double x = m.coord[q][0];
      if (x == 0.0) slabtest::restrain(m, static_cast<int>(q + 1), {3, 4, 5});
    }
    slabtest::PlateRun run(m);
    const SlabOutcome o = run.iterate();
    EXPECT_EQ(o.kind, SlabOutcomeKind::pivot);
    EXPECT_GE(o.variable, 1);
    EXPECT_LE(o.variable, 6 * m.control.NPOIN);
    EXPECT_LT((o.variable - 1) % 6, 2);  // a membrane variable
    ASSERT_EQ(run.report.size(), 1u);
    EXPECT_EQ(run.report[0], pivot_halt_line(o.variable, o.pivot));
    EXPECT_EQ(run.report[0].substr(0, 55), "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.");
  }
  // NGAUS 1: every drilling diagonal is 0, so a free thz is a zero pivot; restraining it solves.
  {
    PlateModel m = rect_mesh(2, 2, 4, 4, 8, {1.0e3, 0.3, 0.3}, 1);
    for (std::size_t q = 0; q < m.coord.size(); ++q) slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 3, 4, 5});
    slabtest::PlateRun run(m);
    EXPECT_EQ(run.iterate().kind, SlabOutcomeKind::pivot);
    for (std::size_t q = 0; q < m.coord.size(); ++q) slabtest::restrain(m, static_cast<int>(q + 1), {6});
    slabtest::PlateRun again(m);
    EXPECT_TRUE(again.iterate().ok());
  }
  // The pivot line's I4 overflows from variable 10000.
  EXPECT_EQ(pivot_halt_line(10000, -1.5).substr(56, 4), "****");
  EXPECT_EQ(pivot_halt_line(12, -1.5), "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.   12 OF VALUE     -0.150000E+01");
}

TEST(SLABFRNT, EliminationOrderOfOneAndTwoElements) {
  // One 8-node element, nodes 1 and 4 fully restrained: 48 records in variable order.
  {
    PlateModel m = rect_mesh(1, 1, 2, 2, 8, {1.0, 0.3, 0.2});
    slabtest::restrain(m, m.node(1, 1), {1, 2, 3, 4, 5, 6});
    slabtest::restrain(m, m.node(1, 4), {1, 2, 3, 4, 5, 6});
    const Matrices mx = random_matrices(m, 11, true, false);
    std::vector<double> x(6 * static_cast<std::size_t>(m.control.NPOIN)), reac(x.size());
    FrontalStats stats;
    stats.keep_ids = true;
    ASSERT_TRUE(SLABFRNT(m, std::vector<double>(12, 0.0), x, mx.ER, reac, mx.EK, {}, &stats).ok());
    ASSERT_EQ(stats.records, 48);
    for (int a = 0; a < 48; ++a) {
      const int var = (m.node(1, a / 6 + 1) - 1) * 6 + a % 6 + 1;
      EXPECT_EQ(stats.ids[static_cast<std::size_t>(a)][0], a + 1);
      EXPECT_EQ(stats.ids[static_cast<std::size_t>(a)][1], var);
    }
    expect_matches_dense(m, mx, std::vector<double>(12, 0.0));
  }
  // Two elements sharing nodes 2, 3, 6; element 2 listed as 2, 9, 10, 3, 11, 12, 13, 6.
  {
    PlateModel m;
    m.control.NNODE = 8;
    m.coord = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1},
               {4, 0}, {4, 2}, {3, 0}, {4, 1}, {3, 2}};
    m.lnods = {1, 2, 3, 4, 5, 6, 7, 8, 2, 9, 10, 3, 11, 12, 13, 6};
    m.matno = {1, 1};
    m.props = {{1.0, 0.3, 0.2}};
    sync_counts(m);
    const Matrices mx = random_matrices(m, 5, true, false);
    std::vector<double> x(6 * 13), reac(x.size());
    FrontalStats stats;
    stats.keep_ids = true;
    ASSERT_TRUE(SLABFRNT(m, {}, x, mx.ER, reac, mx.EK, {}, &stats).ok());
    // Element 1 eliminates nodes 1, 4, 5, 7, 8 at positions 1-6, 19-30, 37-48.
    std::vector<int> positions;
    for (int r = 0; r < 30; ++r) positions.push_back(stats.ids[static_cast<std::size_t>(r)][0]);
    std::vector<int> expect;
    for (int p = 1; p <= 6; ++p) expect.push_back(p);
    for (int p = 19; p <= 30; ++p) expect.push_back(p);
    for (int p = 37; p <= 48; ++p) expect.push_back(p);
    EXPECT_EQ(positions, expect);
    // Element 2 eliminates in its own order, node 2 first (still at positions 7-12); node 9 took the
    // freed positions 1-6: its first record is (1, 49).
    EXPECT_EQ(stats.ids[30][0], 7);
    EXPECT_EQ(stats.ids[30][1], 7);
    EXPECT_EQ(stats.ids[36][0], 1);
    EXPECT_EQ(stats.ids[36][1], 49);
    EXPECT_EQ(stats.records, 78);
    expect_matches_dense(m, mx, {});
  }
}

TEST(FrontWidth, CapMeshesByTheCountingRule) {
  struct Case {
    int nx, ny, npoin, front, mfron;
  };
  const Case cases[] = {
      {4, 4, 65, 84, 85},     {5, 5, 96, 96, 97},       {10, 10, 341, 156, 157}, {20, 20, 1281, 276, 277},
      {30, 30, 2821, 396, 397}, {40, 10, 1301, 516, 517}, {10, 40, 1301, 156, 157}, {50, 50, 7701, 636, 637},
      {1, 1, 8, 48, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny);
    const PlateModel m = rect_mesh(c.nx, c.ny, 1.0 * c.nx, 1.0 * c.ny, 8, {1.0, 0.3, 0.2});
    EXPECT_EQ(m.control.NPOIN, c.npoin);
    EXPECT_EQ(largest_front_width(m), c.front);
    EXPECT_EQ(front_capacity(largest_front_width(m)), c.mfron);
  }
}

TEST(FrontWidth, EliminationCountsOfSmallCapMeshes) {
  struct Case {
    int a;
    double multiply_adds;
  };
  const Case cases[] = {{4, 8e5}, {5, 1.6e6}, {10, 1.9e7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    PlateModel m = rect_mesh(c.a, c.a, 1.0 * c.a, 1.0 * c.a, 8, {1.0e3, 0.3, 0.2});
    for (std::size_t q = 0; q < m.coord.size(); ++q) {
      const double x = m.coord[q][0], y = m.coord[q][1];
      if (x == 0 || y == 0 || x == c.a || y == c.a) slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 3, 6});
    }
    slabtest::PlateRun run(m);
    ASSERT_TRUE(run.iterate().ok());
    EXPECT_EQ(run.stats.NTOTV, 6 * m.control.NPOIN);
    EXPECT_EQ(run.stats.records, 6 * m.control.NPOIN);
    EXPECT_EQ(run.stats.front_width, largest_front_width(m));
    EXPECT_NEAR(run.stats.multiply_adds / c.multiply_adds, 1.0, 0.06);
  }
}

TEST(VectorHelpers, FillAddNormAssemble) {
  std::vector<double> a = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const std::vector<double> b(13, 1.0);
  VECADD(a, b, 12);
  EXPECT_EQ(a[11], 13.0);
  EXPECT_EQ(a[12], 13.0);  // beyond n: unchanged
  double t = -1, r = -1;
  SLABNORM(std::vector<double>{3, 4, 0, 0, 0, 1, 0, 0, 12, 2, 2, 1}, t, r, 12);
  EXPECT_DOUBLE_EQ(t, 13.0);
  EXPECT_DOUBLE_EQ(r, std::sqrt(1.0 + 4 + 4 + 1));
  SLABNORM(std::vector<double>{3, 4, 0, 0, 0, 1, 9, 9}, t, r, 8);  // n/6 = 1 node
  EXPECT_DOUBLE_EQ(t, 5.0);
  std::vector<double> f = {1, 1, 1};
  VECFILL(f, 0, 5.0);
  VECFILL(f, -3, 5.0);
  EXPECT_EQ(f, (std::vector<double>{1, 1, 1}));
  VECFILL(f, 2, 5.0);
  EXPECT_EQ(f, (std::vector<double>{5, 5, 1}));
  // SLABASSM: a shared node gathers both elements' entries; the vector is not cleared first.
  PlateModel m = rect_mesh(2, 1, 4, 2, 8, {1.0, 0.3, 0.2});
  std::vector<double> ER(2 * 48, 0.0), nodal(6 * static_cast<std::size_t>(m.control.NPOIN), 1.0);
  ER[6 * 1 + 2] = 10.0;       // element 1, local node 2, w
  ER[48 + 6 * 0 + 2] = 20.0;  // element 2, local node 1, w
  ASSERT_EQ(m.node(1, 2), m.node(2, 1));
  SLABASSM(m, ER, nodal);
  EXPECT_EQ(nodal[6 * static_cast<std::size_t>(m.node(1, 2) - 1) + 2], 31.0);
  EXPECT_EQ(nodal[0], 1.0);
}

}  // namespace
}  // namespace pilecap
