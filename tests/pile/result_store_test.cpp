// Results filed by the printing pass and the equivalent-stiffness pass, and the
// envelope rule.
#include "pile/result_store.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pile/pilehead.h"
#include "pile/springs.h"
#include "pile_fixture.h"

namespace pilecap {
namespace {

constexpr double kGuard = 777.0;

struct Stored : ::testing::Test {
  Model m;
  PileWorkspace ws;
  PileOutcome out;
  void SetUp() override {
    testing::PileInput s;
    s.piles = 3;
    testing::build_piles(m, s);
    testing::prepare_frame(m);
    PileSectionProps& sp = m.pileTables.sections[0].Props[0];
    sp.MnTop = sp.MnBot = 5e7;
    sp.VnTop = sp.VnBot = 4e5;
    for (ResultSet* r : {&m.pileAnalysis.CaseResults, &m.pileAnalysis.MinEnvelope, &m.pileAnalysis.MaxEnvelope}) {
      std::fill(r->HeadStore.begin(), r->HeadStore.end(), kGuard);
      std::fill(r->NodeStore.begin(), r->NodeStore.end(), kGuard);
    }
    m.input.envelopeControl.FirstCaseFlag = 1;
  }
  std::array<double, 6> head(const std::array<double, 6>& u, int p = 2) {
    std::array<double, 6> F{};
    PILEHEAD(m, p, F.data(), u.data(), ws, out);
    EXPECT_EQ(out.status, 0);
    return F;
  }
};

TEST_F(Stored, PrintingPassFillsOnlyItsPileAndRows) {
  m.runStatus.SolutionPass = 1;
  const auto F = head({0.1, 1, 0.5, 0.01, 0.001, -0.002});
  const ResultSet& c = m.pileAnalysis.CaseResults;
  for (int p = 1; p <= 3; ++p) {
    for (int q = 1; q <= 25; ++q) {
      for (int r = 1; r <= c.rows; ++r) {
        const bool written = p == 2 && r >= 4 && r <= 104;
        if (written) {
          EXPECT_NE(c.Node(q, r, p), kGuard) << q << " " << r;
        } else {
          ASSERT_EQ(c.Node(q, r, p), kGuard) << p << " " << q << " " << r;
        }
      }
    }
    if (p != 2) {
      for (int a = 1; a <= HeadArrays; ++a) EXPECT_EQ(c.Head(a, p), kGuard);
    }
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(c.Head(7 + i, 2), -F[static_cast<std::size_t>(i)], 1e-9 * 1e10);
  EXPECT_EQ(c.Head(13, 2), c.Head(26, 2));
  EXPECT_EQ(c.Node(9, 4, 2), -c.Head(25, 2));  // stored moments have the other sign
  EXPECT_EQ(c.Node(10, 4, 2), c.Head(24, 2));  // Fl(5) = -M2
  for (int r = 4; r <= 104; ++r) {
    EXPECT_EQ(c.Node(24, r, 2), 0.0);  // ratios of a load case
    EXPECT_EQ(c.Node(25, r, 2), 0.0);
  }
  // First case: both envelopes take the values.
  EXPECT_EQ(m.pileAnalysis.MinEnvelope.Node(2, 4, 2), 1.0);
  EXPECT_EQ(m.pileAnalysis.MaxEnvelope.Head(7, 2), c.Head(7, 2));
}

TEST_F(Stored, RatiosOfACombinationAndStressOfARoundSection) {
  m.runStatus.SolutionPass = 1;
  m.pileAnalysis.caseFlags = CaseFlags{0, 0.9, 0.75, 1};
  head({0.1, 1, 0, 0, 0, 0});
  const ResultSet& c = m.pileAnalysis.CaseResults;
  const double A = 314.159, D = 20.0, I = 2500.0;
  for (int r : {4, 30, 104}) {
    const double M1 = c.Node(9, r, 2), V1 = c.Node(12, r, 2);
    EXPECT_EQ(c.Node(10, r, 2), 0.0);
    EXPECT_NEAR(c.Node(19, r, 2), std::fabs(1e5) / A + std::fabs(M1) * D / (2 * I), 1e-9 * 1e5);
    EXPECT_NEAR(c.Node(24, r, 2), std::fabs(M1) / 5e7 / 0.9, 1e-12);
    EXPECT_NEAR(c.Node(25, r, 2), std::fabs(V1) / 4e5 / 0.75, 1e-12);
    EXPECT_NEAR(c.Node(18, r, 2), 1e5, 1e-6);  // axial force at every node
    EXPECT_EQ(c.Node(1, r, 2), 0.0);   // no axial distribution
  }
}

TEST_F(Stored, EquivalentStiffnessPass) {
  m.runStatus.SolutionPass = 2;
  head({0, 1, 0, 0, 0, 0});
  const PileRowWork& w = m.pileAnalysis.pileRowWork;
  EXPECT_EQ(w.AxialStiffness[1], 1e6);  // d1 = 0: the slope of the curve at the origin
  EXPECT_EQ(w.TorsionStiffness[1], 1e10);
  EXPECT_EQ(w.IncrementLength[1], 12.0);
  // Every node below the ground keeps the soil's modulus in both planes, also where it
  // has not moved (plane 2 does not move at all).
  for (int j = 1; j <= 101; ++j) {
    EXPECT_EQ(w.NodeDistance(j + 3, 2), (j - 1) * 12.0);
    EXPECT_NEAR(w.Modulus1(j + 3, 2), 1000.0, 1e-9) << j;
    EXPECT_NEAR(w.Modulus2(j + 3, 2), 1000.0, 1e-9) << j;
  }
  head({0.5, 1, 0, 0.02, 0, 0});
  EXPECT_NEAR(w.AxialForce[1], 5e5, 1e-6);
  EXPECT_NEAR(w.AxialStiffness[1], 1e6, 1e-6);
  EXPECT_NEAR(w.TorsionStiffness[1], 1e10, 1e-3);
}

TEST(Envelopes, EachQuantityOnItsOwn) {
  Model m;
  testing::PileInput s;
  s.n = 2;
  testing::build_piles(m, s);
  std::array<NodeArray, 25> rec{};
  double v[6] = {-1, -1, -1, -1, -1, -1};
  m.input.envelopeControl.FirstCaseFlag = 1;
  rec[8][node_index(1)] = -3.0;
  rec[11][node_index(1)] = -2.0;
  NODEENV(m, 1, 6, rec);
  HDSTOR(m, 1, -4.0, v, v, v, v);
  const PileAnalysisTables& a = m.pileAnalysis;
  EXPECT_EQ(a.MinEnvelope.Node(9, 4, 1), -3.0);
  EXPECT_EQ(a.MaxEnvelope.Node(9, 4, 1), -3.0);
  EXPECT_EQ(a.MinEnvelope.Head(13, 1), -4.0);
  EXPECT_EQ(a.MaxEnvelope.Head(13, 1), -4.0);
  m.input.envelopeControl.FirstCaseFlag = 2;
  rec[8][node_index(1)] = 5.0;    // moment up: only the maximum moves
  rec[11][node_index(1)] = -7.0;  // shear down: only the minimum moves
  double w[6] = {2, 2, 2, 2, 2, 2};
  NODEENV(m, 1, 6, rec);
  HDSTOR(m, 1, 6.0, w, w, w, w);
  EXPECT_EQ(a.MinEnvelope.Node(9, 4, 1), -3.0);
  EXPECT_EQ(a.MaxEnvelope.Node(9, 4, 1), 5.0);
  EXPECT_EQ(a.MinEnvelope.Node(12, 4, 1), -7.0);
  EXPECT_EQ(a.MaxEnvelope.Node(12, 4, 1), -2.0);
  EXPECT_EQ(a.MinEnvelope.Head(13, 1), -4.0);
  EXPECT_EQ(a.MaxEnvelope.Head(13, 1), 6.0);
  EXPECT_EQ(a.CaseResults.Node(9, 4, 1), 5.0);
}

// Results for part of a case's load are the case's own (printed from the current set)
// but leave the envelopes as they were, also while the first-case flag still asks the
// next stored values to start them.
TEST(Envelopes, ResultsForPartOfTheLoadLeaveThem) {
  for (std::int32_t firstFlag : {1, 2}) {
    Model m;
    testing::PileInput s;
    s.n = 2;
    testing::build_piles(m, s);
    PileAnalysisTables& a = m.pileAnalysis;
    for (ResultSet* r : {&a.MinEnvelope, &a.MaxEnvelope}) {
      std::fill(r->HeadStore.begin(), r->HeadStore.end(), kGuard);
      std::fill(r->NodeStore.begin(), r->NodeStore.end(), kGuard);
    }
    m.input.envelopeControl.FirstCaseFlag = firstFlag;
    a.envelopeMembers.begin_printing(0.6875);
    std::array<NodeArray, 25> rec{};
    rec[8][node_index(1)] = 1.0e9;
    rec[11][node_index(2)] = -1.0e9;
    const double v[6] = {1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
    NODEENV(m, 1, 6, rec);
    HDSTOR(m, 1, 1e9, v, v, v, v);
    HDSTOR2D(m, 1, 1e9, -1e9, 1e9, -1e9, 1e9, -1e9, 1e9, -1e9, 1e9, -1e9, 1e9, -1e9, 1e9);
    EXPECT_EQ(a.CaseResults.Node(9, 4, 1), 1.0e9) << firstFlag;
    EXPECT_EQ(a.CaseResults.Node(12, 5, 1), -1.0e9) << firstFlag;
    EXPECT_EQ(a.CaseResults.Head(13, 1), 1e9) << firstFlag;
    for (const ResultSet* r : {&a.MinEnvelope, &a.MaxEnvelope}) {
      for (double x : r->HeadStore) ASSERT_EQ(x, kGuard) << firstFlag;
      for (double x : r->NodeStore) ASSERT_EQ(x, kGuard) << firstFlag;
    }
    // The full load stores again.
    a.envelopeMembers.begin_printing(1.0);
    NODEENV(m, 1, 6, rec);
    HDSTOR(m, 1, 1e9, v, v, v, v);
    EXPECT_EQ(a.MinEnvelope.Node(9, 4, 1), firstFlag == 1 ? 1.0e9 : kGuard) << firstFlag;
    EXPECT_EQ(a.MinEnvelope.Node(12, 5, 1), -1.0e9) << firstFlag;
    EXPECT_EQ(a.MaxEnvelope.Head(13, 1), 1e9) << firstFlag;
  }
}

TEST(Pilrot, MatchesThePileToCapRotation) {
  Model m;
  testing::PileInput s;
  testing::build_piles(m, s);
  const double deg = std::numbers::pi / 180.0;
  m.pileTables.arrays.Angle2[0] = 60 * deg;
  m.pileTables.arrays.Angle3[0] = -135 * deg;
  m.pileTables.geometry.Rotation[0] = 45 * deg;
  Matrix6 Ot, O, Rt, R;
  PILETRM(m.pileTables, 1, Ot, O, Rt, R);
  const double x[3] = {0.3, -1.2, 2.5};
  double X[3];
  PILROT(m, 1, x[0], x[1], x[2], X[0], X[1], X[2]);
  for (int i = 0; i < 3; ++i) {
    const double e = Rt[m6(i + 1, 1)] * x[0] + Rt[m6(i + 1, 2)] * x[1] + Rt[m6(i + 1, 3)] * x[2];
    EXPECT_NEAR(X[i], e, 4.4e-16 * 4);
  }
}

}  // namespace
}  // namespace pilecap
