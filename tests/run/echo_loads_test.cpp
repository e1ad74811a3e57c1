// The equivalent load of a case at the cap origin (LCEQLD) against r x F + M worked by
// hand, and the load-type names (LDTYPNM).
#include <gtest/gtest.h>

#include <array>

#include "common/lceqld.h"
#include "common/load_type_names.h"
#include "common/model.h"

namespace pilecap {
namespace {

// Stored order: Fx, Fy, Mz, Fz, My, Mx, X, Y, Z.
ConcentratedLoad load(std::array<double, 9> v) { return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]}; }

TEST(Lceqld, SumsForcesAndMomentsAboutTheOrigin) {
  struct Row {
    const char* what;
    std::int32_t analysis;
    std::int32_t caseType;
    double scale;
    std::vector<ConcentratedLoad> loads;
    std::array<double, 6> expected;
  };
  const ConcentratedLoad one = load({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The same force moved along its line of action (+1/2 of (1,2,4)) has the same moment.
  const ConcentratedLoad moved = load({1, 2, 3, 4, 5, 6, 7.5, 9, 11});
  const Row rows[] = {
      {"spatial", 3, 0, 1.0, {one}, {1, 2, 4, 20, -14, 9}},
      {"along its line", 3, 0, 1.0, {moved}, {1, 2, 4, 20, -14, 9}},
      {"half scale", 3, 0, 0.5, {one}, {0.5, 1, 2, 10, -7, 4.5}},
      {"plane", 2, 0, 1.0, {one}, {1, 2, 0, 0, 0, 9}},
      {"prescribed", 3, 1, 1.0, {one}, {0, 0, 0, 0, 0, 0}},
      {"no loads", 3, 0, 1.0, {}, {0, 0, 0, 0, 0, 0}},
      {"fy at (2,0,3)", 3, 0, 1.0, {load({0, 10, 0, 0, 0, 0, 2, 0, 3})}, {0, 10, 0, -30, 0, 20}},
      {"plane fx fy", 2, 0, 1.0, {load({4, 1, 0, 0, 0, 0, 1, 2, 0})}, {4, 1, 0, 0, 0, -7}},
      {"two loads", 3, 0, 2.0, {one, load({-1, 0, 0, 0, 0, 0, 0, 0, 1})}, {0, 4, 8, 40, -30, 18}},
      {"other type as spatial", 0, 0, 1.0, {one}, {1, 2, 4, 20, -14, 9}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Model m;
    m.runStatus.AnalysisType = r.analysis;
    LoadCase c;
    c.CaseType = r.caseType;
    c.ScaleFactor = r.scale;
    c.Loads = r.loads;
    c.LoadCount = static_cast<std::int32_t>(r.loads.size());
    m.input.loadCaseTables.Case = {LoadCase{}, c};
    std::array<double, 6> eq;
    eq.fill(99.0);
    LCEQLD(m, 2, eq);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(eq[k], r.expected[k], 1e-12) << k;
    std::array<double, 6> eqe;
    eqe.fill(99.0);
    LCEQLDE(m, 2, eqe);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(eqe[k], r.expected[k], 1e-12) << "LCEQLDE " << k;
  }
}

TEST(Ldtypnm, NamesPaddedTo32) {
  // Every name ends in blanks up to 32 characters, whatever was in the text before.
  EXPECT_EQ(LDTYPNM(11), "Temperature, Tm                 ");
  const std::pair<std::int32_t, const char*> rows[] = {
      {0, "Dead, DL"},      {1, "Live, LL"},    {2, "Seismic, EQ"}, {3, "Impact, IM"}, {4, "Wind, WN"},
      {5, "Water, WT"},     {6, "Ice, IC"},     {7, "Soils, Hsl"},  {8, "Roof Live, Lr"}, {9, "Rain, Rn"},
      {10, "Snow, Sn"},     {11, "Temperature, Tm"}, {12, "Special, Sp"}, {-1, "Special, Sp"},
      {INT32_MIN, "Special, Sp"}, {INT32_MAX, "Special, Sp"}};
  for (const auto& [code, name] : rows) {
    std::string expected = name;
    expected.resize(32, ' ');
    std::string text = "previous contents longer than thirty-two characters";
    LDTYPNM(code, text);
    EXPECT_EQ(text, expected) << code;
    EXPECT_EQ(LDTYPNM(code), expected) << code;
  }
}

}  // namespace
}  // namespace pilecap
