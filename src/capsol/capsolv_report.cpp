#include "capsol/capsolv_report.h"

#include <algorithm>
#include <cmath>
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

// Copies `lines` lines of the warning scratch file to the results file and the runtime
// log, never past its end; a file that cannot be read back ends the run with 95.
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


// The warnings of the counted kinds, each once; the pile state becomes 3.
void warn_counts(Model& m, const CapOutcomeForms& f) {
  RunStatus& rs = m.runStatus;
  const bool keepEnd = f.keptEndWarning && rs.CurveExtendOption == 1;
  for (const WarningKind& w : f.warnings) {
    if (rs.*w.count <= 0) continue;
    const io::Format f16("(/,5X,'** WARNING **  ','" + std::string(w.line1) + "',/,5X,15X,'" + w.line2 +
                         "',/,5X,15X,'" + w.line3 + "','" + w.curve + "')");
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

std::vector<io::Item> label_items(const Model& m, const std::vector<UnitLabel>& labels, const char* marks) {
  const UnitLabels& u = m.unitLabels;
  std::vector<io::Item> items;
  items.reserve(labels.size());
  for (UnitLabel l : labels) {
    switch (l) {
      case UnitLabel::F4: items.emplace_back(u.OutForce4()); break;
      case UnitLabel::F3: items.emplace_back(u.OutForce3()); break;
      case UnitLabel::Dash: items.emplace_back(u.Dash()); break;
      case UnitLabel::L2: items.emplace_back(u.SmallLength2()); break;
      case UnitLabel::Rad: items.emplace_back(u.Radian()); break;
      case UnitLabel::D2: items.emplace_back(u.LargeLength2()); break;
      case UnitLabel::Mark: items.emplace_back(*marks++ == '*' ? u.Times() : u.Blank1()); break;
    }
  }
  return items;
}

void write_labelled(io::Channel& ch, const Model& m, const LabelledFormat& f, const char* marks = nullptr) {
  ch.write(f.format, label_items(m, f.labels, marks));
}

// The groups of three values under their headings, one line each; `marks` the markers of
// the values' degrees of freedom where the headings show them.
void value_groups(io::Channel& ch, const Model& m, const CapOutcomeForms& f, const std::vector<LabelledFormat>& groups,
                  const double* v, bool kip, const char* marks = nullptr) {
  for (const LabelledFormat& g : groups) {
    write_labelled(ch, m, g, marks);
    if (marks != nullptr) marks += 3;
    WRBLNK(ch, f.lineBlanks);
    for (int i = 0; i < 3; ++i) WRREAL(ch, f.lineWidth, 5, kip ? OUTKIP(m, v[i]) : v[i]);
    WREOL(ch);
    v += 3;
  }
}

// The load and displacement blocks of the cap at the origin (results and summary files).
void cap_blocks(Model& m, io::Channel& ch, const CapOutcomeForms& f, const Vec6& load, const Vec6& D) {
  static const io::Format kLoadHead("(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kDispHead("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  ch.write(kLoadHead, {});
  value_groups(ch, m, f, f.loadGroups, load.data(), true);
  ch.write(kDispHead, {});
  value_groups(ch, m, f, f.displacementGroups, D.data(), false);
}

// The cap at the origin on the case summary file, one line of all values each.
void case_summary(Model& m, const CapOutcomeForms& f, const Vec6& load, const Vec6& D) {
  io::Channel& ch = m.channels[30];
  static const io::Format kLoadHead("(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kDispHead("(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  ch.write(kLoadHead, {});
  write_labelled(ch, m, f.summaryLoads);
  WRBLNK(ch, 7);
  for (int i = 0; i < f.dofs; ++i) WRREAL(ch, 15, 5, OUTKIP(m, load[static_cast<std::size_t>(i)]));
  WREOL(ch);
  ch.write(kDispHead, {});
  write_labelled(ch, m, f.summaryDisplacements);
  WRBLNK(ch, 7);
  for (int i = 0; i < f.dofs; ++i) WRREAL(ch, 15, 5, D[static_cast<std::size_t>(i)]);
  WREOL(ch);
}

// The point tables of a case of type 1: its coordinates, loads and displacement.
void point_tables(Model& m, io::Channel& ch, const CapOutcomeForms& f, const PrescribedDofs& pod, const double* loadP,
                  const double* dispP, bool results) {
  static const io::Format kHead("(/,/,5X,'* POINT OF DEFINITION',' DISPLACEMENT/LOADS *')");
  static const io::Format kLoadHead("(/,/,5X,'* CONCENTRATED LOAD',' AT SPECIFIED POINT *')");
  static const io::Format kDispHead("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT SPECIFIED POINT *')");
  char lm[6], dm[6];
  DOFMARK(pod.Flags.data(), f.dofs, lm, dm);
  ch.write(kHead, {});
  write_labelled(ch, m, f.pointCoordinates);
  WRBLNK(ch, 5);
  for (std::size_t i = 0; i < f.pointCoordinates.labels.size(); ++i) WRREAL(ch, 19, 5, OUTFT(m, pod.Point[i]));
  WREOL(ch);
  const int file = results ? 0 : 1;
  ch.write(kLoadHead, {});
  value_groups(ch, m, f, f.pointLoads[file], loadP, true, lm);
  ch.write(kDispHead, {});
  value_groups(ch, m, f, f.pointDisplacements[file], dispP, false, dm);
}

// TABLE L: the point tables of a case of type 1, the cap at the origin on the results,
// case summary, summary and detail files, and the iteration count.
void table_l(Model& m, const CapOutcomeForms& f, Vec6& load, const CapSolution& sol, const PrescribedDofs* pod) {
  static const io::Format kTable30("(/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  static const io::Format kTable16("(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  if (f.tableOnSummary) m.channels[30].write(kTable30, {});
  m.channels[16].write(kTable16, {});
  const auto n = static_cast<std::size_t>(f.dofs);
  if (pod != nullptr) {
    // The origin shows the load the piles carry; the point its own loads and displacement.
    for (std::size_t k = 0; k < n; ++k) load[k] = f.pointLoadSign * sol.pointForce[k];
    Vec6 given{}, dispP{}, loadP{};
    for (std::size_t k = 0; k < n; ++k) given[k] = sol.converged * pod->Loads[k];
    if (f.transfer(sol.D.data(), load.data(), pod->Point.data(), dispP.data(), loadP.data(), given.data(),
                   pod->Flags.data())) {
      point_tables(m, m.channels[16], f, *pod, loadP.data(), dispP.data(), true);
      point_tables(m, m.channels[18], f, *pod, loadP.data(), dispP.data(), false);
    }
  }
  cap_blocks(m, m.channels[16], f, load, sol.D);
  static const io::Format kIter10("(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)");
  const std::int64_t iterations = f.convergedIterations ? sol.convergedIterations : sol.iterations;
  m.channels[16].write(f.iterations, {iterations});
  m.channels[10].write(kIter10, {iterations});
  m.channels[10].flush();
  case_summary(m, f, load, sol.D);
  m.channels[18].write(kTable16, {});
  cap_blocks(m, m.channels[18], f, load, sol.D);
  detail_table(m, load.data(), sol.D.data(), f.dofs);
}


// The multipliers of closely spaced piles in force (the plane's headings when `plane`).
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

}  // namespace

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

namespace {

// The load, the load fraction and the soil movements at the last converged fraction R.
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

}  // namespace

namespace {

bool partial(double R) { return R < 1.0 - 1.0e-14; }

// The warning of a solution short of its load on the results and summary files.
void partial_warning(Model& m, double R) {
  if (!partial(R)) return;
  static const io::Format kPartial(
      "(/,5X,'** WARNING **  ','  PILE GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD',/,5X,"
      "'               ','  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL LOAD',/)");
  m.channels[16].write(kPartial, {100.0 * R});
  m.channels[18].write(kPartial, {100.0 * R});
}

// The member's line on the status-lines file.
void completion_status(Model& m, double R) {
  static const io::Format kStatus("('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')");
  if (partial(R))
    m.channels[19].write(kStatus, {100.0 * R});
  else
    m.channels[19].write_line("    1 ANALYSIS COMPLETED");
}

bool all_finite(const double* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Whether every head and node value the piles stored for the member can be printed:
// the blocks of piles 1..N lead the current member's stores.
bool pile_results_finite(const Model& m) {
  const ResultSet& r = m.pileAnalysis.CaseResults;
  const auto piles = static_cast<std::size_t>(std::clamp(m.pileTables.PileCount, 0, r.slots));
  const std::size_t heads = std::min(piles * HeadArrays, r.HeadStore.size());
  const std::size_t nodes =
      std::min(piles * limits::NodeQuantities * static_cast<std::size_t>(std::max(r.rows, 0)), r.NodeStore.size());
  return all_finite(r.HeadStore.data(), heads) && all_finite(r.NodeStore.data(), nodes);
}

// A member whose results would print a number that is not finite ends without them, as
// a pile answering with such a number fails its attempt: the non-closure warning and
// the failure's status line.
void no_finite_results(Model& m) {
  static const io::Format kNoClosure("(/,/,5X,'** WARNING **  ','NO CLOSURE ON LATERAL PILE ANALYSIS    ',/)");
  m.channels[16].write(kNoClosure, {});
  m.channels[10].write(kNoClosure, {});
  m.channels[10].flush();
  m.channels[19].write_line("    6 NO CONVERGENCE ON PILES   ");
  m.runStatus.PileState = 1;
}

}  // namespace

void completion_line(Model& m, double R, bool warning) {
  if (warning) partial_warning(m, R);
  completion_status(m, R);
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
  if ((sol.steps == 1 && sol.lastResult == -1) || sol.outOfBalance) {
    status19.write_line("    3 NO CONVERGENCE ON PILE CAP");
    return true;
  }
  return false;
}

namespace {

// The passive resistance of an embedded cap (the plane's table when `plane`).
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

}  // namespace

void CAPENV(Model& m, const Vec6& load, const Vec6& D) {
  // Results for part of the load bound nothing of the full one.
  if (!m.pileAnalysis.envelopeMembers.entering) return;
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

const CapOutcomeForms& spatial_outcome_forms() {
  using enum UnitLabel;
  static const CapOutcomeForms f{
      6,
      false,
      true,
      {{&RunStatus::BearingCount, "SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
        "MAXIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN BEARING!"},
       {&RunStatus::PulloutCount, "SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
        "MINIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN PULL OUT!"},
       {&RunStatus::TorsionCount, "SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
        "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE", " IN TORSION!"}},
      true,
      true,
      -1.0,
      PODXFER,
      {io::Format("(/,/,10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2,5X,'   COORD. Z ,',A2)"), {D2, D2, D2}},
      {label_groups(
           LabelledFormat{
               io::Format("(/,/,11X,'VERT. LOAD,',A4,A1,3X,'HOR. LOAD Y,',A4,A1,2X,'HOR. LOAD Z,',A4,A1)"),
               {F4, Mark, F4, Mark, F4, Mark}},
           LabelledFormat{
               io::Format("(/,10X,'MOMENT X ,',A3,A1,A2,A1,3X,'MOMENT Y,',A3,A1,A2,A1,3X,'MOMENT Z,',A3,A1,A2,A1)"),
               {F3, Dash, L2, Mark, F3, Dash, L2, Mark, F3, Dash, L2, Mark}}),
       label_groups(
           LabelledFormat{io::Format("(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)"),
                          {F4, F4, F4}},
           LabelledFormat{
               io::Format("(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)"),
               {F3, Dash, L2, F3, Dash, L2, F3, Dash, L2}})},
      {label_groups(
           LabelledFormat{
               io::Format("(/,/,10X,'  VERTICAL ,',A2,A1,5X,'HORIZONTAL Y,',A2,A1,4X,'HORIZONTAL Z,',A2,A1)"),
               {L2, Mark, L2, Mark, L2, Mark}},
           LabelledFormat{
               io::Format("(/,10X,'ANGLE ROT. X,',A3,A1,3X,'ANGLE ROT. Y,',A3,A1,3X,'ANGLE ROT. Z,',A3,A1)"),
               {Rad, Mark, Rad, Mark, Rad, Mark}}),
       label_groups(
           LabelledFormat{io::Format("(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)"),
                          {L2, L2, L2}},
           LabelledFormat{io::Format("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)"),
                          {Rad, Rad, Rad}})},
      5,
      19,
      label_groups(
          LabelledFormat{io::Format("(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)"),
                         {F4, F4, F4}},
          LabelledFormat{io::Format("(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)"),
                         {F3, Dash, L2, F3, Dash, L2, F3, Dash, L2}}),
      label_groups(
          LabelledFormat{io::Format("(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)"),
                         {L2, L2, L2}},
          LabelledFormat{io::Format("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)"),
                         {Rad, Rad, Rad}}),
      {io::Format("(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,3X,'LOAD Z,',A3,2X,1X,' MOM X,',A3,A1,A2,1X,1X,"
                  "' MOM Y,',A3,A1,A2,1X,1X,' MOM Z,',A3,A1,A2)"),
       {F3, F3, F3, F3, Dash, L2, F3, Dash, L2, F3, Dash, L2}},
      {io::Format("(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,4X,'DISP Z,',A2,2X,3X,' ROT X,',A3,2X,3X,"
                  "' ROT Y,',A3,2X,3X,' ROT Z,',A3)"),
       {L2, L2, L2, Rad, Rad, Rad}},
      io::Format("(/,/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)"),
      false,
      CAPENV,
      FVEC,
      true};
  return f;
}

void cap_outcome(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status, Vec6& load,
                 const Vec6& entry, CapSolution& sol, const CapOutcomeForms& f, bool printingPass,
                 const PrescribedDofs* pod) {
  RunStatus& rs = m.runStatus;
  if (f.stepsProgress) c.file_access().progress(m, progress_steps_done(m, label, sol.steps));

  warn_counts(m, f);
  if (rs.PileState == 3) {
    std::int32_t warned = 0;
    for (const WarningKind& w : f.warnings) warned += rs.*w.count;
    copy_warnings(m, status, 3 * warned);
    if (status != 0) return;
    fail_stiffness_point(m);
  }
  if (failure_status_line(m, sol)) {
    fail_stiffness_point(m);
    flex_point_records(m, sol, true, entry.data(), f.dofs);
    return;
  }
  if (flex_point_records(m, sol, false, entry.data(), f.dofs)) return;
  if (stiffness_point_outcome(m, c, status, f.dofs, entry.data(), sol)) return;

  const double R = sol.converged;
  m.pileAnalysis.envelopeMembers.begin_printing(R);
  scale_to_converged(m, R, entry.data(), load.data(), f.dofs);
  // The plate's piles stored their results before: the member is checked whole here.
  if (!all_finite(load.data(), load.size()) || !all_finite(sol.D.data(), sol.D.size()) ||
      (!printingPass && !pile_results_finite(m))) {
    no_finite_results(m);
    return;
  }
  if (m.input.groupReductionFactors.ReductionMode > 0) reduction_table(m, f.plane);
  table_l(m, f, load, sol, pod);
  partial_warning(m, R);

  rs.SolutionPass = 1;
  if (cap_passive_in_use(m)) passive_table(m, sol.passive, f.plane);
  if (m.solutionControl.PrintOption > 0) {
    static const io::Format kTableM16("(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    static const io::Format kTableM30("(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    m.channels[16].write(kTableM16, {});
    m.channels[18].write(kTableM16, {});
    if (f.tableOnSummary) m.channels[30].write(kTableM30, {});
  }
  // The printing pass: every pile stores its results at the solution.
  if (printingPass) {
    Vec6 F{};
    f.force(m, c, F.data(), sol.D.data(), status);
  }
  if (f.endMarker) m.inputTitle.Line[0].replace(0, 4, m.runMarker.EndText.substr(0, 4));
  EnvelopeControl& ec = m.input.envelopeControl;
  ec.CurrentPrintOption = m.solutionControl.PrintOption;
  ec.CurrentPrintEvery = m.solutionControl.PrintEvery;
  // The status line follows the printing pass, which may still find the piles' results
  // beyond what a file can show: then the member has no pile tables.
  if (status == 0 && printingPass && !pile_results_finite(m)) {
    no_finite_results(m);
    rs.SolutionPass = 0;
    return;
  }
  f.envelope(m, load, sol.D);
  completion_status(m, R);
  // A printing pass that failed leaves no pile results to report.
  sol.reported = status == 0;
}

}  // namespace pilecap
