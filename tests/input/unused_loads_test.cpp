// Loads the analysis does not apply are said, on the output echo and the runtime log
// alike: the concentrated loads of a case of prescribed values (type 1) and of each
// combination pair that names such a case, and in a plane run whatever lies outside the
// plane (force Z, moments X and Y, a prescribed one of them, a distributed load along Z).
// Loads that are applied say nothing.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

LoadCase& case1(RunInput& s) { return s.in.loadCaseTables.Case[0]; }

// Case 1 as a case of prescribed values: the cap held at the origin, a vertical load prescribed.
void prescribe(RunInput& s) {
  LoadCase& c = case1(s);
  c.CaseType = 1;
  c.Dof.X.LoadFlag = 1;
  c.Dof.X.Load = 50000.0;
}

// A second, plain case and a combination of both cases (factors 1.4 and 1.0).
void add_case_and_combination(RunInput& s, int skipCombination = 0) {
  LoadCase c = case1(s);
  c.CaseType = 0;
  c.Dof = {};
  c.Name = name80("CASE TWO");
  s.in.loadCaseTables.Case.push_back(c);
  LoadComb k;
  k.Name = name80("COMB ONE");
  set_controls(k, 100, 100, 1e-5, 1.0, 0.1, 1);
  k.BendingRF = 1.0;
  k.ShearRF = 1.0;
  k.Skip = skipCombination;
  k.PairCase = {1, 2};
  k.PairFactor = {1.4, 1.0};
  k.PairCount = 2;
  k.FirstPairCount = 2;
  s.in.loadCombTables.Comb.push_back(k);
}

std::vector<std::string> warnings(const std::vector<std::string>& lines) {
  static const std::string mark = "** WARNING **  ";
  std::vector<std::string> found;
  for (const std::string& l : lines)
    if (const auto at = l.find(mark); at != std::string::npos) found.push_back(l.substr(at + mark.size()));
  return found;
}

TEST(UnusedLoads, SaidOnTheEchoAndTheLog) {
  struct Row {
    const char* name;
    bool spatial;
    std::function<void(RunInput&)> change;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"type 1 with a concentrated load", true, prescribe,
       {"LOAD CASE 1: CASE TYPE 1, ITS 1 CONCENTRATED LOAD NOT APPLIED"}},
      {"type 1 with two concentrated loads, plane", false,
       [](RunInput& s) {
         prescribe(s);
         ConcentratedLoad q = case1(s).Loads[0];
         q.Fz = 5.0;  // said once, with the others: a type-1 case applies none of them
         case1(s).Loads.push_back(q);
       },
       {"LOAD CASE 1: CASE TYPE 1, ITS 2 CONCENTRATED LOADS NOT APPLIED"}},
      {"type 1 without concentrated loads", true,
       [](RunInput& s) {
         prescribe(s);
         case1(s).Loads.clear();
       },
       {}},
      {"type 1, skipped", true,
       [](RunInput& s) {
         prescribe(s);
         case1(s).Skip = 1;
       },
       {}},
      {"type 1 in a combination", true,
       [](RunInput& s) {
         prescribe(s);
         add_case_and_combination(s);
       },
       {"LOAD CASE 1: CASE TYPE 1, ITS 1 CONCENTRATED LOAD NOT APPLIED",
        "LOAD COMB. 1, PAIR 1: LOAD CASE 1 OF TYPE 1, ITS 1 CONCENTRATED LOAD AND PRESCRIBED LOADS AND DISPLACEMENTS "
        "NOT APPLIED"}},
      {"skipped type 1 in a combination", true,
       [](RunInput& s) {
         prescribe(s);
         case1(s).Skip = 1;
         case1(s).Loads.clear();
         add_case_and_combination(s);
       },
       {"LOAD COMB. 1, PAIR 1: LOAD CASE 1 OF TYPE 1, ITS PRESCRIBED LOADS AND DISPLACEMENTS NOT APPLIED"}},
      {"type 1 in a skipped combination", true,
       [](RunInput& s) {
         prescribe(s);
         case1(s).Loads.clear();
         add_case_and_combination(s, 1);
       },
       {}},
      {"plain cases in a combination", true, [](RunInput& s) { add_case_and_combination(s); }, {}},
      {"spatial run with every component", true,
       [](RunInput& s) { case1(s).Loads[0] = load_of({1e5, 1e4, 2e4, 3e5, 4e5, 5e5}); }, {}},
      {"plane run, out-of-plane components", false,
       [](RunInput& s) {
         case1(s).Loads[0] = load_of({1e5, 1e4, 0.0, 0.0, 0.0, 5e5});  // in the plane: nothing said
         case1(s).Loads.push_back(load_of({0.0, 0.0, 2e4, 0.0, 0.0, 0.0}));
         case1(s).Loads.push_back(load_of({1e5, 0.0, 0.0, 3e5, 4e5, 0.0}));
         case1(s).Loads.push_back(load_of({0.0, 0.0, -1.0, -2.0, 3.0, 0.0}));
       },
       {"LOAD CASE 1, CONCENTRATED LOAD 2: ITS FORCE Z NOT USED IN A PLANE RUN",
        "LOAD CASE 1, CONCENTRATED LOAD 3: ITS MOMENT X AND MOMENT Y NOT USED IN A PLANE RUN",
        "LOAD CASE 1, CONCENTRATED LOAD 4: ITS FORCE Z, MOMENT X AND MOMENT Y NOT USED IN A PLANE RUN"}},
      {"plane run, a skipped case (its loads may enter a combination)", false,
       [](RunInput& s) {
         case1(s).Skip = 1;
         case1(s).Loads[0].My = 7.0;
       },
       {"LOAD CASE 1, CONCENTRATED LOAD 1: ITS MOMENT Y NOT USED IN A PLANE RUN"}},
      {"plane run, prescribed out-of-plane loads", false,
       [](RunInput& s) {
         prescribe(s);
         case1(s).Loads.clear();
         case1(s).Dof.Z = {1, 0.0, 10.0};
         case1(s).Dof.RX = {0, 0.01, 10.0};  // a displacement is prescribed there: the load is not read
         case1(s).Dof.RY = {1, 0.0, -3.0};
       },
       {"LOAD CASE 1: ITS PRESCRIBED FORCE Z NOT USED IN A PLANE RUN",
        "LOAD CASE 1: ITS PRESCRIBED MOMENT Y NOT USED IN A PLANE RUN"}},
      {"distributed loads along Z", false,
       [](RunInput& s) {
         s.in.distLoadCurves.Set.push_back({2, {0.0, 30.0}, {10.0, 10.0}});
         s.in.distLoadCurves.SetCount = 1;
         case1(s).DistLoads.push_back({0, 0, 1, 1, 1, 1, 1.0, 0, 0.0});
         case1(s).DistLoads.push_back({0, 0, 1, 1, 1, 0, 0.0, 1, 2.0});
         case1(s).DistLoads.push_back({0, 0, 1, 1, 1, 1, 1.0, 1, 0.0});
       },
       {"LOAD CASE 1, DISTRIBUTED LOAD 2: ITS LOAD ALONG Z (SET 1) NOT USED IN A PLANE RUN"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunInput s = with_user_curves(row.spatial);
    row.change(s);
    TempDir dir;
    InputBuilder(s).write(dir.path("t.inp"));
    const InputRun r = run_input(dir.path("t.inp"), Stages::Echo);
    ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
    EXPECT_EQ(warnings(r.echo), row.expected);
    EXPECT_EQ(warnings(r.log), row.expected);
  }
}

}  // namespace
}  // namespace pilecap::testing
