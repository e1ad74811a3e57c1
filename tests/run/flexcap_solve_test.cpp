// A flexible cap solved as a plate on the run's piles (cap-model option 1), end to end: the pinned
// linear piles of the square group under a 10 x 10 x 4 ft cap meshed 2 x 2 (every head on a corner
// node), against values computed apart from this code (a dense flat-shell solve of the same mesh on
// the same linear springs; the rigid cap's closed form for the stiff plate).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <map>
#include <regex>

#include "cases/caseloop.h"
#include "run/run_dir.h"
#include "run/runmain.h"
#include "support/input_run.h"
#include "support/linear_runs.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

const std::vector<PileAt> kPinned = {{5, 5, 1}, {5, -5, 1}, {-5, 5, 1}, {-5, -5, 1}};

RunInput plate_cap(const std::vector<PileAt>& piles, const std::vector<Vec6>& loads, double E, int divisions,
                  double thicknessFt = 4.0) {
  RunInput s = linear_run(piles, loads);
  InputTables& in = s.in;
  in.Option[4] = 1;
  in.capInput.Length = 10.0;
  in.capInput.Width = 10.0;
  in.capInput.Thickness = thicknessFt;
  in.capModel.PositionY = 0.0;
  in.capModel.PositionZ = 0.0;
  in.capModel.DivisionsY = divisions;
  in.capModel.DivisionsZ = divisions;
  in.capModel.Modulus = E;
  in.capModel.Poisson = 0.2;
  return s;
}

using FlexibleCapSolve = RunDir;

TEST_F(FlexibleCapSolve, PinnedSquareGroupMatchesThePlateSolution) {
  struct Row {
    double E;
    Vec6 D;      // at the origin
    double tol;  // relative, on D and the head forces
  } rows[] = {
      {3.6e6, {0.1137196186, 0, 0, 0, 8.992544249e-5, 1.798508850e-4}, 1e-6},
      {3.6e10, {0.1000013722, 0, 0, 0, 6.944649467e-5, 1.388929859e-4}, 1e-5},
  };
  // Axial force of each head, the same for every E (the piles are statically determinate here);
  // channel 14 prints the reaction the pile takes, positive in compression.
  const double axial[] = {95833.33333, 87500.0, 112500.0, 104166.6667};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.E);
    write_names();
    InputBuilder(plate_cap(kPinned, {{4e5, 0, 0, 0, 1e6, 2e6}}, r.E, 2)).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto sets = read_detail("t.detl");
    ASSERT_FALSE(sets.empty());
    const DetailSet& c = sets.front();
    ASSERT_EQ(c.displacement.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
      if (r.D[i] == 0.0) {
        EXPECT_LE(std::fabs(c.displacement[i]), 1e-12) << i;
      } else {
        EXPECT_NEAR(c.displacement[i], r.D[i], r.tol * std::fabs(r.D[i])) << i;
      }
    }
    ASSERT_EQ(c.piles.size(), 4u);
    for (std::size_t p = 0; p < 4; ++p) EXPECT_NEAR(c.piles[p].head[7], axial[p], r.tol * axial[p]) << p;
    expect_cap_balance(c, heads_of(kPinned), 1e-7, "case 1");
    EXPECT_NE(slurp("t.stat").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    for (const char* f : {"t.out", "t.sum", "t.s30"})
      EXPECT_NE(slurp(f).find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos) << f;
  }
}

// |a - b| within `tol` of b; components below 1e-3 of `scale` within `tol` of the scale.
void expect_close(double a, double b, double tol, double scale, const std::string& what) {
  EXPECT_NEAR(a, b, tol * (std::fabs(b) < 1e-3 * scale ? scale : std::fabs(b))) << what;
}

// A plate far stiffer than the piles moves as the rigid cap: the same displacement at the origin and
// the same head forces, through the real pile pass and the load mapping (no torsion; heads at X = 0).
TEST_F(FlexibleCapSolve, StiffPlateIsTheRigidCap) {
  const std::vector<PileAt> square = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};
  std::vector<PileAt> pinned = square, battered = square;
  for (auto& q : pinned) q.conn = 1;
  for (auto& q : battered) {
    q.beta = 75.96375653;
    q.alpha = q.Y > 0 ? 0.0 : 180.0;
  }
  struct Row {
    const char* name;
    std::vector<PileAt> piles;
    Vec6 load;
  } rows[] = {
      {"L1 pinned", pinned, {4e5, 0, 0, 0, 1e6, 2e6}},
      {"L2 fixed", square, {40, 4, 2, 0, -100, 200}},
      {"L3 battered", battered, {40, 4, 0, 0, 0, 200}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<DetailSet> solved[2];
    for (int option : {0, 1}) {
      write_names();
      RunInput s = plate_cap(r.piles, {r.load}, 3.6e10, 4);
      s.in.Option[4] = option;
      InputBuilder(s).write("t.inp");
      ASSERT_EQ(run(), 0) << slurp("t.log");
      solved[option] = read_detail("t.detl");
      ASSERT_FALSE(solved[option].empty());
      ASSERT_EQ(solved[option].front().displacement.size(), 6u);
      ASSERT_EQ(solved[option].front().piles.size(), r.piles.size());
    }
    const DetailSet& rigid = solved[0].front();
    const DetailSet& plate = solved[1].front();
    // Components below 1e-3 of the vector's largest are compared absolutely, on that scale.
    auto expect_vector = [](const double* a, const double* b, const std::string& what) {
      double scale = 0.0;
      for (std::size_t i = 0; i < 6; ++i) scale = std::max(scale, std::fabs(b[i]));
      for (std::size_t i = 0; i < 6; ++i) expect_close(a[i], b[i], 2e-4, scale, what + std::to_string(i + 1));
    };
    expect_vector(plate.displacement.data(), rigid.displacement.data(), "D ");
    for (std::size_t p = 0; p < r.piles.size(); ++p)
      expect_vector(&plate.piles[p].head[7], &rigid.piles[p].head[7], "pile " + std::to_string(p + 1) + " force ");
    expect_cap_balance(plate, heads_of(r.piles), 1e-6, r.name);
  }
}

// A step the plate cannot converge is a case without results, not a stopped run: a thin cap on coarse
// divisions with stiff piles inside its elements diverges at every step size (line 3, the next case is
// analysed); a lone element on four pinned piles keeps spurious modes and its solve meets a zero pivot
// (line 7, the pivot line in the case's plate report). Heads on mesh nodes converge at once.
TEST_F(FlexibleCapSolve, StepsThatCannotConvergeEndTheCaseOnly) {
  const std::vector<PileAt> inner = {{3, 3, 1}, {3, -3, 1}, {-3, 3, 1}, {-3, -3, 1}};
  {
    write_names();
    RunInput s = plate_cap(inner, {{4e5, 0, 0, 0, 1e6, 2e6}, {4e5, 0, 0, 0, 0, 0}}, 3.6e6, 2, 0.5);
    s.in.userLs.Curve = {linear_curve(1, 1e15, 1e8)};  // no head passes the end of the curve
    for (LoadCase& c : s.in.loadCaseTables.Case) c.MaxIterations = 8;
    // The second case, without moments, diverges as well: both end with line 3 and the run goes on.
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const std::string stat = slurp("t.stat");
    std::size_t lines3 = 0;
    for (std::size_t k = stat.find("    3 NO CONVERGENCE ON PILE CAP"); k != std::string::npos;
         k = stat.find("    3 NO CONVERGENCE ON PILE CAP", k + 1))
      ++lines3;
    EXPECT_EQ(lines3, 2u) << stat;
    EXPECT_EQ(slurp("t.out").find("* TABLE L *"), std::string::npos);
    EXPECT_NE(slurp("t.log").find("ANALYSIS FOR LOAD CASE   2/  2 FINISHED"), std::string::npos);
  }
  {
    write_names();
    const std::vector<PileAt> nodes = {{2.5, 2.5, 1}, {2.5, -2.5, 1}, {-2.5, 2.5, 1}, {-2.5, -2.5, 1}};
    RunInput s = plate_cap(nodes, {{4e5, 0, 0, 0, 1e6, 2e6}}, 3.6e6, 4, 0.5);
    s.in.userLs.Curve = {linear_curve(1, 1e15, 1e8)};
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    EXPECT_NE(slurp("t.stat").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    // The real piles' first tangent is not exact, so a third pass where the stand-in needs two.
    EXPECT_NE(slurp("t.out").find("NUMBER OF GLOBAL ITERATIONS =    3"), std::string::npos) << slurp("t.log");
  }
  {
    write_names();
    InputBuilder(plate_cap(kPinned, {{4e5, 0, 0, 0, 1e6, 2e6}}, 3.6e6, 1)).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    EXPECT_NE(slurp("t.stat").find("    7 SINGULAR STIFFNESS MATRIX "), std::string::npos);
    EXPECT_NE(slurp(host::names_records("t.inp")[5] + ".slab.case1").find("PIVOT"), std::string::npos);
  }
}

// Each case leaves its own plate files under the run's names; the run's own files are not touched by
// them, "gslab.dat" names the last case's, and no scratch file is left behind.
TEST_F(FlexibleCapSolve, EachCaseKeepsItsPlateFiles) {
  write_names();
  InputBuilder(plate_cap(kPinned, {{4e5, 0, 0, 0, 1e6, 2e6}, {3e5, 0, 0, 0, -1e6, 0}}, 3.6e6, 2)).write("t.inp");
  const std::string input = slurp("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  EXPECT_EQ(slurp("t.inp"), input);
  const auto names = host::names_records("t.inp");
  // model <- record 5, report <- 6, results <- 7, log <- 8, trace <- 22
  for (int record : {5, 6, 7, 8, 22}) {
    const std::string one = slurp(names[static_cast<std::size_t>(record - 1)] + ".slab.case1");
    const std::string two = slurp(names[static_cast<std::size_t>(record - 1)] + ".slab.case2");
    EXPECT_FALSE(one.empty()) << record;
    EXPECT_NE(one, two) << record;
  }
  const std::string results = slurp(names[6] + ".slab.case1");
  EXPECT_EQ(results.rfind("END_STEP_DATA\n"), results.size() - 14);
  const auto gslab = lines_of("gslab.dat");
  ASSERT_EQ(gslab.size(), 5u);
  EXPECT_EQ(gslab[1].substr(0, names[4].size() + 11), names[4] + ".slab.case2");
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string f = e.path().filename().string();
    EXPECT_TRUE(f == "Names.dat" || f == "gslab.dat" || f.find(".slab.case") != std::string::npos ||
                std::find(names.begin(), names.end(), f) != names.end())
        << f;
  }
  // Channel 17 holds the hand-over's run record; the results file shows the case like a rigid one.
  EXPECT_NE(slurp(names[8]).find("           0\n           4           1           1\n"), std::string::npos);
  EXPECT_NE(slurp(names[6]).find("* TABLE I *   COMPUTATION ON INDIVIDUAL PILE"), std::string::npos);
}


// The shipped example with its cases asking for 1, 3 and 8 threads: the same run and plate files, and
// case envelopes made of the plate cases' pile results.
TEST_F(FlexibleCapSolve, OneThreeAndEightThreadsGiveTheSameFiles) {
  const std::string example = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples" / "flexible_cap" / "flexible_cap.inp");
  ASSERT_NE(example.find("0 0 0 1 100 100 100"), std::string::npos);
  std::map<std::string, std::string> first;
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    write_names();
    spit("t.inp", std::regex_replace(example, std::regex("0 0 0 1 100 100 100"),
                                     "0 0 " + std::to_string(threads) + " 1 100 100 100"));
    const InProcessRun r = run_in_process(8);
    ASSERT_EQ(r.status, 0) << slurp("t.log");
    EXPECT_EQ(r.threads, threads);
    std::vector<std::string> files = {"t.out", "t.sum", "t.log", "t.stat", "t.detl", "t.itr", "t.s30", "t.echo"};
    for (const char* run : {"t.inp", "t.echo", "t.out", "t.sum", "t.itr"})
      for (int c = 1; c <= 3; ++c) files.push_back(std::string(run) + ".slab.case" + std::to_string(c));
    for (const std::string& f : files) {
      const std::string text = masked_run_text(slurp(f));
      EXPECT_FALSE(text.empty()) << f;
      if (threads == 1) {
        first[f] = text;
      } else {
        EXPECT_EQ(text, first[f]) << f;
      }
    }
  }
  // The case envelopes hold the piles' results of the final passes: each pile's axial head force of
  // every case lies between its minimum and maximum envelope, and each envelope is one of them.
  std::vector<const DetailSet*> cases;
  const DetailSet *low = nullptr, *high = nullptr;
  const auto sets = read_detail("t.detl");
  for (const DetailSet& d : sets) {
    if (d.heading.rfind("LOAD CASE :", 0) == 0) cases.push_back(&d);
    if (d.heading == "LOAD CASE ENV : 1") low = &d;
    if (d.heading == "LOAD CASE ENV : 2") high = &d;
  }
  ASSERT_EQ(cases.size(), 3u);
  ASSERT_TRUE(low != nullptr && high != nullptr);
  for (std::size_t p = 0; p < 9; ++p) {
    double lo = 1e300, hi = -1e300;
    for (const DetailSet* d : cases) {
      lo = std::min(lo, d->piles.at(p).head[7]);
      hi = std::max(hi, d->piles.at(p).head[7]);
    }
    EXPECT_EQ(low->piles.at(p).head[7], lo) << p;
    EXPECT_EQ(high->piles.at(p).head[7], hi) << p;
    EXPECT_LT(lo, hi) << p;
  }
}

// The shipped example with its plate modulus typed ten million times too small: the plate's iterations
// stop on small displacement increments while the pile heads carry far less than the load. Such a case
// ends with 3, warns which components are out and by how much, and stays out of the envelopes; a case
// light enough for the pile under it alone balances and is the envelopes' only member.
TEST_F(FlexibleCapSolve, PlateOutOfBalanceIsNoResult) {
  const std::string example = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples" / "flexible_cap" / "flexible_cap.inp");
  std::string soft = std::regex_replace(example, std::regex("0\\.0 0\\.0 6 6 3\\.6E6 0\\.2"), "0.0 0.0 6 6 0.36 0.2");
  soft = std::regex_replace(soft, std::regex("720000\\. 0\\. 0\\. 0\\. 0\\. 0\\."), "720. 0. 0. 0. 0. 0.");
  ASSERT_NE(soft.find("6 6 0.36 0.2"), std::string::npos);
  ASSERT_NE(soft.find("720. 0. 0. 0. 0. 0."), std::string::npos);
  write_names();
  spit("t.inp", soft);
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const std::string stat = slurp("t.stat");
  const std::size_t case2 = stat.find("LOAD CASE :     2");
  ASSERT_NE(case2, std::string::npos);
  EXPECT_NE(stat.substr(0, case2).find("    1 ANALYSIS COMPLETED"), std::string::npos) << stat;
  const std::string rest = stat.substr(case2, stat.find("LOAD CASE ENV") - case2);
  EXPECT_EQ(rest.find("ANALYSIS COMPLETED"), std::string::npos) << stat;
  std::size_t lines3 = 0;
  for (std::size_t k = rest.find("    3 NO CONVERGENCE ON PILE CAP"); k != std::string::npos;
       k = rest.find("    3 NO CONVERGENCE ON PILE CAP", k + 1))
    ++lines3;
  EXPECT_EQ(lines3, 2u) << stat;
  for (const char* f : {"t.out", "t.sum", "t.log"}) {
    const std::string text = slurp(f);
    const std::size_t at = text.find("** WARNING **  PLATE SOLUTION OUT OF BALANCE AT   100.00% OF THE LOAD");
    ASSERT_NE(at, std::string::npos) << f;
    // The vertical load of 720 kips is applied in full; the piles carry less of it.
    const std::size_t vert = text.find("VERT. LOAD, LBS: APPLIED  7.20000E+05, ON PILE HEADS", at);
    EXPECT_NE(vert, std::string::npos) << f << "\n" << text.substr(at, 800);
  }
  // Only the first case's tables; the envelopes cover it alone and hold its pile results.
  const auto sets = read_detail("t.detl");
  const DetailSet *first = nullptr, *low = nullptr, *high = nullptr;
  std::size_t cases = 0;
  for (const DetailSet& d : sets) {
    if (d.heading.rfind("LOAD CASE :", 0) == 0 && !d.piles.empty()) {
      ++cases;
      first = &d;
    }
    if (d.heading == "LOAD CASE ENV : 1") low = &d;
    if (d.heading == "LOAD CASE ENV : 2") high = &d;
  }
  EXPECT_EQ(cases, 1u);
  ASSERT_TRUE(first != nullptr && low != nullptr && high != nullptr);
  ASSERT_EQ(first->piles.size(), 9u);
  for (std::size_t p = 0; p < 9; ++p) {
    EXPECT_EQ(low->piles.at(p).head[7], first->piles[p].head[7]) << p;
    EXPECT_EQ(high->piles.at(p).head[7], first->piles[p].head[7]) << p;
  }
  EXPECT_NE(slurp("t.out").find("OVER LOAD CASE 1 (NO RESULTS FROM 2, 3)"), std::string::npos);
}

// Records the stop polls; answers 1 at the poll numbered `stopAt`.
class StopAt final : public RunFileAccess {
 public:
  explicit StopAt(int at) : at_(at) {}
  int polls = 0;
  void progress(const Model&, std::string_view) override {}
  int stop(const Model&) override { return ++polls == at_ ? 1 : 0; }

 private:
  int at_;
};

// A stop request is polled in every plate iteration and ends the case and the run as inside a rigid
// cap: status 4, no table of the case, the stop notice.
TEST_F(FlexibleCapSolve, StopRequestInsideThePlateIterations) {
  write_names();
  InputBuilder(plate_cap(kPinned, {{4e5, 0, 0, 0, 1e6, 2e6}}, 3.6e6, 2)).write("t.inp");
  StopAt stop(3);  // before the case, then the plate's first and second iterations
  CapContext c;
  c.files = &stop;
  EXPECT_EQ(run_with_context(c), 4);
  EXPECT_EQ(stop.polls, 3);
  EXPECT_EQ(slurp("t.out").find("* TABLE L *"), std::string::npos);
  EXPECT_NE(slurp("t.log").find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
  // The plate log holds the first two iterations of step 1 and nothing after the stop.
  const std::string plate = slurp("t.sum.slab.case1");
  EXPECT_NE(plate.find("ITER =    1"), std::string::npos) << plate;
  EXPECT_EQ(plate.find("ITER =    2"), std::string::npos) << plate;
}

}  // namespace
}  // namespace pilecap::testing
