// Generated load-settlement and torque-rotation curves are not built. A run that
// analyses a case with a pile asking for one must end with 97 after the echo, not
// analyse the pile without an axial or torsional spring; a run that analyses nothing,
// or whose piles have user curves, is not stopped.
#include <algorithm>

#include "run/run_dir.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

InputCurve curve(int tag, std::vector<CurvePoint> points) {
  InputCurve c;
  c.Tag = tag;
  c.Point = std::move(points);
  return c;
}

// minimal_spatial: one vertical pile on generated L-S and T-R curves, one sand layer.
RunSpec user_ls(RunSpec s) {
  s.in.Option[6] = 1;
  s.in.piles.Pile[0].LsCurve = 1;
  s.in.piles.Pile[0].GenLsIndex = 0;
  s.in.LsList.clear();
  s.in.userLs.Curve = {curve(1, {{-2.0e5, -2.0}, {-1.0e5, -0.5}, {0.0, 0.0}, {1.0e5, 0.5}, {2.0e5, 2.0}})};
  return s;
}

RunSpec user_tr(RunSpec s) {
  s.in.Option[7] = 1;
  s.in.piles.Pile[0].TrCurve = 1;
  s.in.piles.Pile[0].GenTrIndex = 0;
  s.in.TrList.clear();
  s.in.userTr.Curve = {curve(1, {{-1.0e6, -0.1}, {0.0, 0.0}, {1.0e6, 0.1}})};
  return s;
}

RunSpec skipped(RunSpec s) {
  s.in.loadCaseTables.Case[0].Skip = 1;
  return s;
}

using GeneratedCurvesRun = RunDir;

TEST_F(GeneratedCurvesRun, AnalysedCaseEndsWithNotAvailable) {
  struct Row {
    const char* label;
    RunSpec spec;
    int status;
    const char* detail;  // the log line after the message of 97
  };
  const Row rows[] = {
      {"generated L-S, case analysed", minimal_spatial(), 97, "    PILE 1 ASKS FOR A GENERATED LOAD-SETTLEMENT CURVE"},
      {"generated L-S, case skipped", skipped(minimal_spatial()), 0, nullptr},
      {"user L-S, generated T-R, case analysed", user_ls(minimal_spatial()), 97,
       "    PILE 1 ASKS FOR A GENERATED TORQUE-ROTATION CURVE"},
      {"user L-S and T-R, case analysed", user_tr(user_ls(minimal_spatial())), 0, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_names();
    InputBuilder(r.spec).write("t.inp");
    ASSERT_EQ(run(), r.status) << slurp("t.log");
    const auto log = lines_of("t.log");
    const auto err = std::find(log.begin(), log.end(), "     * ERROR IN ANALYSIS *");
    if (r.detail == nullptr) {
      EXPECT_EQ(err, log.end());
      continue;
    }
    ASSERT_GE(log.end() - err, 3);
    EXPECT_EQ(err[1], "     OPTION NOT AVAILABLE IN THIS VERSION");
    EXPECT_EQ(err[2], " " + std::string(r.detail));
    // Refused after the echo and before the first case.
    EXPECT_NE(slurp("t.echo").find("* TABLE D *"), std::string::npos);
    EXPECT_EQ(slurp("t.log").find("LOAD CASE :"), std::string::npos);
  }
}

}  // namespace
}  // namespace pilecap::testing
