// Load combinations on the linear group G2: two linear piles (user curves: Es = 1000
// lb/in2, ka = 1e6 lb/in, kt = 1e6 lb-in/rad, EI 7.5e10 lb-in2, 100 ft in 100 increments)
// with their heads at Z = +5 ft and -5 ft, so that every motion is free of axial force and
// the group is exactly linear. Case 1 pushes along Y, case 2 twists about X, case 3 loads
// pile 1 along its length (global, 0.5 x 2.0 x the 60 -> 20 lb/in curve). Combination 1
// factors them 1.5, -0.8 and 1.2 + 0.5 = 1.7 with bending and shear resistance factors;
// combination 2 is case 3 alone with factor 1.0; combination 3 is skipped.
// References (hand algebra and a 45-digit elimination of the beam-column,
// tools/reference/linear_group_g2.py): the cap displacements of the cases, the combination equal
// to the factored sum of the cases (cap and nodes), the load profile it applies, the
// ratio columns, the texts of each channel, and the combination envelopes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

const std::vector<PileAt> kG2 = {{0, 5}, {0, -5}};
const int kCaseColumns[] = {2, 3, 9, 10, 11, 12, 13, 14, 22, 23};

RunInput g2() {
  RunInput s = linear_piles(kG2);
  InputTables& in = s.in;
  in.sections.Section[0].TopConst.Mn = in.sections.Section[0].BotConst.Mn = 1e7;
  in.sections.Section[0].TopConst.Vn = in.sections.Section[0].BotConst.Vn = 1e5;
  in.distLoadCurves.Set = {{2, {0.0, 100.0}, {60.0, 20.0}}};
  in.distLoadCurves.SetCount = 1;
  LoadCase proto = in.loadCaseTables.Case[0];
  set_controls(proto, 30, 100, 1e-8, 1.0, 0.1, 2);
  proto.PrintFlags = {};
  for (int q : kCaseColumns) proto.PrintFlags[static_cast<std::size_t>(q - 1)] = 1;
  proto.Loads.clear();
  proto.LoadCount = 0;
  LoadCase c1 = proto, c2 = proto, c3 = proto;
  c1.Loads = {load_of({0, 1e4, 0, 0, 0, 0})};
  c2.Loads = {load_of({0, 0, 0, 1e6, 0, 0})};
  c1.LoadCount = c2.LoadCount = 1;
  c3.ScaleFactor = 2.0;
  c3.DistLoads = {{0, 1, 1, 1, 0, 1, 0.5, 0, 0.0}};
  c3.DistLoadCount = 1;
  in.loadCaseTables.Case = {c1, c2, c3};
  LoadComb k1;
  static_cast<ItemControls&>(k1) = proto;
  k1.PrintFlags[23] = k1.PrintFlags[24] = 1;
  k1.Name = name80("FACTORED CASES");
  k1.BendingRF = 0.9;
  k1.ShearRF = 0.75;
  k1.FirstPairCount = 4;
  k1.PairCase = {1, 3, 2, 3};
  k1.PairFactor = {1.5, 1.2, -0.8, 0.5};
  LoadComb k2 = k1;
  k2.Name = name80("CASE THREE ALONE");
  k2.FirstPairCount = 1;
  k2.PairCase = {3};
  k2.PairFactor = {1.0};
  LoadComb k3 = k2;
  k3.Name = name80("SKIPPED");
  k3.Skip = 1;
  in.loadCombTables.Comb = {k1, k2, k3};
  in.envelopeControl.CombEnvelopes = 1;
  in.envelopeControl.CombPrintOption = 2;
  in.envelopeControl.CombPrintEvery = 1;
  in.caseListOptions.Combinations = k1.PrintFlags;
  return s;
}

using Vec = std::array<double, 6>;

// Components 1 (DY), 3 (thX), 5 (thZ); the others are round-off.
void expect_g2(const std::vector<double>& d, double dy, double thx, double thz) {
  ASSERT_EQ(d.size(), 6u);
  const double want[6] = {0, dy, 0, thx, 0, thz};
  for (std::size_t i = 0; i < 6; ++i) {
    if (want[i] == 0.0) {
      EXPECT_LE(std::fabs(d[i]), 1e-12) << i;
    } else {
      EXPECT_NEAR(d[i], want[i], 1e-7 * std::fabs(want[i])) << i;
    }
  }
}

using CombinationRuns = RunDir;

TEST_F(CombinationRuns, LinearGroupG2) {
  write_names();
  InputBuilder(g2()).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto sets = read_detail("t.detl");
  std::vector<const DetailSet*> cases, combs, envs;
  for (const DetailSet& s : sets) {
    if (s.heading.rfind("LOAD CASE :", 0) == 0) cases.push_back(&s);
    if (s.heading.rfind("LOAD COMB. :", 0) == 0 && !s.load.empty()) combs.push_back(&s);
    if (s.heading.rfind("LOAD COMB. ENV", 0) == 0) envs.push_back(&s);
  }
  ASSERT_EQ(cases.size(), 3u);
  ASSERT_EQ(combs.size(), 2u);
  for (const DetailSet* s : cases) expect_cap_balance(*s, heads_of(kG2), 1e-8, s->heading);
  for (const DetailSet* s : combs) expect_cap_balance(*s, heads_of(kG2), 1e-8, s->heading);

  expect_g2(cases[0]->displacement, 7.5825807340e-02, 0, -5.7495526263e-04);
  expect_g2(cases[1]->displacement, 0, 1.0552820695e-03, 0);
  expect_g2(cases[2]->displacement, 3.0000000000e-02, -4.8074252027e-04, -1.6666666667e-05);
  expect_g2(combs[0]->displacement, 1.6473871101e-01, -1.6614879400e-03, -8.9076622729e-04);

  // The combination is the factored sum of its cases: cap and pile 1's nodes, to the
  // printed digits (at least 8 significant: half a unit is at most 5e-8 of a value).
  const double g[3] = {1.5, -0.8, 1.7};
  auto expect_sum = [&](auto value, const std::string& what) {
    double v = 0.0, tol = 5e-8 * std::fabs(value(*combs[0])) + 1e-15;
    for (std::size_t c = 0; c < 3; ++c) {
      v += g[c] * value(*cases[c]);
      tol += 5e-8 * std::fabs(g[c] * value(*cases[c]));
    }
    EXPECT_NEAR(value(*combs[0]), v, tol) << what;
  };
  for (std::size_t i = 0; i < 6; ++i)
    expect_sum([&](const DetailSet& s) { return s.displacement[i]; }, "cap " + std::to_string(i));
  for (int q : {2, 9}) {  // deflections and moments in the plane of the loads (the others are round-off)
    for (std::size_t j = 0; j <= 100; ++j)
      expect_sum([&](const DetailSet& s) { return s.piles[0].node(q, j); },
                 "quantity " + std::to_string(q) + " node " + std::to_string(j));
  }
  // The load profile: pile 1 only, the pair factors applied.
  for (std::size_t j = 0; j <= 100; ++j) {
    const double w = 60.0 - 0.4 * static_cast<double>(j);
    EXPECT_NEAR(cases[2]->piles[0].node(22, j), w, 1e-7 * w) << j;
    EXPECT_NEAR(combs[0]->piles[0].node(22, j), 1.7 * w, 1e-7 * w) << j;
    EXPECT_EQ(combs[0]->piles[1].node(22, j), 0.0) << j;
    EXPECT_EQ(cases[2]->piles[1].node(22, j), 0.0) << j;
  }
  // Ratio columns: only combinations print them; resultant over capacity and factor.
  EXPECT_EQ(cases[0]->piles[0].column(24), -1);
  for (const DetailPile& p : combs[0]->piles) {
    for (std::size_t j = 0; j <= 100; ++j) {
      EXPECT_NEAR(p.node(24, j), p.node(11, j) / (1e7 * 0.9), 1e-7 * p.node(24, j) + 1e-15) << j;
      EXPECT_NEAR(p.node(25, j), p.node(14, j) / (1e5 * 0.75), 1e-7 * p.node(25, j) + 1e-15) << j;
    }
  }
  // Combination 2 is case 3: every printed value but the ratio columns.
  EXPECT_EQ(combs[1]->load, cases[2]->load);
  EXPECT_EQ(combs[1]->displacement, cases[2]->displacement);
  for (std::size_t p = 0; p < 2; ++p) {
    const DetailPile &a = combs[1]->piles[p], &b = cases[2]->piles[p];
    EXPECT_EQ(a.head, b.head);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t j = 0; j < a.rows.size(); ++j)
      for (int q : kCaseColumns) EXPECT_EQ(a.node(q, j), b.node(q, j)) << q << " node " << j;
    EXPECT_GT(a.node(24, 0), 0.0);
  }
  // The combination envelopes: the extremes of the two combinations, with their columns.
  ASSERT_EQ(envs.size(), 2u);
  for (std::size_t e = 0; e < 2; ++e) {
    for (std::size_t p = 0; p < 2; ++p) {
      const DetailPile& env = envs[e]->piles.at(p);
      ASSERT_EQ(env.rows.size(), 101u);
      for (int q : {2, 9, 11, 22, 24, 25}) {
        for (std::size_t j = 0; j <= 100; j += 10) {
          const double a = combs[0]->piles[p].node(q, j), b = combs[1]->piles[p].node(q, j);
          EXPECT_EQ(env.node(q, j), e == 0 ? std::min(a, b) : std::max(a, b)) << e << " " << q << " node " << j;
        }
      }
    }
  }
}

TEST_F(CombinationRuns, TextsOfEachChannel) {
  write_names();
  InputBuilder(g2()).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const std::string name1 = "FACTORED CASES" + std::string(66, ' ');
  const std::string head = "\n     LOAD COMB. :     1\n     COMB. NAME : " + name1 + "\n";
  for (const char* f : {"t.out", "t.sum", "t.log"}) {
    const std::string text = slurp(f);
    EXPECT_NE(text.find(head), std::string::npos) << f;
    const auto results = text.find("*****     LOAD COMBINATIONS RESULTS      *****");
    if (std::string(f) != "t.log") {
      EXPECT_NE(results, std::string::npos) << f;
    }
    // Once (the summary file repeats it in its copy of the case summary).
    if (std::string(f) == "t.out") {
      EXPECT_EQ(text.find("LOAD COMBINATIONS RESULTS", results + 12), std::string::npos);
    }
    EXPECT_NE(text.find("     LOAD COMB. :     3\n     COMB. NAME : SKIPPED"), std::string::npos) << f;
    EXPECT_NE(text.find("     NOTE: LOAD COMB WILL NOT BE ANALYZED"), std::string::npos) << f;
  }
  for (const char* f : {"t.detl", "t.stat"}) {
    const std::string text = slurp(f);
    EXPECT_NE(text.find("\nLOAD COMB. :     1\n"), std::string::npos) << f;
    EXPECT_NE(text.find("\nLOAD COMBINATIONS RESULTS \n"), std::string::npos) << f;
  }
  const std::string stat = slurp("t.stat");
  EXPECT_NE(stat.find("LOAD COMB. :     2\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED"),
            std::string::npos);
  EXPECT_NE(stat.find("LOAD COMB. :     3\n       ANALYSIS TO NOT RUN   \n     9 ANALYSIS NOT PERFORMED"),
            std::string::npos);
  EXPECT_NE(slurp("t.s30").find("\n\n     LOAD COMB :     1\n"), std::string::npos);
  const std::string log = slurp("t.log");
  EXPECT_NE(log.find("     ANALYSIS FOR LOAD COMB.   1/  3 FINISHED\n"), std::string::npos);
  EXPECT_NE(log.find("     ANALYSIS FOR LOAD COMB.   2/  3 FINISHED\n"), std::string::npos);
  EXPECT_EQ(log.find("ANALYSIS FOR LOAD COMB.   3/  3 FINISHED"), std::string::npos);
  std::size_t blocks = 0;
  for (std::size_t k = log.find("Execution Time"); k != std::string::npos; k = log.find("Execution Time", k + 1))
    ++blocks;
  EXPECT_EQ(blocks, 3u + 2u + 1u);  // cases, analysed combinations, the run
  EXPECT_EQ(slurp("t.itr").find("LOAD COMB"), std::string::npos);
  EXPECT_EQ(slurp("t.eqk").find("LOAD COMB"), std::string::npos);
  // The skipped combination ends its block with its note: nothing of an analysis follows.
  const auto skipped = log.find("     LOAD COMB. :     3");
  ASSERT_NE(skipped, std::string::npos);
  EXPECT_EQ(log.find("GLOBAL ITERATIONS", skipped), std::string::npos);
}

// A combination that does not converge reports so and the loop goes on to the next one.
TEST_F(CombinationRuns, UnconvergedCombinationLetsTheLoopGoOn) {
  RunInput s = g2();
  LoadComb& k1 = s.in.loadCombTables.Comb[0];
  k1.MaxIterations = 1;  // iteration 1 never converges
  k1.MinStepFactor = 0.6;
  s.in.loadCombTables.Comb.pop_back();
  write_names();
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const std::string stat = slurp("t.stat");
  EXPECT_NE(stat.find("LOAD COMB. :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    3 NO CONVERGENCE ON PILE CAP"),
            std::string::npos);
  EXPECT_NE(stat.find("LOAD COMB. :     2\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED"),
            std::string::npos);
  const std::string log = slurp("t.log");
  EXPECT_NE(log.find("PILE CAP DISPL DOES NOT CONVERGE AFTER,"), std::string::npos);
  EXPECT_NE(log.find("     ANALYSIS FOR LOAD COMB.   2/  2 FINISHED"), std::string::npos);
}

}  // namespace
}  // namespace pilecap::testing
