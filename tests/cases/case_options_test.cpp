// What the case loop refuses before the first case: options not built yet (97, the
// first one found named) and load-step controls that cannot work (96, case and field
// named), iteration limits below 1 (96); skipped items are not checked, and a run that analyses nothing passes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "cases/caseloop.h"
#include "common/status_messages.h"

namespace pilecap {
namespace {

TEST(CaseOptions, RefusedBeforeTheFirstCase) {
  struct Row {
    const char* name;
    std::function<void(Model&)> set;
    std::int32_t status;
    const char* detail;  // part of the first detail line
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Row rows[] = {
      {"fine", [](Model&) {}, 0, ""},
      {"plane", [](Model& m) { m.runStatus.AnalysisType = 2; }, 0, ""},
      {"plane embedded", [](Model& m) { m.runStatus.AnalysisType = 2; m.input.capInput.EmbeddedCapOption = 1; }, 97, "EMBEDDED CAP"},
      {"plane point", [](Model& m) { m.runStatus.AnalysisType = 2; m.input.loadCaseTables.Case[0].CaseType = 1; }, 97, "POINT OF DEFINITION (CASE TYPE = 1) IN LOAD CASE 1"},
      {"plane estimation", [](Model& m) { m.runStatus.AnalysisType = 2; m.input.loadCaseTables.Case[1].EstimationKind = 11; }, 97, "ESTIMATION KIND = 11) IN LOAD CASE 2"},
      {"flexible", [](Model& m) { m.input.capModel.CapModelOption = 2; }, 97, "FLEXIBLE CAP (CAP MODEL OPTION = 2)"},
      {"embedded", [](Model& m) { m.input.capInput.EmbeddedCapOption = 1; }, 97, "EMBEDDED CAP"},
      {"point", [](Model& m) { m.input.loadCaseTables.Case[1].CaseType = 1; }, 97, "POINT OF DEFINITION (CASE TYPE = 1) IN LOAD CASE 2"},
      {"estimation", [](Model& m) { m.input.loadCaseTables.Case[0].EstimationKind = 2; }, 97, "ESTIMATION KIND = 2) IN LOAD CASE 1"},
      {"distributed", [](Model& m) { m.input.loadCaseTables.Case[1].DistLoadCount = 1; }, 97, "DISTRIBUTED LOADS"},
      {"combination", [](Model& m) { m.input.loadCombTables.Comb.resize(1); }, 97, "LOAD COMBINATIONS (LOAD COMB. 1)"},
      {"skipped combination", [](Model& m) { m.input.loadCombTables.Comb.resize(1); m.input.loadCombTables.Comb[0].Skip = 1; }, 0, ""},
      {"export", [](Model& m) { m.input.curveExport.Request = 1; }, 97, "CURVE AND PILE-DATA EXPORT"},
      {"skipped point case", [](Model& m) { m.input.loadCaseTables.Case[1].CaseType = 1; m.input.loadCaseTables.Case[1].Skip = 1; }, 0, ""},
      {"nothing analysed", [](Model& m) { m.runStatus.AnalysisType = 2; for (auto& c : m.input.loadCaseTables.Case) c.Skip = 1; }, 0, ""},
      {"step 0", [](Model& m) { m.input.loadCaseTables.Case[1].StepFactor = 0.0; }, 96, "LOAD CASE 2: FACTOR TO APPLY THE LOAD IN INCREMENTS = 0"},
      {"step negative", [](Model& m) { m.input.loadCaseTables.Case[0].StepFactor = -0.5; }, 96, "LOAD CASE 1: FACTOR TO APPLY"},
      {"step NaN", [nan](Model& m) { m.input.loadCaseTables.Case[0].StepFactor = nan; }, 96, "FACTOR TO APPLY THE LOAD IN INCREMENTS = nan"},
      {"min step 0", [](Model& m) { m.input.loadCaseTables.Case[0].MinStepFactor = 0.0; }, 96, "LOAD CASE 1: MINIMUM FACTOR FOR LOAD INCREMENTS = 0"},
      {"min step infinite", [](Model& m) { m.input.loadCaseTables.Case[1].MinStepFactor = INFINITY; }, 96, "LOAD CASE 2: MINIMUM FACTOR"},
      {"step above 1, min above step", [](Model& m) { m.input.loadCaseTables.Case[0].StepFactor = 3.0; m.input.loadCaseTables.Case[0].MinStepFactor = 2.0; }, 0, ""},
      {"cap iterations 0", [](Model& m) { m.input.loadCaseTables.Case[1].MaxIterations = 0; }, 96, "LOAD CASE 2: MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS = 0"},
      {"cap iterations -1", [](Model& m) { m.input.loadCaseTables.Case[0].MaxIterations = -1; }, 96, "LOAD CASE 1: MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS = -1"},
      {"pile iterations lowest", [](Model& m) { m.input.loadCaseTables.Case[0].LlpIterations = INT32_MIN; }, 96, "LOAD CASE 1: MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS = -2147483648"},
      {"one iteration each", [](Model& m) { m.input.loadCaseTables.Case[0].MaxIterations = 1; m.input.loadCaseTables.Case[0].LlpIterations = 1; }, 0, ""},
      {"skipped case with iterations 0", [](Model& m) { m.input.loadCaseTables.Case[1].MaxIterations = 0; m.input.loadCaseTables.Case[1].Skip = 1; }, 0, ""},
      {"point before bad step", [](Model& m) { m.input.loadCaseTables.Case[0].CaseType = 1; m.input.loadCaseTables.Case[1].StepFactor = 0.0; }, 97, "POINT OF DEFINITION"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Model m;
    m.runStatus.AnalysisType = 3;
    m.input.loadCaseTables.Case.resize(2);
    for (auto& c : m.input.loadCaseTables.Case) {
      c.StepFactor = 0.5;
      c.MinStepFactor = 0.1;
      c.MaxIterations = 100;
      c.LlpIterations = 100;
    }
    r.set(m);
    std::int32_t status = 0;
    check_case_options(m, status);
    EXPECT_EQ(status, r.status);
    if (r.status != 0) {
      ASSERT_FALSE(m.error.detail.empty());
      EXPECT_NE(m.error.detail[0].find(r.detail), std::string::npos) << m.error.detail[0];
    }
  }
}

}  // namespace
}  // namespace pilecap
