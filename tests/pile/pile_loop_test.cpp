// Piles evaluated in a parallel loop: per-thread workspaces and per-pile outcomes give
// the same forces, tangents, stored results and merged report for any thread count;
// an evaluation that raises no message allocates nothing; a reused workspace gives
// the results of a fresh one.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include "common/pile_loop.h"
#include "pile/llp2d.h"
#include "pile/pilehead.h"
#include "pile_fixture.h"
#include "tz_fixture.h"

#include "support/counting_new.h"

namespace pilecap {
namespace {

namespace fs = std::filesystem;

constexpr int kPiles = 16;

void build_group(Model& m) {
  testing::PileInput s;
  s.piles = kPiles;
  s.n = 40;
  testing::build_piles(m, s);
  testing::prepare_frame(m);
  m.runStatus.WarningToScratch = 1;
  testing::set_curve(m.pileAnalysis.axialCurves.User[0], {{-0.05, -1e5}, {0.0, 0.0}, {0.05, 1e5}});
  const double deg = std::numbers::pi / 180.0;
  for (int p = 1; p <= kPiles; ++p) {
    const std::size_t i = pile_slot(p);
    m.pileTables.arrays.HeadX[i] = 6.0 * (p % 3);
    m.pileTables.PileHeadDepth[i] = m.pileTables.arrays.HeadX[i];
    m.pileTables.arrays.HeadY[i] = 30.0 * p;
    m.pileTables.arrays.HeadToGround[i] = 12.0 * (p % 4) - 0.012;
    m.pileTables.arrays.Angle2[i] = (80.0 + p) * deg;
    m.pileTables.arrays.Angle3[i] = 20.0 * p * deg;
    m.pileTables.flags.ConnZ[i] = 1 + p % 3;
    m.pileTables.flags.ConnY[i] = 1 + (p + 1) % 3;
    m.pileTables.arrays.SpringZ[i] = 1e8 * p;
    m.pileTables.arrays.SpringY[i] = 2e8 * p;
  }
  // Pile 9 reaches below the deepest layer.
  m.pileTables.arrays.HeadX[8] = 200.0;
  m.pileTables.PileHeadDepth[8] = 200.0;
  m.pileAnalysis.size_results(kPiles + 1, 40);
}

std::array<double, 6> u_of(int p) {
  return {0.02 * (p % 5) - 0.03, 0.3 + 0.05 * p, -0.2 + 0.03 * p, 0.001 * p, 0.0005 * (p % 3), -0.0004 * p};
}

struct LoopRun {
  std::vector<std::array<double, 6>> F;
  std::vector<Matrix6> K;
  std::vector<double> nodes, heads;
  std::int32_t status = 0;
  std::int32_t pileState = 0, bearing = 0, pullout = 0, torsion = 0;
  std::string scratch;
};

LoopRun run_loop(int threads) {
  Model m;
  build_group(m);
  const fs::path file = fs::temp_directory_path() / ("pilecap_loop_" + std::to_string(threads) + ".txt");
  EXPECT_TRUE(m.channels[25].open_write(file.string()));
  LoopRun r;
  r.F.resize(kPiles);
  r.K.resize(kPiles);
  std::vector<PileOutcome> outcomes(kPiles);
  std::vector<PileWorkspace> ws(static_cast<std::size_t>(threads));
  m.runStatus.SolutionPass = 1;
  m.input.envelopeControl.FirstCaseFlag = 1;
  WorkTeam team;
  auto head = [&](std::int32_t p, std::int32_t t) {
    PileWorkspace& w = ws[static_cast<std::size_t>(t)];
    const auto u = u_of(p);
    PILEHEAD(m, p, r.F[static_cast<std::size_t>(p - 1)].data(), u.data(), w, outcomes[static_cast<std::size_t>(p - 1)]);
  };
  run_pile_loop(&team, kPiles, threads, head);
  merge_outcomes(m, outcomes, r.status);
  m.runStatus.SolutionPass = 0;
  m.runStatus.WarningToScratch = 0;
  auto tangent = [&](std::int32_t p, std::int32_t t) {
    PileWorkspace& w = ws[static_cast<std::size_t>(t)];
    const auto u = u_of(p);
    const double dn[6] = {1e-3, 0, 0, 1e-8, 0, 0};
    PILEKTAN(m, p, r.K[static_cast<std::size_t>(p - 1)], u.data(), dn, 4, 0, w, outcomes[static_cast<std::size_t>(p - 1)]);
  };
  run_pile_loop(&team, kPiles, threads, tangent);
  merge_outcomes(m, outcomes, r.status);
  const ResultSet& cr = m.pileAnalysis.CaseResults;
  r.nodes.assign(cr.NodeStore.begin(), cr.NodeStore.end());
  r.heads.assign(cr.HeadStore.begin(), cr.HeadStore.end());
  r.pileState = m.runStatus.PileState;
  r.bearing = m.runStatus.BearingCount;
  r.pullout = m.runStatus.PulloutCount;
  r.torsion = m.runStatus.TorsionCount;
  m.channels[25].close();
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  r.scratch = ss.str();
  fs::remove(file);
  return r;
}

TEST(PileLoop, SameResultsForAnyThreadCount) {
  const LoopRun a = run_loop(1);
  const LoopRun b = run_loop(4);
  EXPECT_EQ(a.status, 3);  // pile 9
  EXPECT_EQ(b.status, 3);
  for (int p = 0; p < kPiles; ++p) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.F[p][i], b.F[p][i]) << p << " " << i;  // bitwise
    for (int i = 0; i < 36; ++i) EXPECT_EQ(a.K[p][i], b.K[p][i]) << p << " " << i;
  }
  EXPECT_TRUE(a.nodes == b.nodes);
  EXPECT_TRUE(a.heads == b.heads);
  EXPECT_EQ(a.pileState, b.pileState);
  EXPECT_EQ(a.bearing, b.bearing);
  EXPECT_EQ(a.pullout, b.pullout);
  EXPECT_EQ(a.torsion, b.torsion);
  EXPECT_GT(a.bearing + a.pullout, 0);
  EXPECT_EQ(a.scratch, b.scratch);
  // Whole three-line warnings, as many as counted, in pile order.
  std::vector<std::string> lines;
  std::stringstream ss(a.scratch);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(3 * (a.bearing + a.pullout + a.torsion)));
  int last = 0;
  for (std::size_t i = 0; i < lines.size(); i += 3) {
    EXPECT_EQ(lines[i], "");
    EXPECT_EQ(lines[i + 1].find("     ** WARNING **  "), 0u);
    const int p = std::stoi(lines[i + 1].substr(lines[i + 1].size() - 5));
    EXPECT_GE(p, last);
    last = p;
    EXPECT_EQ(lines[i + 2].find("                    "), 0u);
  }
}

TEST(PileLoop, NoAllocationAfterAFirstCall) {
  Model m;
  build_group(m);
  m.runStatus.WarningToScratch = 0;
  PileWorkspace ws;
  PileOutcome out;
  const auto u = u_of(2);
  double F[6];
  Matrix6 K;
  const double dn[6] = {};
  PILEHEAD(m, 2, F, u.data(), ws, out);
  PILEKTAN(m, 2, K, u.data(), dn, 1, 1, ws, out);
  ASSERT_TRUE(out.messages.empty());
  g_news = 0;
  g_counting = true;
  PILEHEAD(m, 2, F, u.data(), ws, out);
  PILEKTAN(m, 2, K, u.data(), dn, 1, 1, ws, out);
  g_counting = false;
  EXPECT_EQ(g_news.load(), 0);
  EXPECT_TRUE(out.messages.empty());
}

// The same with the axial force distributed along the pile (the t-z solution in every
// evaluation works in the workspace).
TEST(PileLoop, NoAllocationWithTheAxialDistribution) {
  Model m;
  testing::PileInput s;
  testing::build_piles(m, s);
  testing::prepare_frame(m);
  ASSERT_EQ(testing::make_generated(m, true), 0);
  PileWorkspace ws;
  PileOutcome out;
  const double u[6] = {0.01, 0.5, 0.2, 0.001, 0.0005, -0.001};
  double F[6];
  Matrix6 K;
  const double dn[6] = {};
  PILEHEAD(m, 1, F, u, ws, out);
  ASSERT_EQ(out.status, 0);
  EXPECT_NE(ws.axForce[node_index(101)], 0.0);  // distributed down to the tip
  g_news = 0;
  g_counting = true;
  PILEHEAD(m, 1, F, u, ws, out);
  PILEKTAN(m, 1, K, u, dn, 1, 1, ws, out);
  g_counting = false;
  EXPECT_EQ(g_news.load(), 0);
  EXPECT_TRUE(out.messages.empty());
}

// The plane analysis's pile row on the soft clay, the soil's curves kept: after a first
// evaluation the lateral iteration allocates nothing either.
TEST(PileLoop, NoAllocationInThePlaneRow) {
  Model m;
  testing::soft_clay_piles(m);
  m.runStatus.AnalysisType = 2;
  PileWorkspace ws;
  PileOutcome out;
  Matrix3 T;
  plane_head_transfer(m.pileTables, 1, T);
  const double u[3] = {0.0, 0.6, 0.002};
  auto row = [&] {
    std::int32_t status = 0;
    double V = 0.0, M = 0.0;
    PNODES2D(m, 1, status, out.messages);
    EXPECT_TRUE(LLP2D(m, 1, u[1], u[2], 1e4, V, M, status, u, T, ws, out));
    EXPECT_EQ(status, 0);
  };
  row();
  ASSERT_TRUE(out.messages.empty());
  g_news = 0;
  g_counting = true;
  row();
  g_counting = false;
  EXPECT_EQ(g_news.load(), 0);
  EXPECT_TRUE(out.messages.empty());
}

TEST(PileLoop, ReusedWorkspaceMatchesFreshOnes) {
  Model m;
  build_group(m);
  m.runStatus.WarningToScratch = 0;
  auto eval = [&](PileWorkspace& ws, int p) {
    PileOutcome out;
    std::array<double, 6> F{};
    const auto u = u_of(p);
    PILEHEAD(m, p, F.data(), u.data(), ws, out);
    return F;
  };
  PileWorkspace shared;
  const auto a1 = eval(shared, 1);
  const auto b = eval(shared, 14);
  const auto a2 = eval(shared, 1);
  PileWorkspace f1, f2;
  EXPECT_EQ(a1, eval(f1, 1));
  EXPECT_EQ(b, eval(f2, 14));
  EXPECT_EQ(a1, a2);
}

}  // namespace
}  // namespace pilecap
