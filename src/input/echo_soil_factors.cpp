// TABLES J1, J2 and K: depth factors, soil movement, and the reduction factors for
// closely spaced piles, computed for the reduction mode and combined over the two
// lateral directions.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/field_writers.h"
#include "common/lceqld.h"
#include "common/units.h"
#include "input/echo_soil.h"
#include "io/format.h"
#include "soil/group_reduction.h"

namespace pilecap {

namespace {

using I = std::int64_t;

io::Channel& out(Model& m) { return m.channels[32]; }

// One factor table: the heading with its direction and estimate text, the rows.
void factor_table(Model& m, std::string_view direction, std::string_view estimate, const std::vector<double>& p,
                  const std::vector<double>& y) {
  static const io::Format kTitle("(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',A)");
  static const io::Format kEstimate("(7X,A)");
  static const io::Format kBlank("(7X,33X)");
  static const io::Format kColumns("(7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
  io::Channel& ch = out(m);
  ch.write(kTitle, {direction});
  if (!estimate.empty()) ch.write(kEstimate, {estimate});
  ch.write(kBlank, {});
  ch.write(kColumns, {});
  for (std::int32_t i = 1; i <= m.pileTables.PileCount; ++i) {
    const std::size_t e = pile_slot(i);
    WRBLNK(ch, 12);
    WRINT(ch, 5, i);
    WRBLNK(ch, 5);
    WRREAL(ch, 12, 4, e < p.size() ? p[e] : 0.0);
    WRBLNK(ch, 1);
    WRREAL(ch, 12, 4, e < y.size() ? y[e] : 0.0);
    WREOL(ch);
  }
}

// Equivalent load of load case 1; a run without load cases has none.
std::array<double, 6> case_one_load(const Model& m) {
  std::array<double, 6> load{};
  if (!m.input.loadCaseTables.Case.empty()) LCEQLDE(m, 1, load);
  return load;
}

// The diameter of the report: that of the property set of pile entry 1 (0 without piles).
double report_diameter(const Model& m) {
  if (m.pileTables.PileCount < 1) return 0.0;
  return group_set_diameter(m, m.pileTables.PileGroupOf[pile_slot(1)]);
}

void diameter_line(Model& m, double value, std::string_view label) {
  static const io::Format kLine("(/,7X,'PILE DIAMETER = ',F10.3,1X,A)");
  out(m).write(kLine, {value, label});
}

void average_line(Model& m) {
  static const io::Format kLine("(/,7X,'AVERAGE DIAMETER IS USED TO GET RATIO S/B')");
  out(m).write(kLine, {});
}

std::string sign_mark(double v) { return v < 0.0 ? "(-)" : "(+)"; }

// Direction 1 := the weighted root-sum-square of both directions; the direction-1
// factors are kept first.
void combine(Model& m, double a, double b) {
  GroupReductionFactors& r = m.input.groupReductionFactors;
  const double c = std::sqrt(a * a + b * b);
  const double wy = a / c, wz = b / c;
  for (std::int32_t i = 1; i <= m.pileTables.PileCount; ++i) {
    const std::size_t e = pile_slot(i);
    r.KeptPFactor1[e] = r.PFactor1[e];
    r.KeptYFactor1[e] = r.YFactor1[e];
    const double p1 = wy * r.KeptPFactor1[e], p2 = wz * r.PFactor2[e];
    const double y1 = wy * r.KeptYFactor1[e], y2 = wz * r.YFactor2[e];
    r.PFactor1[e] = std::sqrt(p1 * p1 + p2 * p2);
    r.YFactor1[e] = std::sqrt(y1 * y1 + y2 * y2);
  }
}

void heading(Model& m) {
  static const io::Format kHead("(/,/,/,5X,'* TABLE K *   REDUCTION FACTORS        ')");
  out(m).write(kHead, {});
}

void spatial(Model& m) {
  GroupReductionFactors& r = m.input.groupReductionFactors;
  const std::int32_t mode = r.ReductionMode;
  const bool average = m.input.depthFactorSets.Option != 0;
  if (mode == 2 || mode == 4) {
    heading(m);
    factor_table(m, " ALONG Y-DIRECTION", "", r.KeptPFactor1, r.KeptYFactor1);
    factor_table(m, " ALONG Z-DIRECTION", "", r.PFactor2, r.YFactor2);
    return;
  }
  if (mode == 1) {
    const std::array<double, 6> load = case_one_load(m);
    const double fy = load[1], fz = load[2], my = load[4], mz = load[5];
    GRPRF1(m, fy < 0.0 ? -1.0 : 1.0);
    GRPRF2(m, fz < 0.0 ? -1.0 : 1.0);
    heading(m);
    if (average)
      average_line(m);
    else
      diameter_line(m, OUTMM(m, report_diameter(m)), m.unitLabels.SectionLength3());
    const std::string text = "ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF ";
    factor_table(m, " ALONG Y-DIRECTION", text + "Y-FORCE " + sign_mark(fy), r.PFactor1, r.YFactor1);
    factor_table(m, " ALONG Z-DIRECTION", text + "Z-FORCE " + sign_mark(fz), r.PFactor2, r.YFactor2);
    double a = std::fabs(fy), b = std::fabs(fz);
    if (a == 0.0 && b == 0.0) {
      a = std::fabs(mz);
      b = std::fabs(my);
    }
    if (a == 0.0 && b == 0.0) a = b = 1.0;
    combine(m, a, b);
    return;
  }
  if (mode == 3) {
    const double v1 = r.Movement1, v2 = r.Movement2;
    GRPRF1(m, v1 < 0.0 ? -1.0 : 1.0);
    GRPRF2(m, v2 < 0.0 ? -1.0 : 1.0);
    heading(m);
    if (!average) diameter_line(m, report_diameter(m), m.unitLabels.SmallLength3());
    const std::string text = "ESTIMATED BASED ON DEFINED MOVEMENT IN THE ";
    factor_table(m, " ALONG Y-DIRECTION", text + "Y-DIRECTION OF " + sign_mark(v1), r.PFactor1, r.YFactor1);
    factor_table(m, " ALONG Z-DIRECTION", text + "Z-DIRECTION OF " + sign_mark(v2), r.PFactor2, r.YFactor2);
    double a = std::fabs(v1), b = std::fabs(v2);
    if (a == 0.0 && b == 0.0) a = b = 1.0;
    combine(m, a, b);
  }
}

void plane(Model& m) {
  GroupReductionFactors& r = m.input.groupReductionFactors;
  const std::int32_t mode = r.ReductionMode;
  if (mode == 0) return;
  const std::array<double, 6> load = case_one_load(m);
  if (mode == 1) GRPRF1(m, load[1] < 0.0 ? -1.0 : 1.0);
  if (mode == 3) GRPRF1(m, r.Movement1 < 0.0 ? -1.0 : 1.0);
  heading(m);
  if ((mode == 1 || mode == 3) && m.input.depthFactorSets.Option == 0)
    diameter_line(m, OUTMM(m, report_diameter(m)), m.unitLabels.SectionLength3());
  factor_table(m, "", "", r.PFactor1, r.YFactor1);
}

}  // namespace

void echo_depth_factors(Model& m) {
  const DepthFactorSets& d = m.input.depthFactorSets;
  if (d.UseFlag != 1) return;
  static const io::Format kHead("(/,/,/,5X,'* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ')");
  static const io::Format kCount("(/,7X,'NUM OF SETS :',I3)");
  static const io::Format kSet("(/,8X,'  SET',I3,10X,'NUM OF POINTS',I3,/)");
  static const io::Format kColumns("(12X,'     DEPTH,',A,10X,'P-FACTOR   ',10X,'Y-FACTOR   ')");
  io::Channel& ch = out(m);
  ch.write(kHead, {});
  if (d.SetCount < 1) return;
  ch.write(kCount, {static_cast<I>(d.SetCount)});
  for (std::size_t s = 0; s < d.Set.size(); ++s) {
    const DepthFactorSet& set = d.Set[s];
    ch.write(kSet, {static_cast<I>(s + 1), static_cast<I>(set.PointCount)});
    ch.write(kColumns, {m.unitLabels.LargeLength2()});
    for (std::size_t j = 0; j < set.Depth.size(); ++j) {
      WRBLNK(ch, 11);
      WRREAL(ch, 12, 5, OUTFT(m, set.Depth[j]));
      WRBLNK(ch, 9);
      WRREAL(ch, 12, 5, set.PFactor[j]);
      WRBLNK(ch, 9);
      WRREAL(ch, 12, 5, set.YFactor[j]);
      WREOL(ch);
    }
  }
}

void echo_soil_movement(Model& m) {
  const SoilMovement& s = m.input.soilMovement;
  if (s.SectionSwitch != 1) return;
  static const io::Format kHead("(/,/,/,5X,'* TABLE J2 *  SOIL MOVEMENT DATA       ')");
  static const io::Format kSpatial1("(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR',13X,'MOVE Z-DIR')");
  static const io::Format kSpatial2("(12X,5X,9X,2X,A,18X,A,18X,A)");
  static const io::Format kPlane1("(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR')");
  static const io::Format kPlane2("(12X,5X,9X,2X,A,18X,A)");
  io::Channel& ch = out(m);
  const bool spatialRun = m.runStatus.AnalysisType == 3;
  const std::string_view ll = m.unitLabels.LargeLength2(), sl = m.unitLabels.SmallLength2();
  ch.write(kHead, {});
  if (spatialRun) {
    ch.write(kSpatial1, {});
    ch.write(kSpatial2, {ll, sl, sl});
  } else {
    ch.write(kPlane1, {});
    ch.write(kPlane2, {ll, sl});
  }
  for (std::size_t i = 0; i < s.Depth.size(); ++i) {
    WRBLNK(ch, 10);
    WRINT(ch, 5, static_cast<I>(i + 1));
    WRBLNK(ch, 11);
    WRREAL(ch, 12, 5, OUTFT(m, s.Depth[i]));
    WRBLNK(ch, 9);
    WRREAL(ch, 12, 5, i < s.MoveY.size() ? s.MoveY[i] : 0.0);
    if (spatialRun) {
      WRBLNK(ch, 9);
      WRREAL(ch, 12, 5, i < s.MoveZ.size() ? s.MoveZ[i] : 0.0);
    }
    WREOL(ch);
  }
}

void echo_reduction_factors(Model& m) {
  if (m.runStatus.AnalysisType == 2)
    plane(m);
  else
    spatial(m);
}

}  // namespace pilecap
