#include "pile/curve_cache.h"
#include "input/echo_pile_curves.h"

#include <algorithm>
#include <string>

#include "common/field_writers.h"
#include "common/model.h"
#include "common/status_messages.h"
#include "common/units.h"
#include "io/format.h"
#include "pile/pnodes.h"
#include "soil/warning_sink.h"

namespace pilecap {

void copy_user_curves(const InputCurves& in, CurveTables& out) {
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

namespace {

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
  static const io::Format kHead("(/,/,5X,'  USER DEFINED MOMENT CURVATURE',/,/,7X,'NUM OF SETS :',I3)");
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

void echo_pile_curves(Model& m, std::int32_t& status) {
  PileTables& t = m.pileTables;
  std::int32_t largest = 0;
  for (std::int32_t n : t.GroupIncrements) largest = std::max(largest, n);
  m.pileAnalysis.size_results(t.PileCount + 1, largest);
  size_curve_cache(m.pileAnalysis, t.PileCount + 1);
  echo_axial_curves(m, status);
  if (status != 0) return;
  echo_torque_curves(m, status);
  if (status != 0) return;
  echo_moment_curvature(m);
}

void refuse_user_layers_without_set(Model& m, std::int32_t& status) {
  if (status != 0) return;
  const SoilLayerRecords& layers = m.soilTables.layers;
  bool userLayer = false;
  for (std::int32_t L = 1; L <= layers.LayerCount; ++L) userLayer = userLayer || layers.criterion(L) == 5;
  if (!userLayer) return;

  const PileTables& t = m.pileTables;
  const bool plane = m.runStatus.AnalysisType == 2;
  const std::int32_t sets =
      m.runStatus.PySource == 1 ? static_cast<std::int32_t>(m.soilTables.userPy.Set.size()) : 0;
  // The node assignment is the analysis' own; the tables it writes here are put back
  // afterwards, so the analysis starts from the tables the echo left.
  const PileNodeTables kept = m.soilTables.nodes;
  for (std::int32_t p = 1; p <= t.PileCount && status == 0; ++p) {
    const std::int32_t set = t.arrays.PySet[pile_slot(p)];
    if (m.runStatus.PySource == 1 && set <= -1 && -set <= sets) continue;
    std::int32_t nodeStatus = 0;
    BufferedSink discard;
    if (plane)
      PNODES2D(m, p, nodeStatus, discard);
    else
      PNODES(m, p, nodeStatus, discard);
    // A pile below the deepest layer fails on its own when it is analysed.
    if (nodeStatus != 0) continue;
    const auto& nodes = m.soilTables.nodes;
    const std::int32_t tip = t.GroupIncrements[set_slot(t.PileGroupOf[pile_slot(p)])] + 1;
    for (std::int32_t L = 1; L <= layers.LayerCount; ++L) {
      if (layers.criterion(L) != 5) continue;
      const std::int32_t first = nodes.FirstNode(L, p), last = nodes.LastNode(L, p);
      // The layers the analysis evaluates: entered by a node, and not only touched at
      // the tip by a layer starting there.
      if (first == 0 || last < first || (first == tip && last == tip)) continue;
      const std::string file = m.files.name(5);
      const std::string pile = std::string(plane ? "PILE ROW " : "PILE ") + std::to_string(p);
      const std::string layer = "SOIL LAYER " + std::to_string(L) + " (CRITERION 5)";
      std::string allowed;
      if (m.runStatus.PySource != 1)
        allowed = "NONE DEFINED (USER P-Y CURVES NEED OPTION 5 = 1)";
      else if (sets < 1)
        allowed = "NONE DEFINED (NO USER P-Y CURVE SETS)";
      else
        allowed = "-1 TO -" + std::to_string(sets);
      const std::string why = " HOLDS NODES OF THE PILE: P-Y CURVE SET -N GIVES THEM THE USER CURVES OF SET N";
      m.fail(status, kStatusReference,
             {"    FILE " + file + ", SECTION 6, " + pile + ", ITEM 4: P-Y CURVE SET = " + std::to_string(set),
              "    " + layer + why, "    ALLOWED: " + allowed});
      m.error.file = file;
      m.error.section = 6;
      m.error.item = 4;
      m.error.what = pile + ", P-Y CURVE SET, " + layer;
      break;
    }
  }
  m.soilTables.nodes = kept;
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
