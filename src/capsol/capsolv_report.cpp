#include "capsol/capsolv_report.h"

#include <string>

#include "capsol/assembly.h"
#include "capsol/flex_records.h"
#include "capsol/stiffness_outcome.h"
#include "common/field_writers.h"
#include "common/model.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "capsol/pod.h"
#include "common/units.h"
#include "soil/cap_passive.h"
#include "io/format.h"

namespace pilecap {

namespace {

using Vec6 = std::array<double, 6>;

constexpr std::size_t kWarningWidth = 256;

}  // namespace

void copy_warnings(Model& m, std::int32_t& status, std::int32_t lines) {
  io::Channel& scratch = m.channels[25];
  const std::string path = m.files.name(record_of_channel(25));
  if (path.empty() || !scratch.open_read(path)) {
    m.fail(status, kStatusRunFile,
           {"    Names.dat RECORD " + std::to_string(record_of_channel(25)) + ": " + path,
            "    the warning scratch file cannot be read back"});
    return;
  }
  std::string line;
  for (std::int32_t k = 0; k < lines && scratch.read_line(line); ++k) {
    if (line.size() < kWarningWidth) line.resize(kWarningWidth, ' ');
    m.channels[16].write_line(line);
    m.channels[10].write_line(line);
  }
  scratch.close();
}

namespace {

void warn_counts(Model& m) {
  RunStatus& rs = m.runStatus;
  const bool keepEnd = rs.CurveExtendOption == 1;
  struct Kind {
    std::int32_t count;
    const char* line1;
    const char* line2;
    const char* line3;
    const char* reached;
  };
  const Kind kinds[] = {
      {rs.BearingCount, "SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
       "MAXIMUM DISPLACEMENT DEFINED", " IN BEARING!"},
      {rs.PulloutCount, "SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
       "MINIMUM DISPLACEMENT DEFINED", " IN PULL OUT!"},
      {rs.TorsionCount, "SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
       "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORSION!"},
  };
  for (std::size_t k = 0; k < 3; ++k) {
    const Kind& w = kinds[k];
    if (w.count <= 0) continue;
    const std::string curve = k < 2 ? " IN AXIAL LOAD-DISPLACEMENT CURVE" : " IN TORQUE-ROTATION CURVE";
    const io::Format f16("(/,5X,'** WARNING **  ','" + std::string(w.line1) + "',/,5X,15X,'" + w.line2 +
                         "',/,5X,15X,'" + w.line3 + "','" + curve + "')");
    m.channels[16].write(f16, {});
    if (keepEnd) {
      const io::Format f10("(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM','" + std::string(w.reached) + "')");
      m.channels[10].write(f10, {});
    } else {
      const io::Format f10("(/,5X,'** WARNING **  ','" + std::string(w.line1) + "')");
      m.channels[10].write(f10, {});
    }
    rs.PileState = 3;
  }
}

void three(io::Channel& ch, const Model& m, const double* v, bool kip) {
  WRBLNK(ch, 5);
  for (int i = 0; i < 3; ++i) WRREAL(ch, 19, 5, kip ? OUTKIP(m, v[i]) : v[i]);
  WREOL(ch);
}

// The four blocks of the cap at the origin (results and summary files).
void cap_blocks(Model& m, io::Channel& ch, const Vec6& load, const Vec6& D) {
  const UnitLabels& u = m.unitLabels;
  static const io::Format kLoadHead("(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kForces("(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)");
  static const io::Format kMoments(
      "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)");
  static const io::Format kDispHead("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  static const io::Format kDisp("(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)");
  static const io::Format kRot("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)");
  const std::string_view F4 = u.OutForce4(), F3 = u.OutForce3(), dash = u.Dash(), L2 = u.SmallLength2(),
                         rad = u.Radian();
  ch.write(kLoadHead, {});
  ch.write(kForces, {F4, F4, F4});
  three(ch, m, load.data(), true);
  ch.write(kMoments, {F3, dash, L2, F3, dash, L2, F3, dash, L2});
  three(ch, m, load.data() + 3, true);
  ch.write(kDispHead, {});
  ch.write(kDisp, {L2, L2, L2});
  three(ch, m, D.data(), false);
  ch.write(kRot, {rad, rad, rad});
  three(ch, m, D.data() + 3, false);
}

void case_summary(Model& m, const Vec6& load, const Vec6& D) {
  const UnitLabels& u = m.unitLabels;
  io::Channel& ch = m.channels[30];
  static const io::Format kLoadHead("(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kLoads(
      "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,3X,'LOAD Z,',A3,2X,1X,' MOM X,',A3,A1,A2,1X,1X,' MOM Y,',A3,A1,"
      "A2,1X,1X,' MOM Z,',A3,A1,A2)");
  static const io::Format kDispHead("(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  static const io::Format kDisps(
      "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,4X,'DISP Z,',A2,2X,3X,' ROT X,',A3,2X,3X,' ROT Y,',A3,2X,3X,"
      "' ROT Z,',A3)");
  const std::string_view F3 = u.OutForce3(), dash = u.Dash(), L2 = u.SmallLength2(), rad = u.Radian();
  ch.write(kLoadHead, {});
  ch.write(kLoads, {F3, F3, F3, F3, dash, L2, F3, dash, L2, F3, dash, L2});
  WRBLNK(ch, 7);
  for (double v : load) WRREAL(ch, 15, 5, OUTKIP(m, v));
  WREOL(ch);
  ch.write(kDispHead, {});
  ch.write(kDisps, {L2, L2, L2, rad, rad, rad});
  WRBLNK(ch, 7);
  for (double v : D) WRREAL(ch, 15, 5, v);
  WREOL(ch);
}

}  // namespace

void reduction_table(Model& m, bool plane) {
  const GroupReductionFactors& g = m.input.groupReductionFactors;
  static const io::Format kMoved(
      "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z DIRECTIONS',/,7X,"
      "'USING A PREDEFINED MOVEMENT',7X,'                                 ',/,7X,"
      "'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
  static const io::Format kDirection(
      "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z DIRECTIONS',/,7X,"
      "'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP DISPLACEMENTS',/,7X,"
      "'                                 ',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
  // The plane has one lateral direction and no line of blanks after the direction.
  static const io::Format kMovedPlane(
      "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS',/,7X,"
      "'USING A PREDEFINED MOVEMENT',7X,'                                 ',/,7X,"
      "'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
  static const io::Format kDirectionPlane(
      "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS',/,7X,"
      "'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP DISPLACEMENTS',/,7X,"
      "'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
  static const io::Format kDetail("(7X,'*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*')");
  const bool moved = g.ReductionMode == 3 || g.ReductionMode == 4;
  const io::Format& head = plane ? (moved ? kMovedPlane : kDirectionPlane) : (moved ? kMoved : kDirection);
  for (int ch : {16, 18}) m.channels[ch].write(head, {});
  m.channels[14].write(kDetail, {});
  for (std::int32_t p = 1; p <= m.pileTables.PileCount; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    for (int ch : {16, 18}) {
      io::Channel& o = m.channels[ch];
      WRBLNK(o, 12);
      WRINT(o, 5, p);
      WRBLNK(o, 5);
      WRREAL(o, 12, 4, g.PFactor1[i]);
      WRBLNK(o, 1);
      WRREAL(o, 12, 4, g.YFactor1[i]);
      WREOL(o);
    }
    io::Channel& d = m.channels[14];
    WRINT(d, 10, p);
    WRBLNK(d, 4);
    WRREAL(d, 18, 8, g.PFactor1[i]);
    WRBLNK(d, 4);
    WRREAL(d, 18, 8, g.YFactor1[i]);
    WREOL(d);
  }
}

void detail_table(Model& m, const double* load, const double* D, int n) {
  io::Channel& ch = m.channels[14];
  static const io::Format kHead("(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  static const io::Format kLoad("('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kDisp("('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  ch.write(kHead, {});
  ch.write(kLoad, {});
  for (int i = 0; i < n; ++i) {
    WRREAL(ch, 18, 8, load[i]);
    WRBLNK(ch, 5);
  }
  WREOL(ch);
  ch.write(kDisp, {});
  for (int i = 0; i < n; ++i) {
    WRREAL(ch, 18, 8, D[i]);
    WRBLNK(ch, 5);
  }
  WREOL(ch);
}

void scale_to_converged(Model& m, double R, const double* entry, double* load, int n) {
  m.input.soilMovement.LoadFraction = R;
  for (int i = 0; i < n; ++i) load[i] = R * entry[i];
  // The printing pass sees the soil at the same load level as the cap.
  SoilMovement& sm = m.input.soilMovement;
  for (std::int32_t k = 0; k < sm.PointCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    sm.MoveY[i] = R * sm.InputMoveY[i];
    sm.MoveZ[i] = R * sm.InputMoveZ[i];
  }
}

void completion_line(Model& m, double R, bool warning) {
  if (R < 1.0 - 1.0e-14) {
    static const io::Format kPartial(
        "(/,5X,'** WARNING **  ','  PILE GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD',/,5X,"
        "'               ','  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL LOAD',/)");
    static const io::Format kStatus("('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')");
    if (warning) {
      m.channels[16].write(kPartial, {100.0 * R});
      m.channels[18].write(kPartial, {100.0 * R});
    }
    m.channels[19].write(kStatus, {100.0 * R});
  } else {
    m.channels[19].write_line("    1 ANALYSIS COMPLETED");
  }
}

bool failure_status_line(Model& m, const CapSolution& sol) {
  io::Channel& status19 = m.channels[19];
  const std::int32_t state = m.runStatus.PileState;
  if (state == 1) {
    status19.write_line("    6 NO CONVERGENCE ON PILES   ");
    return true;
  }
  if (state == 2) {
    status19.write_line("    7 SINGULAR STIFFNESS MATRIX ");
    return true;
  }
  if (sol.steps == 1 && sol.lastResult == -1) {
    status19.write_line("    3 NO CONVERGENCE ON PILE CAP");
    return true;
  }
  return false;
}

static void point_tables(Model& m, io::Channel& ch, const PrescribedDofs& pod, const Vec6& loadP, const Vec6& dispP,
                  bool marked) {
  const UnitLabels& u = m.unitLabels;
  static const io::Format kHead("(/,/,5X,'* POINT OF DEFINITION',' DISPLACEMENT/LOADS *')");
  static const io::Format kCoord("(/,/,10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2,5X,'   COORD. Z ,',A2)");
  static const io::Format kLoadHead("(/,/,5X,'* CONCENTRATED LOAD',' AT SPECIFIED POINT *')");
  static const io::Format kForces16("(/,/,11X,'VERT. LOAD,',A4,A1,3X,'HOR. LOAD Y,',A4,A1,2X,'HOR. LOAD Z,',A4,A1)");
  static const io::Format kForces18("(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)");
  static const io::Format kMoments16(
      "(/,10X,'MOMENT X ,',A3,A1,A2,A1,3X,'MOMENT Y,',A3,A1,A2,A1,3X,'MOMENT Z,',A3,A1,A2,A1)");
  static const io::Format kMoments18("(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)");
  static const io::Format kDispHead("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT SPECIFIED POINT *')");
  static const io::Format kDisp16("(/,/,10X,'  VERTICAL ,',A2,A1,5X,'HORIZONTAL Y,',A2,A1,4X,'HORIZONTAL Z,',A2,A1)");
  static const io::Format kDisp18("(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)");
  static const io::Format kRot16("(/,10X,'ANGLE ROT. X,',A3,A1,3X,'ANGLE ROT. Y,',A3,A1,3X,'ANGLE ROT. Z,',A3,A1)");
  static const io::Format kRot18("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)");
  char lm[6], dm[6];
  DOFMARK(pod.Flags.data(), 6, lm, dm);
  auto mark = [&](const char* v, int k) { return v[k] == '*' ? u.Times() : u.Blank1(); };
  const std::string_view D2 = u.LargeLength2(), F4 = u.OutForce4(), F3 = u.OutForce3(), dash = u.Dash(),
                         L2 = u.SmallLength2(), rad = u.Radian();
  ch.write(kHead, {});
  ch.write(kCoord, {D2, D2, D2});
  const double coords[3] = {OUTFT(m, pod.Point[0]), OUTFT(m, pod.Point[1]), OUTFT(m, pod.Point[2])};
  three(ch, m, coords, false);
  ch.write(kLoadHead, {});
  if (marked) {
    ch.write(kForces16, {F4, mark(lm, 0), F4, mark(lm, 1), F4, mark(lm, 2)});
  } else {
    ch.write(kForces18, {F4, F4, F4});
  }
  three(ch, m, loadP.data(), true);
  if (marked) {
    ch.write(kMoments16, {F3, dash, L2, mark(lm, 3), F3, dash, L2, mark(lm, 4), F3, dash, L2, mark(lm, 5)});
  } else {
    ch.write(kMoments18, {F3, dash, L2, F3, dash, L2, F3, dash, L2});
  }
  three(ch, m, loadP.data() + 3, true);
  ch.write(kDispHead, {});
  if (marked) {
    ch.write(kDisp16, {L2, mark(dm, 0), L2, mark(dm, 1), L2, mark(dm, 2)});
  } else {
    ch.write(kDisp18, {L2, L2, L2});
  }
  three(ch, m, dispP.data(), false);
  if (marked) {
    ch.write(kRot16, {rad, mark(dm, 3), rad, mark(dm, 4), rad, mark(dm, 5)});
  } else {
    ch.write(kRot18, {rad, rad, rad});
  }
  three(ch, m, dispP.data() + 3, false);
}

void passive_table(Model& m, const PassiveValues& v, bool plane) {
  const UnitLabels& u = m.unitLabels;
  static const io::Format kHead16("(/,/,5X,'* PASSIVE RESISTANCE IN PILE CAP *')");
  static const io::Format kHead14("('* PASSIVE RESISTANCE IN PILE CAP *')");
  static const io::Format kSpatial(
      "(/,5X,8X,'HOR. LOAD Y,',A3,4X,'HOR. LOAD Z,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A3)");
  static const io::Format kPlane("(/,5X,9X,'HORI. LOAD,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A3)");
  const std::string_view F3 = u.OutForce3(), D3 = u.LargeLength3(), D2 = u.LargeLength2();
  const double diameter = m.input.capInput.Width;
  if (m.solutionControl.PrintOption >= 0) {
    for (int ch : {16, 18}) {
      io::Channel& o = m.channels[ch];
      o.write(kHead16, {});
      if (plane) {
        o.write(kPlane, {F3, D3, D2});
        WRBLNK(o, 10);
        WRREAL(o, 18, 5, OUTKIP(m, v.Y));
        WRREAL(o, 18, 5, OUTFT(m, v.position));
        WRREAL(o, 18, 5, OUTFT(m, diameter));
      } else {
        o.write(kSpatial, {F3, F3, D3, D2});
        WRBLNK(o, 5);
        WRREAL(o, 19, 5, OUTKIP(m, v.Y));
        WRREAL(o, 19, 5, OUTKIP(m, v.Z));
        WRREAL(o, 19, 5, OUTFT(m, v.position));
        WRREAL(o, 19, 5, OUTFT(m, diameter));
      }
      WREOL(o);
    }
  }
  io::Channel& d = m.channels[14];
  d.write(kHead14, {});
  const double values[3] = {v.Y, v.Z, v.position};
  for (int i = 0; i < 3; ++i) {
    if (plane && i == 1) continue;
    WRREAL(d, 18, 8, values[i]);
    if (!plane || i == 0) WRBLNK(d, 5);
  }
  WREOL(d);
}

void CAPENV(Model& m, const Vec6& load, const Vec6& D) {
  ResultSet& lo = m.pileAnalysis.MinEnvelope;
  ResultSet& hi = m.pileAnalysis.MaxEnvelope;
  if (m.input.envelopeControl.FirstCaseFlag == 1) {
    lo.CapLoad = hi.CapLoad = load;
    lo.CapDisplacement = hi.CapDisplacement = D;
  }
  for (std::size_t i = 0; i < 6; ++i) {
    lo.CapLoad[i] = std::min(lo.CapLoad[i], load[i]);
    hi.CapLoad[i] = std::max(hi.CapLoad[i], load[i]);
    lo.CapDisplacement[i] = std::min(lo.CapDisplacement[i], D[i]);
    hi.CapDisplacement[i] = std::max(hi.CapDisplacement[i], D[i]);
  }
}

void capsolv_outcome(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status, Vec6& load,
                     const Vec6& entry, CapSolution& sol, bool printingPass, const PrescribedDofs* pod) {
  RunStatus& rs = m.runStatus;
  c.file_access().progress(m, progress_steps_done(m, label, sol.steps));

  warn_counts(m);
  if (rs.PileState == 3) {
    copy_warnings(m, status, 3 * (rs.BearingCount + rs.PulloutCount + rs.TorsionCount));
    if (status != 0) return;
    fail_stiffness_point(m);
  }
  if (failure_status_line(m, sol)) {
    fail_stiffness_point(m);
    flex_point_records(m, sol, true, entry.data(), 6);
    return;
  }
  if (flex_point_records(m, sol, false, entry.data(), 6)) return;
  if (stiffness_point_outcome(m, c, status, 6, entry.data(), sol)) return;

  if (m.input.groupReductionFactors.ReductionMode > 0) reduction_table(m, false);

  const double R = sol.converged;
  scale_to_converged(m, R, entry.data(), load.data(), 6);

  static const io::Format kTable30("(/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  static const io::Format kTable16("(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  m.channels[30].write(kTable30, {});
  m.channels[16].write(kTable16, {});
  if (pod != nullptr) {
    // The origin shows the load the piles carry; the point its own loads and displacement.
    for (std::size_t k = 0; k < 6; ++k) load[k] = -sol.pointForce[k];
    Vec6 given{}, dispP{}, loadP{};
    for (std::size_t k = 0; k < 6; ++k) given[k] = R * pod->Loads[k];
    if (PODXFER(sol.D.data(), load.data(), pod->Point.data(), dispP.data(), loadP.data(), given.data(),
                pod->Flags.data())) {
      point_tables(m, m.channels[16], *pod, loadP, dispP, true);
      point_tables(m, m.channels[18], *pod, loadP, dispP, false);
    }
  }
  cap_blocks(m, m.channels[16], load, sol.D);
  static const io::Format kIter16("(/,/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)");
  static const io::Format kIter10("(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)");
  m.channels[16].write(kIter16, {std::int64_t{sol.iterations}});
  m.channels[10].write(kIter10, {std::int64_t{sol.iterations}});
  m.channels[10].flush();
  case_summary(m, load, sol.D);
  m.channels[18].write(kTable16, {});
  cap_blocks(m, m.channels[18], load, sol.D);
  detail_table(m, load.data(), sol.D.data(), 6);
  CAPENV(m, load, sol.D);

  completion_line(m, R);

  rs.SolutionPass = 1;
  if (m.input.capInput.EmbeddedCapOption > 0 && cap_passive_in_use(m)) passive_table(m, sol.passive, false);
  if (m.solutionControl.PrintOption > 0) {
    static const io::Format kTableM16("(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    static const io::Format kTableM30("(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    m.channels[16].write(kTableM16, {});
    m.channels[18].write(kTableM16, {});
    m.channels[30].write(kTableM30, {});
  }
  // The printing pass: every pile stores its results at the solution.
  if (printingPass) {
    Vec6 F{};
    FVEC(m, c, F.data(), sol.D.data(), status);
  }
  m.inputTitle.Line[0].replace(0, 4, m.runMarker.EndText.substr(0, 4));
  EnvelopeControl& ec = m.input.envelopeControl;
  ec.CurrentPrintOption = m.solutionControl.PrintOption;
  ec.CurrentPrintEvery = m.solutionControl.PrintEvery;
  sol.reported = true;
}

}  // namespace pilecap
