// The flexible cap's hand-over and the export of the slab model files.
#include "capsol/flexcap.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/model.h"
#include "common/status_messages.h"
#include "slab/slab_input.h"

namespace pilecap {

namespace {

std::string same_file_key(const std::string& name) {
  std::error_code ec;
  const auto p = std::filesystem::absolute(name, ec);
  return (ec ? std::filesystem::path(name) : p).lexically_normal().string();
}

// A derived name that would overwrite one of the run's own files.
bool names_run_file(const Model& m, const std::string& name) {
  const std::string key = same_file_key(name);
  for (int r = 1; r < static_cast<int>(m.files.Record.size()); ++r) {
    const std::string n = m.files.name(r);
    if (!n.empty() && same_file_key(n) == key) return true;
  }
  return false;
}

// Writes `lines` to `name` as a private file; false when it cannot be written whole.
bool write_file(const std::string& name, const std::vector<std::string>& lines) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& l : lines) out << l << '\n';
  out.flush();
  return static_cast<bool>(out);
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

std::string plate_file_name(const Model& m, int record) {
  const std::int32_t comb = m.pileAnalysis.caseFlags.CurrentComb;
  const std::int32_t n = comb > 0 ? comb : m.input.loadCaseTables.Running;
  return m.files.name(record) + (comb > 0 ? ".slab.comb" : ".slab.case") + std::to_string(n);
}

void check_cap_plate(Model& m, std::int32_t& status) {
  const CapModel& cm = m.input.capModel;
  const CapInput& ci = m.input.capInput;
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
}

void FLEXCAP(Model& m, const std::array<double, 6>& load, std::int32_t& status) {
  const CapPlate cap = cap_plate_of(m, load);
  if (std::fabs(load[3]) > 1.0E-10 && !(torsion_arm(cap) > 0.0))
    return stop_plate(m, status, "CAP MODEL: THE TORSION HAS NO ROOM ON THE CAP (CAP CENTRE TOO FAR FROM THE ORIGIN)");
  const std::string slab = plate_file_name(m, 5), keywords = plate_file_name(m, 9);
  for (const std::string& name : {slab, keywords}) {
    if (names_run_file(m, name)) {
      m.fail(status, kStatusRunFile, {"    SLAB MODEL FILE " + name + " IS ALSO A RUN FILE"});
      return;
    }
  }
  std::vector<std::string> a, b;
  write_slab_model_files(cap, [&](std::string_view l) { a.emplace_back(l); },
                         [&](std::string_view l) { b.emplace_back(l); });
  const std::vector<std::string> names = {padded(keywords), padded(slab), padded(plate_file_name(m, 6)),
                                          padded(plate_file_name(m, 7)), padded(plate_file_name(m, 8))};
  if (!write_file(slab, a) || !write_file(keywords, b) || !write_file("gslab.dat", names))
    m.fail(status, kStatusRunFile, {"    SLAB MODEL FILES OF THE CASE CANNOT BE WRITTEN (" + slab + ")"});
}

}  // namespace pilecap
