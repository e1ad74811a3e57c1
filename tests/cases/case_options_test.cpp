// What the case loop refuses before the first case: options this version cannot analyse (97, the
// first one found named), a flexible cap that cannot be meshed or solved as a plate (38,
// field or pile named), load-step controls that cannot work (96, case or combination and field named) and
// iteration limits below 1 (96); skipped items are not checked, and a run that analyses nothing passes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "cases/caseloop.h"
#include "common/status_messages.h"

namespace pilecap {
namespace {

// A 10 x 8 ft cap (inches) on two vertical piles at (Y, Z) = (36, 30) and (-36, -30) in, 2 x 2 divisions.
void flexible(Model& m, std::int32_t option) {
  m.input.capModel.CapModelOption = option;
  m.input.capModel.DivisionsY = m.input.capModel.DivisionsZ = 2;
  m.input.capModel.Modulus = 3.6e6;
  m.input.capModel.Poisson = 0.2;
  m.input.capInput.Length = 120.0;
  m.input.capInput.InputWidth = 96.0;
  m.input.capInput.Thickness = 48.0;
  PileTables& t = m.pileTables;
  t.PileCount = 2;
  for (auto* v : {&t.arrays.HeadX, &t.arrays.HeadY, &t.arrays.HeadZ, &t.arrays.Angle1, &t.arrays.Angle2, &t.arrays.Angle3})
    v->assign(3, 0.0);
  t.flags.ConnZ.assign(3, 1);
  t.arrays.HeadY[0] = 36.0;
  t.arrays.HeadZ[0] = 30.0;
  t.arrays.HeadY[1] = -36.0;
  t.arrays.HeadZ[1] = -30.0;
}

// Case 1 becomes a stiffness estimation at levels 0.5 and 1.0 with the given basis,
// controlled DOF, target of DY and iterations (row values 3, 4, 6 and 12).
void stiffness_row(Model& m, double basis, double dof, double targetY, double iterations) {
  LoadCase& lc = m.input.loadCaseTables.Case[0];
  lc.EstimationKind = 11;
  lc.EstimationRows = {0.5, 1.0, basis, dof, 0.0, targetY, 0.0, 0.0, 0.0, 0.0, 0.1, iterations, 0.0, 0.0};
  lc.EstimationRowCount = 14;
}

void valid(ItemControls& c) {
  c.StepFactor = 0.5;
  c.MinStepFactor = 0.1;
  c.MaxIterations = 100;
  c.LlpIterations = 100;
}

// n combinations with workable controls.
LoadComb& combinations(Model& m, std::size_t n) {
  m.input.loadCombTables.Comb.resize(n);
  for (auto& k : m.input.loadCombTables.Comb) valid(k);
  return m.input.loadCombTables.Comb.back();
}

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
      {"plane embedded", [](Model& m) { m.runStatus.AnalysisType = 2; m.input.capInput.EmbeddedCapOption = 1; }, 0, ""},
      {"plane embedded, spring mode", [](Model& m) { m.runStatus.AnalysisType = 2; m.input.capInput.EmbeddedCapOption = 2; m.input.embeddedCap.LateralMode = 1; }, 0, ""},
      {"plane stiffness estimation", [](Model& m) { m.runStatus.AnalysisType = 2; m.input.loadCaseTables.Case[1].EstimationKind = 11; }, 0, ""},
      {"estimation in a point case", [](Model& m) { m.input.loadCaseTables.Case[1].CaseType = 1; m.input.loadCaseTables.Case[1].EstimationKind = 12; }, 96, "LOAD CASE 2: ESTIMATION KIND = 12"},
      {"estimation on a flexible cap", [](Model& m) { flexible(m, 1); m.input.loadCaseTables.Case[0].EstimationKind = 3; }, 97, "FLEXIBILITY OR STIFFNESS ESTIMATION WITH A FLEXIBLE CAP IN LOAD CASE 1"},
      {"estimation on an exported cap", [](Model& m) { flexible(m, 2); m.input.loadCaseTables.Case[1].EstimationKind = 11; }, 97, "WITH A FLEXIBLE CAP IN LOAD CASE 2"},
      {"stiffness row fine", [](Model& m) { stiffness_row(m, 1, 2, 0.05, 5); }, 0, ""},
      {"no iterations", [](Model& m) { stiffness_row(m, 1, 2, 0.05, 0); }, 96, "LOAD CASE 1: ESTIMATION ROW VALUE 12 = 0"},
      {"too many iterations", [](Model& m) { stiffness_row(m, 1, 2, 0.05, 20); }, 96, "LOAD CASE 1: ESTIMATION ROW VALUE 12 = 20"},
      {"DOF out of range", [](Model& m) { stiffness_row(m, 2, 7, 0.05, 5); }, 96, "LOAD CASE 1: ESTIMATION ROW VALUE 4 = 7"},
      {"plane DOF 4", [](Model& m) { m.runStatus.AnalysisType = 2; stiffness_row(m, 1, 4, 0.05, 5); }, 96, "ESTIMATION ROW VALUE 4 = 4"},
      {"plane DOF 6 reads the rotation target", [](Model& m) { m.runStatus.AnalysisType = 2; stiffness_row(m, 1, 6, 0.0, 5); m.input.loadCaseTables.Case[0].EstimationRows[9] = 1e-3; }, 0, ""},
      {"zero target", [](Model& m) { stiffness_row(m, 1, 2, 0.0, 5); }, 96, "LOAD CASE 1: ESTIMATION ROW VALUE 6 = 0"},
      {"zero level", [](Model& m) { stiffness_row(m, 1, 2, 0.05, 5); m.input.loadCaseTables.Case[0].EstimationRows[1] = 0.0; }, 96, "ESTIMATION ROW VALUE 2 = 0"},
      {"load basis takes any controls", [](Model& m) { stiffness_row(m, 0, 0, 0.0, 0); }, 0, ""},
      // The flexible cap is spatial only: a plane run solves a rigid cap whatever its cap-model record says.
      {"plane estimation under a cap-model record", [](Model& m) { flexible(m, 1); m.runStatus.AnalysisType = 2; m.input.loadCaseTables.Case[0].EstimationKind = 3; }, 0, ""},
      {"plane, cap-model record without divisions", [](Model& m) { flexible(m, 2); m.runStatus.AnalysisType = 2; m.input.capModel.DivisionsY = 0; }, 0, ""},
      {"flexible cap solved", [](Model& m) { flexible(m, 1); }, 0, ""},
      {"flexible cap solved, no divisions", [](Model& m) { flexible(m, 1); m.input.capModel.DivisionsZ = 0; }, 38, "DIVISIONS ALONG Z = 0"},
      {"point on a solved flexible cap", [](Model& m) { flexible(m, 1); m.input.loadCaseTables.Case[0].CaseType = 1; }, 97, "POINT OF DEFINITION WITH A FLEXIBLE CAP (CASE TYPE = 1) IN LOAD CASE 1"},
      {"flexible cap exported", [](Model& m) { flexible(m, 2); }, 0, ""},
      {"no divisions", [](Model& m) { flexible(m, 2); m.input.capModel.DivisionsY = 0; }, 38, "DIVISIONS ALONG Y = 0"},
      {"no width", [](Model& m) { flexible(m, 2); m.input.capInput.InputWidth = 0.0; }, 38, "CAP WIDTH"},
      {"no modulus", [](Model& m) { flexible(m, 2); m.input.capModel.Modulus = 0.0; }, 38, "MODULUS E = 0"},
      {"poisson", [](Model& m) { flexible(m, 2); m.input.capModel.Poisson = 0.6; }, 38, "POISSON'S RATIO = 0.59999"},
      {"origin off the cap", [](Model& m) { flexible(m, 2); m.input.capModel.PositionY = 61.0; }, 38, "THE ORIGIN LIES OUTSIDE"},
      {"head off the cap", [](Model& m) { flexible(m, 2); m.pileTables.arrays.HeadZ[1] = -48.5; }, 38, "THE HEAD OF PILE 2 LIES OUTSIDE"},
      {"head on the edge", [](Model& m) { flexible(m, 2); m.pileTables.arrays.HeadZ[1] = -48.0; }, 0, ""},
      {"one head position", [](Model& m) { flexible(m, 2); m.pileTables.arrays.HeadY[1] = 36.0; m.pileTables.arrays.HeadZ[1] = 30.0; }, 38, "ALL PILE HEADS AT ONE POSITION"},
      {"point on a flexible cap", [](Model& m) { flexible(m, 2); m.input.loadCaseTables.Case[1].CaseType = 1; }, 97, "POINT OF DEFINITION WITH A FLEXIBLE CAP (CASE TYPE = 1) IN LOAD CASE 2"},
      {"embedded, passive", [](Model& m) { m.input.capInput.EmbeddedCapOption = 1; }, 0, ""},
      {"embedded, passive of option 2", [](Model& m) { m.input.capInput.EmbeddedCapOption = 2; }, 0, ""},
      {"embedded, element", [](Model& m) { m.input.capInput.EmbeddedCapOption = 2; m.input.embeddedCap.LateralMode = 1; }, 0, ""},
      {"flexibility estimation", [](Model& m) { m.input.loadCaseTables.Case[0].EstimationKind = 3; }, 0, ""},
      {"flexibility estimation in a point case", [](Model& m) { m.input.loadCaseTables.Case[0].CaseType = 1; m.input.loadCaseTables.Case[0].EstimationKind = 3; }, 96, "LOAD CASE 1: ESTIMATION KIND = 3"},
      {"distributed", [](Model& m) { m.input.loadCaseTables.Case[1].DistLoadCount = 1; }, 0, ""},
      {"combination", [](Model& m) { combinations(m, 2); }, 0, ""},
      {"combination step 0", [](Model& m) { combinations(m, 1).StepFactor = 0.0; }, 96, "LOAD COMB. 1: FACTOR TO APPLY THE LOAD IN INCREMENTS = 0"},
      {"combination step NaN", [nan](Model& m) { combinations(m, 2).StepFactor = nan; }, 96, "LOAD COMB. 2: FACTOR TO APPLY THE LOAD IN INCREMENTS = nan"},
      {"combination iterations 0", [](Model& m) { combinations(m, 1).MaxIterations = 0; }, 96, "LOAD COMB. 1: MAX NO OF ITERATIONS"},
      {"skipped combination, step 0", [](Model& m) { LoadComb& k = combinations(m, 1); k.Skip = 1; k.StepFactor = 0.0; }, 0, ""},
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
      {"point before bad step", [](Model& m) { m.input.loadCaseTables.Case[0].CaseType = 1; m.input.loadCaseTables.Case[1].StepFactor = 0.0; }, 96, "LOAD CASE 2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Model m;
    m.runStatus.AnalysisType = 3;
    m.input.loadCaseTables.Case.resize(2);
    for (auto& c : m.input.loadCaseTables.Case) valid(c);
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
