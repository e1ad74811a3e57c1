// The plate program on stand-in piles: a cap on four linear piles against an independent plate solve
// and the rigid cap, torsion through the point loads, the axis change, load stepping and halving, pile
// failures, diverging and singular iterations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "slab/cap_plate.h"
#include "slab/plate_fixture.h"
#include "slab/slabdrv.h"

namespace pilecap {
namespace {

Mat6 mat6(std::initializer_list<std::tuple<int, int, double>> entries) {  // 1-based (i, j, value)
  Mat6 K{};
  for (auto [i, j, v] : entries) K[static_cast<std::size_t>((j - 1) * 6 + i - 1)] = v;
  return K;
}

// The pile of the rigid-cap solver tests.
Mat6 cap_pile() {
  return mat6({{1, 1, 1e6}, {2, 2, 5e4}, {3, 3, 5e4}, {4, 4, 1e6}, {5, 5, 5e7}, {6, 6, 5e7},
               {2, 6, 1e6}, {6, 2, 1e6}, {3, 5, -1e6}, {5, 3, -1e6}});
}

// Wraps a stand-in: keeps the last force of every pile, the load fraction of the attempt, and whether a
// non-finite head displacement ever arrived; optionally fails (pile state) above a load fraction.
class Watch : public PileSprings {
 public:
  explicit Watch(PileSprings& inner) : inner_(inner) {}
  PileCallResult tangent(std::int32_t p, const Vec6& dh, const PileTangentContext& c, Mat6& K) override {
    note(dh);
    PileCallResult r = inner_.tangent(p, dh, c, K);
    if (fail_above >= 0 && fraction > fail_above && (!first_only || !failed_once)) {
      r.pile_state = state;
      failed_once = failed_once || fraction == 1.0;
    }
    return r;
  }
  PileCallResult force(std::int32_t p, const Vec6& dh, Vec6& F) override {
    note(dh);
    const PileCallResult r = inner_.force(p, dh, F);
    if (last.size() < static_cast<std::size_t>(p)) last.resize(static_cast<std::size_t>(p));
    last[static_cast<std::size_t>(p - 1)] = F;
    return r;
  }
  std::vector<Vec6> last;
  double fraction = 0.0;
  double fail_above = -1.0;
  bool first_only = false;
  bool failed_once = false;
  std::int32_t state = 1;
  bool non_finite = false;

 private:
  void note(const Vec6& dh) {
    for (double v : dh) non_finite = non_finite || !std::isfinite(v);
  }
  PileSprings& inner_;
};

struct Lines {
  std::vector<std::string> report, results, log, trace, console;
  PlateStreams streams() {
    PlateStreams s;
    s.report = [this](std::string_view l) { report.emplace_back(l); };
    s.results = [this](std::string_view l) { results.emplace_back(l); };
    s.log = [this](std::string_view l) { log.emplace_back(l); };
    s.trace = [this](std::string_view l) { trace.emplace_back(l); };
    s.console = [this](std::string_view l) { console.emplace_back(l); };
    return s;
  }
  // (STEP, TCUR) of every attempt, read back from the step lines of the plate log.
  std::vector<std::pair<int, double>> attempts() const {
    std::vector<std::pair<int, double>> out;
    for (const auto& l : log) {
      int step = 0;
      double t = 0;
      if (std::sscanf(l.c_str(), "STEP %d   TCUR   =%lf", &step, &t) == 2) out.emplace_back(step, t);
    }
    return out;
  }
};

CapPlate square_cap(double L, double W, double E, std::vector<std::pair<double, double>> yz, Vec6 load, int a, int b) {
  CapPlate cap;
  cap.L = L;
  cap.W = W;
  cap.t = 48.0;
  cap.a = a;
  cap.b = b;
  cap.E = E;
  cap.nu = 0.2;
  cap.load = load;
  for (auto [y, z] : yz) cap.heads.push_back({0.0, y, z, 0, 0, 0, 0});
  cap.DT = 1.0;
  cap.DTMIN = 0.01;
  cap.MAXITER = 100;
  return cap;
}

SlabRun run_cap(const CapPlate& cap, PileSprings& piles, Lines& lines, const SlabDriverHooks& hooks = {}) {
  std::string text;
  write_plate_input(cap_plate_model(cap), " CAP", [&](std::string_view l) { text += std::string(l) + "\n"; });
  io::FreeReader in("cap.inp", text);
  return SLABDRV(in, &piles, static_cast<std::int32_t>(cap.heads.size()), lines.streams(), hooks);
}

const std::vector<std::pair<double, double>> kCorners = {{60, 60}, {60, -60}, {-60, 60}, {-60, -60}};
const Vec6 kLoad = {4e5, 4e4, 2e4, 0, -1e6, 2e6};

// Independent references (a dense plate solve in python with the same element; see the issue notes)
// and the rigid cap for the stiff rows.
TEST(PlateDriver, CapOnFourLinearPilesMatchesTheReferenceRows) {
  struct Row {
    const char* name;
    double L, W;
    int a, b;
    double E;
    Vec6 D;                   // at the origin
    std::array<double, 4> N;  // head axial forces
    double rel;               // relative tolerance of D and N
    double thx;               // absolute bound of the rotation about X
    int iterations;           // 0: not checked
  };
  const std::array<double, 4> rigid_N = {-92561.9835, -97520.6612, -102479.339, -107438.017};
  const Row rows[] = {
      {"R0", 120, 120, 2, 2, 3.6e6, {0.1137086523, 0.1994325636, 0.09971628181, 0, -6.295722571e-5, 1.259144514e-4},
       {-92543.8349, -97514.6116, -102485.388, -107456.165}, 1e-8, 1e-13, 2},
      {"R1", 240, 240, 4, 4, 3.6e6, {0.1080752045, 0.1987017109, 0.09935085545, 0, -5.75020178e-5, 1.150040356e-4},
       {-92557.936, -97519.312, -102480.688, -107442.064}, 1e-8, 1e-13, 2},
      {"R1 stiff", 240, 240, 4, 4, 3.6e10, {0.1000008079, 0.1983471427, 0.09917356682, 0, -4.132393407e-5, 8.264785694e-5},
       rigid_N, 1e-6, 1e-9, 0},
      // The driver stops at ITER 4; the row is the converged solution.
      {"R2", 200, 160, 2, 2, 3.6e6, {0.1071925379, 0.198560542, 0.09929038324, 0, -5.765115138e-5, 1.116321208e-4},
       {-92561.2339, -97520.3703, -102479.63, -107438.766}, 1e-5, 1e-13, 4},
      {"R2 stiff", 200, 160, 2, 2, 3.6e10, {0.1000007197, 0.1983471301, 0.09917356733, 0, -4.132394918e-5, 8.264752493e-5},
       rigid_N, 1e-6, 1e-9, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LinearPileSprings linear({cap_pile()});
    Watch piles(linear);
    Lines lines;
    const SlabRun run = run_cap(square_cap(row.L, row.W, row.E, kCorners, kLoad, row.a, row.b), piles, lines);
    ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
    EXPECT_EQ(run.STEP, 2);
    EXPECT_EQ(run.R, 1.0);
    if (row.iterations > 0) {
      EXPECT_EQ(run.ITER, row.iterations);
    }
    SlabWork work;
    const Vec6 D = cap_displacement_at(run.model, 0.0, 0.0, run.ASDIS, work);
    for (std::size_t k = 0; k < 6; ++k) {
      if (k == 3) {
        EXPECT_LT(std::fabs(D[3]), row.thx);
      } else {
        EXPECT_NEAR(D[k], row.D[k], row.rel * std::fabs(row.D[k])) << "component " << k + 1;
      }
    }
    ASSERT_EQ(piles.last.size(), 4u);
    for (std::size_t p = 0; p < 4; ++p) EXPECT_NEAR(piles.last[p][0], row.N[p], row.rel * std::fabs(row.N[p]));
    EXPECT_FALSE(piles.non_finite);
  }
}

// Torsion goes on as eight tangential loads at the arm: five pinned piles, one off the axes, against the
// rigid cap.
TEST(PlateDriver, TorsionThroughThePointLoads) {
  std::vector<std::pair<double, double>> heads = kCorners;
  heads.emplace_back(0.0, 30.0);
  CapPlate cap = square_cap(200, 160, 3.6e10, heads, {4e5, 4e4, 2e4, 1e6, -1e6, 2e6}, 2, 2);
  EXPECT_EQ(torsion_arm(cap), 48.0);
  LinearPileSprings linear({mat6({{1, 1, 1e6}, {2, 2, 2e4}, {3, 3, 2e4}})});
  Watch piles(linear);
  Lines lines;
  const SlabRun run = run_cap(cap, piles, lines);
  ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
  SlabWork work;
  const Vec6 D = cap_displacement_at(run.model, 0.0, 0.0, run.ASDIS, work);
  const Vec6 plate = {0.08134977364, 0.4126016305, 0.2000000046, 2.100271245e-3, -2.248705062e-4, 1.38891822e-4};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(D[k], plate[k], 1e-6 * std::fabs(plate[k])) << k + 1;
  // Equilibrium of the head forces with the load (heads at X = 0).
  Vec6 sum{};
  for (std::size_t p = 0; p < 5; ++p) {
    const auto [y, z] = heads[p];
    const Vec6& F = piles.last[p];
    sum[0] += F[0];
    sum[1] += F[1];
    sum[2] += F[2];
    sum[3] += F[3] + y * F[2] - z * F[1];
    sum[4] += F[4] + z * F[0];
    sum[5] += F[5] - y * F[0];
  }
  const Vec6& L = cap.load;
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(sum[k] + L[k], 0.0, 1e-6 * 2e6) << k + 1;
}

// The rotation rows of the axis change: a lateral load along Z moves the cap along Z and turns it about Y
// only; a moment about Y moves the origin along Z, not Y.
TEST(PlateDriver, AxisChangeRows) {
  struct Row {
    Vec6 F;
    Vec6 rigid;
  } rows[] = {
      {{0, 0, 2e4, 0, 0, 0}, {0, 0, 0.100551, 0, 2.75482e-5, 0}},
      {{0, 0, 0, 0, -1e6, 0}, {0, 0, -1.37741e-3, 0, -6.88705e-5, 0}},
  };
  for (const Row& row : rows) {
    LinearPileSprings linear({cap_pile()});
    Watch piles(linear);
    Lines lines;
    const SlabRun run = run_cap(square_cap(120, 120, 3.6e9, kCorners, row.F, 2, 2), piles, lines);
    ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
    SlabWork work;
    const Vec6 D = cap_displacement_at(run.model, 0.0, 0.0, run.ASDIS, work);
    double top = 0;
    for (double v : row.rigid) top = std::max(top, std::fabs(v));
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(D[k], row.rigid[k], 5e-4 * std::fabs(row.rigid[k]) + 1e-9 * top) << k + 1;
  }
}

// Load stepping with a linear cap: steps, clipping, halving below DTMIN, the partial-load result.
TEST(PlateDriver, SteppingAndHalving) {
  struct Row {
    const char* name;
    double DT, DTMIN;
    double fail_above;  // pile state 1 above this fraction (< 0: never)
    bool first_only;    // only the first attempt at 1.0 fails
    std::int32_t state;
    std::vector<std::pair<int, double>> attempts;
    bool below_minimum;
    double R;
  };
  const Row rows[] = {
      {"0.3", 0.3, 0.01, -1, false, 1, {{1, 0.3}, {2, 0.6}, {3, 0.9}, {4, 1.0}}, false, 1.0},
      {"0.25", 0.25, 0.01, -1, false, 1, {{1, 0.25}, {2, 0.5}, {3, 0.75}, {4, 1.0}}, false, 1.0},
      {"0.4", 0.4, 0.01, -1, false, 1, {{1, 0.4}, {2, 0.8}, {3, 1.0}}, false, 1.0},
      {"1.0", 1.0, 0.01, -1, false, 1, {{1, 1.0}}, false, 1.0},
      {"1.5", 1.5, 0.01, -1, false, 1, {}, false, 0.0},
      {"all failing", 0.25, 0.1, 0.0, false, 1, {{1, 0.25}, {1, 0.125}}, true, 0.0},
      {"first at 1.0 failing", 0.3, 0.01, 0.95, true, 1, {{1, 0.3}, {2, 0.6}, {3, 0.9}, {4, 1.0}, {4, 0.85}, {5, 1.0}},
       false, 1.0},
      {"failing above 0.8", 0.5, 0.1, 0.8, false, 5, {{1, 0.5}, {2, 1.0}, {2, 0.75}, {3, 1.0}, {3, 0.875}}, true, 0.75},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LinearPileSprings linear({cap_pile()});
    Watch piles(linear);
    piles.fail_above = row.fail_above;
    piles.first_only = row.first_only;
    piles.state = row.state;
    CapPlate cap = square_cap(120, 120, 3.6e6, kCorners, kLoad, 2, 2);
    cap.DT = row.DT;
    cap.DTMIN = row.DTMIN;
    Lines lines;
    SlabDriverHooks hooks;
    hooks.attempt = [&](double h) { piles.fraction = h; };
    bool pile_pass = false;
    hooks.pile_pass = [&](double, std::int32_t) { return pile_pass = true; };
    const SlabRun run = run_cap(cap, piles, lines, hooks);
    ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
    const auto got = lines.attempts();
    ASSERT_EQ(got.size(), row.attempts.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].first, row.attempts[k].first) << k;
      EXPECT_NEAR(got[k].second, row.attempts[k].second, 1e-12) << k;
    }
    EXPECT_EQ(run.below_minimum, row.below_minimum);
    EXPECT_EQ(run.R, row.R);
    EXPECT_EQ(pile_pass, row.R > 0.0);
    if (row.below_minimum) {
      EXPECT_EQ(run.last_state, row.state);
      EXPECT_EQ(lines.log.back(), " error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
    }
    // The results file: opening lines once, one block per converged step, the closing line.
    const std::size_t steps = static_cast<std::size_t>(run.STEP - 1);
    const std::size_t npoin = 21;
    EXPECT_EQ(lines.results.size(), (steps > 0 ? 3 : 0) + steps * (npoin + 1) + 1);
    EXPECT_EQ(lines.results.back(), "END_STEP_DATA");
  }
  // DT 0.1: ten steps short of 1 by a rounding, then the clipped eleventh.
  LinearPileSprings linear({cap_pile()});
  CapPlate cap = square_cap(120, 120, 3.6e6, kCorners, kLoad, 2, 2);
  cap.DT = 0.1;
  Lines lines;
  const SlabRun run = run_cap(cap, linear, lines);
  EXPECT_EQ(run.STEP, 12);
  ASSERT_EQ(lines.attempts().size(), 11u);
  EXPECT_EQ(lines.attempts()[10].second, 1.0);
}

TEST(PlateDriver, PileStatusEndsTheRunAndPileStatesHalve) {
  LinearPileSprings linear({cap_pile()});
  struct Row {
    PileCallResult failure;
    bool ends;
  } rows[] = {{{22, 0}, true}, {{0, 1}, false}, {{0, 5}, false}, {{0, 4}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.failure.status << " " << row.failure.pile_state);
    FailingPileSprings piles(linear, 3, row.failure);
    Lines lines;
    CapPlate cap = square_cap(120, 120, 3.6e6, kCorners, kLoad, 2, 2);
    cap.DTMIN = 0.3;
    const SlabRun run = run_cap(cap, piles, lines);
    if (row.ends) {
      EXPECT_EQ(run.outcome.kind, SlabOutcomeKind::pile);
      EXPECT_EQ(run.outcome.status, 22);
      EXPECT_EQ(run.outcome.pile, 3);
      EXPECT_EQ(lines.attempts().size(), 1u);
    } else if (row.failure.pile_state == 4) {
      EXPECT_TRUE(run.outcome.ok());
      EXPECT_EQ(run.STEP, 2);  // state 4 is no failure of the attempt
    } else {
      EXPECT_TRUE(run.outcome.ok());
      EXPECT_TRUE(run.below_minimum);
      EXPECT_EQ(run.last_state, row.failure.pile_state);
      EXPECT_EQ(lines.attempts().size(), 2u);  // 1.0, then 0.5; 0.25 is below DTMIN
    }
  }
}

// A pile stiff against the plate around it diverges under the lumped tangent: every attempt fails, the
// step halves to DTMIN, and no overflowing displacement ever reaches the piles.
TEST(PlateDriver, DivergingIterationsFailTheAttempt) {
  auto model = [] {
    PlateModel m = slabtest::rect_mesh(2, 2, 4, 4, 8, {200.0, 0.3, 0.3});
    for (std::size_t q = 0; q < m.coord.size(); ++q) slabtest::restrain(m, static_cast<int>(q + 1), {1, 2, 6});
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 4.0}, {4.0, 4.0}})
      m.nodal_stiffnesses.push_back({slabtest::node_at(m, x, y), {0, 0, 10, 0, 0, 0}});
    m.nodal_loads.push_back({slabtest::node_at(m, 2, 2), {0, 0, 1, 0, 0, 0}});
    m.pile_heads.push_back({1, 0.3, -0.4});
    m.control.pile_flag = 1;
    m.control.DT = 1.0;
    m.control.DTMIN = 0.1;
    m.control.MAXITER = 100;
    sync_counts(m);
    return m;
  };
  struct Row {
    double kp;
    std::int32_t maxiter;
    int iterations;  // 0: fails
  } rows[] = {{0.1, 100, 4}, {1.0, 100, 6}, {3.0, 100, 23}, {10.0, 100, 0}, {10.0, 1000, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kp " << row.kp << " MAXITER " << row.maxiter);
    LinearPileSprings linear({mat6({{1, 1, row.kp}})});
    Watch piles(linear);
    SlabRun run;
    run.model = model();
    run.model.control.MAXITER = row.maxiter;
    run.gauss = SLABGAUS(2);
    Lines lines;
    run_plate_steps(run, &piles, lines.streams(), {});
    ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
    EXPECT_FALSE(piles.non_finite);
    if (row.iterations > 0) {
      EXPECT_EQ(run.STEP, 2);
      EXPECT_EQ(run.ITER, row.iterations);
    } else {
      EXPECT_TRUE(run.below_minimum);
      const auto got = lines.attempts();
      ASSERT_EQ(got.size(), 4u);
      for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(got[k].second, 1.0 / std::pow(2.0, static_cast<double>(k)));
    }
  }
}

// Four pinned piles under a lone element: the spurious modes give a rejected pivot in every attempt,
// reported as a state of the case, with the pivot line on the plate report and the runtime log.
TEST(PlateDriver, SingularStepsAreAStateOfTheCase) {
  LinearPileSprings linear({mat6({{1, 1, 1e6}, {2, 2, 1.3e5}, {3, 3, 1.3e5}})});
  Lines lines;
  CapPlate cap = square_cap(120, 120, 3.6e6, kCorners, {4e5, 0, 0, 0, 1e6, 2e6}, 1, 1);
  cap.DTMIN = 0.3;
  const SlabRun run = run_cap(cap, linear, lines);
  ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
  EXPECT_EQ(run.last_state, 2);
  EXPECT_EQ(run.STEP, 1);
  EXPECT_TRUE(run.below_minimum);
  bool report = false, console = false;
  for (const auto& l : lines.report) report = report || l.find("NEGATIVE OR ZERO PIVOT") != std::string::npos;
  for (const auto& l : lines.console) console = console || l.find("NEGATIVE OR ZERO PIVOT") != std::string::npos;
  EXPECT_TRUE(report);
  EXPECT_TRUE(console);
}

TEST(PlateDriver, StopRequestEndsTheRun) {
  LinearPileSprings linear({cap_pile()});
  Lines lines;
  SlabDriverHooks hooks;
  int polls = 0;
  hooks.stop_requested = [&] { return ++polls == 2; };
  const SlabRun run = run_cap(square_cap(120, 120, 3.6e6, kCorners, kLoad, 2, 2), linear, lines, hooks);
  EXPECT_TRUE(run.stop_request);
  EXPECT_EQ(polls, 2);
  EXPECT_TRUE(lines.results.empty());
}

// The pile passes on several threads give the bits of one thread: reports, trace, displacements.
class ThreadedPiles : public LinearPileSprings {
 public:
  ThreadedPiles(std::vector<Mat6> K, std::int32_t threads) : LinearPileSprings(std::move(K)), threads_(threads) {}
  std::int32_t pass_threads() const override { return threads_; }
  WorkTeam* pass_team() const override { return &team_; }
  void end_pass(double) override { ++passes; }
  int passes = 0;

 private:
  std::int32_t threads_;
  mutable WorkTeam team_;
};

TEST(PlateDriver, PilePassesOnThreadsGiveTheSameBits) {
  std::vector<std::pair<double, double>> heads = kCorners;
  for (double y : {-90.0, -30.0, 30.0, 90.0}) heads.emplace_back(y, 0.0);
  const CapPlate cap = square_cap(200, 160, 3.6e6, heads, kLoad, 2, 2);
  Lines one, four;
  ThreadedPiles p1({cap_pile()}, 1), p4({cap_pile()}, 4);
  const SlabRun r1 = run_cap(cap, p1, one);
  const SlabRun r4 = run_cap(cap, p4, four);
  ASSERT_TRUE(r1.outcome.ok());
  ASSERT_TRUE(r4.outcome.ok());
  EXPECT_EQ(r1.ITER, r4.ITER);
  EXPECT_EQ(p1.passes, r1.ITER + 1);  // every element pass, then the final pile pass
  EXPECT_EQ(p4.passes, p1.passes);
  ASSERT_EQ(r1.ASDIS.size(), r4.ASDIS.size());
  EXPECT_EQ(std::memcmp(r1.ASDIS.data(), r4.ASDIS.data(), r1.ASDIS.size() * sizeof(double)), 0);
  EXPECT_EQ(one.report, four.report);
  EXPECT_EQ(one.results, four.results);
  EXPECT_EQ(one.log, four.log);
  EXPECT_EQ(one.trace, four.trace);
  EXPECT_GT(one.trace.size(), 100u);
}

}  // namespace
}  // namespace pilecap
