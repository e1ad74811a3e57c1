// ECHOINP: the input echo on the output echo file and the set-up of the data model.
// The steps run in the order of the echo tables, from the title and options through
// tables B to K with the set-up each needs (the cap after table B, the soil profiles and
// pile nodes with table F, the curves of tables H to J); a step that fails ends the echo
// there.
#include <cmath>

#include "common/units.h"
#include "input/echo_pile_curves.h"
#include "input/echo_soil.h"
#include "input/echo_tables.h"
#include "input/stages.h"
#include "io/format.h"

namespace pilecap {

namespace {

const char* unit_system_label(std::int32_t unitSystem) {
  switch (unitSystem) {
    case 1: return "ENGL";
    case 2: return "METR";
    default: return "OPEN";  // any other system converts like the generic one
  }
}

// Title, analysis type, option lines and unit system.
void echo_title_and_options(Model& m) {
  static const io::Format kBlank3("(/,/)");
  static const io::Format kHead("(/,/,/,16X,'*****',5X,'INPUT INFORMATION',5X,'*****')");
  static const io::Format kTitle("(/,/,5X,A80)");
  static const io::Format kType("(/,5X,'ANALYSIS TYPE = ',I1,'D ANALYSIS',5X)");
  static const io::Format kBatter("(/,5X,'ADJUST DEPTH FOR BATTER PILES')");
  static const io::Format kGenerate("(/,5X,'GENERATE LOAD-DISP (AND T-R) CURVES BASED ON',' SOIL PROFILE')");
  static const io::Format kExtend("(/,5X,'EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES')");
  static const io::Format kUnits("(/,5X,'UNITS SYSTEM  = ',A4)");

  auto& out = m.channels[32];
  out.write(kBlank3, {});
  out.write(kHead, {});
  out.write(kTitle, {std::string_view(m.inputTitle.Line[0])});
  out.write(kType, {static_cast<std::int64_t>(m.runStatus.AnalysisType)});
  if (m.runStatus.BatterDepthOption == 1) out.write(kBatter, {});
  if (m.runStatus.CurveGenOption == 1) out.write(kGenerate, {});
  if (m.runStatus.CurveExtendOption == 1) out.write(kExtend, {});
  out.write(kUnits, {std::string_view(unit_system_label(m.UnitSystem))});
}

// Table B: the pile cap options.
void echo_table_b(Model& m) {
  static const io::Format kTitle("(/,/,/,5X,'* TABLE B *  PILE CAP OPTIONS')");
  static const io::Format kLength("(/,5X,'LENGTH,YY    ( ',A2,' ) = ',1PG12.4,3X)");
  static const io::Format kWidth("(5X,'WIDTH, ZZ    ( ',A2,' ) = ',1PG12.4,3X)");
  static const io::Format kThick("(5X,'THICKNESS,XX ( ',A2,' ) = ',1PG12.4)");
  static const io::Format kDiam("(5X,'EQ. DIAMETER ( ',A2,' ) = ',1PG12.4)");
  static const io::Format kNotConsidered(
      "(/,5X,'* PILE CAP DIMENSIONS ARE NOT CONSIDERED',/,5X,'  FOR THE PILE GROUP ANALYSIS ',/)");
  static const io::Format kEmbedded(
      "(/,5X,'* PILE CAP IS EMBEDDED AND PASSIVE EARTH',/,5X,'  RESISTANCE IN FRONT OF PILE CAP WILL ',"
      "'BE CONSIDERED',/)");
  static const io::Format kLoad("(5X,'- USING EQUIVALENT LATERAL LOAD')");
  static const io::Format kSpring("(5X,'- USING EQUIVALENT LATERAL SPRING',/,5X,'  INCREMENTS = ',I5)");
  static const io::Format kSoilData("(5X,'- USE SOIL MODEL FROM SOIL DATA')");
  static const io::Format kFhdSoil("(5X,'- USE FHD MODEL BASED ON SOIL ','PARAMETERS')");
  static const io::Format kFhdParams("(5X,'- USE FHD MODEL, PARAMETERS:    ')");
  static const io::Format kK50("(5X,'  K50    (',A3,'/',A2,'/',A2,') = ',1PG12.4,3X)");
  static const io::Format kFult("(5X,'  F ULT  (',A3,'/',A2,')    = ',1PG12.4,3X)");
  static const io::Format kYmax("(5X,'  Y MAX  (',A2,')        = ',1PG12.4)");

  const InputTables& in = m.input;
  const CapInput& cap = in.capInput;
  if (!(cap.EmbeddedCapOption >= 1 || cap.Length + cap.Width + cap.Thickness > 1e-10)) return;

  auto& out = m.channels[32];
  const std::string_view ll = m.unitLabels.LargeLength2();
  out.write(kTitle, {});
  out.write(kLength, {ll, OUTFT(m, cap.Length)});
  out.write(kWidth, {ll, OUTFT(m, cap.Width)});
  out.write(kThick, {ll, OUTFT(m, cap.Thickness)});
  if (cap.EqDiameter > 0.0) out.write(kDiam, {ll, OUTFT(m, cap.EqDiameter)});
  if (cap.EmbeddedCapOption < 1) {
    out.write(kNotConsidered, {});
    return;
  }
  out.write(kEmbedded, {});
  if (cap.EmbeddedCapOption != 2) return;
  const EmbeddedCap& e = in.embeddedCap;
  if (e.LateralMode == 0)
    out.write(kLoad, {});
  else
    out.write(kSpring, {static_cast<std::int64_t>(e.Increments)});
  const std::string_view f3 = m.unitLabels.Force3();
  const std::string_view sl = m.unitLabels.SmallLength2();
  if (e.SoilModel == 0) {
    out.write(kSoilData, {});
  } else if (e.SoilModel == 1) {
    out.write(kFhdSoil, {});
  } else {
    // The FHD parameters are printed as stored.
    out.write(kFhdParams, {});
    out.write(kK50, {f3, sl, sl, in.capSoilModel.K50});
    out.write(kFult, {f3, sl, in.capSoilModel.Fult});
    out.write(kYmax, {sl, in.capSoilModel.Ymax});
  }
}

// The working width of the cap: the plan diagonal in a spatial run, replaced by the
// equivalent diameter of an embedded cap when one is given.
void set_up_cap(Model& m) {
  CapInput& cap = m.input.capInput;
  cap.InputWidth = cap.Width;
  if (m.runStatus.AnalysisType == 3) cap.Width = std::sqrt(cap.Width * cap.Width + cap.Length * cap.Length);
  if (cap.EmbeddedCapOption >= 1 && cap.EqDiameter > 0.0) cap.Width = cap.EqDiameter;
}

}  // namespace

void ECHOINP(Model& m, std::int32_t& status) {
  echo_title_and_options(m);
  echo_table_b(m);
  set_up_cap(m);
  echo_tables_c_to_e(m, status);
  if (status != 0) return;
  echo_soil_layers(m, status);
  if (status != 0) return;
  // The per-pile records of the lateral soil springs, for the piles and the cap element.
  m.lateralSoil.size(m.pileTables.PileCount + 1);
  echo_py_requests(m);
  echo_user_py_curves(m);
  // Tables H, I (a generated curve that fails ends the echo here) and J come before
  // the reduction-factor tables J1, J2 and K.
  echo_pile_curves(m, status);
  if (status != 0) return;
  echo_depth_factors(m);
  echo_soil_movement(m);
  echo_reduction_factors(m);
  // Last, the one reference that needs the pile nodes (94): an input fault, reported
  // before anything the case loop refuses.
  refuse_user_layers_without_set(m, status);
}

}  // namespace pilecap
