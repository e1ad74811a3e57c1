// The section lookups on a hand-made two-section pile: 50 ft long, section 1 from 0 to
// 30 ft tapering from 24 to 18 in, section 2 from 30 to 50 ft at 18 in. Every column
// gets its own top and bottom values so that a lookup reading the wrong column, the
// wrong section or the wrong end fails.
#include <gtest/gtest.h>

#include "common/pile_tables.h"
#include "soil/section_props.h"

namespace pilecap {
namespace {

constexpr double ft = 12.0;

PileTables two_section_pile(double headX) {
  PileTables t;
  t.PileCount = 1;
  t.size_piles(1);
  t.PileHeadDepth[pile_slot(1)] = headX;
  t.size_sets(3);
  t.groupProps[0].SectionCount = 2;
  t.GroupPileLength[0] = 50 * ft;
  t.sections[0].LookupEnd = 1.2 * 50 * ft;
  PileSectionProps& a = t.sections[0].Props[0];
  PileSectionProps& b = t.sections[0].Props[1];
  a.Top = 0;
  a.Bottom = 30 * ft;
  b.Top = 30 * ft;
  b.Bottom = 50 * ft;
  // Section 1 tapers; section 2 is prismatic.
  a.DiamTop = 24, a.DiamBot = 18, b.DiamTop = 18, b.DiamBot = 18;
  a.IzTop = 100, a.IzBot = 40, b.IzTop = 30, b.IzBot = 30;
  a.IyTop = 200, a.IyBot = 80, b.IyTop = 60, b.IyBot = 60;
  a.AreaTop = 10, a.AreaBot = 4, b.AreaTop = 3, b.AreaBot = 3;
  a.GJTop = 1000, a.GJBot = 400, b.GJTop = 300, b.GJBot = 300;
  a.MnTop = 50, a.MnBot = 20, b.MnTop = 15, b.MnBot = 15;
  a.VnTop = 5, a.VnBot = 2, b.VnTop = 1.5, b.VnBot = 1.5;
  a.EI1Top = 7e9, a.EI1Bot = 4e9, b.EI1Top = 3e9, b.EI1Bot = 3e9;
  a.EI2Top = 8e9, a.EI2Bot = 5e9, b.EI2Top = 2e9, b.EI2Bot = 2e9;
  a.Dim1 = 1, b.Dim1 = 2, a.Dim2 = 3, b.Dim2 = 4;
  a.Shape = 1, b.Shape = 5;
  t.sections[0].Aux[0] = {1, 1, 11, 12, 4e6, 3.5e6};
  t.sections[0].Aux[1] = {2, 0, 21, 22, 3e6, 3e6};
  // Set 2: diameters that interpolate to nothing; set 3: no sections.
  t.groupProps[1].SectionCount = 2;
  t.GroupPileLength[1] = 50 * ft;
  t.sections[1].Props[0] = a;
  t.sections[1].Props[1] = b;
  t.sections[1].Props[0].DiamTop = t.sections[1].Props[0].DiamBot = 0;
  t.sections[1].Props[1].DiamBot = 0;
  return t;
}

using Real = double (*)(const PileTables&, std::int32_t, std::int32_t, double);
using Int = std::int32_t (*)(const PileTables&, std::int32_t, std::int32_t, double);

struct RealCase {
  const char* what;
  Real fn;
  double d;  // distance from the head
  double expected;
};

TEST(SectionLookups, ValuesAlongThePile) {
  const RealCase rows[] = {
      // Linear: interpolated in the section, head values above, last bottom below, a
      // boundary to the upper section.
      {"dia mid section 1", SECTDIA, 15 * ft, 21},
      {"dia at the boundary", SECTDIA, 30 * ft, 18},
      {"dia above the head", SECTDIA, -5 * ft, 24},
      {"dia below the tip", SECTDIA, 60 * ft, 18},
      {"I1 mid", SECTI1, 15 * ft, 70},
      {"I1 boundary", SECTI1, 30 * ft, 40},
      {"I1 just below boundary", SECTI1, 30 * ft + 1e-9, 30},
      {"I2 quarter", SECTI2, 7.5 * ft, 170},
      {"I2 below", SECTI2, 51 * ft, 60},
      {"area mid", SECTAREA, 15 * ft, 7},
      {"area above", SECTAREA, -1, 10},
      {"GJ mid", SECTGJ, 15 * ft, 700},
      {"Mn mid", SECTMN, 15 * ft, 35},
      {"Vn boundary", SECTVN, 30 * ft, 2},
      {"Vn section 2", SECTVN, 40 * ft, 1.5},
      {"EI1 mid", SECTEI1, 15 * ft, 5.5e9},
      {"EI1 below", SECTEI1, 80 * ft, 3e9},
      {"EI2 head", SECTEI2, 0, 8e9},
      {"EI2 section 2", SECTEI2, 45 * ft, 2e9},
      // Per section: constant within a section, same boundary rule.
      {"dim1 boundary", SECTDIM1, 30 * ft, 1},
      {"dim1 section 2", SECTDIM1, 31 * ft, 2},
      {"dim1 above", SECTDIM1, -1 * ft, 1},
      {"dim2 below", SECTDIM2, 70 * ft, 4},
      // By section tops: a boundary goes to the lower section; beyond 1.2 L the last.
      {"E section 1", SECTE, 29 * ft, 4e6},
      {"E at the boundary", SECTE, 30 * ft, 3e6},
      {"E above the head", SECTE, -3 * ft, 4e6},
      {"E at 1.2 L", SECTE, 60 * ft, 3e6},
      {"E beyond 1.2 L", SECTE, 100 * ft, 3e6},
  };
  // The same values with the head at X = 0 and at X = 2 ft.
  for (double head : {0.0, 2 * ft}) {
    const PileTables t = two_section_pile(head);
    for (const RealCase& r : rows) EXPECT_DOUBLE_EQ(r.fn(t, 1, 1, r.d + head), r.expected) << r.what << ", head " << head;
  }
}

TEST(SectionLookups, IntegerLookups) {
  struct Row {
    const char* what;
    Int fn;
    double d;
    std::int32_t expected;
  };
  const Row rows[] = {
      {"shape boundary", SECTSHP, 30 * ft, 1},   {"shape section 2", SECTSHP, 30.5 * ft, 5},
      {"shape below", SECTSHP, 55 * ft, 5},      {"idx1 section 1", SECTIDX1, 0, 11},
      {"idx1 boundary", SECTIDX1, 30 * ft, 21},  {"idx2 section 1", SECTIDX2, 29.9 * ft, 12},
      {"idx2 beyond", SECTIDX2, 65 * ft, 22},    {"idx2 above", SECTIDX2, -2 * ft, 12},
  };
  const PileTables t = two_section_pile(2 * ft);
  for (const Row& r : rows) EXPECT_EQ(r.fn(t, 1, 1, r.d + 2 * ft), r.expected) << r.what;
}

TEST(SectionLookups, DiameterFloorTakesTheLastSectionsTop) {
  const PileTables t = two_section_pile(0);
  // Set 2 interpolates to 0 in section 1 and below the tip: the floor gives 18.
  EXPECT_EQ(SECTDIA(t, 1, 2, 10 * ft), 18.0);
  EXPECT_EQ(SECTDIA(t, 1, 2, 60 * ft), 18.0);
  // Other lookups have no floor.
  EXPECT_EQ(SECTI1(t, 1, 2, 60 * ft), 30.0);
}

TEST(SectionLookups, SetWithoutSectionsReadsZeroes) {
  const PileTables t = two_section_pile(0);
  for (double d : {-1.0, 0.0, 100.0}) {
    EXPECT_EQ(SECTDIA(t, 1, 3, d), 0.0);
    EXPECT_EQ(SECTEI1(t, 1, 3, d), 0.0);
    EXPECT_EQ(SECTE(t, 1, 3, d), 0.0);
    EXPECT_EQ(SECTIDX1(t, 1, 3, d), 0);
    EXPECT_EQ(SECTDIM2(t, 1, 3, d), 0.0);
  }
}

TEST(SectionLookups, ZeroLengthSectionGivesItsTopValue) {
  PileTables t = two_section_pile(0);
  PileSectionProps& a = t.sections[0].Props[0];
  a.Bottom = a.Top;  // section 1 from 0 to 0
  const double v = SECTAREA(t, 1, 1, 0.0);
  EXPECT_EQ(v, 10.0);
  EXPECT_EQ(SECTDIA(t, 1, 1, 0.0), 24.0);
}

// The stiffness of both axes along a list of positions (one search resumed from node
// to node) against the single lookups: down the pile through both sections and across
// the boundary, above the head and below the tip, then back up (the search must start
// again), in a set of three sections whose middle one has no length, and in a set
// without sections.
TEST(SectionLookups, StiffnessAlongThePileIsTheSingleLookups) {
  PileTables t = two_section_pile(6.0);
  t.groupProps[1].SectionCount = 3;
  t.sections[1].Props[2] = t.sections[1].Props[1];
  t.sections[1].Props[1].Bottom = t.sections[1].Props[1].Top;  // 30 ft to 30 ft
  t.sections[1].Props[2].EI1Top = 2.5e9;
  const double x[] = {0.0,          6.0,     6.0 + 15 * ft, 6.0 + 30 * ft, 6.0 + 30 * ft + 1e-9,
                      6.0 + 40 * ft, 6.0 + 50 * ft, 6.0 + 60 * ft, 6.0 + 10 * ft, 6.0 + 30 * ft,
                      6.0 + 45 * ft, -3.0};
  constexpr int count = sizeof x / sizeof x[0];
  for (const std::int32_t set : {1, 2, 3}) {
    double ei1[count], ei2[count];
    section_ei_along(t, 1, set, x, count, ei1, ei2);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(ei1[i], SECTEI1(t, 1, set, x[i])) << "set " << set << ", x " << x[i];
      EXPECT_EQ(ei2[i], SECTEI2(t, 1, set, x[i])) << "set " << set << ", x " << x[i];
    }
  }
}

}  // namespace
}  // namespace pilecap
