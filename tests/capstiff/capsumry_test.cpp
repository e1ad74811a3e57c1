// The tables of one DOF point (CAPSUMRY) from hand-made point results scratch files.
#include <gtest/gtest.h>

#include "capsol/flex_records.h"
#include "capstiff/capsumry.h"
#include "flex_fixture.h"

namespace pilecap {
namespace {

using testing::FlexFiles;
using testing::real;
using testing::sp;

const double kLevel1[6] = {0.0, 1.08098914e-4, 0.0, 0.0, 0.0, -1.96792134e-7};

// Level 1 of DOF 2 solved under 50 lb, level 2 failed.
void spatial_point(FlexFiles& f) {
  write_flex_level(*f.m, 1, 6, 50.0, kLevel1);
  write_flex_failure(*f.m, 2, 2, 6);
}

struct Summary {
  std::int32_t open = 1;  // the point file's open flag, set as the case loop leaves it
  std::int32_t status = 0;
};

// CAPSUMRY in `mode` on point p of the files of f over `levels` levels.
Summary summarise(FlexFiles& f, std::int32_t mode, std::int32_t p, std::int32_t levels, std::int32_t analysis = 3) {
  Summary s;
  CAPSUMRY(*f.m, mode, p, levels, analysis, analysis == 2 ? 3 : 6, s.open, s.status);
  return s;
}

// The point file after a summary that ends the point: the flag cleared, the file closed.
void expect_point_file_closed(FlexFiles& f, const Summary& s) {
  EXPECT_EQ(s.open, 0);
  EXPECT_FALSE(f.m->channels[12].is_open());
}

TEST(Capsumry, SpatialTablesOfASolvedAndAFailedLevel) {
  FlexFiles f;
  spatial_point(f);
  const Summary s = summarise(f, 2, 2, 2);
  EXPECT_EQ(s.status, 0);
  expect_point_file_closed(f, s);

  const double S[6] = {0.0, 2.16197828e-06, 0.0, 0.0, 0.0, -3.93584268e-09};
  std::string disp = sp(10), flex = sp(5) + "    1";
  for (int i = 0; i < 6; ++i) {
    disp += real(15, 5, kLevel1[i]);
    flex += real(15, 5, S[i]);
  }
  const std::string names = sp(5) + "    N" + sp(9) + "S12" + sp(3) + sp(9) + "S22" + sp(3) + sp(9) + "S32" + sp(3) +
                            sp(9) + "S42" + sp(3) + sp(9) + "S52" + sp(3) + sp(9) + "S62";
  const std::string units =
      sp(9) + sp(7) + "IN/LBS" + sp(2) + sp(7) + "IN/LBS" + sp(2) + sp(7) + "IN/LBS" + sp(2) + sp(6) + "RAD/LBS" +
      sp(2) + sp(6) + "RAD/LBS" + sp(2) + sp(6) + "RAD/LBS";
  const std::string failed = sp(5) + "    2" + sp(5) + "NO CONVERGENCE ON PILE CAP";
  EXPECT_EQ(f.lines(16),
            (std::vector<std::string>{
                "", sp(5) + "    N" + sp(5) + "FORCE,LBS",
                sp(15) + "DISP X,IN" + sp(6) + "DISP Y,IN" + sp(6) + "DISP Z,IN" + sp(6) + "ROT X,RAD" + sp(6) +
                    "ROT Y,RAD" + sp(6) + "ROT Z,RAD",
                sp(5) + "    1" + real(15, 5, 50.0) + " ", disp + " ", failed, "", names, units, flex + " ", failed}));
  EXPECT_EQ(f.lines(18), (std::vector<std::string>{"", names, units, flex + " ", failed}));
  // The detail file: level, F, d_p, then d_1 .. d_6, unconverted.
  std::string detail = sp(5) + "    1" + sp(4) + real(18, 8, 50.0) + sp(4) + real(18, 8, kLevel1[1]) + sp(4);
  std::string zeros = sp(5) + "   -2" + sp(4) + real(18, 8, 0.0) + sp(4) + real(18, 8, 0.0) + sp(4);
  for (int i = 0; i < 6; ++i) {
    detail += real(18, 8, kLevel1[i]) + sp(4);
    zeros += real(18, 8, 0.0) + sp(4);
  }
  EXPECT_EQ(f.lines(14), (std::vector<std::string>{detail + " ", zeros + " "}));
}

TEST(Capsumry, UnitsAndHeadingsByLoadedDofAndOutputUnits) {
  struct Row {
    std::int32_t analysis, p, kip;
    std::string loadHead;   // the line after the empty one
    std::string flexUnits;  // the units line of the flexibility table
  };
  const Row rows[] = {
      {3, 4, 0, sp(9) + "N  MOMENT,LBS-IN",
       sp(14) + "IN/IN-LBS" + sp(6) + "IN/IN-LBS" + sp(6) + "IN/IN-LBS" + sp(6) + "RAD/IN-LBS" + sp(5) + "RAD/IN-LBS" +
           sp(5) + "RAD/IN-LBS"},
      {3, 1, 1, sp(9) + "N     FORCE,KIP",
       sp(16) + "IN/KIP" + sp(9) + "IN/KIP" + sp(9) + "IN/KIP" + sp(8) + "RAD/KIP" + sp(8) + "RAD/KIP" + sp(8) +
           "RAD/KIP"},
      {2, 1, 0, sp(9) + "N" + sp(7) + "FORCE,LBS" + sp(5) + "VERT. DISP,IN" + sp(4) + "HOR. DISP Y,IN" + sp(4) +
                    "ROTATION Z,RAD",
       sp(20) + "IN/LBS" + sp(12) + "IN/LBS" + sp(11) + "RAD/LBS"},
      {2, 3, 1, sp(9) + "N" + sp(5) + "MOMENT,KIP-IN" + sp(3) + "VERT. DISP,IN" + sp(4) + "HOR. DISP Y,IN" + sp(4) +
                    "ROTATION Z,RAD",
       sp(19) + "IN/IN-KIP" + sp(9) + "IN/IN-KIP" + sp(8) + "RAD/IN-KIP"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.loadHead);
    FlexFiles f(1, r.kip, r.analysis);
    const std::int32_t dof = r.analysis == 2 ? 3 : 6;
    const double disp[6] = {0.25, -0.5, 2e-3, 0, 0, 0};
    write_flex_level(*f.m, 1, dof, 4000.0, disp);
    ASSERT_EQ(summarise(f, 2, r.p, 1, r.analysis).status, 0);
    const auto out = f.lines(16);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[1], r.loadHead);
    const double k = r.kip == 1 ? 1000.0 : 1.0;
    if (r.analysis == 2) {
      // Two lines per level: the load, then the displacements under their headings.
      EXPECT_EQ(out[2], sp(5) + "    1" + sp(7) + real(14, 5, 4000.0 / k) + " ");
      EXPECT_EQ(out[3], sp(29) + real(14, 5, 0.25) + sp(4) + real(14, 5, -0.5) + sp(4) + real(14, 5, 2e-3) + sp(4) + " ");
      EXPECT_EQ(out[5], sp(5) + "    N" + sp(2) + sp(9) + "S1" + std::to_string(r.p) + sp(6) + sp(9) + "S2" +
                            std::to_string(r.p) + sp(6) + sp(9) + "S3" + std::to_string(r.p));
      EXPECT_EQ(out[6], r.flexUnits);
      EXPECT_EQ(out[7], sp(5) + "    1" + sp(7) + real(14, 5, 0.25 / 4000.0 * k) + sp(4) +
                            real(14, 5, -0.5 / 4000.0 * k) + sp(4) + real(14, 5, 2e-3 / 4000.0 * k) + sp(4) + " ");
    } else {
      EXPECT_EQ(out[3], sp(5) + "    1" + real(15, 5, 4000.0 / k) + " ");
      EXPECT_EQ(out[7], r.flexUnits);
      EXPECT_DOUBLE_EQ(testing::numbers(out[8], 1)[1], -0.5 / 4000.0 * k);
    }
    EXPECT_EQ(f.lines(18).size(), 4u);
    // The detail file stays in internal units.
    EXPECT_EQ(testing::numbers(f.lines(14)[0], 1)[0], 4000.0);
  }
}

TEST(Capsumry, OtherModesTouchNothing) {
  FlexFiles f;
  spatial_point(f);
  EXPECT_EQ(summarise(f, 0, 2, 2).open, 1);
  EXPECT_TRUE(f.m->channels[12].is_open());
  EXPECT_TRUE(f.lines(16).empty());
  EXPECT_TRUE(f.lines(14).empty());
}

// A file short of its records ends the run instead of reading past its end.
TEST(Capsumry, ShortFileEndsTheRun) {
  FlexFiles f;
  spatial_point(f);
  const Summary s = summarise(f, 2, 2, 3);
  EXPECT_EQ(s.status, 95);
  expect_point_file_closed(f, s);
  ASSERT_GE(f.m->error.detail.size(), 2u);
  EXPECT_EQ(f.m->error.detail[0], "    Names.dat RECORD 16: " + f.path(12));
  EXPECT_EQ(f.m->error.detail[1], "    POINT RESULTS SCRATCH FILE NOT READ BACK IN FULL: LINE 5: THE FILE ENDS");
}

}  // namespace
}  // namespace pilecap
