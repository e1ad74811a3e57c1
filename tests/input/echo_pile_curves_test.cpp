// Set-up of the pile curves: user curves copied with their values swapped into place,
// moment-curvature sets numbered after the user's, TABLE J and the copy of the
// auxiliary file, and the user blocks of TABLE H and TABLE I.
#include "input/echo_pile_curves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/model.h"
#include "common/unit_labels.h"

namespace pilecap {
namespace {

namespace fs = std::filesystem;

MomentCurvatureSet mc_set(int curves, double load0) {
  MomentCurvatureSet s;
  s.CurveCount = curves;
  for (int c = 0; c < curves; ++c) {
    MomentCurvatureCurve k;
    k.AxialLoad = load0 + 1e5 * c;
    k.PointCount = 2;
    k.Point = {{0.0, 0.0}, {7.5e5 * (c + 1), 1e-5}};
    s.Curve.push_back(k);
  }
  return s;
}

std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> v;
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

struct TableJ : ::testing::Test {
  fs::path dir;
  Model m;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pilecap_tablej_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "aux.txt") << "AB  \n\nC\n";
    m.runStatus.AnalysisType = 3;
    m.UnitSystem = 1;
    m.runStatus.KipOption = 0;
    m.input.momentCurvature.Count = 2;
    m.input.momentCurvature.Set = {mc_set(1, 0.0), mc_set(2, 1234.5)};
    m.input.sections.Count = 2;
    m.input.sections.Section.resize(2);
    m.input.sections.Section[0].Kind = 1;
    m.input.sections.Section[0].SectionType = 1;
    m.input.sections.Section[1].Kind = 1;
    m.input.sections.Section[1].SectionType = 10;
    m.input.sectionData.Count = 2;
    m.input.sectionData.Entry.resize(2);
    m.input.sectionData.Entry[0].Axis = {mc_set(1, -5e5), mc_set(3, 0.0)};
    m.input.sectionData.Entry[1].Axis = {mc_set(2, 0.0), mc_set(2, 0.0)};
    m.pileTables.PileCount = 1;
    m.pileTables.size_piles(1);
    m.pileTables.size_sets(1);
    m.pileTables.GroupIncrements[0] = 10;
    ASSERT_TRUE(m.channels[32].open_write((dir / "echo.txt").string()));
    ASSERT_TRUE(m.channels[33].open_read((dir / "aux.txt").string()));
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> echo() {
    m.channels[32].close();
    return lines_of(dir / "echo.txt");
  }
};

TEST_F(TableJ, UserAndSectionSets) {
  m.generalOptions.MomentCurvatureOption = 1;
  {
    std::int32_t status = 0;
    echo_pile_curves(m, status);
  }
  const SectionTables& st = m.pileAnalysis.sectionTables;
  ASSERT_EQ(st.SetCount, 4);  // two user sets, both axes of cross section 1; type 10 adds none
  EXPECT_EQ(m.generalOptions.MomentCurvatureCount, 2);
  EXPECT_EQ(st.Set[1].LevelCount, 2);
  EXPECT_EQ(st.Set[2].Level[0].AxialLoad, -5e5);
  EXPECT_EQ(st.Set[3].LevelCount, 3);
  EXPECT_EQ(st.Set[3].Level[2].Moment[1], 7.5e5 * 3);
  EXPECT_EQ(st.Set[3].Level[2].Curvature[1], 1e-5);
  const auto v = echo();
  const std::string text = [&] {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
  }();
  EXPECT_NE(text.find("\n\n\n     * TABLE J *   MOMENT CURVATURE SETS    \n"), std::string::npos) << text;
  // The heading, an empty line, then the count.
  EXPECT_NE(text.find("\n       USER DEFINED MOMENT CURVATURE\n\n       NUM OF SETS :  2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("       CURVE SET  2          NUM OF CURVES  2\n"), std::string::npos);
  EXPECT_NE(text.find("        CURVE  2              AXIAL LOAD     0.101E+06"), std::string::npos) << text;
  EXPECT_NE(text.find("     INTERNALLY GENERATED MOMENT CURVATURE\n\nAB \n \nC \n"), std::string::npos) << text;
  EXPECT_EQ(v.back(), "C ");
}

TEST_F(TableJ, OptionOffKeepsTheSectionSetsOnly) {
  m.generalOptions.MomentCurvatureOption = 0;
  m.input.momentCurvature = MomentCurvatureInput{};  // section 16 is not read
  {
    std::int32_t status = 0;
    echo_pile_curves(m, status);
  }
  EXPECT_EQ(m.pileAnalysis.sectionTables.SetCount, 2);
  const auto v = echo();
  for (const auto& l : v) EXPECT_EQ(l.find("TABLE J"), std::string::npos);
  ASSERT_GE(v.size(), 5u);
  EXPECT_EQ(v[v.size() - 5], "       INTERNALLY GENERATED MOMENT CURVATURE");
}

TEST_F(TableJ, UserCurvesInTablesHAndI) {
  m.runControl.AxialCurveInput = 1;
  m.runStatus.TorqueCurveInput = 1;
  m.pileTables.PileCount = 2;
  m.pileTables.size_piles(2);
  m.input.userLs.Count = 1;
  m.input.userLs.Curve.resize(1);
  m.input.userLs.Curve[0].PointCount = 2;
  m.input.userLs.Curve[0].Point = {{100.0, 0.1}, {200.0, 0.3}};
  m.input.userTr = m.input.userLs;
  m.pileTables.arrays.LsCurve = {1, 1, 0};
  m.pileTables.arrays.TrCurve = {1, 0, 0};
  SETUNITS(m.unitLabels, 1, 0);
  std::int32_t status = 0;
  // No soil layers: nothing is generated although pile 2 names T-R curve 0.
  echo_pile_curves(m, status);
  EXPECT_EQ(status, 0);
  const CurveTable* c = m.pileAnalysis.axialCurves.curve(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->x(1), 0.1);
  EXPECT_EQ(c->y(2), 200.0);
  EXPECT_EQ(m.pileAnalysis.torqueCurves.curve(1)->x(2), 0.3);
  EXPECT_EQ(m.pileTables.arrays.TrCurve[1], 0);
  const auto v = echo();
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ",
      "",
      "     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES",
      "",
      "       NUM OF CURVES  1",
      "",
      "        CURVE  1          NUM OF POINTS  2",
      "",
      "       DISPLACEMENT, IN       AXIAL LOAD,LBS",
      "   0.1000000     100.000 ",
      "     0.30000     200.000 ",
      "",
      "",
      "",
      "     * TABLE I *   TORS. MOM. VS ANGLE ROT. ",
      "",
      "     USER DEFINED TORQUE-ROTATION CURVE",
      "",
      "       NUM OF CURVES  1",
      "",
      "        CURVE  1          NUM OF POINTS  2",
      "",
      "         ROT. ANGLE,Rad.     TORS.MOMEN,LBS-IN",
      "   0.1000000     100.000 ",
      "     0.30000     200.000 ",
  };
  ASSERT_GE(v.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(v[i], expected[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace pilecap
