// Axial and torsional head responses on user curves: interpolation, the ends of the
// curve under both end-load options, and the warnings with their counts.
#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "pile/axial.h"
#include "pile/tz_curves.h"
#include "pile/torsion.h"
#include "pile_fixture.h"

namespace pilecap {
namespace {

struct CurveCase {
  const char* name;
  double d;
  int hold;    // end-load option
  int warn;    // warning switch
  double F;    // expected force (torque)
  int counted; // 1: one warning, counted
  const char* text;  // warning line, "" for none
  double end;        // end point printed
};
// Test listings name the row, not its bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

void curve_model(Model& m, int p) {
  testing::PileInput s;
  s.piles = p;
  s.n = 4;
  testing::build_piles(m, s);
  testing::set_curve(m.pileAnalysis.axialCurves.User[0], {{-0.5, -1e5}, {0.0, 0.0}, {0.2, 1e5}, {1.0, 2e5}});
  testing::set_curve(m.pileAnalysis.torqueCurves.User[0], {{-0.5, -1e5}, {0.0, 0.0}, {0.2, 1e5}, {1.0, 2e5}});
}

const char* kBearHold = "REACHED MAXIMUM LOAD IN BEARING  ";
const char* kBearFail = "APPARENT FAILURE IN BEARING    ,";
const char* kPullHold = "REACHED MAXIMUM LOAD IN PULLOUT  ";
const char* kPullFail = "APPARENT FAILURE IN PULL OUT    ";
const char* kTorHold = "MAXIMUM MOMENT REACHED IN TORSION ";
const char* kTorFail = "APPARENT FAILURE IN TORSION     ";

class AxialCurve : public ::testing::TestWithParam<CurveCase> {};

std::string head_line(const char* text, int p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", p);
  return std::string("     ** WARNING **  ") + text + "  PILE GROUP" + buf;
}

TEST_P(AxialCurve, ForceCountAndText) {
  const CurveCase& c = GetParam();
  Model m;
  curve_model(m, 3);
  m.runStatus.CurveExtendOption = c.hold;
  m.runStatus.WarningToScratch = c.warn;
  PileOutcome out;
  NodeArray U, Q;
  U.fill(7.0);
  Q.fill(7.0);
  double F = -1.0;
  std::int32_t status = 0;
  auto work = std::make_unique<TransferWork>();
  AXPILE(m, 3, F, c.d, U.data(), Q.data(), status, *work, out);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(F, c.F);
  for (double v : U) EXPECT_EQ(v, 0.0);
  for (double v : Q) EXPECT_EQ(v, 0.0);
  const std::string text = c.text;
  const bool bearing = text.find("BEARING") != std::string::npos;
  EXPECT_EQ(out.BearingCount, bearing ? c.counted : 0);
  EXPECT_EQ(out.PulloutCount, bearing ? 0 : c.counted);
  EXPECT_EQ(out.TorsionCount, 0);
  if (c.counted == 0) {
    EXPECT_TRUE(out.messages.empty());
    return;
  }
  const auto& lines = out.messages.lines();
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_EQ(l.first, 25);
  EXPECT_EQ(lines[0].second, "");
  EXPECT_EQ(lines[1].second, head_line(c.text, 3));
  EXPECT_EQ(lines[2].second, "                    AX. DISP.=" + io::format_exp(c.d, 12, 4) + " > " +
                                 io::format_exp(c.end, 12, 4) + "     AX. FORCE=" + io::format_exp(c.F, 12, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxialCurve,
    ::testing::Values(CurveCase{"first_point", -0.5, 1, 1, -1e5, 0, "", 0},
                      CurveCase{"at_point", 0.2, 1, 1, 1e5, 0, "", 0},
                      CurveCase{"between", 0.6, 1, 1, 1.5e5, 0, "", 0},
                      CurveCase{"between_neg", -0.25, 0, 1, -5e4, 0, "", 0},
                      CurveCase{"last_point", 1.0, 0, 1, 2e5, 0, "", 0},
                      CurveCase{"bear_hold", 1.5, 1, 1, 2e5, 1, kBearHold, 1.0},
                      CurveCase{"bear_fail", 1.5, 0, 1, 0.0, 1, kBearFail, 1.0},
                      CurveCase{"pull_hold", -0.7, 1, 1, -1e5, 1, kPullHold, -0.5},
                      CurveCase{"pull_fail", -0.7, 0, 1, 0.0, 1, kPullFail, -0.5},
                      CurveCase{"bear_silent", 1.5, 1, 0, 2e5, 0, kBearHold, 1.0},
                      CurveCase{"pull_silent", -0.7, 0, 0, 0.0, 0, kPullFail, -0.5}),
    [](const ::testing::TestParamInfo<CurveCase>& i) { return std::string(i.param.name); });

TEST(AxialCurve, ExactWarningText) {
  Model m;
  curve_model(m, 3);
  testing::set_curve(m.pileAnalysis.axialCurves.User[0], {{0.0, 0.0}, {1.0, 2e5}});
  m.runStatus.WarningToScratch = 1;
  PileOutcome out;
  NodeArray U, Q;
  double F = 0;
  std::int32_t status = 0;
  auto work = std::make_unique<TransferWork>();
  AXPILE(m, 3, F, 1.5, U.data(), Q.data(), status, *work, out);
  ASSERT_EQ(out.messages.lines().size(), 3u);
  EXPECT_EQ(out.messages.lines()[1].second,
            "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    3");
  EXPECT_EQ(out.messages.lines()[2].second,
            "                    AX. DISP.=  0.1500E+01 >   0.1000E+01     AX. FORCE=  0.2000E+06");
}

TEST(AxialCurve, PlaneRowsWordTheirWarningsApart) {
  // The same four ends of the curve through the plane analysis: forces and counts as
  // in space, the texts its own (no comma after BEARING).
  const struct {
    double d;
    int hold;
    double F;
    const char* text;
  } rows[] = {{1.5, 1, 2e5, "MAXIMUM LOAD REACHED IN BEARING  "},
              {1.5, 0, 0.0, "APPARENT FAILURE IN BEARING     "},
              {-0.7, 1, -1e5, "MAXIMUM LOAD REACHED IN PULLOUT  "},
              {-0.7, 0, 0.0, "APPARENT FAILURE IN PULL OUT    "}};
  for (const auto& r : rows) {
    Model m;
    curve_model(m, 3);
    m.runStatus.CurveExtendOption = r.hold;
    m.runStatus.WarningToScratch = 1;
    PileOutcome out;
    NodeArray U, Q;
    double F = -1.0;
    std::int32_t status = 0;
    auto work = std::make_unique<TransferWork>();
    AXPILE2D(m, 2, F, r.d, U.data(), Q.data(), status, *work, out);
    EXPECT_EQ(status, 0) << r.text;
    EXPECT_DOUBLE_EQ(F, r.F) << r.text;
    EXPECT_EQ(out.BearingCount + out.PulloutCount, 1) << r.text;
    EXPECT_EQ(out.BearingCount, r.d > 0 ? 1 : 0) << r.text;
    ASSERT_EQ(out.messages.lines().size(), 3u);
    EXPECT_EQ(out.messages.lines()[1].second, head_line(r.text, 2));
  }
}

TEST(AxialCurve, ZeroDisplacementNeedsNoCurve) {
  Model m;
  curve_model(m, 1);
  m.pileTables.arrays.LsCurve[0] = 9;  // no such curve: d = 0 never looks
  m.runStatus.WarningToScratch = 1;
  PileOutcome out;
  NodeArray U, Q;
  double F = 5.0;
  std::int32_t status = 0;
  auto work = std::make_unique<TransferWork>();
  AXPILE(m, 1, F, 0.0, U.data(), Q.data(), status, *work, out);
  EXPECT_EQ(F, 0.0);
  EXPECT_TRUE(out.messages.empty());
}

class TorsionCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(TorsionCurve, TorqueCountAndText) {
  const CurveCase& c = GetParam();
  Model m;
  curve_model(m, 2);
  m.runStatus.CurveExtendOption = c.hold;
  m.runStatus.WarningToScratch = c.warn;
  PileOutcome out;
  const double u[6] = {0, 0, 0, c.d, 0, 0};
  double T = -1;
  PILETORS(m, 2, T, u, out);
  EXPECT_DOUBLE_EQ(T, c.F);
  EXPECT_EQ(out.TorsionCount, c.counted);
  EXPECT_EQ(out.BearingCount + out.PulloutCount, 0);
  if (c.counted == 0) {
    EXPECT_TRUE(out.messages.empty());
    return;
  }
  ASSERT_EQ(out.messages.lines().size(), 3u);
  EXPECT_EQ(out.messages.lines()[1].second, head_line(c.text, 2));
  EXPECT_EQ(out.messages.lines()[2].second, "                    ROTATION =" + io::format_exp(c.d, 12, 4) + " > " +
                                                io::format_exp(c.end, 12, 4) + "     T. MOMENT=" +
                                                io::format_exp(c.F, 12, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TorsionCurve,
    ::testing::Values(CurveCase{"zero", 0.0, 1, 1, 0.0, 0, "", 0}, CurveCase{"between", 0.6, 1, 1, 1.5e5, 0, "", 0},
                      CurveCase{"pos_hold", 1.5, 1, 1, 2e5, 1, kTorHold, 1.0},
                      CurveCase{"pos_fail", 1.5, 0, 1, 0.0, 1, kTorFail, 1.0},
                      CurveCase{"neg_hold", -0.7, 1, 1, -1e5, 1, kTorHold, -0.5},
                      CurveCase{"neg_fail", -0.7, 0, 1, 0.0, 1, kTorFail, -0.5},
                      CurveCase{"neg_silent", -0.7, 1, 0, -1e5, 0, kTorHold, -0.5}),
    [](const ::testing::TestParamInfo<CurveCase>& i) { return std::string(i.param.name); });

TEST(TorsionCurve, ZeroTwistIsLookedUp) {
  // A curve that starts at 0.001 rad puts a zero twist before its first point.
  Model m;
  curve_model(m, 1);
  testing::set_curve(m.pileAnalysis.torqueCurves.User[0], {{0.001, 10.0}, {0.1, 1e5}});
  m.runStatus.WarningToScratch = 1;
  m.runStatus.CurveExtendOption = 1;
  PileOutcome out;
  const double u[6] = {};
  double T = -1;
  PILETORS(m, 1, T, u, out);
  EXPECT_EQ(T, 10.0);
  EXPECT_EQ(out.TorsionCount, 1);
}

TEST(CurveSlope, SegmentReachingTheOrigin) {
  CurveTable c;
  testing::set_curve(c, {{-0.5, -1e5}, {0.0, 0.0}, {0.2, 1e5}});
  EXPECT_DOUBLE_EQ(curve_origin_slope(c), 2e5);
  testing::set_curve(c, {{0.0, 0.0}, {0.2, 1e5}, {1.0, 2e5}});
  EXPECT_DOUBLE_EQ(curve_origin_slope(c), 5e5);
  testing::set_curve(c, {{-1.0, -3.0}, {-0.5, -1.0}});  // all below 0: the last segment
  EXPECT_DOUBLE_EQ(curve_origin_slope(c), 4.0);
}

}  // namespace
}  // namespace pilecap
