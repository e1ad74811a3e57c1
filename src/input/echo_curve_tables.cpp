// TABLE H (axial load against displacement) and TABLE I (torque against rotation) of
// the echo: the user curves, then the curves generated from the soil for the piles of
// input sections 12 and 13, which are also written to the plot file (channel 17).
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/field_writers.h"
#include "common/model.h"
#include "common/units.h"
#include "io/format.h"
#include "pile/tz_curves.h"
#include "pile/tz_generate.h"
#include "input/echo_pile_curves.h"

namespace pilecap {

namespace {

// The texts that tell the two tables apart.
struct TableTexts {
  bool torque;
  const char* title;
  const char* userHead;
  const char* generatedHead;
  const char* plotHead;
};

const TableTexts kAxial{false, "(/,/,/,5X,'* TABLE H *   AXIAL LOAD VS DISPLACEMENT ')",
                        "(/,5X,'USER DEFINED',' AXIAL LOAD-DISPLACEMENT CURVES')",
                        "(/,5X,'AXIAL LOAD-DISPLACEMENT CURVES',' GENERATED INTERNALLY ')",
                        "(5X,'* AXIAL LOAD-DISPLACEMENT CURVES *')"};
const TableTexts kTorque{true, "(/,/,/,5X,'* TABLE I *   TORS. MOM. VS ANGLE ROT. ')",
                         "(/,5X,'USER DEFINED TORQUE-ROTATION CURVE')",
                         "(/,5X,'TORQUE-ROTATION CURVES',' GENERATED INTERNALLY ')",
                         "(5X,'* TORQUE-ROTATION CURVES *')"};

// One curve on the echo: its heading and the (displacement, load) lines.
void print_curve(Model& m, const TableTexts& tx, std::int32_t number, const CurveTable& c) {
  static const io::Format kCurve("(/,8X,'CURVE',I3,10X,'NUM OF POINTS',I3,/)");
  static const io::Format kAxialCols("(7X,'DISPLACEMENT,',A,7X,'AXIAL LOAD,',A)");
  static const io::Format kTorqueCols("(9X,'ROT. ANGLE,','Rad.',5X,'TORS.MOMEN,',A,A,A)");
  io::Channel& out = m.channels[32];
  const UnitLabels& u = m.unitLabels;
  out.write(kCurve, {static_cast<std::int64_t>(number), static_cast<std::int64_t>(c.PointCount)});
  if (tx.torque)
    out.write(kTorqueCols, {u.OutForce3(), u.Dash(), u.SmallLength2()});
  else
    out.write(kAxialCols, {u.SmallLength3(), u.OutForce3()});
  for (std::int32_t i = 1; i <= c.PointCount; ++i) {
    WRREAL(out, 12, 5, c.x(i));
    WRREAL(out, 12, 5, OUTKIP(m, c.y(i)));
    WREOL(out);
  }
}

void print_count(Model& m, std::int32_t count) {
  static const io::Format kCount("(/,7X,'NUM OF CURVES',I3)");
  m.channels[32].write(kCount, {static_cast<std::int64_t>(count)});
}

// The end report's lines for a generated curve that failed: which curve and pile, and,
// for a soil lookup beyond the input profile (22 to 27), how deep the pile's tip lies
// against the bottom of the deepest layer, in the user's units.
void name_failed_curve(Model& m, const TableTexts& tx, std::int32_t k, std::int32_t p, std::int32_t status) {
  if (m.error.code == status) return;
  const bool plane = m.runStatus.AnalysisType == 2;
  std::string line = std::string("    GENERATED ") + (tx.torque ? "T-R" : "L-S") + " CURVE " + std::to_string(k) +
                     (plane ? ", PILE ROW " : ", PILE ") + std::to_string(p);
  if (status >= 22 && status <= 27) {
    const SoilLayerRecords& layers = m.soilTables.layers;
    line += ": TIP AT DEPTH " + length_text(m, tip_place(m, p).x);
    if (layers.LayerCount >= 1)
      line += ", DEEPEST LAYER BOTTOM AT " + length_text(m, layers.bottom(layers.LayerCount));
  }
  m.error.code = status;
  m.error.detail = {line};
}

// Generates every curve of the list (mode 1, then mode 2) and stores curve k: uplift
// negated and reversed, the origin, compression (19 points for a load-settlement curve,
// up to 49 for a torque-rotation curve). Prints nothing; a failure ends it with its code.
void generate(Model& m, const TableTexts& tx, const std::vector<std::int32_t>& list, CurveTables& curves,
              std::int32_t& status) {
  const PileTables& t = m.pileTables;
  const std::int32_t n = static_cast<std::int32_t>(list.size());
  curves.GeneratedCount = n;
  curves.Generated.assign(static_cast<std::size_t>(n), CurveTable{});
  if (!tx.torque) m.pileAnalysis.tzCurves.assign(static_cast<std::size_t>(n), TzCurveColumn{});
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t p = list[static_cast<std::size_t>(k - 1)];
    const std::int32_t g = t.PileGroupOf[pile_slot(p)];
    std::array<double, MaxTorqueHeadPoints> load1{}, move1{}, load2{}, move2{};
    std::int32_t up = 0, down = 0;
    for (std::int32_t mode = 1; mode <= 2; ++mode) {
      double* load = mode == 1 ? load1.data() : load2.data();
      double* move = mode == 1 ? move1.data() : move2.data();
      std::int32_t& npts = mode == 1 ? up : down;
      if (tx.torque) {
        m.channels[10].flush();
        TQTRIN(m, g, mode, k, p, status, npts, load, move);
      } else {
        TZLSIN(m, g, mode, k, p, status, npts, load, move);
      }
      if (status != 0) return name_failed_curve(m, tx, k, p, status);
    }
    CurveTable& c = curves.Generated[static_cast<std::size_t>(k - 1)];
    c.PointCount = up + 1 + down;
    for (std::int32_t i = 0; i < up; ++i) {
      const std::size_t at = static_cast<std::size_t>(up - 1 - i);
      c.X[at] = -move1[static_cast<std::size_t>(i)];
      c.Y[at] = -load1[static_cast<std::size_t>(i)];
    }
    c.X[static_cast<std::size_t>(up)] = 0.0;
    c.Y[static_cast<std::size_t>(up)] = 0.0;
    for (std::int32_t i = 0; i < down; ++i) {
      const std::size_t at = static_cast<std::size_t>(up + 1 + i);
      c.X[at] = move2[static_cast<std::size_t>(i)];
      c.Y[at] = load2[static_cast<std::size_t>(i)];
    }
  }
}

void print_generated(Model& m, const TableTexts& tx, const CurveTables& curves) {
  static const io::Format kPlotCount("(5X,I5)");
  static const io::Format kPlotCurve("(5X,3I5)");
  io::Channel& plot = m.channels[17];
  m.channels[32].write(io::Format(tx.generatedHead), {});
  print_count(m, curves.GeneratedCount);
  plot.write(io::Format(tx.plotHead), {});
  plot.write(kPlotCount, {static_cast<std::int64_t>(curves.GeneratedCount)});
  for (std::int32_t k = 1; k <= curves.GeneratedCount; ++k) {
    const CurveTable& c = curves.Generated[static_cast<std::size_t>(k - 1)];
    print_curve(m, tx, k, c);
    plot.write(kPlotCurve, {static_cast<std::int64_t>(k), static_cast<std::int64_t>(k),
                            static_cast<std::int64_t>(c.PointCount)});
    for (std::int32_t i = 1; i <= c.PointCount; ++i) {
      WRBLNK(plot, 10);
      WRINT(plot, 5, i);
      WRBLNK(plot, 11);
      WRREAL(plot, 15, 8, c.y(i));
      WRBLNK(plot, 9);
      WRREAL(plot, 15, 8, c.x(i));
      WREOL(plot);
    }
  }
}

void echo_curve_table(Model& m, const TableTexts& tx, bool userCurves, const InputCurves& user,
                      const std::vector<std::int32_t>& list, CurveTables& curves, std::int32_t& status) {
  m.channels[32].write(io::Format(tx.title), {});
  if (userCurves) {
    copy_user_curves(user, curves);
    m.channels[32].write(io::Format(tx.userHead), {});
    print_count(m, curves.UserCount);
    for (std::int32_t s = 1; s <= curves.UserCount; ++s) print_curve(m, tx, s, curves.User[static_cast<std::size_t>(s - 1)]);
  }
  PileArrays& a = m.pileTables.arrays;
  std::vector<std::int32_t>& number = tx.torque ? a.TrCurve : a.LsCurve;
  const std::vector<std::int32_t>& index = tx.torque ? a.GenTrIndex : a.GenLsIndex;
  bool any = false;
  for (std::int32_t p = 1; p <= m.pileTables.PileCount; ++p) any = any || number[pile_slot(p)] == 0;
  if (m.soilTables.layers.LayerCount < 1 || !any) return;
  // A negative curve number names a generated curve.
  for (std::int32_t p = 1; p <= m.pileTables.PileCount; ++p)
    if (number[pile_slot(p)] == 0) number[pile_slot(p)] = -index[pile_slot(p)];
  generate(m, tx, list, curves, status);
  if (status != 0) return;
  print_generated(m, tx, curves);
}

}  // namespace

void echo_axial_curves(Model& m, std::int32_t& status) {
  echo_curve_table(m, kAxial, m.runControl.AxialCurveInput == 1, m.input.userLs, m.input.LsList,
                   m.pileAnalysis.axialCurves, status);
}

void echo_torque_curves(Model& m, std::int32_t& status) {
  if (m.runStatus.AnalysisType != 3) return;
  echo_curve_table(m, kTorque, m.runStatus.TorqueCurveInput == 1, m.input.userTr, m.input.TrList,
                   m.pileAnalysis.torqueCurves, status);
}

}  // namespace pilecap
