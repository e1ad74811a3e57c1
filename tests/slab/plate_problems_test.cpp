// Plate problems through the real passes (element pass, load pass, assembly, frontal solve) against
// closed forms: Navier series for the simply supported square, beam theory for a cantilever strip, a
// Winkler plate, and the mesh tables computed with an independent flat-shell code.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include <unistd.h>

#include "slab/plate_fixture.h"

namespace pilecap {
namespace {

using slabtest::near;
using slabtest::PlateRun;
using slabtest::rect_mesh;

constexpr double kPi = std::numbers::pi;

// Centre deflection of the hard simply supported Mindlin square under uniform q: the Kirchhoff series
// plus the Marcus moment over the shear stiffness. Returns {wK D/(q a^4), M/(q a^2)}.
std::pair<double, double> navier_square_centre() {
  double w = 0.0, M = 0.0;
  for (int m = 1; m <= 4001; m += 2)
    for (int n = 1; n <= 4001; n += 2) {
      const double sign = (((m - 1) / 2 + (n - 1) / 2) % 2 == 0) ? 1.0 : -1.0;
      const double k2 = static_cast<double>(m) * m + static_cast<double>(n) * n;
      w += sign * 16.0 / (std::pow(kPi, 6) * m * n * k2 * k2);
      M += sign * 16.0 / (std::pow(kPi, 4) * m * n * k2);
    }
  return {w, M};
}

enum class Edge { simply_supported, clamped };

// Quarter of a square of side a (thickness t, E, nu = 0.3) on [0, a/2]^2 with n elements per half side;
// outer edges x = 0 and y = 0, symmetry at x = y = a/2; u, v and thz restrained everywhere.
PlateModel quarter_square(int n, double a, double t, Edge edge) {
  PlateModel m = rect_mesh(n, n, a / 2, a / 2, 8, {1.0e4, 0.3, t});
  for (std::size_t k = 0; k < m.coord.size(); ++k) {
    const int node = static_cast<int>(k + 1);
    const double x = m.coord[k][0], y = m.coord[k][1];
    slabtest::restrain(m, node, {1, 2, 6});
    if (near(x, 0)) slabtest::restrain(m, node, edge == Edge::clamped ? std::initializer_list<int>{3, 4, 5} : std::initializer_list<int>{3, 5});
    if (near(y, 0)) slabtest::restrain(m, node, edge == Edge::clamped ? std::initializer_list<int>{3, 4, 5} : std::initializer_list<int>{3, 4});
    if (near(x, a / 2)) slabtest::restrain(m, node, {4});
    if (near(y, a / 2)) slabtest::restrain(m, node, {5});
  }
  return m;
}

double bending_stiffness(double E, double nu, double t) { return E * t * t * t / (12.0 * (1.0 - nu * nu)); }

// Centre deflection coefficient w D / (q a^4) (uniform q = 1) or w D / (P a^2) (centre load P = 1).
double quarter_coefficient(int n, double t_over_a, Edge edge, bool centre_load) {
  const double a = 10.0, t = t_over_a * a;
  PlateModel m = quarter_square(n, a, t, edge);
  if (centre_load) {
    m.nodal_loads.push_back({slabtest::node_at(m, a / 2, a / 2), {0, 0, 0.25, 0, 0, 0}});
  } else {
    for (int e = 1; e <= m.control.NELEM; ++e) m.distributed_loads.push_back({e, {0, 0, 1.0, 0, 0, 0}});
  }
  sync_counts(m);
  PlateRun run(m);
  const SlabOutcome o = run.iterate();
  EXPECT_TRUE(o.ok()) << o.message << " " << o.variable;
  const double w = run.total(slabtest::node_at(m, a / 2, a / 2), 3);
  const double D = bending_stiffness(1.0e4, 0.3, t);
  return centre_load ? w * D / (a * a) : w * D / (a * a * a * a);
}

TEST(PlateProblems, SimplySupportedSquareConvergesToMindlinAtOrderFour) {
  const auto [wK, marcus] = navier_square_centre();
  EXPECT_NEAR(wK, 0.00406235, 5e-9);
  EXPECT_NEAR(marcus, 0.073671, 5e-7);
  const double a = 10.0, t = 1.0, E = 1.0e4, nu = 0.3;
  const double D = bending_stiffness(E, nu, t);
  const double Ds = E * t / (2.4 * (1.0 + nu));
  const double mindlin = wK * a * a * a * a / D + marcus * a * a / Ds;  // q = 1
  EXPECT_NEAR(mindlin * D / (a * a * a * a), 0.0042728, 5e-8);
  const double table[] = {0.9504129, 0.9993646, 0.9999665, 0.9999979};
  double err[4];
  for (int k = 0; k < 4; ++k) {
    const int n = 1 << k;
    const double ratio = quarter_coefficient(n, 0.1, Edge::simply_supported, false) * a * a * a * a / D / mindlin;
    EXPECT_NEAR(ratio, table[k], 2e-7) << n << " elements per half side";
    err[k] = std::fabs(ratio - 1.0);
  }
  EXPECT_GE(std::log2(err[1] / err[2]), 3.0);
  EXPECT_GE(std::log2(err[2] / err[3]), 3.0);
}

TEST(PlateProblems, MeshTablesOfTheSquare) {
  struct Case {
    const char* what;
    Edge edge;
    bool centre_load;
    double t_over_a;
    int n;
    double coefficient;
    double tol;
  };
  const Case cases[] = {
      {"clamped uniform t/a 0.1", Edge::clamped, false, 0.1, 2, 0.0015011, 6e-8},
      {"clamped uniform t/a 0.1", Edge::clamped, false, 0.1, 4, 0.0015049, 6e-8},
      {"clamped uniform t/a 0.1", Edge::clamped, false, 0.1, 8, 0.0015046, 6e-8},
      {"clamped uniform t/a 0.01", Edge::clamped, false, 0.01, 2, 0.0007883, 6e-8},
      {"clamped uniform t/a 0.01", Edge::clamped, false, 0.01, 4, 0.0012585, 6e-8},
      {"clamped uniform t/a 0.01", Edge::clamped, false, 0.01, 8, 0.0012678, 6e-8},
      {"simply supported centre load", Edge::simply_supported, true, 0.01, 2, 0.0113086, 6e-8},
      {"simply supported centre load", Edge::simply_supported, true, 0.01, 4, 0.0115822, 6e-8},
      {"simply supported centre load", Edge::simply_supported, true, 0.01, 8, 0.0116169, 6e-8},
      {"clamped centre load", Edge::clamped, true, 0.01, 2, 0.0036898, 6e-8},
      {"clamped centre load", Edge::clamped, true, 0.01, 4, 0.0055699, 6e-8},
      {"clamped centre load", Edge::clamped, true, 0.01, 8, 0.0056292, 6e-8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ", " << c.n << " per quarter");
    EXPECT_NEAR(quarter_coefficient(c.n, c.t_over_a, c.edge, c.centre_load), c.coefficient, c.tol);
  }
  // Thin simply supported plate under uniform load: the 2x2 rule locks on the coarsest mesh.
  const auto [wK, marcus] = navier_square_centre();
  const double thin = wK + marcus * (2.4 * 1.3) / 12.0 / 0.91 * 0.01 * 0.01;  // w D/(q a^4) at t/a = 0.01
  const double ratios[] = {0.46681, 0.98917, 0.99992};
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(quarter_coefficient(1 << k, 0.01, Edge::simply_supported, false) / thin, ratios[k], 6e-6);
}

TEST(PlateProblems, FullPlateEqualsQuarterAndASecondIterationIsRoundOff) {
  // Full simply supported plate, 4 x 4 elements, t/a = 0.1: same centre value as the quarter with 2.
  const double a = 10.0, t = 1.0;
  PlateModel m = rect_mesh(4, 4, a, a, 8, {1.0e4, 0.3, t});
  for (std::size_t k = 0; k < m.coord.size(); ++k) {
    const int node = static_cast<int>(k + 1);
    const double x = m.coord[k][0], y = m.coord[k][1];
    slabtest::restrain(m, node, {1, 2, 6});
    if (near(x, 0) || near(x, a)) slabtest::restrain(m, node, {3, 5});
    if (near(y, 0) || near(y, a)) slabtest::restrain(m, node, {3, 4});
  }
  for (int e = 1; e <= m.control.NELEM; ++e) m.distributed_loads.push_back({e, {0, 0, 1.0, 0, 0, 0}});
  sync_counts(m);
  PlateRun run(m);
  ASSERT_TRUE(run.iterate().ok());
  const double D = bending_stiffness(1.0e4, 0.3, t);
  const double w = run.total(slabtest::node_at(m, a / 2, a / 2), 3) * D / (a * a * a * a);
  EXPECT_NEAR(w, quarter_coefficient(2, 0.1, Edge::simply_supported, false), 1e-13);
  ASSERT_TRUE(run.iterate().ok());
  EXPECT_LT(run.D / run.U, 1e-12);
  EXPECT_LT(run.R / run.RU, 1e-12);
  // Reactions balance the load: the w reactions sum to minus the total load a^2.
  double sum = 0.0;
  for (std::size_t n = 0; n < m.coord.size(); ++n) sum += run.nodal[6 * n + 2];
  EXPECT_NEAR(sum, -a * a, 1e-9);
}

TEST(PlateProblems, CantileverStripIsATimoshenkoBeam) {
  const double L = 10.0, b = 1.0, t = 0.5, E = 1.0e4;
  const double Db = E * t * t * t / 12.0;
  const double tip_shear[] = {3.20480006, 3.20480001, 3.2048000, 3.2048000};
  for (int k = 0; k < 4; ++k) {
    const int n = 1 << k;
    SCOPED_TRACE(testing::Message() << n << " elements");
    for (int load = 0; load < 2; ++load) {
      PlateModel m = rect_mesh(n, 1, L, b, 8, {E, 0.0, t});
      for (std::size_t q = 0; q < m.coord.size(); ++q) {
        slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 6});
        if (near(m.coord[q][0], 0)) slabtest::restrain(m, static_cast<int>(q + 1), {3, 4, 5});
      }
      // side 2 of the last element is the tip x = L
      m.edge_loads.push_back({n, 2, load == 0 ? 4 : 3, {1.0, 1.0, 1.0}});
      sync_counts(m);
      PlateRun run(m);
      ASSERT_TRUE(run.iterate().ok());
      const double expect = load == 0 ? L * L / (2 * Db) : tip_shear[k];
      if (load == 0) {
        EXPECT_DOUBLE_EQ(expect, 0.48);
      }
      // The moment case is exact up to round-off times the condition of the strip (about 1e-11).
      for (int node : slabtest::nodes_where(m, [&](double x, double) { return near(x, L); }))
        EXPECT_NEAR(run.total(node, 3), expect, load == 0 ? 5e-11 : (k < 2 ? 1e-8 : 1e-7));
      if (load == 1) {
        double sum = 0.0;
        for (std::size_t q = 0; q < m.coord.size(); ++q) sum += run.nodal[6 * q + 2];
        EXPECT_NEAR(sum, -1.0, 1e-10);
      }
    }
  }
}

TEST(PlateProblems, WinklerPlateSettlesUniformly) {
  PlateModel m = rect_mesh(2, 2, 4, 3, 8, {1000.0, 0.3, 0.2});
  for (std::size_t q = 0; q < m.coord.size(); ++q) slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 6});
  for (int e = 1; e <= 4; ++e) {
    m.distributed_stiffnesses.push_back({e, {0, 0, 50.0, 0, 0, 0}});
    m.distributed_loads.push_back({e, {0, 0, 2.0, 0, 0, 0}});
  }
  sync_counts(m);
  PlateRun run(m);
  ASSERT_TRUE(run.iterate().ok());
  for (int n = 1; n <= m.control.NPOIN; ++n) {
    EXPECT_NEAR(run.total(n, 3), 0.04, 1e-13);
    EXPECT_LT(std::fabs(run.total(n, 4)), 1e-12);
    EXPECT_LT(std::fabs(run.total(n, 5)), 1e-12);
  }
  // Internal forces of the spring balance the load at that state.
  ASSERT_TRUE(run.iterate().ok());
  EXPECT_LT(run.D, 1e-14);
}

TEST(PlateProblems, PrescribedDisplacementIsReachedOnceNotPerIteration) {
  // A cantilever strip with the clamped end lifted by 0.01: a rigid lift, reached in the first
  // iteration; the second iteration adds nothing (the increment is value minus current total).
  PlateModel m = rect_mesh(2, 1, 10, 1, 8, {1.0e4, 0.3, 0.5});
  for (std::size_t q = 0; q < m.coord.size(); ++q) {
    slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 6});
    if (near(m.coord[q][0], 0)) {
      slabtest::restrain(m, static_cast<int>(q + 1), {4, 5});
      slabtest::restrain(m, static_cast<int>(q + 1), {3}, 0.01);
    }
  }
  PlateRun run(m);
  ASSERT_TRUE(run.iterate().ok());
  ASSERT_TRUE(run.iterate().ok());
  ASSERT_TRUE(run.iterate().ok());
  for (int n = 1; n <= m.control.NPOIN; ++n) EXPECT_NEAR(run.total(n, 3), 0.01, 1e-12);
}

TEST(PlateProblems, NoPlateRoutineCreatesAFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pilecap_slab_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  {
    PlateModel m = rect_mesh(3, 3, 6, 6, 8, {1.0e4, 0.3, 0.5});
    for (std::size_t q = 0; q < m.coord.size(); ++q) {
      slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 6});
      if (near(m.coord[q][0], 0)) slabtest::restrain(m, static_cast<int>(q + 1), {3, 4, 5});
    }
    m.concentrated_loads.push_back({9, 0.3, -0.4, {0, 0, 1, 0, 0, 0}});
    m.pile_heads.push_back({5, 0.0, 0.0});
    m.control.pile_flag = 1;
    LinearPileSprings piles({Mat6{}});
    PlateRun run(m, &piles);
    EXPECT_TRUE(run.iterate().ok());
    EXPECT_TRUE(run.iterate().ok());
  }
  const bool empty = fs::is_empty(dir);
  fs::current_path(old);
  fs::remove_all(dir);
  EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace pilecap
