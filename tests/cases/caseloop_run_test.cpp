// Whole runs of the case loop on linear piles made from the input (user load-settlement,
// torque-rotation and p-y curves): channel 14 displacements against independent values
// (closed forms, and a dense solve of the discretised beam), the runtime log's case
// blocks and the files the loop writes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "run/run_dir.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

using Vec6 = std::array<double, 6>;

ConcentratedLoad load_of(const Vec6& v) {
  ConcentratedLoad q;
  q.Fx = v[0];
  q.Fy = v[1];
  q.Fz = v[2];
  q.Mx = v[3];
  q.My = v[4];
  q.Mz = v[5];
  return q;
}

// A pile head at (Y, Z) ft with its connection code and BETA, ALPHA, THETA in degrees.
struct PileAt {
  double Y = 0, Z = 0;
  int conn = 2;
  double beta = 90, alpha = 0, theta = 0;
};

// One spatial run of linear piles, one case per load.
RunSpec linear_run(const std::vector<PileAt>& piles, const std::vector<Vec6>& loads) {
  RunSpec s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[5] = 1;
  in.Option[6] = 1;
  in.Option[7] = 1;
  in.LsList.clear();
  in.TrList.clear();
  InputPile base = in.piles.Pile[0];
  base.PySet = 1;
  base.LsCurve = 1;
  base.TrCurve = 1;
  base.GenLsIndex = 0;
  base.GenTrIndex = 0;
  base.HeadToGround = 0.0;
  in.piles.Pile.clear();
  for (const PileAt& p : piles) {
    InputPile q = base;
    q.HeadY = p.Y;
    q.HeadZ = p.Z;
    q.ConnY = q.ConnZ = p.conn;
    q.Beta = p.beta;
    q.Alpha = p.alpha;
    q.Theta = p.theta;
    in.piles.Pile.push_back(q);
  }
  in.piles.Count = static_cast<std::int32_t>(piles.size());
  make_linear_pile(in, 100, 100.0, 120.0, 110.0);
  LoadCase proto = in.loadCaseTables.Case[0];
  proto.Tolerance = 1e-10;
  in.loadCaseTables.Case.clear();
  for (const Vec6& v : loads) {
    LoadCase c = proto;
    c.Loads = {load_of(v)};
    c.LoadCount = 1;
    in.loadCaseTables.Case.push_back(c);
  }
  return s;
}

// The cap displacements of every solved case on channel 14.
std::vector<Vec6> detail_displacements(const fs::path& file) {
  std::vector<Vec6> out;
  const auto lines = lines_of(file);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != "* DISPLACEMENT OF PILE CAP AT ORIGIN *") continue;
    std::istringstream in(lines[i + 1]);
    Vec6 v{};
    for (double& x : v) in >> x;
    out.push_back(v);
  }
  return out;
}

struct Expect {
  int index;
  double value;
  double tol;  // relative
};

// Named components within their tolerance, the others round-off below `floor`.
void expect_d(const Vec6& d, std::initializer_list<Expect> e, double floor) {
  std::array<bool, 6> named{};
  for (const Expect& x : e) {
    named[static_cast<std::size_t>(x.index)] = true;
    EXPECT_NEAR(d[static_cast<std::size_t>(x.index)], x.value, x.tol * std::fabs(x.value)) << x.index;
  }
  for (std::size_t i = 0; i < 6; ++i)
    if (!named[i]) EXPECT_LE(std::fabs(d[i]), floor) << i;
}

using CaseLoopRun = RunDir;

TEST_F(CaseLoopRun, LinearFixturesL0ToL3) {
  {  // L0: one fixed vertical pile at the origin
    write_names();
    InputBuilder(linear_run({PileAt{}}, {{1e5, 0, 0, 0, 0, 0}, {0, 0, 0, 1e5, 0, 0}, {0, 1e4, 0, 0, 0, 0},
                                        {0, 0, 0, 0, 0, 1e6}}))
        .write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 4u);
    expect_d(d[0], {{0, 0.1, 1e-8}}, 1e-12);
    expect_d(d[1], {{3, 0.1, 1e-8}}, 1e-12);
    expect_d(d[2], {{1, 0.1516516147, 1e-6}, {5, -1.149910525e-3, 1e-6}}, 1e-12);
    expect_d(d[3], {{1, -0.1149910525, 1e-6}, {5, 1.751137092e-3, 1e-6}}, 1e-12);
    EXPECT_NEAR(d[2][1], 0.151967, 0.005 * 0.151967);  // the semi-infinite beam
    const std::string log = slurp("t.log");
    EXPECT_NE(log.find("     GLOBAL ITERATIONS"), std::string::npos);
    EXPECT_NE(log.find("          NUMBER OF GLOBAL ITERATIONS =    2"), std::string::npos);
    EXPECT_NE(log.find("     ANALYSIS FOR LOAD CASE   4/  4 FINISHED"), std::string::npos);
    std::size_t blocks = 0;
    for (std::size_t k = log.find("Execution Time"); k != std::string::npos; k = log.find("Execution Time", k + 1))
      ++blocks;
    EXPECT_EQ(blocks, 5u);  // one per case and the run's
    EXPECT_NE(slurp("t.stat").find("      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED"), std::string::npos);
    for (const char* f : {"t.out", "t.sum", "t.s30", "t.detl"})
      EXPECT_NE(slurp(f).find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos) << f;
    EXPECT_NE(slurp("t.itr").find("SS  1"), std::string::npos);
  }
  const std::vector<PileAt> square = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};
  {  // L1: pinned heads (closed form)
    std::vector<PileAt> p = square;
    for (auto& q : p) q.conn = 1;
    write_names();
    InputBuilder(linear_run(p, {{4e5, 0, 0, 0, 1e6, 2e6}})).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    expect_d(d[0], {{0, 0.1, 1e-8}, {4, 6.944444444e-5, 1e-8}, {5, 1.388888889e-4, 1e-8}}, 1e-12);
  }
  {  // L2: fixed heads under Mx
    write_names();
    InputBuilder(linear_run(square, {{0, 0, 0, 1e6, 0, 0}})).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    expect_d(d[0], {{3, 2.640992165e-4, 1e-6}}, 1e-12);
  }
  for (double theta : {0.0, 30.0}) {  // L3 and L3t: batter 1:4 outward in +-Y
    SCOPED_TRACE(theta);
    std::vector<PileAt> p = square;
    for (auto& q : p) {
      q.beta = 75.96375653;
      q.alpha = q.Y > 0 ? 0.0 : 180.0;
      q.theta = theta;
    }
    write_names();
    InputBuilder(linear_run(p, {{40, 4, 0, 0, 0, 200}})).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    expect_d(d[0], {{0, 1.053849524e-5, 1e-5}, {1, 5.804299583e-6, 1e-5}, {5, 1.511466036e-8, 1e-5}}, 1e-15);
  }
}

}  // namespace
}  // namespace pilecap::testing
