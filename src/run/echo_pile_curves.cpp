#include "run/echo_pile_curves.h"

#include <algorithm>
#include <string>

#include "common/field_writers.h"
#include "common/model.h"
#include "common/status_messages.h"
#include "common/units.h"
#include "io/format.h"

namespace pilecap {

namespace {

void copy_curves(const InputCurves& in, CurveTables& out) {
  out.UserCount = in.Count;
  out.User.assign(static_cast<std::size_t>(std::max(in.Count, 0)), CurveTable{});
  for (std::int32_t c = 0; c < in.Count; ++c) {
    const InputCurve& ic = in.Curve[static_cast<std::size_t>(c)];
    CurveTable& t = out.User[static_cast<std::size_t>(c)];
    t.PointCount = std::min<std::int32_t>(ic.PointCount, limits::MaxUserCurvePoints);
    for (std::int32_t k = 0; k < t.PointCount; ++k) {
      // The point records give the load (torque) first, the displacement (rotation) second.
      t.X[static_cast<std::size_t>(k)] = ic.Point[static_cast<std::size_t>(k)].Second;
      t.Y[static_cast<std::size_t>(k)] = ic.Point[static_cast<std::size_t>(k)].First;
    }
  }
}

// The first pile that asks for a generated curve (0 when none does).
template <typename Pick>
std::int32_t first_generated(const Model& m, Pick pick) {
  for (std::int32_t p = 1; p <= m.pileTables.PileCount; ++p)
    if (pick(p) == 0) return p;
  return 0;
}

MomentCurvatureSetTable copy_set(const MomentCurvatureSet& in) {
  MomentCurvatureSetTable s;
  s.LevelCount = in.CurveCount;
  s.Level.resize(static_cast<std::size_t>(std::max(in.CurveCount, 0)));
  for (std::int32_t g = 0; g < in.CurveCount; ++g) {
    const MomentCurvatureCurve& c = in.Curve[static_cast<std::size_t>(g)];
    MomentCurvatureLevel& l = s.Level[static_cast<std::size_t>(g)];
    l.AxialLoad = c.AxialLoad;
    l.PointCount = c.PointCount;
    for (std::int32_t k = 0; k < c.PointCount; ++k) {
      l.Moment.push_back(c.Point[static_cast<std::size_t>(k)].First);
      l.Curvature.push_back(c.Point[static_cast<std::size_t>(k)].Second);
    }
  }
  return s;
}

void print_user_sets(Model& m) {
  static const io::Format kHead("(/,/,5X,'  USER DEFINED MOMENT CURVATURE',/,7X,'NUM OF SETS :',I3)");
  static const io::Format kSet("(/,/,7X,'CURVE SET',I3,10X,'NUM OF CURVES',I3,/)");
  static const io::Format kCurve(
      "(/,8X,'CURVE',I3,6X,'        AXIAL LOAD ',3X,E10.3,A,/,/,12X,'POINT',14X,'MOMENT',13X,'CURVATURE',/,"
      "12X,5X,13X,A,'-',A,13X,'RADIAN/',A)");
  io::Channel& out = m.channels[32];
  const MomentCurvatureInput& in = m.input.momentCurvature;
  const UnitLabels& u = m.unitLabels;
  out.write(kHead, {static_cast<std::int64_t>(in.Count)});
  for (std::int32_t s = 1; s <= in.Count; ++s) {
    const MomentCurvatureSet& set = in.Set[static_cast<std::size_t>(s - 1)];
    out.write(kSet, {static_cast<std::int64_t>(s), static_cast<std::int64_t>(set.CurveCount)});
    for (std::int32_t c = 1; c <= set.CurveCount; ++c) {
      const MomentCurvatureCurve& k = set.Curve[static_cast<std::size_t>(c - 1)];
      out.write(kCurve, {static_cast<std::int64_t>(c), OUTKIP(m, k.AxialLoad), u.OutForce4(), u.OutForce4(),
                         u.SmallLength2(), u.SmallLength2()});
      for (std::int32_t i = 1; i <= k.PointCount; ++i) {
        const CurvePoint& pt = k.Point[static_cast<std::size_t>(i - 1)];
        WRBLNK(out, 10);
        WRINT(out, 5, i);
        WRBLNK(out, 11);
        WRREAL(out, 12, 5, OUTKIP(m, pt.First));
        WRBLNK(out, 9);
        WRREAL(out, 12, 5, pt.Second);
        WREOL(out);
      }
    }
  }
}

// Sets of the nonlinear cross sections: one per bending axis (the second axis in a
// spatial run only), numbered on from the user sets. Returns whether any was added.
bool add_section_sets(Model& m) {
  const InputTables& in = m.input;
  SectionTables& st = m.pileAnalysis.sectionTables;
  const bool spatial = m.runStatus.AnalysisType == 3;
  const std::int32_t S = st.SetCount;
  const std::size_t entries = std::min(in.sections.Section.size(), in.sectionData.Entry.size());
  for (std::size_t c = 0; c < entries; ++c) {
    const InputCrossSection& x = in.sections.Section[c];
    if (x.Kind != 1 || x.SectionType == 10) continue;
    st.Set.push_back(copy_set(in.sectionData.Entry[c].Axis[0]));
    if (spatial) st.Set.push_back(copy_set(in.sectionData.Entry[c].Axis[1]));
  }
  st.SetCount = static_cast<std::int32_t>(st.Set.size());
  return st.SetCount > S;
}

void copy_aux_file(Model& m) {
  static const io::Format kHead("(/,/,5X,'  INTERNALLY GENERATED MOMENT CURVATURE',/)");
  io::Channel& out = m.channels[32];
  out.write(kHead, {});
  io::Channel& aux = m.channels[33];
  std::string line;
  while (aux.read_line(line)) {
    if (line.size() > 256) line.resize(256);
    WRTRIM(out, line);
    WREOL(out);
  }
}

}  // namespace

void echo_pile_curves(Model& m) {
  PileTables& t = m.pileTables;
  std::int32_t largest = 0;
  for (std::int32_t n : t.GroupIncrements) largest = std::max(largest, n);
  m.pileAnalysis.size_results(t.PileCount + 1, largest);
  if (m.runControl.AxialCurveInput == 1) copy_curves(m.input.userLs, m.pileAnalysis.axialCurves);
  if (m.runStatus.AnalysisType == 3 && m.runStatus.TorqueCurveInput == 1)
    copy_curves(m.input.userTr, m.pileAnalysis.torqueCurves);
  echo_moment_curvature(m);
}

void refuse_generated_curves(Model& m, std::int32_t& status) {
  const PileTables& t = m.pileTables;
  // Load-settlement curves (the place of TABLE H).
  if (m.soilTables.layers.LayerCount >= 1) {
    const std::int32_t p = first_generated(m, [&](std::int32_t q) { return t.arrays.LsCurve[pile_slot(q)]; });
    if (p != 0) {
      m.fail(status, kStatusNotAvailable,
             {"    PILE " + std::to_string(p) + " ASKS FOR A GENERATED LOAD-SETTLEMENT CURVE"});
      return;
    }
  }
  // Torque-rotation curves (the place of TABLE I), spatial runs only.
  if (m.runStatus.AnalysisType == 3) {
    if (m.soilTables.layers.LayerCount >= 1) {
      const std::int32_t p = first_generated(m, [&](std::int32_t q) { return t.arrays.TrCurve[pile_slot(q)]; });
      if (p != 0) {
        m.fail(status, kStatusNotAvailable,
               {"    PILE " + std::to_string(p) + " ASKS FOR A GENERATED TORQUE-ROTATION CURVE"});
        return;
      }
    }
  }
}

void echo_moment_curvature(Model& m) {
  static const io::Format kTableJ("(/,/,/,5X,'* TABLE J *   MOMENT CURVATURE SETS    ')");
  SectionTables& st = m.pileAnalysis.sectionTables;
  const std::int32_t S = m.input.momentCurvature.Count;
  m.generalOptions.MomentCurvatureCount = S;
  st.Set.clear();
  for (std::int32_t s = 0; s < S; ++s) st.Set.push_back(copy_set(m.input.momentCurvature.Set[static_cast<std::size_t>(s)]));
  st.SetCount = S;
  if (m.generalOptions.MomentCurvatureOption >= 1) {
    m.channels[32].write(kTableJ, {});
    if (S >= 1) print_user_sets(m);
  }
  if (m.input.sections.Count >= 1 && add_section_sets(m)) copy_aux_file(m);
}

}  // namespace pilecap
