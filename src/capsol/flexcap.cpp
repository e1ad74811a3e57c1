// The flexible cap's hand-over and the export of the slab model files.
#include "capsol/flexcap.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capsol/capsolv_report.h"
#include "capsol/plate_piles.h"
#include "common/file_identity.h"
#include "common/model.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "common/units.h"
#include "io/channel.h"
#include "io/file_access.h"
#include "io/format.h"
#include "slab/frontal.h"
#include "slab/plate_files.h"
#include "slab/slab_input.h"
#include "slab/slabdrv.h"

namespace pilecap {

namespace {

// The names file the plate program reads its other names from: a fixed name in the run directory.
constexpr const char* kPlateNames = "gslab.dat";

// Writes `lines` to `name`, emptied first; false when it cannot be opened or written whole. The open
// never blocks (a FIFO nobody reads fails at once).
bool write_file(const std::string& name, const std::vector<std::string>& lines) {
  io::Channel out;
  if (!out.open_write(name, true, true)) return false;
  for (const std::string& l : lines) out.write_line(l);
  return out.close();
}

// The files the plate program writes for one case or combination (`comb` true: combination `n`):
// with option 2 the two slab model files, otherwise its input file, report, results, log and, when
// the run keeps one, its iteration trace (a record without a name gives no file).
std::vector<std::string> plate_files_of(const Model& m, bool comb, std::int32_t n) {
  const std::vector<int> records =
      m.input.capModel.CapModelOption == 2 ? std::vector<int>{5, 9} : std::vector<int>{5, 6, 7, 8, 22};
  std::vector<std::string> names;
  for (int r : records)
    if (!m.files.name(r).empty()) names.push_back(plate_file_name(m, r, comb, n));
  return names;
}

// Those of the running case or combination.
std::vector<std::string> current_plate_files(const Model& m) {
  const std::int32_t comb = m.pileAnalysis.caseFlags.CurrentComb;
  return plate_files_of(m, comb > 0, comb > 0 ? comb : m.input.loadCaseTables.Running);
}

// The plate's files (the names file and those of `plate`) are written over whole: each must be a
// regular file or not exist yet, and none may reach Names.dat, a file a record names or another of
// them, under any name (files compared by device and inode). Ends the run with 95 naming both.
bool plate_files_apart(Model& m, std::int32_t& status, const std::vector<std::string>& plate) {
  std::vector<std::string> names{"Names.dat"}, who{"Names.dat"};
  for (int r = 5; r <= kNamesRecords; ++r) {
    std::string name = m.files.name(r);
    if (name.empty()) continue;
    names.push_back(std::move(name));
    who.push_back("Names.dat RECORD " + std::to_string(r));
  }
  const std::size_t run = names.size();
  names.emplace_back(kPlateNames);
  for (const std::string& p : plate) names.push_back(p);
  for (std::size_t k = run; k < names.size(); ++k) who.push_back("PLATE FILE " + names[k]);
  for (std::size_t k = run; k < names.size(); ++k) {
    if (io::exists_not_regular(names[k])) {
      m.fail(status, kStatusRunFile, {"    " + who[k] + ": not a regular file"});
      return false;
    }
  }
  // The run's own files were found apart when Names.dat was read: a pair found holds a plate file.
  const std::optional<SharedFile> shared = first_shared_file(names);
  if (!shared) return true;
  const std::size_t e = shared->first, k = shared->second;
  const std::string both = names[e] == names[k] ? names[k] : names[e] + ", " + names[k];
  m.fail(status, kStatusRunFile, {"    " + who[e] + " AND " + who[k] + " NAME ONE FILE: " + both});
  return false;
}

std::string padded(std::string name) {
  if (name.size() < 75) name.resize(75, ' ');
  return name;
}

void stop_plate(Model& m, std::int32_t& status, const std::string& what) {
  m.fail(status, kStatusPlate, {"    " + what});
}

}  // namespace

CapPlate cap_plate_of(const Model& m, const std::array<double, 6>& load) {
  const CapInput& ci = m.input.capInput;
  const CapModel& cm = m.input.capModel;
  const SolutionControl& sc = m.solutionControl;
  CapPlate cap;
  cap.L = ci.Length;
  cap.W = ci.InputWidth;
  cap.t = ci.Thickness;
  cap.oY = cm.PositionY;
  cap.oZ = cm.PositionZ;
  cap.a = cm.DivisionsY;
  cap.b = cm.DivisionsZ;
  cap.E = cm.Modulus;
  cap.nu = cm.Poisson;
  cap.load = load;
  const PileArrays& a = m.pileTables.arrays;
  const PileFlags& f = m.pileTables.flags;
  for (std::int32_t p = 0; p < m.pileTables.PileCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    cap.heads.push_back({a.HeadX[i], a.HeadY[i], a.HeadZ[i], a.Angle1[i], a.Angle2[i], a.Angle3[i], f.ConnZ[i]});
  }
  cap.DT = sc.StepFactor;
  cap.DTMIN = sc.MinStepFactor;
  cap.MAXITER = sc.MaxIterations;
  cap.tolerance = sc.Tolerance;
  return cap;
}

std::string plate_file_name(const Model& m, int record, bool comb, std::int32_t n) {
  return m.files.name(record) + (comb ? ".slab.comb" : ".slab.case") + std::to_string(n);
}

std::string plate_file_name(const Model& m, int record) {
  const std::int32_t comb = m.pileAnalysis.caseFlags.CurrentComb;
  return plate_file_name(m, record, comb > 0, comb > 0 ? comb : m.input.loadCaseTables.Running);
}

void check_cap_plate(Model& m, std::int32_t& status) {
  const CapModel& cm = m.input.capModel;
  const CapInput& ci = m.input.capInput;
  // Every file the plate program will write, for every case and combination that runs.
  std::vector<std::string> files;
  auto add = [&](bool comb, std::size_t count, auto skipped) {
    for (std::size_t i = 0; i < count; ++i) {
      if (skipped(i)) continue;
      for (std::string& n : plate_files_of(m, comb, static_cast<std::int32_t>(i + 1))) files.push_back(std::move(n));
    }
  };
  const auto& cases = m.input.loadCaseTables.Case;
  const auto& combs = m.input.loadCombTables.Comb;
  add(false, cases.size(), [&](std::size_t i) { return cases[i].Skip == 1; });
  add(true, combs.size(), [&](std::size_t i) { return combs[i].Skip == 1; });
  if (!plate_files_apart(m, status, files)) return;
  auto real = [](double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
  };
  if (cm.DivisionsY < 1) return stop_plate(m, status, "CAP MODEL: DIVISIONS ALONG Y = " + std::to_string(cm.DivisionsY) + " (MUST BE 1 OR MORE)");
  if (cm.DivisionsZ < 1) return stop_plate(m, status, "CAP MODEL: DIVISIONS ALONG Z = " + std::to_string(cm.DivisionsZ) + " (MUST BE 1 OR MORE)");
  if (!(ci.Length > 0.0) || !std::isfinite(ci.Length)) return stop_plate(m, status, "CAP MODEL: CAP LENGTH MUST BE GREATER THAN 0");
  if (!(ci.InputWidth > 0.0) || !std::isfinite(ci.InputWidth)) return stop_plate(m, status, "CAP MODEL: CAP WIDTH MUST BE GREATER THAN 0");
  const CapPlate cap = cap_plate_of(m, {});
  const PlateModel plate = cap_plate_model(cap);
  const SlabOutcome mat = validate_material(plate);
  if (!mat.ok()) {
    const char* field = mat.field == "E" ? "MODULUS E = " : mat.field == "nu" ? "POISSON'S RATIO = " : "CAP THICKNESS = ";
    const double v = mat.field == "E" ? cap.E : mat.field == "nu" ? cap.nu : cap.t;
    return stop_plate(m, status, std::string("CAP MODEL: ") + field + real(v) + " (" + mat.message + ")");
  }
  SlabWork work;
  double xi = 0, eta = 0;
  if (PNTLOC(plate, 0.0, 0.0, xi, eta, work) == 0) return stop_plate(m, status, "CAP MODEL: THE ORIGIN LIES OUTSIDE THE PLATE MESH");
  bool distinct = false;
  for (std::size_t p = 0; p < plate.pile_heads.size(); ++p) {
    const PileHead& h = plate.pile_heads[p];
    if (PNTLOC(plate, h.x, h.y, xi, eta, work) == 0)
      return stop_plate(m, status, "CAP MODEL: THE HEAD OF PILE " + std::to_string(p + 1) + " LIES OUTSIDE THE PLATE MESH");
    distinct = distinct || h.x != plate.pile_heads[0].x || h.y != plate.pile_heads[0].y;
  }
  if (!distinct) return stop_plate(m, status, "CAP MODEL: ALL PILE HEADS AT ONE POSITION (THE PLATE CANNOT TURN ON THEM)");
  // Every case solves this mesh: a store that cannot spill where the solver may put it ends the run
  // here, before the first case, rather than in the middle of one. Each case makes its own file.
  if (cm.CapModelOption == 1) {
    FrontalWorkspace probe;
    const SlabOutcome store = probe.prepare(plate);
    if (!store.ok()) m.fail(status, kStatusRunFile, {"    " + store.message});
  }
}

namespace {

// The export of option 2: the case's two slab model files and "gslab.dat".
void export_slab_files(Model& m, const CapPlate& cap, std::int32_t& status) {
  const std::string slab = plate_file_name(m, 5), keywords = plate_file_name(m, 9);
  std::vector<std::string> a, b;
  write_slab_model_files(cap, [&](std::string_view l) { a.emplace_back(l); },
                         [&](std::string_view l) { b.emplace_back(l); });
  const std::vector<std::string> names = {padded(keywords), padded(slab), padded(plate_file_name(m, 6)),
                                          padded(plate_file_name(m, 7)), padded(plate_file_name(m, 8))};
  const std::pair<const std::string, const std::vector<std::string>*> files[] = {
      {slab, &a}, {keywords, &b}, {kPlateNames, &names}};
  for (const auto& [name, lines] : files) {
    if (write_file(name, *lines)) continue;
    m.fail(status, kStatusRunFile, {"    SLAB MODEL FILES OF THE CASE CANNOT BE WRITTEN (" + name + ")"});
    return;
  }
}

// The load level h of the piles: the load fraction and the soil movements at h.
void pile_load_level(Model& m, double h) {
  SoilMovement& sm = m.input.soilMovement;
  sm.LoadFraction = h;
  for (std::int32_t k = 0; k < sm.PointCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    sm.MoveY[i] = h * sm.InputMoveY[i];
    sm.MoveZ[i] = h * sm.InputMoveZ[i];
  }
}

// The run record on the plot file and the headings of the results and summary files.
void handover_records(Model& m) {
  m.channels[17].write_line(io::format_int(m.input.capModel.CurrentCaseKind, 12));
  m.channels[17].write_line(io::format_int(m.pileTables.PileCount, 12) + io::format_int(1, 12) +
                            io::format_int(m.UnitSystem, 12));
  static const io::Format kHeadings(
      "(/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/,/,/,/,/,5X,"
      "'* TABLE I *   COMPUTATION ON INDIVIDUAL PILE')");
  m.channels[16].write(kHeadings, {});
  m.channels[18].write(kHeadings, {});
}

// What a plate data stop says: the diagnosis or cause and the item.
std::string plate_stop_text(const SlabOutcome& o) {
  switch (o.kind) {
    case SlabOutcomeKind::jacobian:
      return "ZERO OR NEGATIVE AREA IN PLATE ELEMENT " + std::to_string(o.element);
    case SlabOutcomeKind::material:
      return "PLATE MATERIAL " + std::to_string(o.material) + ": " + o.field + " " + o.message;
    default:
      return o.message;
  }
}

// How far the plate solution at load fraction R is from balance: the applied load (R times `entry`)
// against the resultant about the cap origin of what the piles give back at the final pass. The plate
// carries every head in its own plane, so the arms are the heads' Y and Z. Each component whose
// residual exceeds 0.1 % of its scale is named: for forces the larger of the applied force's magnitude
// and the sum of the head forces' magnitudes, for moments the applied moment's magnitude plus that
// force scale times half the plate's diagonal. Neither scale vanishes while anything is loaded.
struct PlateBalance {
  std::array<double, 6> applied{};
  std::array<double, 6> carried{};  // the load the pile heads carry (minus their resultant)
  std::array<bool, 6> out{};
  bool any() const { return out[0] || out[1] || out[2] || out[3] || out[4] || out[5]; }
};

PlateBalance plate_balance(const Model& m, const CapPlate& cap, double R, const std::array<double, 6>& entry,
                           const std::vector<Vec6>& heads) {
  constexpr double kShare = 1.0E-3;
  PlateBalance b;
  const PileArrays& a = m.pileTables.arrays;
  std::array<double, 6> sum{};
  double headForces = 0.0;
  for (std::size_t p = 0; p < heads.size(); ++p) {
    const Vec6& F = heads[p];
    const double Y = a.HeadY[p], Z = a.HeadZ[p];
    sum[0] += F[0];
    sum[1] += F[1];
    sum[2] += F[2];
    sum[3] += F[3] + Y * F[2] - Z * F[1];
    sum[4] += F[4] + Z * F[0];
    sum[5] += F[5] - Y * F[0];
    headForces += std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
  }
  for (std::size_t k = 0; k < 6; ++k) {
    b.applied[k] = R * entry[k];
    b.carried[k] = -sum[k];
  }
  auto magnitude = [](const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
  const double forceScale = std::max(magnitude(b.applied.data()), headForces);
  const double momentScale = magnitude(b.applied.data() + 3) + forceScale * 0.5 * std::hypot(cap.L, cap.W);
  for (std::size_t k = 0; k < 6; ++k) {
    const double scale = k < 3 ? forceScale : momentScale;
    // Not-a-number residuals are out of balance as well.
    b.out[k] = !(std::fabs(b.applied[k] - b.carried[k]) <= kShare * scale);
  }
  return b;
}

// The warning of a plate solution out of balance, each component out named with its amounts in output
// units, on the results, summary and log files.
void balance_warning(Model& m, const PlateBalance& b, double R) {
  static const char* const kNames[6] = {"VERT. LOAD", "HOR. LOAD Y", "HOR. LOAD Z", "MOMENT X", "MOMENT Y", "MOMENT Z"};
  const UnitLabels& u = m.unitLabels;
  auto trimmed = [](std::string_view v) {
    const auto from = v.find_first_not_of(' ');
    return from == std::string_view::npos ? std::string()
                                          : std::string(v.substr(from, v.find_last_not_of(' ') - from + 1));
  };
  const std::string force = trimmed(u.OutForce4()),
                    moment = trimmed(u.OutForce3()) + trimmed(u.Dash()) + trimmed(u.SmallLength2());
  std::vector<std::string> lines{"", "     ** WARNING **  PLATE SOLUTION OUT OF BALANCE AT " +
                                         io::format_fixed(100.0 * R, 8, 2) + "% OF THE LOAD:",
                                 "                    THE PILE HEADS DO NOT CARRY THE LOAD APPLIED TO THE PLATE"};
  for (std::size_t k = 0; k < 6; ++k) {
    if (!b.out[k]) continue;
    const double applied = OUTKIP(m, b.applied[k]), carried = OUTKIP(m, b.carried[k]);
    lines.push_back("                    " + std::string(kNames[k]) + ", " + (k < 3 ? force : moment) +
                    ": APPLIED" + io::format_exp(applied, 13, 5, 1) + ", ON PILE HEADS" +
                    io::format_exp(carried, 13, 5, 1) + ", OUT BY" + io::format_exp(applied - carried, 13, 5, 1));
  }
  lines.emplace_back("                    NO RESULTS: CHECK THE CAP'S MODULUS, THICKNESS AND MESH");
  lines.emplace_back("");
  for (int ch : {16, 18, 10})
    for (const std::string& l : lines) m.channels[ch].write_line(l);
  m.channels[10].flush();
}

// The plate program on the case: its files, the piles bound to the run's pile analysis, the load
// level of the piles at every attempt, the stop poll at every iteration and the final pass as the
// printing pass.
CapSolution solve_plate(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                        std::array<double, 6>& load, const CapPlate& cap) {
  CapSolution sol;
  RunStatus& rs = m.runStatus;
  const std::array<double, 6> entry = load;
  const PlateNames names{m.files.name(9), plate_file_name(m, 5), plate_file_name(m, 6), plate_file_name(m, 7),
                         plate_file_name(m, 8)};
  // No iteration trace when the run keeps none.
  const std::string trace = m.files.name(22).empty() ? std::string() : plate_file_name(m, 22);
  if (!plate_files_apart(m, status, current_plate_files(m))) return sol;
  handover_records(m);
  std::vector<std::string> input;
  write_plate_input(cap_plate_model(cap), m.inputTitle.Line[0].substr(0, 72),
                    [&](std::string_view l) { input.emplace_back(l); });
  if (!write_file(names.model, input)) {
    m.fail(status, kStatusRunFile, {"    PLATE INPUT FILE OF THE CASE CANNOT BE WRITTEN (" + names.model + ")"});
    return sol;
  }
  if (!WRSLNAM(kPlateNames, names)) {
    m.fail(status, kStatusRunFile, {"    PLATE NAMES FILE CANNOT BE WRITTEN (" + std::string(kPlateNames) + ")"});
    return sol;
  }

  CapPileSprings piles(m, c, status);
  bool scratchOpen = false;
  // The envelopes before the final pass, which widens them as it stores each pile's results: a
  // solution found out of balance afterwards puts them back.
  std::optional<std::pair<ResultSet, ResultSet>> envelopes;
  SlabDriverHooks hooks;
  hooks.attempt = [&](double h) { pile_load_level(m, h); };
  hooks.stop_requested = [&] { return c.file_access().stop(m) == 1; };
  hooks.pile_pass = [&](double R, std::int32_t lastState) {
    // A last attempt that ended on piles without closure or on a singular matrix reports no table.
    if (lastState == 1 || lastState == 2) return false;
    envelopes.emplace(m.pileAnalysis.MinEnvelope, m.pileAnalysis.MaxEnvelope);
    m.pileAnalysis.envelopeMembers.begin_printing(R);
    pile_load_level(m, R);
    rs.SolutionPass = 1;
    rs.WarningToScratch = 1;
    scratchOpen = open_run_channel(m, status, 25, true, true);
    return scratchOpen;
  };
  io::Channel& log = m.channels[10];
  const SlabRun run = SLABDRV_files(kPlateNames, trace, &piles, m.pileTables.PileCount,
                                    [&](std::string_view l) {
                                      log.write_line(l);
                                      log.flush();
                                    },
                                    hooks);
  if (scratchOpen) m.channels[25].close();
  rs.WarningToScratch = 0;
  auto leave = [&]() {
    rs.SolutionPass = 0;
    return sol;
  };
  if (status != 0) return leave();
  if (run.file_error) {
    m.fail(status, kStatusRunFile, {"    " + run.outcome.message});
    return leave();
  }
  if (run.stop_request) {
    status = kStatusStopped;
    return leave();
  }
  if (run.outcome.kind == SlabOutcomeKind::pile) {
    if (run.outcome.status != 0) {
      status = run.outcome.status;
      return leave();
    }
  } else if (!run.outcome.ok()) {
    m.fail(status, kStatusPlate,
           {"    " + plate_stop_text(run.outcome), "    PLATE REPORT: " + names.report});
    return leave();
  }

  sol.steps = run.STEP;
  sol.lastResult = run.below_minimum ? -1 : 1;
  sol.converged = run.R;
  sol.iterations = run.ITER;
  sol.convergedIterations = run.ITER;
  SlabWork work;
  sol.D = cap_displacement_at(run.model, 0.0, 0.0, run.ASDIS, work);
  const bool passed = rs.SolutionPass == 1;
  if (!passed) rs.BearingCount = rs.PulloutCount = rs.TorsionCount = 0;
  rs.PileState = run.last_state;
  // The plate's iterations may stop on small displacement increments while the piles are still far
  // from carrying the load (a very soft plate): such a solution is no result.
  if (passed && run.head_forces.size() == static_cast<std::size_t>(m.pileTables.PileCount)) {
    const PlateBalance balance = plate_balance(m, cap, run.R, entry, run.head_forces);
    if (balance.any()) {
      balance_warning(m, balance, run.R);
      sol.outOfBalance = true;
      if (envelopes) {
        m.pileAnalysis.MinEnvelope = std::move(envelopes->first);
        m.pileAnalysis.MaxEnvelope = std::move(envelopes->second);
      }
    }
  }
  capsolv_outcome(m, c, label, status, load, entry, sol, false);
  if (!sol.reported) rs.SolutionPass = 0;
  return sol;
}

}  // namespace

CapSolution FLEXCAP(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                    std::array<double, 6>& load) {
  m.runStatus.SolutionPass = 0;
  const CapPlate cap = cap_plate_of(m, load);
  if (std::fabs(load[3]) > 1.0E-10 && !(torsion_arm(cap) > 0.0)) {
    stop_plate(m, status, "CAP MODEL: THE TORSION HAS NO ROOM ON THE CAP (CAP CENTRE TOO FAR FROM THE ORIGIN)");
    return {};
  }
  if (m.input.capModel.CapModelOption != 2) return solve_plate(m, c, label, status, load, cap);
  if (!plate_files_apart(m, status, current_plate_files(m))) return {};
  export_slab_files(m, cap, status);
  return {};
}

}  // namespace pilecap
