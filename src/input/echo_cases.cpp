// Table C of the input echo: load cases, load combinations and distributed-load sets.
// Printing a case or a combination also copies its controls into the run records, so
// the records hold the controls of the last item printed; the case loop copies them
// again before each analysis.
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/lceqld.h"
#include "common/load_type_names.h"
#include "common/units.h"
#include "input/echo_common.h"
#include "input/echo_tables.h"
#include "io/format.h"

namespace pilecap {

namespace {

using echo::blanks;
using echo::out;
using echo::text;

using I = std::int64_t;

// The print-option line and, for option 2, the node step. `stepText` is the text after
// the step count.
void print_option_lines(Model& m, std::int32_t option, std::int32_t every, bool blankBeforeNodes) {
  static const io::Format kCapOnly("(9X,'PRINT RESULTS ONLY AT PILE CAP')");
  static const io::Format kHeads("(9X,'PRINT RESULTS AT PILE CAP AND PILE HEADS')");
  static const io::Format kAlong("(9X,'PRINT RESULTS AT PILE CAP, PILE HEADS AND',' ALONG PILES')");
  static const io::Format kEvery("(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')");
  static const io::Format kEveryComb("(9X,'PRINT RESULTS EVERY ',I5,'NODE(S)')");
  auto& ch = out(m);
  if (option == 0)
    ch.write(kCapOnly, {});
  else if (option == 1)
    ch.write(kHeads, {});
  else
    ch.write(kAlong, {});
  if (option == 2) ch.write(blankBeforeNodes ? kEvery : kEveryComb, {static_cast<I>(every)});
}

// Copies the controls and prints the loading and control-parameter block.
void echo_controls(Model& m, const ItemControls& k, bool combination) {
  static const io::Format kCyclic("(/,/,5X,'* THE LOADING IS CYCLIC *',/,/,5X,'NO. OF CYCLES =',F10.0)");
  static const io::Format kStatic("(/,/,5X,'* THE LOADING IS STATIC *')");
  static const io::Format kHead("(/,/,5X,'* CONTROL PARAMETERS *')");
  static const io::Format kValue("(9X,A48,4X,' = ',1PG12.5)");
  static const io::Format kLengthValue("(9X,A48,1X,A2,1X,' = ',1PG12.5)");
  static const io::Format kCapIter("(9X,'MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =',I9)");
  static const io::Format kPileIter("(9X,'MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =',I9)");
  static const io::Format kStep("(9X,'FACTOR TO APPLY THE LOAD IN INCREMENTS',14X,' = ',1PG12.5)");
  static const io::Format kMinStep("(9X,'MINIMUM FACTOR FOR LOAD INCREMENTS    ',14X,' = ',1PG12.5)");
  static const io::Format kAxial("(9X,'INCLUDE VARIATION OF AXIAL LOAD AT PILES',/,9X,'* NOT FOR USER DEFINED LOAD SETTL. CURVE')");
  static const io::Format kEi("(9X,'USE EI FROM PREVIOUS ITERATION          ')");

  set_item_controls(m, k);
  m.runControl.ThreadsUsedPhase = 1;
  auto& ch = out(m);
  if (k.LoadingOption == 0)
    ch.write(kCyclic, {m.runControl.LoadCycles});
  else if (k.LoadingOption == 1)
    ch.write(kStatic, {});
  const std::string_view sl = m.unitLabels.SmallLength2();
  ch.write(kHead, {});
  ch.write(kValue, {std::string_view("TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   "), k.Tolerance});
  if (k.AbsTestSwitch != 0) {
    ch.write(kLengthValue,
             {std::string_view("ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION"), sl, k.AbsLimitTranslation});
    ch.write(kValue, {std::string_view("ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  "), k.AbsLimitRotation});
  }
  ch.write(kLengthValue, {std::string_view("TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  "), sl, k.PileTolerance});
  ch.write(kCapIter, {static_cast<I>(k.MaxIterations)});
  ch.write(kPileIter, {static_cast<I>(k.LlpIterations)});
  ch.write(kStep, {k.StepFactor});
  ch.write(kMinStep, {k.MinStepFactor});
  if (k.AxialDistSwitch >= 1) ch.write(kAxial, {});
  if (k.EiUpdateOrder >= 1) ch.write(kEi, {});
  print_option_lines(m, k.PrintOption, k.PrintEvery, !combination);
}

// "5 blanks, I4 n" and the rest of a numbered row built field by field.
void row_start(io::Channel& ch, int lead, int w, std::int64_t n) {
  blanks(ch, lead);
  WRINT(ch, w, n);
}

void concentrated_loads(Model& m, std::int32_t c, const LoadCase& k) {
  static const io::Format kHead("(/,5X,'* CONCENTRATED LOADS *',/)");
  static const io::Format kPlaneHead("(5X,'  NL     VERT.LOAD     HOR.LOAD      ','MOMENT      COORD X      COORD Y')");
  static const io::Format kSpaceHead("(4X,'NL ',' VERT.LOAD HR.LOAD Y HR.LOAD Z','  MOMENT X  MOMENT Y  MOMENT Z',"
                                     "'   COORD X   COORD Y   COORD Z')");
  static const io::Format kEqTitle("(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kEqPlane("(/,13X,' VER.LOAD X,',A,3X,' HOR.LOAD Y,',A,3X,' MOMENT,',A)");
  static const io::Format kEqForces("(/,11X,' VER.LOAD X,',A,5X,'HOR.LOAD Y,',A,5X,'HOR.LOAD Z,',A)");
  static const io::Format kEqMoments("(/,11X,' MOMENT X,',A,3X,' MOMENT Y,',A,3X,' MOMENT Z,',A)");

  auto& ch = out(m);
  const bool plane = m.runStatus.AnalysisType == 2;
  const std::string f = echo::force(m), mo = echo::moment(m), l = echo::length(m);
  ch.write(kHead, {});
  std::array<double, 6> eq{};
  if (plane) {
    ch.write(kPlaneHead, {});
    std::string units(10, ' ');
    for (const std::string* u : {&f, &f, &mo, &l, &l}) units += echo::rjust(*u, 13);
    ch.write_line(units);
    for (std::size_t i = 0; i < k.Loads.size(); ++i) {
      const ConcentratedLoad& p = k.Loads[i];
      row_start(ch, 5, 4, static_cast<I>(i + 1));
      blanks(ch, 1);
      for (double v : {OUTKIP(m, p.Fx), OUTKIP(m, p.Fy), OUTKIP(m, p.Mz), OUTFT(m, p.X), OUTFT(m, p.Y)})
        WRREAL(ch, 13, 5, v);
      WREOL(ch);
    }
    LCEQLD(m, c, eq);
    ch.write(kEqTitle, {});
    ch.write(kEqPlane, {std::string_view(f), std::string_view(f), std::string_view(mo)});
    blanks(ch, 8);
    for (int j : {0, 1, 5}) WRREAL(ch, 18, 5, OUTKIP(m, eq[static_cast<std::size_t>(j)]));
    WREOL(ch);
    return;
  }
  ch.write(kSpaceHead, {});
  std::string units(7, ' ');
  for (const std::string* u : {&f, &f, &f, &mo, &mo, &mo, &l, &l, &l}) units += echo::rjust(*u, 10);
  ch.write_line(units);
  for (std::size_t i = 0; i < k.Loads.size(); ++i) {
    const ConcentratedLoad& p = k.Loads[i];
    row_start(ch, 2, 4, static_cast<I>(i + 1));
    blanks(ch, 1);
    for (double v : {OUTKIP(m, p.Fx), OUTKIP(m, p.Fy), OUTKIP(m, p.Fz), OUTKIP(m, p.Mx), OUTKIP(m, p.My),
                     OUTKIP(m, p.Mz), OUTFT(m, p.X), OUTFT(m, p.Y), OUTFT(m, p.Z)})
      WRREAL(ch, 10, 2, v);
    WREOL(ch);
  }
  LCEQLD(m, c, eq);
  ch.write(kEqTitle, {});
  ch.write(kEqForces, {std::string_view(f), std::string_view(f), std::string_view(f)});
  blanks(ch, 8);
  for (int j : {0, 1, 2}) WRREAL(ch, 18, 5, OUTKIP(m, eq[static_cast<std::size_t>(j)]));
  WREOL(ch);
  ch.write(kEqMoments, {std::string_view(mo), std::string_view(mo), std::string_view(mo)});
  blanks(ch, 8);
  for (int j : {3, 4, 5}) WRREAL(ch, 18, 5, OUTKIP(m, eq[static_cast<std::size_t>(j)]));
  WREOL(ch);
}

void prescriptions(Model& m, const LoadCase& k) {
  static const io::Format kHead("(/,5X,'* SPECIFIED DISPLACEMENTS/LOADS *',/)");
  struct Line {
    const DofPrescription* dof;
    const char* load;
    const char* disp;
  };
  auto& ch = out(m);
  const DofPrescriptions& d = k.Dof;
  ch.write(kHead, {});
  const bool plane = m.runStatus.AnalysisType == 2;
  const std::array<Line, 3> planeLines{{{&d.X, "VERT. LOAD,", "VERT. DISP,"},
                                        {&d.Y, "HOR. LOAD ,", "HOR. DISP.,"},
                                        {&d.RZ, " MOMENT Z, ", " ROTATION, RAD"}}};
  const std::array<Line, 6> spaceLines{{{&d.X, "VERT. LOAD,", "VERT. DISP,"},
                                        {&d.Y, "HOR.LOAD Y,", "HOR.DISP Y,"},
                                        {&d.Z, "HOR.LOAD Z,", "HOR.DISP Z,"},
                                        {&d.RX, "  MOMENT X,", "ROTATION X,RAD"},
                                        {&d.RY, "  MOMENT Y,", "ROTATION Y,RAD"},
                                        {&d.RZ, "  MOMENT Z,", "ROTATION Z,RAD"}}};
  const std::span<const Line> lines = plane ? std::span<const Line>(planeLines) : std::span<const Line>(spaceLines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    blanks(ch, 5);
    text(ch, "- DOF " + std::to_string(i + 1) + " , ");
    if (l.dof->LoadFlag != 0) {
      text(ch, l.load);
      WRREAL(ch, 13, 5, OUTKIP(m, l.dof->Load));
    } else {
      text(ch, l.disp);
      WRREAL(ch, 13, 5, l.dof->Displacement);
    }
    WREOL(ch);
  }
  const Point3& p = k.DefinitionPoint;
  const std::array<std::pair<const char*, double>, 3> coords{
      {{"  COORD. X,", p.X}, {"  COORD. Y,", p.Y}, {"  COORD. Z,", p.Z}}};
  for (std::size_t i = 0; i < (plane ? 2u : 3u); ++i) {
    blanks(ch, 5);
    text(ch, "- LOCATION");
    blanks(ch, 5);
    text(ch, coords[i].first);
    WRREAL(ch, 13, 5, OUTFT(m, coords[i].second));
    WREOL(ch);
  }
}

void distributed_loads(Model& m, const LoadCase& k) {
  static const io::Format kHead("(/,5X,'* DISTRIBUTED LOADS *',/)");
  static const io::Format kPlaneHead("(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ','   FACTOR_Y')");
  static const io::Format kSpaceHead(
      "(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ','   FACTOR_Y     SET_Z    FACTOR_Z')");
  static const io::Format kNote("(/,5X,'NOTE: FOR GLOBAL LOADING, AXIAL ','COMPONENT IS CONSIDERED AS ',"
                                "'CONCENTRATED LOAD AT PILE HEAD')");
  auto& ch = out(m);
  const bool plane = m.runStatus.AnalysisType == 2;
  ch.write(kHead, {});
  ch.write(plane ? kPlaneHead : kSpaceHead, {});
  bool global = false;
  for (std::size_t i = 0; i < k.DistLoads.size(); ++i) {
    const DistLoadRow& d = k.DistLoads[i];
    global = global || d.Axis == 1;
    row_start(ch, 5, 4, static_cast<I>(i + 1));
    blanks(ch, 3);
    text(ch, d.Axis == 1 ? "GLOBAL" : "LOCAL ");
    for (std::int32_t v : {d.FirstPile, d.LastPile, d.PileStep}) {
      WRINT(ch, 8, v);
      blanks(ch, 2);
    }
    blanks(ch, 4);
    blanks(ch, 2);
    WRINT(ch, 8, d.SetY);
    WRREAL(ch, 14, 4, d.FactorY);
    if (!plane) {
      WRINT(ch, 8, d.SetZ);
      WRREAL(ch, 14, 4, d.FactorZ);
    }
    WREOL(ch);
  }
  if (global && k.GlobalAxialAtHead == 1) ch.write(kNote, {});
}

// A warning on the output echo and the runtime log alike.
void warn(Model& m, const std::string& what) {
  static const io::Format kWarning("(/,5X,'** WARNING **  ',A)");
  out(m).write(kWarning, {std::string_view(what)});
  m.channels[10].write(kWarning, {std::string_view(what)});
}

// "A", "A AND B", "A, B AND C".
std::string listed(const std::vector<const char*>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += i + 1 == names.size() ? " AND " : ", ";
    s += names[i];
  }
  return s;
}

std::string concentrated_count(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " CONCENTRATED LOAD" : " CONCENTRATED LOADS");
}

// Loads the analysis drops, said where the case is echoed. A case of prescribed values
// (type 1) has no load vector: its concentrated loads load nothing. A plane run reads
// the forces along X and Y and the moment about Z; whatever a case gives beyond them
// loads nothing either.
void warn_unused_loads(Model& m, std::int32_t c, const LoadCase& k) {
  const std::string item = "LOAD CASE " + std::to_string(c);
  const bool prescribed = k.CaseType == 1;
  if (prescribed && k.Skip != 1 && !k.Loads.empty())
    warn(m, item + ": CASE TYPE 1, ITS " + concentrated_count(k.Loads.size()) + " NOT APPLIED");
  if (m.runStatus.AnalysisType != 2) return;
  // Under type 1 the row above has said it for every concentrated load.
  if (!prescribed) {
    for (std::size_t i = 0; i < k.Loads.size(); ++i) {
      const ConcentratedLoad& p = k.Loads[i];
      std::vector<const char*> unused;
      if (p.Fz != 0.0) unused.push_back("FORCE Z");
      if (p.Mx != 0.0) unused.push_back("MOMENT X");
      if (p.My != 0.0) unused.push_back("MOMENT Y");
      if (!unused.empty())
        warn(m, item + ", CONCENTRATED LOAD " + std::to_string(i + 1) + ": ITS " + listed(unused) +
                    " NOT USED IN A PLANE RUN");
    }
  }
  if (prescribed && k.Skip != 1) {
    const std::array<std::pair<const DofPrescription*, const char*>, 3> outOfPlane{
        {{&k.Dof.Z, "FORCE Z"}, {&k.Dof.RX, "MOMENT X"}, {&k.Dof.RY, "MOMENT Y"}}};
    for (const auto& [dof, name] : outOfPlane)
      if (dof->LoadFlag != 0 && dof->Load != 0.0)
        warn(m, item + ": ITS PRESCRIBED " + name + " NOT USED IN A PLANE RUN");
  }
  for (std::size_t i = 0; i < k.DistLoads.size(); ++i) {
    const DistLoadRow& d = k.DistLoads[i];
    if (d.SetZ >= 1 && d.FactorZ != 0.0)
      warn(m, item + ", DISTRIBUTED LOAD " + std::to_string(i + 1) + ": ITS LOAD ALONG Z (SET " +
                  std::to_string(d.SetZ) + ") NOT USED IN A PLANE RUN");
  }
}

// A combination takes of each case its concentrated loads about the origin and its
// distributed loads: of a case of type 1 neither its concentrated loads nor its
// prescribed loads and displacements.
void warn_unapplied_pair(Model& m, std::size_t comb, std::size_t pair, std::int32_t c, const LoadCase& k) {
  if (k.CaseType != 1) return;
  std::string what = "LOAD COMB. " + std::to_string(comb) + ", PAIR " + std::to_string(pair) + ": LOAD CASE " +
                     std::to_string(c) + " OF TYPE 1, ITS ";
  if (!k.Loads.empty()) what += concentrated_count(k.Loads.size()) + " AND ";
  warn(m, what + "PRESCRIBED LOADS AND DISPLACEMENTS NOT APPLIED");
}

void level_rows(io::Channel& ch, const std::vector<double>& rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    row_start(ch, 5, 4, static_cast<I>(i + 1));
    blanks(ch, 4);
    WRREAL(ch, 13, 5, rows[i]);
    WREOL(ch);
  }
}

// The rows that drive the flexibility or stiffness estimation of a case.
void estimation_rows(Model& m, LoadCase& k) {
  static const io::Format kData("(/,5X,'* DATA FOR FOUNDATION STIFFNESS *')");
  static const io::Format kComputed("(5X,'COMPUTED FOR EQUIVALENT ',5X,'CONCENTRATED LOAD AT ORIGIN',/)");
  static const io::Format kLoadLevels("(/,5X,'* FOUNDATION STIFFNESS LOAD LEVELS *',/)");
  static const io::Format kDispLevels("(/,5X,'* FOUNDATION STIFFNESS DISPLACEMENT LEVELS *',/)");
  static const io::Format kLoadHead("(5X,'  NL       LOAD LEVEL')");
  static const io::Format kDispHead("(5X,'  NL       DISP. LEVEL')");
  static const io::Format kAxial("(/,5X,'- CONSIDER AXIAL LOADS IN PILES')");
  static const io::Format kTarget("(/,5X,'- BASED ON TARGET DEFLECTION   ')");
  static const io::Format kTotal("(/,5X,'- BASED ON TOTAL APPLIED LOAD  ')");
  static const io::Format kIterations("(5X,'  ITERATIONS     = ',I5)");

  const std::int32_t kind = k.EstimationKind;
  m.input.capModel.CurrentCaseKind = kind;
  if (kind >= 1 && k.EstimationRowCount == 0) {
    // Default load levels: 0.1, then log10 of 2 to 10.
    k.EstimationRowCount = 10;
    k.EstimationRows.assign(10, 0.0);
    k.EstimationRows[0] = 0.1;
    for (int r = 2; r <= 10; ++r) k.EstimationRows[static_cast<std::size_t>(r - 1)] = std::log10(static_cast<double>(r));
  }
  const std::int32_t ne = k.EstimationRowCount;
  m.pileTables.estimationPoints.RowCount = ne;
  if (kind <= 0) return;

  auto& ch = out(m);
  const std::vector<double>& row = k.EstimationRows;
  // Twelve control rows follow the levels only where the case loop reads them so: a
  // stiffness estimation with at least 13 rows. Every other row set is all levels.
  if (!(kind >= 11 && ne >= 13)) {
    ch.write(kData, {});
    ch.write(kComputed, {});
    ch.write(kLoadLevels, {});
    ch.write(kLoadHead, {});
    level_rows(ch, row, static_cast<std::size_t>(ne));
    return;
  }
  const auto n = static_cast<std::size_t>(ne - 12);
  auto at = [&](std::size_t r) { return row[n + r - 1]; };  // control row r = 1..12
  ch.write(kData, {});
  if (at(11) == 1.0) ch.write(kAxial, {});
  const bool target = at(1) != 0.0;
  if (target) {
    ch.write(kTarget, {});
    const double dofRow = at(2);
    const auto d = static_cast<long long>(dofRow);  // integer part
    const bool plane = m.runStatus.AnalysisType == 2;
    if (d >= 1 && d <= 6) {
      static constexpr std::array<const char*, 6> kText{"  DISPLACEMENT X = ", "  DISPLACEMENT Y = ",
                                                        "  DISPLACEMENT Z = ", "  ROTATION X     = ",
                                                        "  ROTATION Y     = ", "  ROTATION Z     = "};
      std::size_t dof = static_cast<std::size_t>(d);
      const char* label = kText[dof - 1];
      bool displacement = dof <= 3;
      if (plane && dof == 3) {
        // The plane rotation target sits in the DOF 6 row.
        dof = 6;
        label = kText[5];
        displacement = false;
      }
      ch.write_line({});
      blanks(ch, 5);
      text(ch, label);
      WRREAL(ch, 13, 5, at(2 + dof));
      if (displacement) {
        blanks(ch, 1);
        text(ch, m.unitLabels.SmallLength2());
      }
      WREOL(ch);
    }
    blanks(ch, 5);
    text(ch, "  TOLERANCE (%)  = ");
    WRREAL(ch, 12, 4, at(9));
    WREOL(ch);
    ch.write(kIterations, {static_cast<I>(at(10))});
  } else {
    ch.write(kTotal, {});
  }
  ch.write(target ? kDispLevels : kLoadLevels, {});
  ch.write(target ? kDispHead : kLoadHead, {});
  level_rows(ch, row, n);
}

void echo_cases_part(Model& m) {
  static const io::Format kHead("(/,/,5X,'** LOAD CASES **',/)");
  static const io::Format kCount("(/,5X,'NUMBER OF LOAD CASES :',I5)");
  static const io::Format kCase("(/,/,5X,'LOAD CASE    : ',I5,/,5X,'CASE NAME    : ',A80,/,5X,'LOAD TYPE    : ',A32)");
  static const io::Format kSkip("(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
  static const io::Format kEnvelopes("(/,/,5X,'** LOAD CASES ENVELOPES **',/)");

  auto& ch = out(m);
  auto& cases = m.input.loadCaseTables.Case;
  if (!cases.empty()) {
    ch.write(kHead, {});
    ch.write(kCount, {static_cast<I>(cases.size())});
  }
  std::string typeName;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    LoadCase& k = cases[i];
    const auto c = static_cast<std::int32_t>(i + 1);
    LDTYPNM(k.LoadType, typeName);
    ch.write(kCase, {static_cast<I>(c), std::string_view(k.Name), std::string_view(typeName)});
    blanks(ch, 5);
    text(ch, "SCALE FACTOR : ");
    WRREAL(ch, 12, 4, k.ScaleFactor);
    WREOL(ch);
    if (k.Skip == 1) ch.write(kSkip, {});
    if (!k.Loads.empty()) concentrated_loads(m, c, k);
    if (k.CaseType >= 1) prescriptions(m, k);
    if (!k.DistLoads.empty()) distributed_loads(m, k);
    warn_unused_loads(m, c, k);
    estimation_rows(m, k);
    echo_controls(m, k, false);
  }
  const EnvelopeControl& env = m.input.envelopeControl;
  if (env.CaseEnvelopes >= 1) {
    ch.write(kEnvelopes, {});
    m.solutionControl.PrintOption = env.CasePrintOption;
    m.solutionControl.PrintEvery = env.CasePrintEvery;
    print_option_lines(m, env.CasePrintOption, env.CasePrintEvery, true);
  }
}

void echo_combinations_part(Model& m) {
  static const io::Format kHead("(/,/,/,5X,'** LOAD COMBINATIONS **',/)");
  static const io::Format kCount("(/,5X,'NUMBER OF LOAD COMB. :',I5)");
  static const io::Format kComb("(/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)");
  static const io::Format kSkip("(5X,'NOTE: LOAD COMB. WILL NOT BE ANALYZED')");
  static const io::Format kFactors("(5X,'BENDING RF : ',1PG12.5,/,5X,'SHEAR RF   : ',1PG12.5,/)");
  static const io::Format kPairHead("(5X,'  NL     LOAD NUMBER         LOAD NAME','                  LOAD FACTOR')");
  static const io::Format kPair("(5X,I4,I10,10X,A26,5X)");
  static const io::Format kEnvelopes("(/,/,5X,'** LOAD COMBINATION ENVELOPES **',/)");

  auto& ch = out(m);
  const auto& combs = m.input.loadCombTables.Comb;
  const auto& cases = m.input.loadCaseTables.Case;
  if (!combs.empty()) {
    ch.write(kHead, {});
    ch.write(kCount, {static_cast<I>(combs.size())});
  }
  for (std::size_t i = 0; i < combs.size(); ++i) {
    const LoadComb& k = combs[i];
    ch.write(kComb, {static_cast<I>(i + 1), std::string_view(k.Name)});
    if (k.Skip == 1) ch.write(kSkip, {});
    ch.write(kFactors, {k.BendingRF, k.ShearRF});
    if (!k.PairCase.empty()) {
      ch.write(kPairHead, {});
      for (std::size_t p = 0; p < k.PairCase.size(); ++p) {
        const std::int32_t c = k.PairCase[p];
        // Pair case numbers were checked against the cases when read.
        const std::string_view name = std::string_view(cases.at(static_cast<std::size_t>(c - 1)).Name).substr(0, 26);
        ch.write(kPair, {static_cast<I>(p + 1), static_cast<I>(c), name}, false);
        WRREAL(ch, 12, 5, k.PairFactor[p]);
        WREOL(ch);
      }
      if (k.Skip != 1)
        for (std::size_t p = 0; p < k.PairCase.size(); ++p) {
          const std::int32_t c = k.PairCase[p];
          warn_unapplied_pair(m, i + 1, p + 1, c, cases.at(static_cast<std::size_t>(c - 1)));
        }
    }
    echo_controls(m, k, true);
  }
  const EnvelopeControl& env = m.input.envelopeControl;
  if (env.CombEnvelopes >= 1) {
    ch.write(kEnvelopes, {});
    m.solutionControl.PrintOption = env.CombPrintOption;
    m.solutionControl.PrintEvery = env.CombPrintEvery;
    print_option_lines(m, env.CombPrintOption, env.CombPrintEvery, true);
  }
}

void echo_dist_load_sets(Model& m) {
  static const io::Format kHead("(/,/,/,5X,'** SETS OF DISTRIBUTED LOAD **',/)");
  static const io::Format kCount("(/,5X,'NUMBER OF SETS :',I5)");
  static const io::Format kSet("(/,5X,'DIST. LOAD SET : ',I5)");
  static const io::Format kPointHead("(5X,'  NL           DEPTH         LOAD ')");
  static const io::Format kUnits("(20X,'(',A,')',10X,'(',A,')')");

  auto& ch = out(m);
  const DistLoadCurves& d = m.input.distLoadCurves;
  if (d.Set.empty()) return;
  ch.write(kHead, {});
  ch.write(kCount, {static_cast<I>(d.Set.size())});
  const std::string l = echo::length(m), q = echo::line_load(m);
  for (std::size_t s = 0; s < d.Set.size(); ++s) {
    const DistLoadSet& set = d.Set[s];
    ch.write(kSet, {static_cast<I>(s + 1)});
    if (set.Depth.empty()) continue;
    ch.write(kPointHead, {});
    ch.write(kUnits, {std::string_view(l), std::string_view(q)});
    for (std::size_t p = 0; p < set.Depth.size(); ++p) {
      row_start(ch, 5, 4, static_cast<I>(p + 1));
      blanks(ch, 4);
      WRREAL(ch, 12, 4, OUTFT(m, set.Depth[p]));
      blanks(ch, 2);
      WRREAL(ch, 12, 4, OUTKIP(m, set.Load[p]));
      WREOL(ch);
    }
  }
}

}  // namespace

void echo_load_cases(Model& m) {
  static const io::Format kTitle("(/,/,/,5X,'* TABLE C *  LOAD AND CONTROL PARAMETERS')");
  out(m).write(kTitle, {});
  echo_cases_part(m);
  echo_combinations_part(m);
  echo_dist_load_sets(m);
}

}  // namespace pilecap
