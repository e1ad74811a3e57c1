#include "soil/pyreport.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/model.h"
#include "common/units.h"
#include "io/format.h"
#include "soil/pysoil.h"
#include "soil/warning_sink.h"

namespace pilecap {

namespace {

using io::Format;

std::int64_t i64(std::int32_t v) { return static_cast<std::int64_t>(v); }

std::int32_t t_slots(const Model& m) { return m.pileTables.PileCount + 1; }

const Format& head_format() {
  static const Format f("(/,/,9X,'CURVE NUMBER              =',I5,/)");
  return f;
}
const Format& pile_format() {
  static const Format f("(9X,'PILE GROUP NUMBER         =',I5,/)");
  return f;
}

// "CURVE NOT GENERATED SINCE REQUIRED DEPTH," then the limit it runs into. The text
// before the depth carries two or five trailing blanks by message.
void depth_limit(io::Channel& ch, std::string_view lead, double d, std::string_view second, double limit,
                 std::string_view label) {
  static const Format f("(9X,A,F10.2,1X,A,',',/,9X,A,F10.2,1X,A)");
  ch.write(f, {lead, d, label, second, limit, label});
}

constexpr std::string_view kLead2 = "CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ";
constexpr std::string_view kLead5 = "CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ";

void plot_line(io::Channel& ch, std::int32_t c, std::int32_t q, std::int32_t n) {
  static const Format f("(3I5)");
  ch.write(f, {i64(c), i64(q), i64(n)});
}

}  // namespace

std::string_view py_criterion_title(std::int32_t code) {
  static constexpr std::array<std::string_view, 14> kTitles = {
      "P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA",
      "P-Y CURVE COMPUTED USING STIFF CLAY WITH FREE WATER CRITERIA",
      "P-Y CURVE COMPUTED USING STIFF CLAY WITHOUT FREE WATER CRITERIA",
      "P-Y CURVE COMPUTED USING SAND CRITERIA",
      "P-Y CURVE COMPUTED BY INTERPOLATION BETWEEN USER-DEFINED P-Y CURVES",
      "P-Y CURVE COMPUTED USING VUGGY LIMESTONE CRITERIA",
      "P-Y CURVE COMPUTED USING SILT CRITERIA",
      "P-Y CURVE COMPUTED USING API SAND CRITERIA",
      "P-Y CURVE COMPUTED USING WEAK ROCK CRITERIA",
      "P-Y CURVE COMPUTED USING STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE",
      "P-Y CURVE COMPUTED USING LIQUIFIED SAND CRITERIA",
      "P-Y CURVE COMPUTED USING ELASTIC SUBGRADE CRITERIA",
      "P-Y CURVE COMPUTED USING SOFT CLAY WITH USER DEFINED J CRITERIA",
      "P-Y CURVE COMPUTED USING MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA",
  };
  // Codes outside 1..14 are evaluated as soft clay, and titled so.
  if (code < 1 || code > 14) return kTitles[0];
  return kTitles[static_cast<std::size_t>(code - 1)];
}

std::vector<std::int32_t> py_request_statuses(const Model& m) {
  const PileTables& t = m.pileTables;
  const CapInput& cap = m.input.capInput;
  const auto& req = m.input.pyOutputRequests.Request;
  std::vector<std::int32_t> st(req.size(), kPyRequestGenerate);
  for (std::size_t c = 0; c < req.size(); ++c) {
    const std::int32_t q = req[c].Pile;
    const double d = req[c].Depth;
    const double head = t.PileHeadDepth[pile_slot(q)];
    std::int32_t s = kPyRequestGenerate;
    if (d - t.arrays.HeadToGround[pile_slot(q)] - head <= 1e-6) s = kPyRequestAboveGround;
    if (d > t.GroupPileLength[set_slot(t.PileGroupOf[pile_slot(q)])] + head) s = kPyRequestBelowTip;
    if (cap.EmbeddedCapOption < 1) {
      if (d <= head) s = kPyRequestAbovePile;
    } else if (d <= head - cap.Thickness) {
      s = kPyRequestAboveCap;
    }
    st[c] = s;
  }
  if (cap.EmbeddedCapOption > 0) {
    bool first = true;
    for (std::size_t c = 0; c < req.size(); ++c) {
      if (st[c] != kPyRequestGenerate) continue;
      const double head = t.PileHeadDepth[pile_slot(req[c].Pile)];
      const double d = req[c].Depth;
      if (head - cap.Thickness <= d && d <= head) {
        st[c] = first ? kPyRequestCapLevel : kPyRequestCapSecond;
        first = false;
      }
    }
  }
  return st;
}

std::int32_t py_curve_layer(const Model& m, double d) {
  const SoilLayerRecords& ly = m.soilTables.layers;
  for (std::int32_t L = 1; L <= ly.LayerCount; ++L)
    if (ly.top(L) <= d && d <= ly.bottom(L)) return L;
  // In a gap between layers: the layer below the gap, the one the curve evaluates.
  for (std::int32_t L = 1; L <= ly.LayerCount; ++L)
    if (d < ly.bottom(L)) return L;
  return 0;
}

void begin_single_node_curves(Model& m) {
  m.soilTables.layers.LayerCount = m.input.soilLayers.Count;
  m.runControl.PyReportFlag = 1;
  // Without an analysis before it nothing has sized the per-pile soil records yet.
  if (m.lateralSoil.slots < t_slots(m)) m.lateralSoil.size(t_slots(m));
}

void place_single_node(Model& m, std::int32_t q, double d) {
  const SoilLayerRecords& ly = m.soilTables.layers;
  PileNodeTables& nodes = m.soilTables.nodes;
  // The along-axis positions move with the depths, so the section lookups see d too.
  nodes.NodeDepth(2, q) = nodes.NodeDepth(2, q) - nodes.NodeDepth(1, q) + d;
  nodes.NodeDepth(1, q) = d;
  nodes.NodeSoilWork(2, q) = nodes.NodeSoilWork(2, q) - nodes.NodeSoilWork(1, q) + d;
  nodes.NodeSoilWork(1, q) = d;
  std::int32_t L0 = 0;
  for (std::int32_t L = 1; L <= ly.LayerCount; ++L) {
    if (L0 == 0 && d < ly.bottom(L)) {
      L0 = L;
      nodes.FirstNode(L, q) = 1;
    } else {
      nodes.FirstNode(L, q) = 0;
    }
    if (L0 != 0) nodes.LastNode(L, q) = 1;
  }
}

void single_node_curve(Model& m, std::int32_t q, std::int32_t& status) {
  const PileTables& t = m.pileTables;
  const std::int32_t k = t.PileGroupOf[pile_slot(q)];
  const std::int32_t n = t.GroupIncrements[set_slot(k)];
  const std::size_t len = static_cast<std::size_t>(n < 1 ? 2 : n + 1);
  std::vector<double> y(len, 0.0), Es(len, 0.0), m1(len, 0.0), m2(len, 0.0), EsM(len, 0.0), pr(len, 0.0);
  ChannelSink sink(m.channels);
  std::int32_t pileState = 0;
  std::vector<std::string> detail;
  PyPileEnv env{sink, pileState, false, &detail};
  // Each curve runs with its own status word, so one failing curve does not stop the
  // criteria of the next; the first code is kept.
  std::int32_t curveStatus = 0;
  PYSOIL(m, env, k, curveStatus, q, q, y, Es, m1, m2, EsM, pr);
  if (curveStatus != 0) {
    if (!detail.empty()) {
      std::int32_t recorded = 0;
      m.fail(recorded, curveStatus, detail);
    }
    if (status == 0) status = curveStatus;
  }
}

void PYREPORT(Model& m, std::int32_t& status) {
  begin_single_node_curves(m);
  const SoilLayerRecords& ly = m.soilTables.layers;

  const auto& req = m.input.pyOutputRequests.Request;
  const std::vector<std::int32_t> st = py_request_statuses(m);
  const std::int32_t N = static_cast<std::int32_t>(req.size());
  io::Channel& out = m.channels[32];
  io::Channel& plot = m.channels[17];
  const std::string_view label = m.unitLabels.LargeLength3();
  const PileTables& t = m.pileTables;

  static const Format kHead("(/,/,5X,'* GENERATED P-Y CURVES *',/,/,5X,'NUMBER OF CURVES  :',I5)");
  static const Format kPlotHead("(5X,'* GENERATED P-Y CURVES *',/,5X,I5)");
  out.write(kHead, {i64(N)});
  plot.write(kPlotHead, {i64(N)});

  for (std::int32_t c = 1; c <= N; ++c) {
    const PyOutputRequest& r = req[static_cast<std::size_t>(c - 1)];
    const std::int32_t q = r.Pile;
    const double d = r.Depth;
    const std::int32_t s = st[static_cast<std::size_t>(c - 1)];
    m.lateralSoil.pyReport.CurrentCurve = c;
    m.lateralSoil.pyReport.CurrentPointCount = r.PointCount;

    place_single_node(m, q, d);
    const std::int32_t Lc = py_curve_layer(m, d);

    const double head = t.PileHeadDepth[pile_slot(q)];
    if (s >= kPyRequestCapSecond) {
      out.write(head_format(), {i64(c)});
      if (s == kPyRequestCapSecond) {
        static const Format f(
            "(9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,1X,A,/,/,9X,'CURVE NOT GENERATED SINCE ONLY ONE CURVE ',/,"
            "9X,'AT PILE CAP LEVEL CAN BE PRINTED ')");
        out.write(f, {OUTFT(m, d), label});
      } else {
        out.write(pile_format(), {i64(q)});
        double limit = head;
        std::string_view second = "IS ABOVE TOP OF REQUIRED PILE, ";
        std::string text;
        if (s == kPyRequestAboveCap) {
          second = "IS ABOVE TOP OF PILE CAP, ";
          limit = head - m.input.capInput.Thickness;
        } else if (s == kPyRequestBelowTip) {
          second = "IS BELOW TIP OF REQUIRED PILE, ";
          limit = t.GroupPileLength[set_slot(t.PileGroupOf[pile_slot(q)])] + head;
        } else if (s == kPyRequestAboveGround) {
          text = std::string("IS ABOVE OR EQUAL TO THE SOIL GROUND ") + "FOR REQUIRED PILE, ";
          second = text;
          limit = head + t.arrays.HeadToGround[pile_slot(q)];
        }
        depth_limit(out, kLead2, OUTFT(m, d), second, OUTFT(m, limit), label);
      }
      plot_line(plot, c, q, 0);
      continue;
    }

    const bool userPile = t.arrays.PySet[pile_slot(q)] >= 1 && m.runStatus.PySource >= 1;
    const bool above = ly.LayerCount < 1 || d <= ly.top(1);
    const bool below = !above && d >= ly.bottom(ly.LayerCount);
    if (above || below || userPile || (Lc >= 1 && ly.criterion(Lc) == 5)) {
      out.write(head_format(), {i64(c)});
      out.write(pile_format(), {i64(q)});
      if (above) {
        const double top = ly.LayerCount < 1 ? 0.0 : ly.top(1);
        depth_limit(out, kLead2, OUTFT(m, d), "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, ", OUTFT(m, top), label);
      } else if (below) {
        depth_limit(out, kLead5, OUTFT(m, d), "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, ",
                    OUTFT(m, ly.bottom(ly.LayerCount)), label);
      } else if (userPile) {
        static const Format f("(9X,'CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE',/,"
                              "9X,'IS SET FOR THIS PILE (',I3,')')");
        out.write(f, {i64(t.PileGroupOf[pile_slot(q)])});
      } else {
        static const Format f("(9X,A,F10.2,1X,A,',',/,9X,'IS WITHIN LAYER ',I3,"
                              "', WHICH IS SET AS USER DEFINED P-Y CURVES')");
        out.write(f, {kLead5, OUTFT(m, d), label, i64(Lc)});
      }
      plot_line(plot, c, q, 0);
      continue;
    }

    // Generation: the curve head, then the criterion prints its block and points.
    out.write(head_format(), {i64(c)});
    if (s == kPyRequestCapLevel) {
      static const Format f("(9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,1X,A,/)");
      out.write(f, {OUTFT(m, d), label});
    } else {
      static const Format f("(9X,'PILE GROUP NUMBER         =',I5,/,/,9X,'DEPTH BELOW ORIGIN        =',F10.2,1X,A,/)");
      out.write(f, {i64(q), OUTFT(m, d), label});
    }
    static const Format kPoints("(9X,'NUMBER OF POINTS ON CURVE =',I5)");
    out.write(kPoints, {i64(r.PointCount)});
    plot_line(plot, c, q, r.PointCount);
    static const Format kTitle("(/,9X,A)");
    out.write(kTitle, {py_criterion_title(Lc >= 1 ? ly.criterion(Lc) : 1)});

    single_node_curve(m, q, status);
  }
}

}  // namespace pilecap
