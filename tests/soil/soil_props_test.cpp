// Soil lookups on a two-layer profile against hand calculations (trapezoids, linear
// interpolation), the boundary rules at a doubled point, the warning blocks and codes
// below the profile, and the repaired cases (below the deepest point, no points).
#include "soil/soil_props.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "soil/soil_fixture.h"
#include "support/input_run.h"

namespace pilecap {
namespace {

using testing::LayerInput;
using testing::pv;
using testing::soil_model;
using testing::two_layer_model;

using Lines = std::vector<std::pair<int, std::string>>;

constexpr double kPcf = 1728.0, kPsf = 144.0, kDeg = 180.0 / 3.141592653589793;

enum class Kind { checked, unchecked, kd };

struct LookupCase {
  const char* name;
  double x;          // inches
  double expected;   // in the printed unit
  double scale;      // internal -> printed
};

double checked(const char* name, const Model& m, double x, std::int32_t& st, WarningSink& sink) {
  const std::string n = name;
  if (n.rfind("GAMAVG", 0) == 0) return GAMAVG(m, x, st, sink);
  if (n.rfind("STRAVG", 0) == 0) return STRAVG(m, x, st, sink);
  if (n.rfind("SOILSTR", 0) == 0) return SOILSTR(m, x, st, sink);
  if (n.rfind("SOILPHI", 0) == 0) return SOILPHI(m, x, st, sink);
  if (n.rfind("SOILMLT2", 0) == 0) return SOILMLT2(m, x, st, sink);
  if (n.rfind("SOILMLT", 0) == 0) return SOILMLT(m, x, st, sink);
  if (n.rfind("SOILBPHI", 0) == 0) return SOILBPHI(m, x, st, sink);
  if (n.rfind("SOILKD", 0) == 0) return SOILKD(m, x, sink);
  if (n.rfind("SOILK", 0) == 0) return SOILK(m, x);
  if (n.rfind("SOILE50", 0) == 0) return SOILE50(m, x);
  if (n.rfind("SOILER", 0) == 0) return SOILER(m, x);
  if (n.rfind("SOILJ", 0) == 0) return SOILJ(m, x);
  ADD_FAILURE() << "no lookup " << name;
  return 0.0;
}

TEST(SoilLookups, TwoLayerProfileValuesByHand) {
  const auto m = two_layer_model();
  const LookupCase cases[] = {
      {"GAMAVG 15 ft", 180.0, (110.0 * 10 + 60.0 * 5) / 15.0, kPcf},
      {"GAMAVG 5 ft", 60.0, 110.0, kPcf},
      {"GAMAVG at the top", 0.0, 110.0, kPcf},
      {"GAMAVG above the top", -12.0, 0.0, kPcf},
      {"GAMAVG at the deepest point", 300.0, (110.0 * 10 + 60.0 * 15) / 25.0, kPcf},
      {"STRAVG 15 ft", 180.0, (650.0 * 10 + 1100.0 * 5) / 15.0, kPsf},
      {"STRAVG 5 ft", 60.0, 575.0, kPsf},
      {"STRAVG above the top", -12.0, 0.0, kPsf},
      {"SOILSTR boundary takes the lower layer", 120.0, 1000.0, kPsf},
      {"SOILSTR 5 ft", 60.0, 650.0, kPsf},
      {"SOILSTR 17.5 ft", 210.0, 1300.0, kPsf},
      {"SOILSTR above the top extrapolates", -12.0, 470.0, kPsf},
      {"SOILSTR at the deepest point", 300.0, 1600.0, kPsf},
      {"SOILPHI boundary takes the non-zero value", 120.0, 30.0, kDeg},
      {"SOILPHI 17.5 ft", 210.0, 32.0, kDeg},
      {"SOILBPHI boundary takes the lower top", 120.0, 30.0, kDeg},
      {"SOILK boundary", 120.0, 100.0, 1.0},
      {"SOILK 17.5 ft", 210.0, 150.0, 1.0},
      {"SOILK in the clay (zeroed column)", 60.0, 0.0, 1.0},
      {"SOILK below the deepest point gives the deepest value", 312.0, 200.0, 1.0},
      {"SOILKD clay default 650 psf", 60.0, 100.0, 1.0},
      {"SOILKD above the top", -12.0, 0.0, 1.0},
      {"SOILKD input modulus", 210.0, 150.0, 1.0},
      {"SOILMLT boundary takes the lower top", 120.0, 300.0, kPsf},
      {"SOILMLT 5 ft", 60.0, 150.0, kPsf},
      {"SOILMLT at the deepest point", 300.0, 600.0, kPsf},
      {"SOILMLT2 empty column", 60.0, 0.0, kPsf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t status = 0;
    BufferedSink sink;
    EXPECT_NEAR(checked(c.name, *m, c.x, status, sink) * c.scale, c.expected, 1e-9 * (1.0 + std::fabs(c.expected)));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(sink.empty());
  }
}

TEST(SoilLookups, MeanRuleAtDoubledPoints) {
  // Values a (upper bottom) and b (lower top) at a shared boundary of 10 ft.
  struct Case {
    double a, b, mean, lower;
  } cases[] = {{100.0, 300.0, 200.0, 300.0}, {0.0, 300.0, 300.0, 300.0}, {100.0, 0.0, 100.0, 100.0}};
  for (const auto& c : cases) {
    const auto m = soil_model({{2, 0.0, 10.0, pv(100, 500, 0, 50), pv(100, c.a, 0, c.a)},
                               {2, 10.0, 20.0, pv(100, c.b, 0, c.b), pv(100, 900, 0, 400)}});
    std::int32_t st = 0;
    NullSink sink;
    EXPECT_DOUBLE_EQ(SOILK(*m, 120.0), c.mean) << c.a << " " << c.b;
    EXPECT_NEAR(SOILSTR(*m, 120.0, st, sink) * kPsf, c.lower, 1e-9);
  }
}

TEST(SoilLookups, GapBetweenLayersInterpolates) {
  const auto m = soil_model({{2, 0.0, 10.0, pv(100, 500, 0, 100), pv(100, 500, 0, 100)},
                             {2, 20.0, 30.0, pv(100, 500, 0, 300), pv(100, 500, 0, 300)}});
  EXPECT_DOUBLE_EQ(SOILK(*m, 180.0), 200.0);
}

TEST(SoilLookups, NearTopUnitWeightIsTheFirstPositive) {
  const auto m = soil_model({{1, 0.0, 10.0, pv(0, 500), pv(0, 500)}, {1, 10.0, 20.0, pv(90, 500), pv(95, 500)}});
  std::int32_t st = 0;
  NullSink sink;
  EXPECT_NEAR(GAMAVG(*m, 0.5e-6, st, sink) * kPcf, 90.0, 1e-9);
  EXPECT_EQ(st, 0);
}

Lines expected_block(const std::vector<std::string>& text, std::vector<int> units) {
  Lines out;
  for (int u : units)
    for (const auto& t : text) out.emplace_back(u, t);
  return out;
}

TEST(SoilLookups, BelowTheProfileWarningsAndCodes) {
  const auto m = two_layer_model();
  const std::string warn = std::string(29, ' ') + "**** WARNING ****";
  struct Case {
    const char* name;
    std::int32_t code;
    Lines lines;
  };
  const std::string free = "   312.00000000000000                4   300.00000000000000     ";
  Lines side = {{16, free}};
  for (auto& l : expected_block({"", warn, "     THE VALUE OF X = 0.31E+03 IS BEYOND THE EXTENT OF",
                                 "     THE INPUT MAX. LOAD TRANSFER"},
                                {16, 10}))
    side.push_back(l);
  const Case cases[] = {
      {"GAMAVG", 22,
       expected_block({"", warn,
                       "     THE VALUE OF X = 0.31E+03IS BEYOND THE EXTENT OF/     THE INPUT CURVE FOR UNIT WEIGHT"},
                      {16, 10})},
      {"SOILSTR", 23,
       expected_block({"", warn, "     THE VALUE OF X =  0.3E+03 IS BEYOND THE EXTENT OF", "     THE INPUT STRENGTH CURVE"},
                      {16, 10})},
      {"SOILPHI", 24,
       expected_block({"", warn, "     THE VALUE OF X =  0.3E+03 IS BEYOND THE EXTENT OF", "     THE INPUT PHI CURVE"},
                      {16, 10})},
      {"SOILMLT", 25, side},
      {"SOILMLT2", 26,
       expected_block(
           {"", warn, "     THE VALUE OF X = 0.31E+03IS BEYOND THE EXTENT OF/     THE INPUT MAX. LOAD TRANSFER"},
           {16, 10})},
      {"SOILBPHI", 27,
       expected_block(
           {"", warn, "     THE VALUE OF X = 0.31E+03IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE, BPHI"},
           {16, 10})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t status = 0;
    BufferedSink sink;
    EXPECT_EQ(checked(c.name, *m, 312.0, status, sink), 0.0);
    EXPECT_EQ(status, c.code);
    EXPECT_EQ(sink.lines(), c.lines);
    // A status already set stays: the first failure stands.
    std::int32_t earlier = 3;
    checked(c.name, *m, 312.0, earlier, sink);
    EXPECT_EQ(earlier, 3);
  }
}

TEST(SoilLookups, StrengthAverageBelowTheProfileWarnsOnTheResultsFileOnly) {
  const auto m = two_layer_model();
  std::int32_t status = 0;
  BufferedSink sink;
  // The strength is held at its deepest value below the profile.
  const double v = STRAVG(*m, 312.0, status, sink);
  EXPECT_NEAR(v * kPsf, (650.0 * 120 + 1300.0 * 180 + 1600.0 * 12) / 312.0, 1e-9);
  EXPECT_EQ(status, 0);
  const std::string warn = std::string(29, ' ') + "**** WARNING ****";
  EXPECT_EQ(sink.lines(), expected_block({"", warn,
                                          "     THE VALUE OF X = 0.31E+03IS BEYOND THE EXTENT OF THE/     INPUT "
                                          "CURVE FOR STRENGTH"},
                                         {16}));
}

TEST(SoilLookups, SubgradeDefaultBelowTheProfileWarnsWithoutCode) {
  // A clay column of zero moduli: below the profile the strength warning is written,
  // the strength counts as 0 and the lowest band applies.
  const auto m = soil_model({{1, 0.0, 10.0, pv(110, 5000), pv(110, 5000)}});
  BufferedSink sink;
  EXPECT_DOUBLE_EQ(SOILKD(*m, 130.0, sink), 50.0);
  ASSERT_EQ(sink.lines().size(), 8u);
  EXPECT_EQ(sink.lines()[4], std::make_pair(10, std::string()));
  EXPECT_EQ(sink.lines()[2].second, "     THE VALUE OF X =  0.1E+03 IS BEYOND THE EXTENT OF");
}

TEST(SoilLookups, SubgradeDefaultBandsHaveTheirOwnLimits) {
  // Strength in psf (US) or kPa (SI) -> k; limits inclusive, SI divided by 6.895 and
  // the result times 271.5.
  struct Case {
    std::int32_t unitSystem;
    double strength;
    double k;
  } cases[] = {{1, 499.68, 50.0},  {1, 500.0, 100.0},    {1, 999.36, 100.0},  {1, 1000.0, 500.0},
               {1, 2001.6, 500.0}, {1, 2002.0, 1000.0}, {1, 4003.2, 1000.0}, {1, 4004.0, 2000.0},
               {2, 23.9, 50.0 * 271.5}, {2, 24.0, 100.0 * 271.5}, {2, 200.0, 2000.0 * 271.5}};
  for (const auto& c : cases) {
    const auto m = soil_model({{1, 0.0, 10.0, pv(100, c.strength), pv(100, c.strength)}}, c.unitSystem);
    NullSink sink;
    const double x = c.unitSystem == 2 ? 1.0 : 12.0;
    EXPECT_DOUBLE_EQ(SOILKD(*m, x, sink), c.k) << c.unitSystem << " " << c.strength;
  }
}

TEST(SoilLookups, WithoutLayersNothingIsRead) {
  const auto m = soil_model({});
  for (const char* name : {"GAMAVG", "SOILSTR", "SOILPHI", "SOILMLT", "SOILMLT2", "SOILBPHI"}) {
    std::int32_t status = 0;
    BufferedSink sink;
    EXPECT_EQ(checked(name, *m, 12.0, status, sink), 0.0) << name;
    EXPECT_NE(status, 0) << name;
    EXPECT_FALSE(sink.empty()) << name;
  }
  std::int32_t status = 0;
  BufferedSink sink;
  EXPECT_EQ(STRAVG(*m, 12.0, status, sink), 0.0);
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(sink.empty());
  for (const auto& l : sink.lines()) EXPECT_EQ(l.first, 16);
  NullSink none;
  EXPECT_EQ(SOILK(*m, 12.0), 0.0);
  EXPECT_EQ(SOILKD(*m, 12.0, none), 0.0);
  EXPECT_EQ(SOILE50(*m, 12.0), 0.0);
  EXPECT_EQ(SOILER(*m, 12.0), 0.0);
  EXPECT_EQ(SOILRQD(*m, 12.0), 0.0);
}

TEST(SoilLookups, ASuccessLeavesTheStatusAlone) {
  const auto m = two_layer_model();
  std::int32_t status = 5;
  NullSink sink;
  EXPECT_GT(SOILSTR(*m, 60.0, status, sink), 0.0);
  EXPECT_EQ(status, 5);
}

TEST(SoilLookups, ChannelSinkWritesTheBlockToBothFiles) {
  auto m = two_layer_model();
  testing::TempDir dir;
  ASSERT_TRUE(m->channels[16].open_write(dir.path("out16")));
  ASSERT_TRUE(m->channels[10].open_write(dir.path("log10")));
  ChannelSink sink(m->channels);
  std::int32_t status = 0;
  GAMAVG(*m, 312.0, status, sink);
  m->channels.close_all();
  const std::string block = "\n" + std::string(29, ' ') +
                            "**** WARNING ****\n     THE VALUE OF X = 0.31E+03IS BEYOND THE EXTENT OF/     THE INPUT "
                            "CURVE FOR UNIT WEIGHT\n";
  for (const char* f : {"out16", "log10"}) {
    std::ifstream in(dir.path(f));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), block) << f;
  }
}

}  // namespace
}  // namespace pilecap
