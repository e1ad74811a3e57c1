// Echo tables C, D and E of three fixtures (plane US, spatial US, spatial SI) run
// through the engine entry: the excerpts cut at the table markers equal the expected
// excerpts in tests/fixtures/echo, which were checked line by line against the
// layouts. Then the set-up those tables leave in the data model.
#include <gtest/gtest.h>

#include <cmath>

#include "run/echo_fixtures.h"
#include "run/run_dir.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

const fs::path kExpected = fs::path(PILECAP_SOURCE_DIR) / "tests" / "fixtures" / "echo";

// The lines from the marker line of `from` up to (not including) that of `to`, or
// to the end when `to` is missing, without the empty lines at its end (they open the
// next table's title). Empty when the `from` marker is missing.
std::vector<std::string> cut(const std::vector<std::string>& lines, const std::string& from, const std::string& to) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : lines) {
    if (!in && l.find(from) != std::string::npos) in = true;
    if (in && !to.empty() && l.find(to) != std::string::npos) break;
    if (in) out.push_back(l);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string write_fixture(const RunInput& setup, const std::string& path) {
  InputBuilder(setup).write(path);
  return path;
}

struct Fixture {
  const char* name;
  RunInput (*setup)();
  // plane_us's stiffness case asks for 20 target iterations (96) but the echo is written
  // first; spatial_us analyses nothing.
  int status;
};

const Fixture kFixtures[] = {
    {"plane_us", echo_fixtures::plane_us, 96},
    {"spatial_us", echo_fixtures::spatial_us, 0},
    {"spatial_si", echo_fixtures::spatial_si, 0},
};

using EchoTables = RunDir;

TEST_F(EchoTables, ExcerptsEqualTheCheckedCopies) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    write_names();
    write_fixture(f.setup(), "t.inp");
    ASSERT_EQ(run(), f.status) << slurp("t.log");
    const auto echo = lines_of("t.echo");
    // Tables B to E in this order.
    std::size_t last = 0;
    for (const char* marker : {"* TABLE B *", "* TABLE C *", "* TABLE D *", "* TABLE E *"}) {
      std::size_t at = echo.size();
      for (std::size_t i = 0; i < echo.size(); ++i)
        if (echo[i].find(marker) != std::string::npos) {
          at = i;
          break;
        }
      ASSERT_LT(at, echo.size()) << marker;
      EXPECT_GE(at, last) << marker;
      last = at;
    }
    struct Part {
      const char* from;
      const char* to;
      const char* suffix;
    };
    for (const Part& p : {Part{"* TABLE C *", "* TABLE D *", "table_c"}, Part{"* TABLE D *", "* TABLE E *", "table_d"},
                          Part{"* TABLE E *", "* TABLE F *", "table_e"}}) {
      SCOPED_TRACE(p.suffix);
      const auto expected = lines_of(kExpected / (std::string(f.name) + "." + p.suffix));
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(cut(echo, p.from, p.to), expected);
    }
  }
}

// The echo run on a fixture, stopped after the echo, with the model kept.
InputRun echo_run(const RunInput& setup) {
  TempDir dir;
  return run_input(write_fixture(setup, dir.path("t.inp")), Stages::Echo);
}

TEST(EchoSetUp, RunRecordsHoldTheLastControlsPrinted) {
  const InputRun r = echo_run(echo_fixtures::plane_us());
  ASSERT_EQ(r.status, 0);
  const Model& m = *r.model;
  // The last combination's controls, then the combination envelopes' print words.
  const SolutionControl& sc = m.solutionControl;
  EXPECT_DOUBLE_EQ(sc.Tolerance, 0.002);
  EXPECT_DOUBLE_EQ(sc.PileTolerance, 1e-4);
  EXPECT_DOUBLE_EQ(sc.StepFactor, 0.5);
  EXPECT_DOUBLE_EQ(sc.MinStepFactor, 0.05);
  EXPECT_EQ(sc.MaxIterations, 77);
  EXPECT_EQ(sc.PrintOption, 1);
  EXPECT_EQ(sc.PrintEvery, 0);
  EXPECT_EQ(m.LlpIterLimit, 33);
  EXPECT_EQ(m.runControl.LoadingOption, 1);
  EXPECT_EQ(m.runControl.ThreadsUsedPhase, 1);
  EXPECT_EQ(m.runControl.AbsTestSwitch, 0);
  // Rows and kind of the last case.
  EXPECT_EQ(m.pileTables.estimationPoints.RowCount, 14);
  EXPECT_EQ(m.input.capModel.CurrentCaseKind, 11);
  // The flexibility case got the ten default levels, written back into the case.
  const LoadCase& c1 = m.input.loadCaseTables.Case[0];
  ASSERT_EQ(c1.EstimationRowCount, 10);
  ASSERT_EQ(c1.EstimationRows.size(), 10u);
  EXPECT_EQ(c1.EstimationRows[0], 0.1);
  for (int k = 2; k <= 10; ++k) EXPECT_EQ(c1.EstimationRows[static_cast<std::size_t>(k - 1)], std::log10(double(k)));
  EXPECT_EQ(c1.EstimationRows[9], 1.0);
}

TEST(EchoSetUp, WithoutCombinationsTheLastCaseAndCaseEnvelopesRemain) {
  RunInput setup = echo_fixtures::plane_us();
  setup.in.loadCombTables.Comb.clear();
  setup.in.envelopeControl.CombEnvelopes = 0;
  const InputRun r = echo_run(setup);
  ASSERT_EQ(r.status, 0);
  const Model& m = *r.model;
  EXPECT_EQ(m.LlpIterLimit, 50);
  EXPECT_EQ(m.runControl.LoadingOption, 0);
  EXPECT_EQ(m.runControl.LoadCycles, 100.0);
  EXPECT_EQ(m.runControl.AxialDistSwitch, 0);
  EXPECT_EQ(m.solutionControl.MaxIterations, 100);
  EXPECT_EQ(m.solutionControl.PrintOption, 2);  // the case envelopes
  EXPECT_EQ(m.solutionControl.PrintEvery, 4);
}

TEST(EchoSetUp, PlanePileArraysAndCapElement) {
  const InputRun r = echo_run(echo_fixtures::plane_us());
  ASSERT_EQ(r.status, 0);
  const Model& m = *r.model;
  const PileTables& t = m.pileTables;
  ASSERT_EQ(t.PileCount, 2);
  ASSERT_EQ(t.cap_element(), 3);
  EXPECT_EQ(t.PileRowCount[pile_slot(1)], 3.0);
  EXPECT_EQ(t.PileRowCount[pile_slot(2)], 5.0);
  EXPECT_EQ(t.PileRowCount[pile_slot(3)], 1.0);
  // Heads at 0 and 2 ft, cap 3 ft thick, first layer top 5 ft: the cap element's head
  // is at -36 in and the ground 96 in below it.
  const std::size_t e = pile_slot(3);
  EXPECT_EQ(t.arrays.HeadX[e], -36.0);
  EXPECT_EQ(t.PileHeadDepth[e], -36.0);
  EXPECT_EQ(t.arrays.HeadToGround[e], 96.0);
  EXPECT_EQ(t.capElement.CapElementTop, -36.0);
  EXPECT_EQ(t.capElement.CapElementLength, 36.0);
  EXPECT_EQ(t.capElement.CapElementDiameter, m.input.capInput.Width);
  // Batter in radians in both places; the first row's heads and spacing in inches.
  const double rad45 = 45.0 * 3.141592653589793 / 180.0;
  EXPECT_EQ(t.arrays.Angle3[pile_slot(2)], rad45);
  EXPECT_EQ(t.geometry.Batter[pile_slot(2)], rad45);
  EXPECT_EQ(t.arrays.Angle2[pile_slot(2)], 0.0);
  EXPECT_EQ(t.PileHeadDepth[pile_slot(2)], 24.0);
  EXPECT_EQ(t.geometry.HeadHorizontal[pile_slot(1)], -36.0);
  EXPECT_EQ(t.geometry.Spacing[pile_slot(1)], 36.0);
  EXPECT_EQ(t.flags.ConnZ[pile_slot(2)], 3);
  EXPECT_EQ(t.PileGroupOf[pile_slot(2)], 2);
  EXPECT_EQ(m.input.groupReductionFactors.PFactor1[pile_slot(1)], 0.8);
  EXPECT_EQ(m.runConstants.Pi, 3.141592653589793);
}

TEST(EchoSetUp, PlaneRunWithoutRowsKeepsTheShortPi) {
  RunInput setup = echo_fixtures::plane_us();
  setup.in.piles.Pile.clear();
  setup.in.LsList.clear();
  setup.in.loadCaseTables.Case[1].DistLoads.clear();
  const InputRun r = echo_run(setup);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.model->runConstants.Pi, static_cast<double>(3.14159f));
  // With no piles the shallowest head is taken as 0.
  EXPECT_EQ(r.model->pileTables.arrays.HeadX[pile_slot(1)], -36.0);
}

TEST(EchoSetUp, SpatialAnglesInRadiansAndVerticalCapElement) {
  const InputRun r = echo_run(echo_fixtures::spatial_us());
  ASSERT_EQ(r.status, 0);
  const Model& m = *r.model;
  const PileTables& t = m.pileTables;
  const double pi = 3.141592653589793;
  ASSERT_EQ(t.PileCount, 4);
  const std::size_t b = pile_slot(2);
  EXPECT_EQ(t.arrays.Angle2[b], 75.0 * pi / 180.0);
  EXPECT_EQ(t.arrays.Angle3[b], 30.0 * pi / 180.0);
  EXPECT_EQ(t.geometry.Rotation[b], 20.0 * pi / 180.0);
  EXPECT_EQ(t.geometry.Batter[b], pi / 2.0 - 75.0 * pi / 180.0);
  EXPECT_EQ(t.geometry.Batter[pile_slot(1)], 0.0);  // BETA 90: exactly vertical
  EXPECT_EQ(t.arrays.Angle1[b], 0.0);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(t.PileRowCount[pile_slot(p)], 1.0);
  const auto& grf = m.input.groupReductionFactors;
  EXPECT_EQ(grf.PFactor1[b], 0.7);
  EXPECT_EQ(grf.KeptPFactor1[b], 0.7);
  EXPECT_EQ(grf.YFactor1[b], 1.1);
  EXPECT_EQ(grf.KeptYFactor1[b], 1.1);
  EXPECT_EQ(grf.PFactor2[b], 0.6);
  EXPECT_EQ(grf.YFactor2[b], 1.2);
  EXPECT_EQ(grf.PFactor1[pile_slot(5)], 1.0);  // the cap element keeps the reader's 1
  EXPECT_EQ(t.flags.ConnY[pile_slot(3)], 1);
  EXPECT_EQ(t.arrays.SpringY[pile_slot(3)], 30.0);
  EXPECT_EQ(t.arrays.LsCurve[pile_slot(4)], -t.arrays.GenLsIndex[pile_slot(4)]);  // generated curve
  EXPECT_EQ(t.arrays.GenTrIndex[pile_slot(4)], 4);
  const std::size_t e = pile_slot(5);
  EXPECT_EQ(t.arrays.Angle2[e], pi / 2.0);
  EXPECT_EQ(t.arrays.HeadX[e], -36.0);
  EXPECT_EQ(t.arrays.HeadToGround[e], 36.0);
  // Spatial working width: the plan diagonal of the 8 x 6 ft cap.
  EXPECT_EQ(t.capElement.CapElementDiameter, 120.0);
  EXPECT_EQ(m.runConstants.Pi, pi);
}

TEST(EchoSetUp, SectionTables) {
  struct Row {
    const char* what;
    RunInput (*setup)();
    int setZ, setY;  // sets of the first nonlinear cross section after the numbering
  };
  for (const Row& row : {Row{"plane", echo_fixtures::plane_us, 3, 0}, Row{"spatial", echo_fixtures::spatial_us, 3, 4}}) {
    SCOPED_TRACE(row.what);
    const InputRun r = echo_run(row.setup());
    ASSERT_EQ(r.status, 0);
    const PileTables& t = r.model->pileTables;
    const auto& xs = r.model->input.sections.Section;
    const int nl = row.setY == 0 ? 3 : 1;  // the type-1 cross section
    EXPECT_EQ(xs[static_cast<std::size_t>(nl - 1)].EiSetZ(), row.setZ);
    EXPECT_EQ(xs[static_cast<std::size_t>(nl - 1)].EiSetY(), row.setY);
    if (row.setY != 0) {  // the type-10 section keeps its own sets
      EXPECT_EQ(xs[1].EiSetZ(), 1);
      EXPECT_EQ(xs[1].EiSetY(), 2);
      // Set 2 is cross section 2 (type 10): its indices reach the section table.
      EXPECT_EQ(t.sections[set_slot(2)].Aux[0].EiIndexZ, 1);
      EXPECT_EQ(t.sections[set_slot(2)].Aux[0].EiIndexY, 2);
      // Set 1, section 1: the numbered type-1 section.
      EXPECT_EQ(t.sections[set_slot(1)].Aux[0].EiIndexZ, 3);
      EXPECT_EQ(t.sections[set_slot(1)].Aux[0].EiIndexY, 4);
    }
  }

  const InputRun r = echo_run(echo_fixtures::plane_us());
  ASSERT_EQ(r.status, 0);
  const PileTables& t = r.model->pileTables;
  ASSERT_EQ(t.groupProps.size(), 2u);
  EXPECT_EQ(t.groupProps[0].SectionCount, 2);
  EXPECT_EQ(t.GroupIncrements[0], 40);
  EXPECT_EQ(t.GroupPileLength[0], 600.0);
  EXPECT_EQ(t.groupProps[1].PileType, 2);
  EXPECT_EQ(t.sections[0].LookupEnd, 720.0);
  // Set 1 section 1: tapered 24 -> 18 in, Iz given 0 at the top: 0.0491 D^4.
  const PileSectionProps& s1 = t.sections[0].Props[0];
  const PileSectionAux& a1 = t.sections[0].Aux[0];
  EXPECT_EQ(s1.Top, 0.0);
  EXPECT_EQ(s1.Bottom, 360.0);
  EXPECT_EQ(a1.Tapered, 1);
  EXPECT_EQ(s1.DiamTop, 24.0);
  EXPECT_EQ(s1.DiamBot, 18.0);
  EXPECT_EQ(s1.IzTop, 0.0491 * (24.0 * 24.0) * (24.0 * 24.0));
  EXPECT_EQ(s1.IzBot, 5150.0);
  EXPECT_EQ(a1.ETop, 4.0e6);
  EXPECT_EQ(a1.EBot, 3.5e6);
  EXPECT_EQ(s1.EI1Top, s1.IzTop * 4.0e6);
  EXPECT_EQ(s1.EI1Bot, 5150.0 * 3.5e6);
  EXPECT_EQ(a1.EiIndexZ, 0);
  // Set 2: the nonlinear type-1 section, bottom = top, numbered set 3 in a plane run.
  const PileSectionProps& s2 = t.sections[1].Props[0];
  const PileSectionAux& a2 = t.sections[1].Aux[0];
  EXPECT_EQ(a2.CrossSection, 3);
  EXPECT_EQ(a2.EiIndexZ, 3);
  EXPECT_EQ(a2.EiIndexY, 0);
  EXPECT_EQ(s2.DiamBot, s2.DiamTop);
  EXPECT_EQ(s2.AreaBot, 576.0);
  EXPECT_EQ(s2.IzBot, s2.IzTop);
  EXPECT_EQ(s2.GJBot, s2.GJTop);
  EXPECT_EQ(s2.MnBot, 3.0e6);
  EXPECT_EQ(s2.VnBot, 2.0e5);
  EXPECT_EQ(a2.EBot, a2.ETop);
  EXPECT_EQ(s2.EI1Top, 27648.0 * 3.6e6);
  EXPECT_EQ(s2.Dim1, 0.0);
  EXPECT_EQ(s2.Shape, 0);
}

TEST(EchoSetUp, SiSectionDataInMetres) {
  const InputRun r = echo_run(echo_fixtures::spatial_si());
  ASSERT_EQ(r.status, 0);
  const PileSectionProps& s = r.model->pileTables.sections[0].Props[0];
  EXPECT_EQ(s.DiamTop, 0.6);
  EXPECT_EQ(s.AreaTop, 1.0);
  EXPECT_EQ(s.IzTop, 1.0);
  EXPECT_EQ(s.DiamBot, 0.45);
  // Bottom inertias given as 0: the default from the bottom diameter.
  EXPECT_EQ(s.IzBot, 0.0491 * (0.45 * 0.45) * (0.45 * 0.45));
  EXPECT_EQ(s.Bottom, 15.0);  // metres stay metres
}

}  // namespace
}  // namespace pilecap::testing
