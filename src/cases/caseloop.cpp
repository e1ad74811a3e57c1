#include "cases/caseloop.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "capsol/capsol2d.h"
#include "capsol/capsolv.h"
#include "capsol/flexcap.h"
#include "cases/curve_export.h"
#include "cases/envewr.h"
#include "cases/dist_loads.h"
#include "cases/envewr2d.h"
#include "cases/flexibility_points.h"
#include "cases/load_vectors.h"
#include "cases/stiffness_points.h"
#include "common/lceqld.h"
#include "common/load_type_names.h"
#include "common/phase_times.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/format.h"
#include "soil/pyreport.h"

namespace pilecap {

namespace {

std::string real_text(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// A refused value as the user typed it, or its exact text where the reader filled none.
std::string typed_text(const Model& m, const double& v) {
  const std::string_view typed = m.inputSites.typed(&v);
  return typed.empty() ? real_text(v) : std::string(typed);
}

// The load-step controls of one analysed case or combination.
bool check_steps(Model& m, std::int32_t& status, const std::string& item, const double& step,
                 const double& minStep) {
  auto bad = [](double v) { return !std::isfinite(v) || !(v > 0.0); };
  // A step (or the smallest step the halving reaches) of factor f leaves 1/f steps to go:
  // a tiny factor would step without end.
  constexpr double kLeast = 1.0 / limits::MaxLoadSteps;
  const std::string least = "    (AT LEAST " + real_text(kLeast) + ": NO MORE THAN " +
                            std::to_string(limits::MaxLoadSteps) + " LOAD STEPS)";
  auto refuse = [&](const char* what, const double& v, bool positive) {
    m.fail(status, kStatusSolutionControls,
           {"    " + item + ": " + what + " = " + typed_text(m, v),
            positive ? std::string("    (MUST BE GREATER THAN 0 AND FINITE)") : least});
    return false;
  };
  if (bad(step)) return refuse("FACTOR TO APPLY THE LOAD IN INCREMENTS", step, true);
  if (bad(minStep)) return refuse("MINIMUM FACTOR FOR LOAD INCREMENTS", minStep, true);
  if (step < kLeast) return refuse("FACTOR TO APPLY THE LOAD IN INCREMENTS", step, false);
  if (minStep < kLeast) return refuse("MINIMUM FACTOR FOR LOAD INCREMENTS", minStep, false);
  return true;
}

// The iteration limits of one analysed case or combination: a limit below 1 would
// print an unconverged analysis as a result.
bool check_iterations(Model& m, std::int32_t& status, const std::string& item, std::int32_t cap,
                      std::int32_t pile) {
  auto refuse = [&](const char* what, std::int32_t v) {
    m.fail(status, kStatusSolutionControls,
           {"    " + item + ": " + what + " = " + std::to_string(v), "    (MUST BE AT LEAST 1)"});
    return false;
  };
  if (cap < 1) return refuse("MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS", cap);
  if (pile < 1) return refuse("MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS", pile);
  return true;
}

void not_available(Model& m, std::int32_t& status, const std::string& what) {
  m.fail(status, kStatusNotAvailable, {"    " + what});
}

std::string case_item(std::int32_t c) { return "LOAD CASE " + std::to_string(c); }

void time_phase(Model& m) {
  RunControl& rc = m.runControl;
  const double elapsed = wall_seconds() - rc.RunTime;
  rc.PhaseTime = elapsed - rc.PhaseMark;
  PHASETIM(m, 0);
  rc.PhaseMark = elapsed;
  rc.ParallelTime = rc.SerialTime = rc.PrintTime = 0.0;
}

std::string progress_case(const char* what, std::int32_t c, std::int32_t n, const char* tail) {
  static const io::Format kText("(A,I3,'/',I3,A,/,/)");
  return kText.to_string({std::string_view(what), std::int64_t{c}, std::int64_t{n}, std::string_view(tail)}) + "\n";
}

// The solution controls of a case or combination and its resistance factors (a step
// factor above 1 is taken as 1).
void copy_controls(Model& m, const ItemControls& k, double bendingRF, double shearRF) {
  set_item_controls(m, k);
  m.solutionControl.StepFactor = std::min(k.StepFactor, 1.0);
  CaseFlags& cf = m.pileAnalysis.caseFlags;
  cf.BendingRF = bendingRF;
  cf.ShearRF = shearRF;
  cf.DistLoadFlag = 0;
}

void copy_case_controls(Model& m, const LoadCase& lc) {
  copy_controls(m, lc, 1.0, 1.0);
  m.input.capModel.CurrentCaseKind = lc.EstimationKind;
}

void title_line(io::Channel& ch, const Model& m) {
  static const io::Format kTitle("(/,/,5X,20A4)");
  const std::string& t = m.inputTitle.Line[0];
  std::vector<io::Item> items;
  for (std::size_t i = 0; i < 20; ++i) items.emplace_back(std::string_view(t).substr(4 * i, 4));
  ch.write(kTitle, items);
}

// Zeroes the first n values of v (the piles' blocks lead the store): fresh zeroed
// storage with the values after them copied over. Writing the zeros would be the first
// touch of every envelope page, serial and costly; the pile loops touch them instead.
// Values after them that are all zero bits (as a run leaves them) are not copied: that
// would touch the fresh pages they lie on for nothing.
void zero_leading(ZeroedVector<double>& v, std::size_t n) {
  n = std::min(n, v.size());
  const auto rest = v.begin() + static_cast<std::ptrdiff_t>(n);
  const bool keep = std::any_of(rest, v.end(), [](double x) { return std::bit_cast<std::uint64_t>(x) != 0; });
  ZeroedVector<double> fresh(v.size());
  if (keep) std::copy(rest, v.end(), fresh.begin() + static_cast<std::ptrdiff_t>(n));
  fresh.swap(v);
}

}  // namespace

void ENVCLR(Model& m) {
  const std::int32_t N = m.pileTables.PileCount;
  for (ResultSet* r : {&m.pileAnalysis.MinEnvelope, &m.pileAnalysis.MaxEnvelope}) {
    r->CapLoad.fill(0.0);
    r->CapDisplacement.fill(0.0);
    // Piles 1..N: their head arrays and node rows, all of each pile's block.
    const auto piles = static_cast<std::size_t>(std::clamp(N, 0, r->slots));
    zero_leading(r->HeadStore, piles * HeadArrays);
    zero_leading(r->NodeStore, piles * limits::NodeQuantities * static_cast<std::size_t>(r->rows));
  }
  m.pileAnalysis.envelopeMembers.clear();
}

namespace {

// The minimum and maximum envelopes over the cases (kind 1) or combinations (2).
void envelope_tables(Model& m, std::int32_t kind, std::int32_t& status) {
  auto writer = m.runStatus.AnalysisType == 2 ? ENVEWR2D : ENVEWR;
  writer(m, kind, 1, status);
  if (status == 0) writer(m, kind, 2, status);
}

// Arguments 7 to 10 of the cap solutions: what the last case of type 1 prescribed, and
// its displacements as built (the solution scales its copy in place).
struct PointArguments {
  PrescribedDofs dofs;
  std::array<double, 6> entryDisplacements{};
};

// The one place that chooses the cap solution of a case or combination.
CapSolution solve_case(Model& m, CapContext& context, const CaseLabel& label, std::int32_t& status,
                       std::array<double, 6>& load, PointArguments& point) {
  point.dofs.Displacements = point.entryDisplacements;
  CapSolver& solver = context.solver();
  if (m.runStatus.AnalysisType != 2) return solver.spatial(m, context, label, status, load, point.dofs);
  // The plane load: vertical and horizontal force and the moment about Z.
  load = {load[0], load[1], load[5], 0.0, 0.0, 0.0};
  std::int32_t pyContext = 0;  // handed over by the solution, not used here
  CapSolution sol = solver.plane(m, context, label, pyContext, status, load, point.dofs);
  m.channels[10].flush();
  return sol;
}

// The load of case c at the origin, and for a case of type 1 what it prescribes at its
// point of definition (which replaces the concentrated loads).
void case_load(Model& m, std::int32_t c, std::array<double, 6>& load, PointArguments& point) {
  LCEQLD(m, c, load);
  const LoadCase& lc = m.input.loadCaseTables.Case[static_cast<std::size_t>(c - 1)];
  if (lc.CaseType != 1) return;
  DOFLOADS(m, c, load, point.dofs);
  // The plane solution reads the rotation's displacement and flag third; in a spatial
  // run element 3 is the Z translation and stays.
  if (m.runStatus.AnalysisType == 2) {
    point.dofs.Displacements[2] = point.dofs.Displacements[5];
    point.dofs.Flags[2] = point.dofs.Flags[5];
  }
  point.entryDisplacements = point.dofs.Displacements;
}

// One solver call of a case: channel 23 holds the case number while the solution
// runs; the pile tables of a reported solution follow. The file is written over in
// place and cut at the close below, before anything reads it: emptying it for every
// case cost a truncation and a forced flush each time.
bool case_solver_call(Model& m, CapContext& context, const CaseLabel& label, std::int32_t& status,
                      std::array<double, 6>& load, PointArguments& point, CapSolution& sol) {
  static const io::Format kNumber("('LOAD CASE : ',I5)");
  if (!rewrite_run_channel(m, status, 23)) {
    close_point_files(m, status);
    return false;
  }
  m.channels[23].write(kNumber, {std::int64_t{label.number}});
  status = 0;
  sol = solve_case(m, context, label, status, load, point);
  report_case_piles(m, sol, status);
  close_run_channel(m, status, 23);
  if (status != 0) {
    close_point_files(m, status);
    return false;
  }
  return true;
}

// What differs between the case and the combination halves of the loop in their
// heading, skip and finish steps: the texts only.
struct ItemTexts {
  bool combination;
  std::string progress;    // progress-file prefix
  std::string bannerLine;  // the detail and status-lines files' banner
  io::Format banner30, banner16, head, number, note, finished;

  // item: "LOAD CASE" or "LOAD COMB."; name: the name's label; results: the banner's
  // words; note: the skip note's item.
  ItemTexts(bool comb, const std::string& item, const std::string& name, const std::string& results,
            const std::string& noteItem)
      : combination(comb),
        progress("- ANALYSIS FOR " + item + " "),
        bannerLine(results),
        banner30("(/,/,17X,'*****',5X,'" + results + "',5X,'*****')"),
        banner16("(/,/,/,/,17X,'*****',5X,'" + results + "',5X,'*****')"),
        head("(/,/,/,5X,'" + item + " : ',I5,/,5X,'" + name + " : ',A80)"),
        number("('" + item + " : ',I5)"),
        note("(5X,'NOTE: " + noteItem + " WILL NOT BE ANALYZED')"),
        finished("('     ANALYSIS FOR " + item + " ',I3,'/',I3,' FINISHED',/)") {}
};

const ItemTexts& case_texts() {
  static const ItemTexts t(false, "LOAD CASE", "CASE NAME", "LOAD CASES RESULTS ", "LOAD CASE");
  return t;
}

const ItemTexts& comb_texts() {
  static const ItemTexts t(true, "LOAD COMB.", "COMB. NAME", "LOAD COMBINATIONS RESULTS ", "LOAD COMB");
  return t;
}

// The stop poll between items: a stop request ends the loop with 4 and the point files closed.
bool stop_requested(Model& m, RunFileAccess& files, std::int32_t& status) {
  if (files.stop(m) != 1) return false;
  status = kStatusStopped;
  close_point_files(m, status);
  return true;
}

// The start of item k of n: the progress line and the stop poll, the banner of the half
// before its first item (with the envelopes cleared), the item's heading (the load-type
// line when `typeName` is given) and its number. False when the run stops here.
bool begin_item(Model& m, RunFileAccess& files, const ItemTexts& t, std::int32_t k, std::int32_t n,
                std::string_view name, const std::string* typeName, std::int32_t& status) {
  files.progress(m, progress_case(t.progress.c_str(), k, n, " STARTED"));
  if (stop_requested(m, files, status)) return false;
  m.pileAnalysis.caseFlags.CurrentComb = t.combination ? k : 0;
  m.input.capModel.CurrentCaseKind = 0;
  io::Channel &log = m.channels[10], &out = m.channels[16], &sum = m.channels[18];
  if (k == 1) {
    m.channels[30].write(t.banner30, {});
    out.write(t.banner16, {});
    sum.write(t.banner16, {});
    m.channels[14].write_line(t.bannerLine);
    m.channels[19].write_line(t.bannerLine);
    m.input.envelopeControl.FirstCaseFlag = 1;
    ENVCLR(m);
  }
  static const io::Format kType("(5X,'LOAD TYPE : ',A32)");
  for (io::Channel* ch : {&out, &sum, &log}) {
    ch->write(t.head, {std::int64_t{k}, name});
    if (typeName != nullptr && ch != &log) ch->write(kType, {std::string_view(*typeName)});
  }
  log.flush();
  m.channels[14].write(t.number, {std::int64_t{k}});
  m.channels[19].write(t.number, {std::int64_t{k}});
  return true;
}

// An item the input skips: its note, and no "FINISHED" line, timing or stop poll.
void skip_item(Model& m, const ItemTexts& t) {
  for (int ch : {16, 18, 10}) m.channels[ch].write(t.note, {});
  m.channels[19].write_line("       ANALYSIS TO NOT RUN   ");
  m.channels[19].write_line("     9 ANALYSIS NOT PERFORMED");
}

// The end of an analysed item: the progress and log lines, the phase timing and the
// stop poll. False when the run stops here.
bool finish_item(Model& m, RunFileAccess& files, const ItemTexts& t, std::int32_t k, std::int32_t n,
                 std::int32_t& status) {
  files.progress(m, progress_case(t.progress.c_str(), k, n, " FINISHED"));
  m.channels[10].write(t.finished, {std::int64_t{k}, std::int64_t{n}});
  m.channels[10].flush();
  time_phase(m);
  return !stop_requested(m, files, status);
}

}  // namespace

void report_case_piles(Model& m, const CapSolution& sol, std::int32_t& status) {
  if (!sol.reported) return;
  // The printing pass has put this case's or combination's results into the envelopes,
  // unless they are for part of its load: then the envelopes are as they were, and the
  // next member with its full results still starts them.
  const CaseFlags& cf = m.pileAnalysis.caseFlags;
  EnvelopeMembers& members = m.pileAnalysis.envelopeMembers;
  const std::int32_t member = cf.CurrentComb > 0 ? cf.CurrentComb : m.input.loadCaseTables.Running;
  const bool entered = members.entering;
  if (entered) {
    members.stored(member);
  } else {
    members.stored_partial(member, sol.converged);
  }
  if (m.runStatus.AnalysisType == 2) {
    // The plane solution leaves its printing pass on until its next start.
    ENVEWR2D(m, 0, 0, status);
    if (entered) m.input.envelopeControl.FirstCaseFlag += 1;
    return;
  }
  ENVEWR(m, 0, 0, status);
  if (entered) m.input.envelopeControl.FirstCaseFlag += 1;
  m.runStatus.SolutionPass = 0;
}

void check_case_options(Model& m, std::int32_t& status, bool pointOfDefinition) {
  // A run that analyses nothing needs nothing that is missing.
  bool analyses = false;
  for (const LoadCase& lc : m.input.loadCaseTables.Case) analyses = analyses || lc.Skip != 1;
  for (const LoadComb& lm : m.input.loadCombTables.Comb) analyses = analyses || lm.Skip != 1;
  if (!analyses) return;
  // The flexible cap is spatial only: a plane run solves a rigid cap whatever its
  // cap-model record says.
  const std::int32_t capModel = m.runStatus.AnalysisType == 2 ? 0 : m.input.capModel.CapModelOption;
  // Estimation needs a rigid cap whose load it can scale: checked ahead of the plate's
  // own checks, so these answers hold whatever else the input asks for.
  for (std::size_t i = 0; i < m.input.loadCaseTables.Case.size(); ++i) {
    const LoadCase& lc = m.input.loadCaseTables.Case[i];
    if (lc.Skip == 1 || lc.EstimationKind <= 0) continue;
    const std::string item = case_item(static_cast<std::int32_t>(i + 1));
    if (lc.CaseType == 1) {
      m.fail(status, kStatusSolutionControls,
             {"    " + item + ": ESTIMATION KIND = " + std::to_string(lc.EstimationKind),
              "    ALLOWED: 0 IN A CASE OF TYPE 1 (POINT OF DEFINITION)"});
      return;
    }
    if (capModel > 0)
      return not_available(m, status, "FLEXIBILITY OR STIFFNESS ESTIMATION WITH A FLEXIBLE CAP IN " + item);
  }
  if (capModel > 0) {
    check_cap_plate(m, status);
    if (status != 0) return;
  }
  const auto& cases = m.input.loadCaseTables.Case;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const LoadCase& lc = cases[i];
    if (lc.Skip == 1) continue;
    const std::string item = case_item(static_cast<std::int32_t>(i + 1));
    if (lc.CaseType == 1 && capModel > 0)
      return not_available(m, status, "POINT OF DEFINITION WITH A FLEXIBLE CAP (CASE TYPE = 1) IN " + item);
    if (lc.CaseType == 1 && !pointOfDefinition) {
      return not_available(m, status, "POINT OF DEFINITION (CASE TYPE = 1) IN " + item);
    }
    if (lc.EstimationKind >= 11 && !check_stiffness_row(m, status, lc, item)) return;
    if (!check_steps(m, status, item, lc.StepFactor, lc.MinStepFactor)) return;
    if (!check_iterations(m, status, item, lc.MaxIterations, lc.LlpIterations)) return;
  }
  const auto& combs = m.input.loadCombTables.Comb;
  for (std::size_t i = 0; i < combs.size(); ++i) {
    const LoadComb& lm = combs[i];
    if (lm.Skip == 1) continue;
    const std::string item = "LOAD COMB. " + std::to_string(i + 1);
    if (!check_steps(m, status, item, lm.StepFactor, lm.MinStepFactor)) return;
    if (!check_iterations(m, status, item, lm.MaxIterations, lm.LlpIterations)) return;
  }
}

void CASELOOP(Model& m, std::int32_t& pyRequest, std::int32_t& status) {
  CapContext context;
  CASELOOP(m, pyRequest, status, context);
}

void CASELOOP(Model& m, std::int32_t& pyRequest, std::int32_t& status, CapContext& context) {
  check_case_options(m, status, context.solver().solves_point_of_definition());
  if (status != 0) return;

  RunFileAccess& files = context.file_access();
  io::Channel& log = m.channels[10];
  io::Channel& out = m.channels[16];
  io::Channel& sum = m.channels[18];
  io::Channel& detail = m.channels[14];
  io::Channel& lines = m.channels[19];

  static const io::Format kProceeding("(/,/,/,5X,'COMPUTATION IS PROCEEDING......')");
  log.write(kProceeding, {});
  m.pileAnalysis.EquivStiffMode = 0;
  static const io::Format kResults("(/,/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
  for (io::Channel* ch : {&out, &sum}) {
    ch->write(kResults, {});
    title_line(*ch, m);
  }
  detail.write_line("** COMPUTATION RESULTS **");
  detail.write_line(m.inputTitle.Line[0]);
  lines.write_line("COMPUTATION RESULTS");
  lines.write_line(m.inputTitle.Line[0]);
  EnvelopeControl& ec = m.input.envelopeControl;
  ec.FirstCaseFlag = 0;
  // Emptied now: a run without stiffness points leaves no earlier run's matrices.
  if (!open_run_channel(m, status, 24, true, true)) return;

  const auto& cases = m.input.loadCaseTables.Case;
  const auto nc = static_cast<std::int32_t>(cases.size());
  PointArguments point;

  for (std::int32_t c = 1; c <= nc; ++c) {
    const LoadCase& lc = cases[static_cast<std::size_t>(c - 1)];
    std::string typeName;
    LDTYPNM(lc.LoadType, typeName);
    if (!begin_item(m, files, case_texts(), c, nc, lc.Name, &typeName, status)) return;
    if (lc.Skip == 1) {
      skip_item(m, case_texts());
      continue;
    }
    static const io::Format kCase30("(/,5X,'LOAD CASE : ',I5)");
    m.channels[30].write(kCase30, {std::int64_t{c}});
    m.channels[26].write(case_texts().number, {std::int64_t{c}});
    m.pileAnalysis.envelopeMembers.analysed.push_back(c);
    copy_case_controls(m, lc);
    m.input.loadCaseTables.Running = c;
    set_estimation_points(m, lc);

    std::array<double, 6> load{};
    case_load(m, c, load, point);
    if (lc.EstimationKind > 0) {
      DLRESET(m);
    } else {
      DLCASE(m, c);
    }
    if (lc.EstimationKind > 0) {
      // Every stiffness point and the total-load point apply the case's distributed loads in full.
      const StiffnessCaseCalls calls{
          [&](std::array<double, 6>& w) {
            case_load(m, c, w, point);
            DLCASE(m, c);
            DLRESULT(m, w);
          },
          [&](const CaseLabel& label, std::array<double, 6>& w, CapSolution& sol) {
            return case_solver_call(m, context, label, status, w, point, sol);
          }};
      if (lc.EstimationKind >= 11 ? !run_stiffness_case(m, context, c, nc, status, calls)
                                  : !run_flexibility_case(m, c, nc, status, calls))
        return;
    } else {
      // The case's single point: the load rebuilt as every point builds it, with the axial
      // parts of global distributed loads carried from the heads.
      case_load(m, c, load, point);
      DLCASE(m, c);
      DLRESULT(m, load);
      static const io::Format kTotal("(6X,'ANALYSIS DUE TO TOTAL LOAD')");
      lines.write(kTotal, {});
      CapSolution sol;
      if (!case_solver_call(m, context, CaseLabel{c, nc, 0}, status, load, point, sol)) return;
    }

    if (!finish_item(m, files, case_texts(), c, nc, status)) return;
  }
  if (!close_run_channel(m, status, 24)) return;
  if (ec.CaseEnvelopes > 0) {
    envelope_tables(m, 1, status);
    if (status != 0) return;
  }

  const auto& combs = m.input.loadCombTables.Comb;
  const auto nm = static_cast<std::int32_t>(combs.size());
  for (std::int32_t k = 1; k <= nm; ++k) {
    const LoadComb& lm = combs[static_cast<std::size_t>(k - 1)];
    if (!begin_item(m, files, comb_texts(), k, nm, lm.Name, nullptr, status)) return;
    if (lm.Skip == 1) {
      skip_item(m, comb_texts());
      continue;
    }
    static const io::Format kComb30("(/,5X,'LOAD COMB : ',I5)");
    m.channels[30].write(kComb30, {std::int64_t{k}});
    m.pileAnalysis.envelopeMembers.analysed.push_back(k);
    copy_controls(m, lm, lm.BendingRF, lm.ShearRF);

    // The factored cases' loads, their distributed loads with the pair factors, and the
    // axial parts of global ones carried from the heads.
    std::array<double, 6> load{};
    LOADRES(m, k, load);
    DLCOMB(m, k);
    LOADRES(m, k, load);
    DLCOMB(m, k);
    DLRESULT(m, load);
    std::array<double, 6> work = load;
    static const io::Format kTotal("(6X,'ANALYSIS DUE TO TOTAL LOAD')");
    lines.write(kTotal, {});
    status = 0;
    const CaseLabel label{k, nm, 1};
    const CapSolution sol = solve_case(m, context, label, status, work, point);
    report_case_piles(m, sol, status);
    if (status != 0) return;

    if (!finish_item(m, files, comb_texts(), k, nm, status)) return;
  }
  // The combination envelopes print with the combinations' columns: the current
  // combination stays set through them.
  if (nm > 0 && ec.CombEnvelopes > 0) {
    envelope_tables(m, 2, status);
    if (status != 0) return;
  }
  m.pileAnalysis.caseFlags.CurrentComb = 0;

  // After the loops: the printed p-y curves, with the equivalent depths the analysis
  // settled, then the curve export. Their status goes to the end report; nothing here
  // tests it.
  m.runControl.PyContext = pyRequest;
  if (m.runControl.PyContext != 0) {
    m.lateralSoil.curveExport.StoreFlag = 0;
    static const io::Format kTable("(/,/,/,/,/,5X,'* TABLE N *   PRINTED P-Y CURVES')");
    m.channels[32].write(kTable, {});
    PYREPORT(m, status);
  }
  if (m.input.curveExport.Request == 1) export_curves(m, status);
  if (m.runControl.PyContext == 1) m.runControl.PyContext = 0;
  m.runStatus.SolutionPass = 0;
}

}  // namespace pilecap
