// The flexible cap's hand-over on piles bound through the pile evaluator, without the rest of a run:
// a solved case is reported at the plate's displacement, a pile failure ends it with the pile's code,
// piles without closure in the last attempt leave no results, and files that cannot be written or that
// would overwrite a run file end the run (38 for the plate program's own files, 95 for a run file).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "capsol/flexcap.h"
#include "common/model.h"
#include "common/status_messages.h"
#include "slab/cap_plate.h"
#include "slab/frontal.h"

namespace pilecap {
namespace {

namespace fs = std::filesystem;

// Linear piles, axial 1e6 and lateral 5e4 lb/in, pinned; pile `failing` fails with `status` or sets
// `state` at every call.
class LinearPiles final : public PileEvaluator {
 public:
  std::int32_t failing = 0, status = 0, state = 0;
  void head(Model&, std::int32_t p, double* F, const double* u, PileWorkspace&, PileOutcome& out) noexcept override {
    for (int i = 0; i < 6; ++i) F[i] = -k(i) * u[i];
    mark(p, out);
  }
  void tangent(Model&, std::int32_t p, Matrix6& K, const double*, const double*, std::int32_t, std::int32_t,
               PileWorkspace&, PileOutcome& out) noexcept override {
    K.fill(0.0);
    for (int i = 0; i < 6; ++i) K[static_cast<std::size_t>(7 * i)] = -k(i);
    mark(p, out);
  }

 private:
  static double k(int i) { return i == 0 ? 1e6 : i < 3 ? 5e4 : 0.0; }
  void mark(std::int32_t p, PileOutcome& out) const {
    if (p != failing) return;
    if (status != 0) out.fail(status);
    if (state != 0) out.set_state(state);
  }
};

class NoStop final : public RunFileAccess {
 public:
  void progress(const Model&, std::string_view) override {}
  int stop(const Model&) override { return 0; }
};

// Four pinned vertical piles at (Y, Z) = (+-36, +-30) in under a 120 x 96 x 48 in cap, 2 x 2 divisions.
void four_piles(Model& m) {
  m.input.capModel.CapModelOption = 1;
  m.input.capModel.DivisionsY = m.input.capModel.DivisionsZ = 2;
  m.input.capModel.Modulus = 3.6e10;
  m.input.capModel.Poisson = 0.2;
  m.input.capInput.Length = 120.0;
  m.input.capInput.InputWidth = 96.0;
  m.input.capInput.Thickness = 48.0;
  m.input.loadCaseTables.Running = 1;
  m.solutionControl.StepFactor = 1.0;
  m.solutionControl.MinStepFactor = 0.1;
  m.solutionControl.MaxIterations = 20;
  m.solutionControl.Tolerance = 1e-4;
  PileTables& t = m.pileTables;
  t.PileCount = 4;
  for (auto* v : {&t.arrays.HeadX, &t.arrays.HeadY, &t.arrays.HeadZ, &t.arrays.Angle1, &t.arrays.Angle2, &t.arrays.Angle3})
    v->assign(5, 0.0);
  t.flags.ConnZ.assign(5, 1);
  const double Y[] = {36, 36, -36, -36}, Z[] = {30, -30, 30, -30};
  for (std::size_t i = 0; i < 4; ++i) {
    t.arrays.HeadY[i] = Y[i];
    t.arrays.HeadZ[i] = Z[i];
  }
  for (int r = 1; r < static_cast<int>(m.files.Record.size()); ++r)
    m.files.Record[static_cast<std::size_t>(r)] = "run.r" + std::to_string(r);
}

class FlexCapHandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    char tmpl[] = "/tmp/pilecap-flexcap-XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(before_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_, before_;
};

TEST_F(FlexCapHandOver, OutcomesOfACase) {
  struct Row {
    const char* name;
    void (*set)(Model&, LinearPiles&);
    std::int32_t status;
    bool reported;
    std::int32_t pileState;  // after the hand-over, when not reported
    const char* detail;      // part of the first detail line
  } rows[] = {
      {"solved", [](Model&, LinearPiles&) {}, 0, true, 0, ""},
      {"pile status", [](Model&, LinearPiles& p) { p.failing = 3, p.status = 22; }, 22, false, 0, ""},
      {"no closure", [](Model&, LinearPiles& p) { p.failing = 2, p.state = 1; }, 0, false, 1, ""},
      {"report not writable", [](Model& m, LinearPiles&) { m.files.Record[6] = "no-such-dir/run.r6"; },
       kStatusRunFile, false, 0, "the plate output file no-such-dir/run.r6.slab.case1 cannot be opened"},
      {"plate file on a run file", [](Model& m, LinearPiles&) { m.files.Record[7] = "run.r5.slab.case1"; },
       kStatusRunFile, false, 0, "Names.dat RECORD 7 AND PLATE FILE run.r5.slab.case1 NAME ONE FILE"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Model m;
    four_piles(m);
    LinearPiles piles;
    r.set(m, piles);
    NoStop files;
    CapContext c;
    c.piles = &piles;
    c.files = &files;
    std::array<double, 6> load{4e5, 0, 0, 0, 0, 0};
    std::int32_t status = 0;
    const CapSolution sol = FLEXCAP(m, c, CaseLabel{1, 1}, status, load);
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(sol.reported, r.reported);
    if (r.status != 0 && r.detail[0] != '\0') {
      ASSERT_FALSE(m.error.detail.empty());
      bool named = false;
      for (const std::string& l : m.error.detail) named = named || l.find(r.detail) != std::string::npos;
      EXPECT_TRUE(named) << m.error.detail[0];
    }
    if (r.reported) {
      // Each head takes a quarter of the load on its axial spring; the stiff plate barely bends.
      EXPECT_NEAR(sol.D[0], 0.1, 1e-4 * 0.1);
      EXPECT_EQ(sol.converged, 1.0);
      EXPECT_EQ(m.runStatus.SolutionPass, 1);  // the case loop's writer runs the printing pass's tables
      EXPECT_TRUE(fs::exists("run.r7.slab.case1"));
    } else {
      EXPECT_EQ(m.runStatus.SolutionPass, 0);
      if (r.status == 0) {
        EXPECT_EQ(m.runStatus.PileState, r.pileState);
      }
    }
  }
}

// The plate solver's scratch file is checked with the plate's other checks, before the first case: a
// mesh whose pivot rows pass the 128 MiB the solver keeps in memory needs the temporary directory or,
// failing that, the run directory; with neither the run ends 95 naming both and the size.
TEST_F(FlexCapHandOver, ScratchFileBeforeTheFirstCase) {
  Model m;
  four_piles(m);
  m.input.capModel.DivisionsY = m.input.capModel.DivisionsZ = 45;
  const std::size_t need =
      scratch_bytes_needed(cap_plate_model(cap_plate_of(m, {})), FrontalWorkspace().memory_bound);
  ASSERT_GT(need, 0u);
  const char* saved = std::getenv("TMPDIR");
  const std::string tmpdir = saved ? saved : "";
  std::ofstream(dir_ / "plain") << "a file, not a directory\n";
  ::setenv("TMPDIR", (dir_ / "plain").c_str(), 1);
  struct Row {
    bool run_directory;  // the run directory can take the file
    std::int32_t status;
  } rows[] = {{true, 0}, {false, kStatusRunFile}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.run_directory);
    if (!r.run_directory) {
      fs::create_directory(dir_ / "gone");
      fs::current_path(dir_ / "gone");
      fs::remove(dir_ / "gone");
    }
    m.error.detail.clear();
    std::int32_t status = 0;
    check_cap_plate(m, status);
    fs::current_path(dir_);
    EXPECT_EQ(status, r.status);
    if (r.status == 0) continue;
    ASSERT_EQ(m.error.detail.size(), 1u);
    const std::string& line = m.error.detail[0];
    for (const std::string& part : {std::to_string(need) + " bytes", "temporary directory " + (dir_ / "plain").string(),
                                    std::string("nor in the run directory")})
      EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
  }
  if (saved) ::setenv("TMPDIR", tmpdir.c_str(), 1);
  else ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace pilecap
