// Element loads and the spring items of the element pass.
#include <gtest/gtest.h>

#include <cmath>

#include "slab/plate_fixture.h"

namespace pilecap {
namespace {

using slabtest::rect_mesh;

struct LoadRun {
  PlateModel m;
  SlabGauss gauss;
  SlabWork work;
  std::vector<double> ER;
  std::vector<std::string> report;
  SlabOutcome run() {
    sync_counts(m);
    gauss = SLABGAUS(m.control.NGAUS);
    ER.assign(6 * static_cast<std::size_t>(m.control.NNODE * m.control.NELEM), 0.0);
    SlabSinks sinks;
    sinks.report = [this](std::string_view s) { report.emplace_back(s); };
    return SLABLOAD(m, gauss, ER, work, sinks);
  }
  double at(int e, int local, int dof) const {
    return ER[static_cast<std::size_t>((e - 1) * 6 * m.control.NNODE + 6 * (local - 1) + dof - 1)];
  }
};

TEST(SLABLOAD, DistributedAndEdgeLoadsOnTheRectangle) {
  LoadRun r{rect_mesh(1, 1, 3, 4, 8, {1, 0.3, 0.2}), {}, {}, {}, {}};
  r.m.distributed_loads.push_back({1, {0, 0, 1, 0, 0, 0}});
  ASSERT_TRUE(r.run().ok());
  double sum = 0;
  for (int i = 1; i <= 8; ++i) {
    EXPECT_NEAR(r.at(1, i, 3), i <= 4 ? -1.000000072 : 4.000000072, 1e-9);
    sum += r.at(1, i, 3);
  }
  EXPECT_NEAR(sum, 12.0, 1e-12);
  r.m.control.TINI = 0;
  r.m.control.TEND = 1;
  r.m.control.TCUR = 0.25;
  ASSERT_TRUE(r.run().ok());
  EXPECT_NEAR(r.at(1, 1, 3), -0.25, 1e-7);
  EXPECT_NEAR(r.at(1, 5, 3), 1.0, 1e-7);

  struct Edge {
    int side;
    std::array<double, 3> values;
    double corner_s, corner_next, mid;
  };
  const Edge edges[] = {
      {1, {1, 1, 1}, 0.499999982, 0.499999982, 2.000000036},  // length 3
      {2, {1, 1, 1}, 0.666666643, 0.666666643, 2.666666715},  // length 4
      {3, {1, 1, 1}, 0.499999982, 0.499999982, 2.000000036},
      {4, {1, 1, 1}, 0.666666643, 0.666666643, 2.666666715},
      {1, {0, 2, 1}, 0.0, 0.999999964, 2.000000036},          // linear 0 -> 2
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.side);
    LoadRun q{rect_mesh(1, 1, 3, 4, 8, {1, 0.3, 0.2}), {}, {}, {}, {}};
    q.m.control.TCUR = 0.5;  // edge loads act whole
    q.m.edge_loads.push_back({1, e.side, 3, e.values});
    ASSERT_TRUE(q.run().ok());
    const int next = e.side == 4 ? 1 : e.side + 1;
    EXPECT_NEAR(q.at(1, e.side, 3), e.corner_s, 1e-9);
    EXPECT_NEAR(q.at(1, next, 3), e.corner_next, 1e-9);
    EXPECT_NEAR(q.at(1, e.side + 4, 3), e.mid, 1e-9);
    double other = 0;
    for (int i = 1; i <= 8; ++i)
      for (int d = 1; d <= 6; ++d)
        if (!(d == 3 && (i == e.side || i == next || i == e.side + 4))) other += std::fabs(q.at(1, i, d));
    EXPECT_EQ(other, 0.0);
  }
  // The length factor comes from the item's own element, not from the last one handled.
  LoadRun two{rect_mesh(2, 1, 6, 4, 8, {1, 0.3, 0.2}), {}, {}, {}, {}};
  two.m.edge_loads.push_back({1, 1, 3, {1, 1, 1}});
  two.m.distributed_loads.push_back({2, {0, 0, 0, 0, 0, 0}});
  for (auto& xy : two.m.coord)
    if (xy[0] > 3.0) xy[0] = 3.0 + (xy[0] - 3.0) * 5.0;  // element 2 much longer
  ASSERT_TRUE(two.run().ok());
  EXPECT_NEAR(two.at(1, 5, 3), 2.000000036, 1e-9);
}

TEST(SLABLOAD, NodalConcentratedAndFractions) {
  LoadRun r{rect_mesh(2, 1, 4, 2, 8, {1, 0.3, 0.2}), {}, {}, {}, {}};
  r.m.control.TINI = 0;
  r.m.control.TEND = 2;
  r.m.control.TCUR = 1;  // h = 0.5
  const int shared = r.m.node(1, 2);
  r.m.nodal_loads.push_back({r.m.node(1, 3), {1, 2, 3, 4, 5, 6}});
  r.m.nodal_loads.push_back({shared, {0, 0, 8, 0, 0, 0}});
  r.m.nodal_loads.push_back({shared, {0, 0, 1e-20, 0, 0, 0}});  // h times it is still above 1e-30
  r.m.concentrated_loads.push_back({2, 0.3, -0.4, {0, 0, 10, 0, 0, 0}});
  r.m.concentrated_loads.push_back({0, 0.3, -0.4, {0, 0, 10, 0, 0, 0}});  // in no element: skipped
  r.m.distributed_loads.push_back({1, {0, 0, 0, 0, 0, 1e-30}});           // h * value below 1e-30
  ASSERT_TRUE(r.run().ok());
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.at(1, 3, k), 0.5 * k);
  EXPECT_EQ(r.at(1, 2, 3), 4.0 + 0.5e-20);
  // The 8-node functions at (0.3, -0.4) worked by hand: corners (1+xi xi_i)(1+eta eta_i)
  // (xi xi_i+eta eta_i-1)/4, mid-sides (1-xi^2)(1+eta eta_i)/2 and (1+xi xi_i)(1-eta^2)/2.
  const double N[8] = {-0.2205, -0.1365, -0.2145, -0.1785, 0.637, 0.546, 0.273, 0.294};
  for (int i = 1; i <= 8; ++i) {
    // element 2 holds the concentrated load alone: the shared node's load went to element 1
    EXPECT_NEAR(r.at(2, i, 3), N[i - 1] * 0.5 * 10, 1e-12) << i;
    if (i != 3) {
      EXPECT_EQ(r.at(1, i, 6), 0.0);  // the distributed 1e-30 * h was skipped
    }
  }
  EXPECT_LT(r.at(2, 1, 3), 0.0);  // negative at corners where the 8-node function is
  // TEND = TINI: h = 1 whatever TCUR is.
  r.m.control.TEND = 0;
  r.m.control.TCUR = 7;
  ASSERT_TRUE(r.run().ok());
  EXPECT_EQ(r.at(1, 3, 1), 1.0);
  EXPECT_EQ(slab_load_fraction(r.m.control), 1.0);
}

TEST(SLABLOAD, ItemsOutsideTheModelAreSkippedAndJacobianStops) {
  LoadRun r{rect_mesh(1, 1, 2, 2, 8, {1, 0.3, 0.2}), {}, {}, {}, {}};
  r.m.distributed_loads.push_back({5, {1, 1, 1, 1, 1, 1}});
  r.m.edge_loads.push_back({1, 5, 3, {1, 1, 1}});
  r.m.edge_loads.push_back({1, 1, 0, {1, 1, 1}});
  r.m.edge_loads.push_back({2, 1, 3, {1, 1, 1}});
  r.m.nodal_loads.push_back({99, {1, 1, 1, 1, 1, 1}});
  ASSERT_TRUE(r.run().ok());
  for (double v : r.ER) EXPECT_EQ(v, 0.0);
  // A distributed load on an element of negative area returns the jacobian outcome of the load pass.
  LoadRun bad{rect_mesh(1, 1, 2, 2, 8, {1, 0.3, 0.2}), {}, {}, {}, {}};
  for (auto& xy : bad.m.coord) xy[0] = -xy[0];
  bad.m.distributed_loads.push_back({1, {0, 0, 1, 0, 0, 0}});
  const SlabOutcome o = bad.run();
  EXPECT_EQ(o.kind, SlabOutcomeKind::jacobian);
  EXPECT_EQ(o.pass, SlabPass::distributed_load);
  EXPECT_EQ(o.element, 1);
  ASSERT_EQ(bad.report.size(), 5u);
  EXPECT_EQ(bad.report[2], " PROGRAM HALTED IN SUBROUTINE JACOB2");
}

// Diagonal increments of the element matrices that the spring items add.
std::vector<double> spring_increment(PlateModel with, PlateModel without) {
  slabtest::PlateRun a(with), b(without);
  EXPECT_TRUE(SLABSTIF(with, a.gauss, a.ASDIS, a.TSDIS, a.ER, a.EK, a.records, a.work, nullptr, {}, a.sinks).ok());
  EXPECT_TRUE(SLABSTIF(without, b.gauss, b.ASDIS, b.TSDIS, b.ER, b.EK, b.records, b.work, nullptr, {}, b.sinks).ok());
  std::vector<double> d(a.EK.size());
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = a.EK[i] - b.EK[i];
  return d;
}

TEST(SLABSTIF, SpringItemsWhereTheyAct) {
  const PlateModel base = rect_mesh(2, 2, 4, 4, 8, {1e3, 0.3, 0.2});
  const std::size_t nevab = 48, per = nevab * nevab;
  auto diag = [&](const std::vector<double>& d, int e, int local, int dof) {
    const std::size_t v = static_cast<std::size_t>(6 * (local - 1) + dof - 1);
    return d[static_cast<std::size_t>(e - 1) * per + v * nevab + v];
  };
  auto count_nonzero = [](const std::vector<double>& d) {
    return std::count_if(d.begin(), d.end(), [](double v) { return v != 0.0; });
  };
  // Nodal stiffness at the centre node (shared by four elements): once, in element 1.
  {
    PlateModel m = base;
    const int centre = slabtest::node_at(m, 2, 2);
    m.nodal_stiffnesses.push_back({centre, {1, 2, 3, 4, 5, 6}});
    const auto d = spring_increment(m, base);
    EXPECT_EQ(count_nonzero(d), 6);
    EXPECT_EQ(m.node(1, 3), centre);
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(diag(d, 1, 3, k), k, 1e-9 * k);
  }
  // Concentrated stiffness at a corner of element 4 reaches only that node.
  {
    PlateModel m = base;
    m.concentrated_stiffnesses.push_back({4, -1.0, -1.0, {0, 0, 7, 0, 0, 0}});
    const auto d = spring_increment(m, base);
    EXPECT_EQ(count_nonzero(d), 1);
    EXPECT_EQ(diag(d, 4, 1, 3), 7.0);
  }
  // Distributed stiffness: lumped with the integrated shape functions, negative at 8-node corners.
  {
    PlateModel m = base;
    m.distributed_stiffnesses.push_back({2, {0, 0, 1, 0, 0, 0}});
    const auto d = spring_increment(m, base);
    EXPECT_EQ(count_nonzero(d), 8);
    EXPECT_NEAR(diag(d, 2, 1, 3), -4.0 / 12.0, 1e-7);
    EXPECT_NEAR(diag(d, 2, 5, 3), 4.0 / 3.0, 1e-7);
  }
  // Edge stiffness: the weights of the edge load, on its own degree of freedom.
  {
    PlateModel m = base;
    m.edge_stiffnesses.push_back({3, 2, 4, {1, 1, 1}});
    const auto d = spring_increment(m, base);
    EXPECT_EQ(count_nonzero(d), 3);
    EXPECT_NEAR(diag(d, 3, 2, 4), 1.0 / 3.0, 1e-7);
    EXPECT_NEAR(diag(d, 3, 3, 4), 1.0 / 3.0, 1e-7);
    EXPECT_NEAR(diag(d, 3, 6, 4), 4.0 / 3.0, 1e-7);
  }
}

TEST(SLABSTIF, SpringItemsSubtractTheirForce) {
  PlateModel m = rect_mesh(1, 1, 2, 2, 8, {1e3, 0.3, 0.2});
  m.nodal_stiffnesses.push_back({1, {0, 0, 5, 0, 0, 0}});
  slabtest::PlateRun run(m);
  for (std::size_t d = 0; d < run.ASDIS.size(); d += 6) run.ASDIS[d + 2] = 0.1;  // rigid lift
  run.TSDIS[2] = 0.1;                                                            // node 1 a bit more
  ASSERT_TRUE(SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, nullptr, {}, run.sinks).ok());
  // The full residual is -K u: with the spring, node 1's w row carries -5 * 0.2 plus the plate's part.
  std::vector<double> Ku(48, 0.0);
  for (std::size_t r = 0; r < 48; ++r)
    for (std::size_t c = 0; c < 48; ++c) {
      const std::size_t n = static_cast<std::size_t>(m.node(1, static_cast<int>(c / 6 + 1)) - 1);
      Ku[r] += run.EK[c * 48 + r] * (run.ASDIS[6 * n + c % 6] + run.TSDIS[6 * n + c % 6]);
    }
  for (std::size_t r = 0; r < 48; ++r) EXPECT_NEAR(run.ER[r], -Ku[r], 1e-12);
}

}  // namespace
}  // namespace pilecap
