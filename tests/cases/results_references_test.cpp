// End-to-end references for the printed results of the spatial analysis: linear piles
// made from the input (user curves ka = 1e6 lb/in, kt = 1e6 lb-in/rad, Es = 1000 lb/in2,
// EI = 7.5e10 lb-in2, n = 100 over 100 ft) run through the exported entry, and the files
// they write read back as text. The references are worked out here, apart from the
// engine: closed forms of the rigid cap on axial springs and of the beam on elastic
// foundation, and a dense solve of the discretised laterally loaded pile. Every run
// also balances its pile-head forces against the cap load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/dense_solve.h"
#include "support/detail_file.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

constexpr double kEI = 7.5e10;   // lb-in2
constexpr double kEs = 1000.0;   // lb/in2
constexpr double kKa = 1e6;      // lb/in
constexpr double kKt = 1e6;      // lb-in/rad
constexpr int kN = 100;
constexpr double kH = 12.0;      // in

const std::vector<PileAt> kSquare = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};

// ---- The laterally loaded pile as a dense system -------------------------------------

struct HeadStiffness {
  double Kyy;  // head shear per unit head deflection, lb/in
  double Kyt;  // head moment per unit head deflection, lb (the sign of the returned moment)
};

// The pile of the fixtures with its head fixed against rotation, deflected by 1 in: the
// beam equation in central differences at the head (node 1) to the tip (node n+1), with
// one fictitious node above the head and two below the tip; the head slope zero, the
// tip free of moment and shear. The head shear is the soil reaction summed over the
// nodes with half weight at the two ends, the head moment -EI y'' at the head.
HeadStiffness fixed_head_stiffness() {
  const int N = kN + 4;  // y(0) .. y(n+3); node 1 is the head
  std::vector<std::vector<double>> a(N, std::vector<double>(N, 0.0));
  std::vector<double> rhs(N, 0.0);
  auto set = [&](int row, int col, double v) { a[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] += v; };
  set(0, 1, 1.0);
  rhs[0] = 1.0;
  set(1, 2, 1.0), set(1, 0, -1.0);
  const double h4 = kH * kH * kH * kH;
  for (int j = 2; j <= kN + 1; ++j) {
    set(j, j - 2, kEI);
    set(j, j - 1, -4 * kEI);
    set(j, j, 6 * kEI + kEs * h4);
    set(j, j + 1, -4 * kEI);
    set(j, j + 2, kEI);
  }
  set(kN + 2, kN, 1.0), set(kN + 2, kN + 1, -2.0), set(kN + 2, kN + 2, 1.0);
  set(kN + 3, kN - 1, 1.0), set(kN + 3, kN + 3, -1.0), set(kN + 3, kN, -2.0), set(kN + 3, kN + 2, 2.0);
  const std::vector<double> y = dense_solve(a, rhs);
  double V = 0.0;
  for (int j = 1; j <= kN + 1; ++j) V += (j == 1 || j == kN + 1 ? 0.5 : 1.0) * kEs * y[static_cast<std::size_t>(j)] * kH;
  const double M = -kEI * (y[0] - 2 * y[1] + y[2]) / (kH * kH);
  return {V, M};
}

// ---- Reading the summary file -----------------------------------------------------------

// One across-pile table of the summary file: its pile rows and the MINIMUM, MAXIMUM and
// pile-number rows, found after `title` following `from`.
struct SummaryTable {
  std::vector<std::string> rows;
  std::string min, minPile, max, maxPile;
};

SummaryTable summary_table(const std::vector<std::string>& lines, const std::string& from, const std::string& title) {
  SummaryTable t;
  std::size_t k = 0;
  while (k < lines.size() && lines[k] != from) ++k;
  while (k < lines.size() && lines[k] != title) ++k;
  k += 4;  // the title, an empty line and the two heading lines
  for (; k < lines.size() && !lines[k].empty(); ++k) t.rows.push_back(lines[k]);
  if (k + 4 < lines.size()) {
    t.min = lines[k + 1];
    t.minPile = lines[k + 2];
    t.max = lines[k + 3];
    t.maxPile = lines[k + 4];
  }
  return t;
}

// Column c (1-based) of a pile-top row or extreme row: reals of width 13 from column 17.
std::string field13(const std::string& line, int c) {
  const std::size_t at = 16 + 13 * static_cast<std::size_t>(c - 1);
  return line.size() >= at + 13 ? line.substr(at, 13) : std::string();
}
// Column c of a "Pile N." row: an integer of width 6 from column 20, every 13 columns.
std::string pile6(const std::string& line, int c) {
  const std::size_t at = 19 + 13 * static_cast<std::size_t>(c - 1);
  return line.size() >= at + 6 ? line.substr(at, 6) : std::string();
}

using ResultsReferences = RunDir;

// ---- L1: pinned heads, axial sharing by the rigid cap -----------------------------------

// Pinned heads carry no moment and the load has no lateral part, so every pile is an
// axial spring: DX = Fx / (4 ka), thY = My / (ka sum Z^2), thZ = Mz / (ka sum Y^2) and
// each pile carries ka (DX + Z thY - Y thZ).
TEST_F(ResultsReferences, PinnedSquareSharesTheAxialLoadAsARigidCap) {
  std::vector<PileAt> piles = kSquare;
  for (auto& p : piles) p.conn = 1;
  const double Fx = 4e5, My = 1e6, Mz = 2e6;
  write_names();
  InputBuilder(linear_run(piles, {{Fx, 0, 0, 0, My, Mz}})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");

  double sumY2 = 0, sumZ2 = 0;
  for (const PileAt& p : piles) sumY2 += 144 * p.Y * p.Y, sumZ2 += 144 * p.Z * p.Z;
  const double DX = Fx / (4 * kKa), thY = My / (kKa * sumZ2), thZ = Mz / (kKa * sumY2);

  const auto sets = read_detail("t.detl");
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].piles.size(), 4u);
  const double issue[4] = {95833.33, 87500.00, 112500.00, 104166.67};
  for (std::size_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(p + 1);
    const auto& head = sets[0].piles[p].head;
    const double F = kKa * (DX + 12 * piles[p].Z * thY - 12 * piles[p].Y * thZ);
    EXPECT_NEAR(F, issue[p], 0.005);
    EXPECT_NEAR(head[20], F, 1e-8 * F);  // axial force, pile axes
    EXPECT_NEAR(head[7], F, 1e-8 * F);   // force X, cap axes
  }
  expect_cases_balance("t.detl", piles, 1);

  // The global reactions summary: FOR. X of every pile and its extremes, in the
  // summary's 5 digits.
  const SummaryTable t =
      summary_table(lines_of("t.sum"), "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM", "       * PILE TOP REACTIONS *");
  ASSERT_EQ(t.rows.size(), 4u);
  const char* rows[4] = {"   9.5833E+04", "   8.7500E+04", "   1.1250E+05", "   1.0417E+05"};
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(t.rows[p].substr(5, 6), "     " + std::to_string(p + 1));
    EXPECT_EQ(field13(t.rows[p], 1), rows[p]) << t.rows[p];
  }
  EXPECT_EQ(t.min.substr(0, 16), "       MINIMUM  ");
  EXPECT_EQ(field13(t.min, 1), "   8.7500E+04") << t.min;
  EXPECT_EQ(pile6(t.minPile, 1), "     2") << t.minPile;
  EXPECT_EQ(t.max.substr(0, 16), "       MAXIMUM  ");
  EXPECT_EQ(field13(t.max, 1), "   1.1250E+05") << t.max;
  EXPECT_EQ(pile6(t.maxPile, 1), "     3") << t.maxPile;
}

// ---- L2: fixed heads, torsion of the cap -------------------------------------------------

// A cap moment about the vertical axis X twists every pile by thX and moves its head
// sideways by r thX, r = sqrt(2) 60 in, perpendicular to its radius, with no head
// rotation in bending. Each pile resists with kt thX about its axis and a lateral force
// Kyy r thX at lever r; Kyy and the head moment Kyt come from the dense solve.
TEST_F(ResultsReferences, FixedSquareUnderTorsionOfTheCap) {
  const HeadStiffness k = fixed_head_stiffness();
  // The dense solve itself: within 1 % of the long pile's closed form, 4 EI beta^3 and
  // 2 EI beta^2.
  const double beta = std::pow(kEs / (4 * kEI), 0.25);
  EXPECT_NEAR(k.Kyy, 4 * kEI * beta * beta * beta, 0.01 * 4 * kEI * beta * beta * beta);
  EXPECT_NEAR(k.Kyt, 2 * kEI * beta * beta, 0.01 * 2 * kEI * beta * beta);

  const double Mx = 1e6;
  const double r = 60.0 * std::sqrt(2.0);
  const double thX = Mx / (4 * (kKt + k.Kyy * r * r));
  EXPECT_NEAR(kKt * thX, 264.0992, 5e-5);
  EXPECT_NEAR(k.Kyy * r * thX, 2943.166, 5e-4);
  EXPECT_NEAR(k.Kyt * r * thX, 193267.4, 0.05);
  EXPECT_NEAR(4 * 264.0992 + 4 * 2943.166 * r, Mx, 1.0);

  write_names();
  InputBuilder(linear_run(kSquare, {{0, 0, 0, Mx, 0, 0}})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto sets = read_detail("t.detl");
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].piles.size(), 4u);
  for (std::size_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(p + 1);
    const auto& v = sets[0].piles[p].head;
    EXPECT_NEAR(v[17], thX, 1e-6 * thX);            // twist
    EXPECT_NEAR(v[23], kKt * thX, 1e-6 * kKt * thX);  // torque
    // Head displacement in pile axes: r thX, split evenly between y and z.
    const double dy = v[15], dz = v[16];
    EXPECT_NEAR(std::hypot(dy, dz), r * thX, 1e-6 * r * thX);
    EXPECT_NEAR(std::fabs(dy), std::fabs(dz), 1e-6 * r * thX);
    // Lateral forces and moments per unit head deflection of each plane, with their
    // signs: a force along the deflection, the returned moment of plane y about z and
    // of plane z about y with the opposite sign.
    const double F = k.Kyy * r * thX, M = k.Kyt * r * thX;
    EXPECT_NEAR(v[21], k.Kyy * dy, 1e-6 * F);
    EXPECT_NEAR(v[22], k.Kyy * dz, 1e-6 * F);
    EXPECT_NEAR(v[25], k.Kyt * dy, 1e-6 * M);
    EXPECT_NEAR(v[24], -k.Kyt * dz, 1e-6 * M);
    EXPECT_NEAR(std::fabs(v[21]), 2081.133, 5e-4);
    EXPECT_NEAR(std::fabs(v[24]), 136660.7, 0.05);
  }
  expect_cases_balance("t.detl", kSquare, 1);
}

// ---- L0: a free-headed pile in the beam on elastic foundation ----------------------------

// One pile fixed to a cap that carries no moment and is free to turn: the head moment
// is nil and the pile is the free-headed beam under a head force H. Its node table on
// the detail file follows the semi-infinite closed form within 1 % of each quantity's
// largest value (the pile is 9 beta^-1 long); the moment keeps the stored sign, positive
// where the beam bends away from the load.
TEST_F(ResultsReferences, FreeHeadPileFollowsTheBeamOnElasticFoundation) {
  const double H = 1e4;
  const double beta = std::pow(kEs / (4 * kEI), 0.25);
  EXPECT_NEAR(beta, 7.598357e-3, 1e-9);
  auto y = [&](double x) { return 2 * H * beta / kEs * std::exp(-beta * x) * std::cos(beta * x); };
  auto M = [&](double x) { return H / beta * std::exp(-beta * x) * std::sin(beta * x); };
  EXPECT_NEAR(y(0), 0.1519671, 1e-7);
  const double xMax = std::numbers::pi / (4 * beta);
  EXPECT_NEAR(xMax, 103.4, 0.05);
  EXPECT_NEAR(M(xMax), 424298, 1.0);

  write_names();
  InputBuilder(linear_run({PileAt{}}, {{0, H, 0, 0, 0, 0}})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto sets = read_detail("t.detl");
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].piles.size(), 1u);
  const DetailPile& p = sets[0].piles[0];

  // The beam the closed form means: head force H, no head moment, the head turning
  // by the free head's slope -2 H beta^2 / k.
  EXPECT_NEAR(p.head[8], H, 1e-8 * H);
  EXPECT_LE(std::fabs(p.head[25]), 1e-6 * H / beta);
  EXPECT_NEAR(p.head[6], -2 * H * beta * beta / kEs, 0.01 * 2 * H * beta * beta / kEs);

  ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(kN + 1));
  ASSERT_GT(p.column(2), 0);
  ASSERT_GT(p.column(9), 0);
  ASSERT_GT(p.column(15), 0);
  const double yMax = y(0), mMax = M(xMax), pMax = kEs * y(0);
  std::size_t jMax = 0;
  for (std::size_t j = 0; j < p.rows.size(); ++j) {
    SCOPED_TRACE(j);
    const double x = p.rows[j][0];
    EXPECT_DOUBLE_EQ(x, kH * static_cast<double>(j));
    EXPECT_NEAR(p.node(2, j), y(x), 0.01 * yMax);
    EXPECT_NEAR(p.node(9, j), M(x), 0.01 * mMax);
    EXPECT_NEAR(p.node(15, j), kEs * y(x), 0.01 * pMax);
    if (std::fabs(p.node(9, j)) > std::fabs(p.node(9, jMax))) jMax = j;
  }
  EXPECT_NEAR(p.node(2, 0), 0.1516516, 5e-8);
  EXPECT_EQ(jMax, 9u);
  EXPECT_NEAR(p.node(9, jMax), 422440, 0.5);
  expect_cases_balance("t.detl", {PileAt{}}, 1);
}

// ---- Envelopes over the load cases -------------------------------------------------------

// Three cases on the fixed square whose values cross from node to node; the envelope
// sets on the detail file hold, value by value, the minimum and the maximum of the three
// case sets as printed (rounding keeps the order, so the printed extreme is the extreme
// of the printed values). The first case starts both envelopes: a positive value keeps
// its minimum and a negative one its maximum.
TEST_F(ResultsReferences, CaseEnvelopesAreTheRunningExtremesOfTheCases) {
  write_names();
  RunInput s = linear_run(kSquare, {{3e5, -1e4, 2e4, 0, 0, 0}, {5e5, -3e4, 5e3, 5e5, 2e6, 0},
                                   {4e5, -2e4, 1e4, -3e5, 0, -1e6}});
  s.in.envelopeControl.CaseEnvelopes = 1;
  s.in.envelopeControl.CasePrintOption = 2;
  s.in.envelopeControl.CasePrintEvery = 10;
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  expect_cases_balance("t.detl", kSquare, 3);

  const auto sets = read_detail("t.detl");
  ASSERT_EQ(sets.size(), 5u);
  EXPECT_EQ(sets[3].heading, "LOAD CASE ENV : 1");
  EXPECT_EQ(sets[4].heading, "LOAD CASE ENV : 2");
  int positive = 0, negative = 0;
  std::array<int, 3> argMin{}, argMax{};
  auto envelope = [&](const std::array<double, 3>& c, double lo, double hi, const std::string& where) {
    EXPECT_EQ(lo, std::min({c[0], c[1], c[2]})) << where;
    EXPECT_EQ(hi, std::max({c[0], c[1], c[2]})) << where;
    if (where.ends_with("column 0")) return;  // the depth, not an enveloped value
    if (c[0] > 0 && c[1] > 0 && c[2] > 0) ++positive;
    if (c[0] < 0 && c[1] < 0 && c[2] < 0) ++negative;
    if (c[0] != c[1] && c[1] != c[2] && c[0] != c[2]) {
      ++argMin[static_cast<std::size_t>(std::min_element(c.begin(), c.end()) - c.begin())];
      ++argMax[static_cast<std::size_t>(std::max_element(c.begin(), c.end()) - c.begin())];
    }
  };
  for (std::size_t p = 0; p < 4; ++p) {
    const DetailPile& lo = sets[3].piles.at(p);
    const DetailPile& hi = sets[4].piles.at(p);
    for (int e = 0; e < 3; ++e) {
      ASSERT_EQ(sets[static_cast<std::size_t>(e)].piles.at(p).quantities, lo.quantities);
      ASSERT_EQ(sets[static_cast<std::size_t>(e)].piles.at(p).rows.size(), lo.rows.size());
    }
    ASSERT_EQ(hi.quantities, lo.quantities);
    ASSERT_EQ(lo.rows.size(), static_cast<std::size_t>(kN + 1));
    ASSERT_EQ(hi.rows.size(), lo.rows.size());
    for (std::size_t k = 1; k <= 25; ++k) {
      std::array<double, 3> c{};
      for (std::size_t e = 0; e < 3; ++e) c[e] = sets[e].piles[p].head[k];
      envelope(c, lo.head[k], hi.head[k], "pile " + std::to_string(p + 1) + " head value " + std::to_string(k));
    }
    for (std::size_t j = 0; j < lo.rows.size(); ++j)
      for (std::size_t i = 0; i < lo.rows[j].size(); ++i) {
        std::array<double, 3> c{};
        for (std::size_t e = 0; e < 3; ++e) c[e] = sets[e].piles[p].rows[j][i];
        envelope(c, lo.rows[j][i], hi.rows[j][i],
                 "pile " + std::to_string(p + 1) + " node " + std::to_string(j) + " column " + std::to_string(i));
      }
  }
  // The cases cross: each case gives some minima and some maxima, and whole runs of
  // values keep one sign, where an envelope started at 0 would show 0.
  for (std::size_t e = 0; e < 3; ++e) {
    EXPECT_GT(argMin[e], 0) << "case " << e + 1;
    EXPECT_GT(argMax[e], 0) << "case " << e + 1;
  }
  EXPECT_GT(positive, 0);
  EXPECT_GT(negative, 0);
}

}  // namespace
}  // namespace pilecap::testing
