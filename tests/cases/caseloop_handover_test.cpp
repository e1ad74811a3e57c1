// What the case loop hands to the cap solutions, seen by a stand-in in the context's
// solver seam: the kind and number of each case or combination, the load at the origin,
// and for a load case of type 1 what it prescribes at its point of definition. The
// prescribed displacements reach every call as they were built although the solution
// scales its copy in place; a plane run gets the rotation's values third, a spatial
// run keeps its Z translation there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cases/caseloop.h"
#include "cases/stiffness_points.h"
#include "input/stages.h"
#include "run/run_dir.h"
#include "run/runmain.h"
#include "support/input_builder.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

using Vec6 = std::array<double, 6>;

class Recorder final : public CapSolver {
 public:
  struct Call {
    CaseLabel label;
    Vec6 load;
    PrescribedDofs dofs;
  };
  std::vector<Call> calls;
  std::int32_t failCall = 0;  // this call (1-based) returns the status 25
  CapSolution spatial(Model&, CapContext&, const CaseLabel& label, std::int32_t& status, Vec6& load,
                      PrescribedDofs& dofs) override {
    CapSolution sol = record(label, load, dofs);
    if (static_cast<std::int32_t>(calls.size()) == failCall) status = 25;
    return sol;
  }
  CapSolution plane(Model&, CapContext&, const CaseLabel& label, std::int32_t&, std::int32_t&, Vec6& load,
                    PrescribedDofs& dofs) override {
    return record(label, load, dofs);
  }
  bool solves_point_of_definition() const override { return true; }

 private:
  CapSolution record(const CaseLabel& label, Vec6& load, PrescribedDofs& dofs) {
    calls.push_back({label, load, dofs});
    dofs.Displacements.fill(-1.0);  // as a solution scales them
    return CapSolution{};
  }
};

// Case 1: type 1, scale 2, point (1, 2, 3) ft; flags of X, Y, RZ, Z, RY, RX 1, 0, `rz`, 0, 0, 1.
// Case 2: Fx = 100 lb at the origin.
LoadCase point_case(const LoadCase& proto, std::int32_t rz) {
  LoadCase c = proto;
  c.CaseType = 1;
  c.ScaleFactor = 2.0;
  c.Loads.clear();
  c.LoadCount = 0;
  c.DefinitionPoint = {1.0, 2.0, 3.0};
  c.Dof.X = {1, 0.1, 100};
  c.Dof.Y = {0, 0.2, 200};
  c.Dof.RZ = {rz, 0.003, 300};
  c.Dof.Z = {0, 0.4, 400};
  c.Dof.RY = {0, 0.005, 500};
  c.Dof.RX = {1, 0.006, 600};
  return c;
}

// The minimal run's case with Fx = 100 lb at the origin, scale 1.
LoadCase plain_case(const RunInput& s) {
  LoadCase c = s.in.loadCaseTables.Case[0];
  ConcentratedLoad q;
  q.Fx = 100.0;
  c.Loads = {q};
  c.LoadCount = 1;
  c.ScaleFactor = 1.0;
  return c;
}

std::vector<Recorder::Call> run_loop(RunInput setup, std::int32_t failCall = 0, std::int32_t expectStatus = 0) {
  InputBuilder(setup).write("t.inp");
  Recorder rec;
  rec.failCall = failCall;
  CapContext c;
  c.solvers = &rec;
  EXPECT_EQ(run_with_context(c), expectStatus);
  return rec.calls;
}

void expect6(const Vec6& got, const Vec6& want, const char* what) {
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * (1.0 + std::fabs(want[k]))) << what << " " << k;
}

using CaseLoopHandover = RunDir;

TEST_F(CaseLoopHandover, SpatialPointOfDefinition) {
  write_names();
  RunInput s = minimal_spatial();
  const LoadCase plain = plain_case(s);
  s.in.loadCaseTables.Case = {point_case(plain, 1), plain};
  const auto calls = run_loop(s);
  ASSERT_EQ(calls.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].label.kind, 0);
    EXPECT_EQ(calls[i].label.number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(calls[i].label.count, 2);
    // Case 2 still holds what case 1 prescribed, displacements as built.
    const PrescribedDofs& d = calls[i].dofs;
    expect6(d.Loads, {200, 0, 0, 1200, 0, 600}, "loads");
    expect6(d.Displacements, {0, 0.4, 0.8, 0, 0.01, 0}, "displacements");
    EXPECT_EQ(d.Flags, (std::array<std::int32_t, 6>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(d.Point, (std::array<double, 3>{12, 24, 36}));
  }
  // Point (12, 24, 36) in: moments 600, 0 + 36 * 100, 300 - 24 * 100, times 2.
  expect6(calls[0].load, {200, 0, 0, 1200, 7200, -4200}, "load 1");
  expect6(calls[1].load, {100, 0, 0, 0, 0, 0}, "load 2");
}

// Combinations: kind 1, their number and count, the factored loads (a case of type 1
// adds nothing), the prescribed data of the last case of type 1 as built. A status from
// the solution ends the loop at once.
TEST_F(CaseLoopHandover, Combinations) {
  write_names();
  RunInput s = minimal_spatial();
  const LoadCase plain = plain_case(s);
  s.in.loadCaseTables.Case = {point_case(plain, 1), plain};
  LoadComb k;
  static_cast<ItemControls&>(k) = plain;
  k.BendingRF = k.ShearRF = 1.0;
  k.FirstPairCount = 2;
  k.PairCase = {1, 2};
  k.PairFactor = {2.0, 1.5};
  s.in.loadCombTables.Comb = {k, k, k};
  s.in.envelopeControl.CombEnvelopes = 1;
  const auto calls = run_loop(s, 4, 25);
  ASSERT_EQ(calls.size(), 4u);
  for (std::size_t i = 2; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].label.kind, 1);
    EXPECT_EQ(calls[i].label.number, static_cast<std::int32_t>(i - 1));
    EXPECT_EQ(calls[i].label.count, 3);
    expect6(calls[i].load, {150, 0, 0, 0, 0, 0}, "load");
    expect6(calls[i].dofs.Displacements, {0, 0.4, 0.8, 0, 0.01, 0}, "displacements");
  }
  const std::string log = slurp("t.log");
  EXPECT_NE(log.find("ANALYSIS FOR LOAD COMB.   1/  3 FINISHED"), std::string::npos);
  EXPECT_EQ(log.find("ANALYSIS FOR LOAD COMB.   2/  3 FINISHED"), std::string::npos);
  EXPECT_EQ(log.find("LOAD COMB. :     3"), std::string::npos);
}

TEST_F(CaseLoopHandover, PlanePointOfDefinition) {
  write_names();
  RunInput s = minimal_plane();
  const LoadCase plain = plain_case(s);
  s.in.loadCaseTables.Case = {point_case(plain, 1), point_case(plain, 0), plain};
  const auto calls = run_loop(s);
  ASSERT_EQ(calls.size(), 3u);
  // Moment about Z at the origin: Mz + X Fy - Y Fx with the point at (12, 24) in, times 2.
  expect6(calls[0].load, {200, 0, -4200, 0, 0, 0}, "load 1");
  expect6(calls[0].dofs.Loads, {200, 0, 600, 0, 0, 0}, "loads 1");
  expect6(calls[0].dofs.Displacements, {0, 0.4, 0, 0, 0, 0}, "displacements 1");
  EXPECT_EQ(calls[0].dofs.Flags, (std::array<std::int32_t, 6>{1, 0, 1, 0, 0, 1}));
  EXPECT_EQ(calls[0].dofs.Point, (std::array<double, 3>{12, 24, 0}));
  // The rotation prescribed: its displacement third and sixth, its flag 0.
  expect6(calls[1].load, {200, 0, -4800, 0, 0, 0}, "load 2");
  expect6(calls[1].dofs.Loads, {200, 0, 0, 0, 0, 0}, "loads 2");
  expect6(calls[1].dofs.Displacements, {0, 0.4, 0.006, 0, 0, 0.006}, "displacements 2");
  EXPECT_EQ(calls[1].dofs.Flags, (std::array<std::int32_t, 6>{1, 0, 0, 0, 0, 0}));
  // Case 3 gets case 2's data back unchanged.
  expect6(calls[2].load, {100, 0, 0, 0, 0, 0}, "load 3");
  expect6(calls[2].dofs.Displacements, {0, 0.4, 0.006, 0, 0, 0.006}, "displacements 3");
}

}  // namespace
}  // namespace pilecap::testing

namespace pilecap::testing {
namespace {

// The solutions' progress texts name a load case or, without the period of the loop's
// own texts, a load combination.
TEST(ProgressTexts, CaseAndCombination) {
  auto m = std::make_unique<Model>();
  m->runControl.ThreadsUsedPhase = 3;
  m->runControl.ThreadsAvailable = 8;
  const CaseLabel comb{1, 2, 1}, lc{4, 12, 0};
  EXPECT_EQ(progress_iteration(*m, comb, 2, 0.5, 7),
            "- ANALYSIS FOR LOAD COMB   1/  2 ( 3/ 8 proc.)\n STEP:    2 TCUR:    0.5000 ITERATION:    7\n\n");
  EXPECT_EQ(progress_attempt(*m, comb, 2, 1.0),
            "- ANALYSIS FOR LOAD COMB   1/  2 ( 3/ 8 proc.)\n STEP:    2 TCUR:    1.0000 COMPLETED\n\n");
  EXPECT_EQ(progress_steps_done(*m, comb, 3), "- ANALYSIS FOR LOAD COMB   1/  2 ( 3/ 8 proc.)\n STEP:    3 COMPLETED\n\n");
  EXPECT_EQ(progress_steps_done(*m, lc, 3), "- ANALYSIS FOR LOAD CASE   4/ 12 ( 3/ 8 proc.)\n STEP:    3 COMPLETED\n\n");
}

// An estimation point before its last names itself before " STEP:": spatial points and
// plane flexibility points as " DOF:", plane stiffness points as " POINT:"; TCUR narrows
// to F9.3 except at a plane flexibility point; the last point reads as a plain case.
TEST(ProgressTexts, EstimationPoints) {
  struct Row {
    std::int32_t analysis, stiffness, point;
    const char* expected;
  };
  const Row rows[] = {
      {1, 0, 4, "- ANALYSIS FOR LOAD CASE   1/  2 ( 3/ 8 proc.)\n DOF:  4/  2 STEP:    2 TCUR:    0.500 ITERATION:    7\n\n"},
      {1, 1, 4, "- ANALYSIS FOR LOAD CASE   1/  2 ( 3/ 8 proc.)\n DOF:  4/  2 STEP:    2 TCUR:    0.500 ITERATION:    7\n\n"},
      {2, 1, 4, "- ANALYSIS FOR LOAD CASE   1/  2 ( 3/ 8 proc.)\n POINT:  4/  2 STEP:    2 TCUR:    0.500 ITERATION:    7\n\n"},
      {2, 0, 4, "- ANALYSIS FOR LOAD CASE   1/  2 ( 3/ 8 proc.)\n DOF:  4/  2 STEP:    2 TCUR:    0.5000 ITERATION:    7\n\n"},
      {2, 1, 5, "- ANALYSIS FOR LOAD CASE   1/  2 ( 3/ 8 proc.)\n STEP:    2 TCUR:    0.5000 ITERATION:    7\n\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    auto m = std::make_unique<Model>();
    m->runControl.ThreadsUsedPhase = 3;
    m->runControl.ThreadsAvailable = 8;
    m->runStatus.AnalysisType = r.analysis;
    m->pileTables.stiffnessEstimation.Enabled = r.stiffness;
    EstimationPoints& ep = m->pileTables.estimationPoints;
    ep.PointCount = 5;
    ep.CurrentPoint = r.point;
    ep.CurrentLoop = 2;
    EXPECT_EQ(progress_iteration(*m, point_label(*m, 1, 2), 2, 0.5, 7), r.expected);
  }
}

}  // namespace
}  // namespace pilecap::testing
