// A nonlinear battered group run with 1, 3 and 8 requested threads gives the same
// files byte for byte (time and thread-count lines masked); a recorder in place of the progress and stop files sees
// the whole event sequence of a two-step case, and a stop answered at the second poll
// of step 2 ends the run at once.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <regex>

#include "cases/caseloop.h"
#include "input/stages.h"
#include "run/run_dir.h"
#include "run/runmain.h"
#include "support/input_builder.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

// 3x3 piles at 6 ft, the outer ones battered outward, on curved user p-y, load-settlement
// and torque-rotation curves; case 2 pushes some piles past the end of their curves.
RunInput battered_group(int threads, double stepFactor = 1.0) {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[5] = in.Option[6] = in.Option[7] = 1;
  in.LsList.clear();
  in.TrList.clear();
  InputPile base = in.piles.Pile[0];
  base.PySet = 1;
  base.LsCurve = base.TrCurve = 1;
  base.GenLsIndex = base.GenTrIndex = 0;
  base.HeadToGround = 0.0;
  in.piles.Pile.clear();
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      InputPile q = base;
      q.HeadY = 6.0 * i;
      q.HeadZ = 6.0 * j;
      if (i != 0 || j != 0) {
        q.Beta = 80.0;
        q.Alpha = std::atan2(static_cast<double>(j), static_cast<double>(i)) * 180.0 / 3.141592653589793;
      }
      in.piles.Pile.push_back(q);
    }
  }
  in.piles.Count = 9;
  in.propertySets.Set[0].Increments = 40;
  in.soilLayers.Layer[0].Bottom = 40.0;
  InputPySet set;
  set.Tag = 1;
  set.CurveCount = 2;
  for (double depth : {0.0, 40.0}) {
    InputPyCurve c;
    c.Depth = depth;
    c.PointCount = 4;
    c.Point = {{0.0, 0.0}, {600.0, 0.2}, {1000.0, 1.0}, {1200.0, 5.0}};
    set.Curve.push_back(c);
  }
  in.userPy.Count = 1;
  in.userPy.Set = {set};
  in.userLs.Count = 1;
  in.userLs.Curve = {user_curve(1, {{-1.5e5, -0.5}, {-1e5, -0.1}, {0, 0}, {2e5, 0.1}, {3e5, 0.5}})};
  in.userTr.Count = 1;
  in.userTr.Curve = {user_curve(1, {{-2e5, -0.02}, {0, 0}, {2e5, 0.02}})};
  LoadCase c = in.loadCaseTables.Case[0];
  c.RequestedThreads = threads;
  c.StepFactor = stepFactor;
  c.MaxIterations = 40;
  c.Tolerance = 1e-6;
  ConcentratedLoad q;
  q.Fx = 6e5;
  q.Fy = 2e4;
  q.Mz = 5e5;
  c.Loads = {q};
  in.loadCaseTables.Case = {c};
  if (stepFactor == 1.0) {
    LoadCase c2 = c;
    c2.Loads[0].Fx = 2.9e6;
    c2.Loads[0].Mx = 3e6;
    in.loadCaseTables.Case.push_back(c2);
    // A global load along every other pile, its axial part carried to the heads, and two
    // combinations of the three cases.
    LoadCase c3 = c;
    c3.Loads.clear();
    c3.LoadCount = 0;
    c3.DistLoads = {{0, 1, 1, 9, 2, 1, 1.0, 1, 0.5}};
    c3.DistLoadCount = 1;
    c3.GlobalAxialAtHead = 1;
    in.loadCaseTables.Case.push_back(c3);
    in.distLoadCurves.Set = {{2, {0.0, 100.0}, {20.0, 5.0}}};
    in.distLoadCurves.SetCount = 1;
    LoadComb k;
    static_cast<ItemControls&>(k) = c;
    k.Name = name80("NONLINEAR COMBINATION");
    k.BendingRF = 0.9;
    k.ShearRF = 0.75;
    k.FirstPairCount = 3;
    k.PairCase = {1, 3, 2};
    k.PairFactor = {1.3, 1.0, 0.2};
    LoadComb k2 = k;
    k2.PairCase = {3, 1};
    k2.PairFactor = {1.5, 0.8};
    in.loadCombTables.Comb = {k, k2};
    in.envelopeControl.CombEnvelopes = 1;
    in.envelopeControl.CombPrintOption = 1;
    in.envelopeControl.CombPrintEvery = 1;
  }
  return s;
}

std::string masked(const std::string& text) {
  static const std::regex lines(
      "(     Execution Time    :|     Number Processors :|     Serial processing :|     Paral. processing :|"
      "     Print. processing :|               Date:  )[^\n]*");
  static const std::regex procs("\\( ?[0-9*]+/ ?[0-9*]+ proc\\.\\)");
  return std::regex_replace(std::regex_replace(text, lines, "$1<MASKED>"), procs, "(<P> proc.)");
}

using CaseLoopThreads = RunDir;

TEST_F(CaseLoopThreads, OneThreeAndEightThreadsGiveTheSameFiles) {
  const char* files[] = {"t.out", "t.sum", "t.log", "t.stat", "t.detl", "t.itr", "t.s30", "t.echo", "t.prog", "t.s25"};
  std::map<std::string, std::string> first;
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    write_names();
    RunInput setup = battered_group(threads);
    for (auto& c : setup.in.loadCaseTables.Case) c.RequestedThreads = threads;
    for (auto& k : setup.in.loadCombTables.Comb) k.RequestedThreads = threads;
    InputBuilder(setup).write("t.inp");
    // The echo shows the requested count: write both inputs with the same text there.
    const InProcessRun r = run_in_process(8);
    ASSERT_EQ(r.status, 0) << slurp("t.log");
    EXPECT_EQ(r.threads, threads);
    const std::string stat = slurp("t.stat");
    EXPECT_NE(slurp("t.log").find("SOME PILES"), std::string::npos);
    for (const char* f : files) {
      std::string text = masked(slurp(f));
      if (std::string(f) == "t.echo" || std::string(f) == "t.out") {
        // The echoed case controls carry the requested count.
        text = std::regex_replace(text, std::regex("THREADS[^\n]*"), "THREADS");
      }
      if (threads == 1) {
        first[f] = text;
      } else {
        EXPECT_EQ(text, first[f]) << f;
      }
    }
  }
}

// Records every progress text and stop poll; answers 1 at the poll numbered `stopAt`.
class Recorder final : public RunFileAccess {
 public:
  std::vector<std::string> events;
  int polls = 0;
  int stopAt = 0;
  void progress(const Model&, std::string_view text) override {
    std::string t(text);
    events.push_back("P " + t.substr(0, t.find('\n') == std::string::npos ? t.size() : t.find('\n')) +
                     (t.find(" STEP:") != std::string::npos ? " |" + t.substr(t.find(" STEP:"), t.find('\n', t.find(" STEP:")) - t.find(" STEP:")) : ""));
  }
  int stop(const Model&) override {
    ++polls;
    events.push_back("S");
    return polls == stopAt ? 1 : 0;
  }
};

TEST_F(CaseLoopThreads, ProgressAndStopEvents) {
  int secondPollOfStep2 = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const int stopAt = pass == 0 ? 0 : secondPollOfStep2;
    SCOPED_TRACE(stopAt);
    write_names();
    InputBuilder(battered_group(1, 0.5)).write("t.inp");
    Recorder rec;
    rec.stopAt = stopAt;
    CapContext c;
    c.files = &rec;
    const std::int32_t status =
        run_with_context(c, [](Model& m) { EXPECT_FALSE(m.channels[24].is_open()); });
    if (stopAt == 0) {
      ASSERT_EQ(status, 0);
      // STARTED, poll; per iteration a text and a poll; COMPLETED after each attempt and after the steps.
      ASSERT_GE(rec.events.size(), 10u);
      EXPECT_EQ(rec.events[0], "P - ANALYSIS FOR LOAD CASE   1/  1 STARTED");
      EXPECT_EQ(rec.events[1], "S");
      EXPECT_EQ(rec.events[2], "P - ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.) | STEP:    1 TCUR:    0.5000 ITERATION:    1");
      EXPECT_EQ(rec.events[3], "S");
      const auto n = rec.events.size();
      EXPECT_EQ(rec.events[n - 4], "P - ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.) | STEP:    2 TCUR:    1.0000 COMPLETED");
      EXPECT_EQ(rec.events[n - 3], "P - ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.) | STEP:    2 COMPLETED");
      EXPECT_EQ(rec.events[n - 2], "P - ANALYSIS FOR LOAD CASE   1/  1 FINISHED");
      EXPECT_EQ(rec.events[n - 1], "S");
      bool step1Done = false;
      for (const auto& e : rec.events)
        step1Done = step1Done || e == "P - ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.) | STEP:    1 TCUR:    0.5000 COMPLETED";
      EXPECT_TRUE(step1Done);
      int polls = 0;
      for (const auto& e : rec.events) {
        if (e == "S") ++polls;
        if (e.find("STEP:    2 TCUR:    1.0000 ITERATION:    2") != std::string::npos) secondPollOfStep2 = polls + 1;
      }
      ASSERT_GT(secondPollOfStep2, 0);
    } else {
      EXPECT_EQ(status, 4);
      EXPECT_EQ(rec.polls, stopAt);
      EXPECT_EQ(rec.events.back(), "S");
      EXPECT_EQ(slurp("t.out").find("* TABLE L *"), std::string::npos);
      EXPECT_EQ(slurp("t.log").find("FINISHED"), std::string::npos);
      EXPECT_NE(slurp("t.log").find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
    }
  }
}

// A stop answered at the first poll of combination 2: status 4, combination 1 reported
// whole, no combination envelopes. The progress texts name the combinations.
TEST_F(CaseLoopThreads, StopBeforeTheSecondCombination) {
  int firstPollOfComb2 = 0;
  for (int pass = 0; pass < 2; ++pass) {
    write_names();
    InputBuilder(battered_group(1)).write("t.inp");
    Recorder rec;
    rec.stopAt = pass == 0 ? 0 : firstPollOfComb2;
    CapContext c;
    c.files = &rec;
    const std::int32_t status = run_with_context(c);
    auto has = [&](const std::string& e) { return std::find(rec.events.begin(), rec.events.end(), e) != rec.events.end(); };
    EXPECT_TRUE(has("P - ANALYSIS FOR LOAD COMB.   1/  2 STARTED"));
    EXPECT_TRUE(has("P - ANALYSIS FOR LOAD COMB.   1/  2 FINISHED"));
    EXPECT_TRUE(has("P - ANALYSIS FOR LOAD COMB   1/  2 ( 1/ 1 proc.) | STEP:    1 TCUR:    1.0000 ITERATION:    1"));
    EXPECT_TRUE(has("P - ANALYSIS FOR LOAD COMB   1/  2 ( 1/ 1 proc.) | STEP:    1 COMPLETED"));
    const std::string detail = slurp("t.detl");
    EXPECT_NE(detail.find("LOAD COMB. :     1"), std::string::npos);
    if (pass == 0) {
      ASSERT_EQ(status, 0);
      for (std::size_t i = 0, polls = 0; i < rec.events.size(); ++i) {
        if (rec.events[i] == "S") ++polls;
        if (rec.events[i] == "P - ANALYSIS FOR LOAD COMB.   2/  2 STARTED") firstPollOfComb2 = static_cast<int>(polls) + 1;
      }
      ASSERT_GT(firstPollOfComb2, 0);
      EXPECT_NE(detail.find("LOAD COMB. ENV"), std::string::npos);
    } else {
      EXPECT_EQ(status, 4);
      EXPECT_EQ(rec.events.back(), "S");
      EXPECT_EQ(rec.events[rec.events.size() - 2], "P - ANALYSIS FOR LOAD COMB.   2/  2 STARTED");
      EXPECT_EQ(detail.find("LOAD COMB. :     2"), std::string::npos);
      EXPECT_EQ(detail.find("LOAD COMB. ENV"), std::string::npos);
      // Combination 1's pile tables are there: nine piles after its cap table.
      const auto comb1 = detail.find("LOAD COMB. :     1");
      std::size_t piles = 0;
      for (auto k = detail.find("* PILE GROUP *", comb1); k != std::string::npos; k = detail.find("* PILE GROUP *", k + 1))
        ++piles;
      EXPECT_EQ(piles, 9u);
      EXPECT_NE(slurp("t.log").find("     ANALYSIS FOR LOAD COMB.   1/  2 FINISHED"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pilecap::testing
