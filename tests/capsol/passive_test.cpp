// The passive resistance of an embedded cap: the resultant of the pressure trapezoid and
// its split between Y and Z (hand calculations), and a cap on one linear pile at the
// origin in both analyses, where the cap-pass reaction is 1000 lb/in per inch of lateral
// cap movement with the ground 48 in above the head and a cap 24 in thick: a spring of
// 18 p0 / y = 18 000 lb/in whose force acts 10.667 in above the head (moment 192 p0).
// With the pile's Kyy 5e4, Kyt 1e6, Ktt 5e7 and Fy = 1e4, equilibrium gives
// theta = -(1e6 - 192 000) DY / 5e7 and DY = 1e4 / (68 000 - 16 160) = 0.192901234...
#include <gtest/gtest.h>

#include <cmath>

#include "capsol/capsol2d.h"
#include "capsol/passive.h"
#include "support/cap_doubles.h"

namespace pilecap {
namespace {

using doubles::Group;
using doubles::TestPiles;
using doubles::Vec6;

TEST(Passive, ResultantOfThePressureOnTheCapFace) {
  struct Row {
    double avg, zc;
    double F, M, position;
  };
  // p0 = 100 lb/in, t = 24 in.
  const Row rows[] = {
      {-48, 30, 1800, -34800, 19.333333333333333},  // fully embedded: h = t, pb = 50
      {-24, 30, 1200, -26400, 22.0},                // embedded to the thickness: a triangle
      {-12, 30, 600, -15600, 26.0},                 // partly embedded: h = D
      {-48, 0, 1800, 19200, -10.666666666666667},   // moment about the origin, base at it
      {-1e-6, 30, 0, 0, 30},                        // ground not above the heads
      {0.5, 30, 0, 0, 30},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.avg);
    const PassiveForce f = passive_force(r.avg, 100.0, 24.0, r.zc);
    EXPECT_NEAR(f.F, r.F, 1e-9);
    EXPECT_NEAR(f.M, r.M, 1e-8);
    EXPECT_NEAR(f.position, r.position, 1e-12);
  }
}

TEST(Passive, SplitAgainstTheMovementInProportionToItsComponents) {
  struct Row {
    Vec6 d;
    Vec6 P;
  };
  const Row rows[] = {
      {{0, 0.2, 0, 0, 0, 0}, {0, -1800, 0, 0, 0, -34800}},
      {{0, 0.3, -0.1, 0, 0, 0}, {0, -1350, 450, 0, -8700, -26100}},
      {{0, -0.2, 0, 0, 0, 0}, {0, 1800, 0, 0, 0, 34800}},
      {{0, 0, 0.2, 0, 0, 0}, {0, 0, -1800, 0, 34800, 0}},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {{0, 5e-15, -4e-15, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    double P[6];
    passive_split(1800, -34800, r.d.data(), P);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(P[i], r.P[i], 1e-9) << r.d[1] << " " << r.d[2] << " " << i;
  }
}

// The pile of TestPiles at the origin whose cap pass reacts 1000 lb/in per inch of the
// lateral cap movement, the ground `ground` in below its head.
class CapPassPiles final : public PileEvaluator {
 public:
  explicit CapPassPiles(TestPiles& p, double ground) : piles_(p), ground_(ground) {}
  long heads = 0;
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
            PileOutcome& out) noexcept override {
    ++heads;
    piles_.head(m, p, F, u, ws, out);
    m.lateralSoil.ground(p) = ground_;
    m.lateralSoil.cap_reaction(p) = 1000.0 * m.lateralSoil.CapLateralMovement;
  }
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
               std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept override {
    piles_.tangent(m, p, K, u, dn, it, f, ws, out);
  }
  void row(Model& m, std::int32_t p, double* f, const double* u, const Matrix3&, PileWorkspace&,
           PileOutcome&) noexcept override {
    ++heads;
    f[0] = 1e6 * u[0];
    f[1] = 5e4 * u[1] + 1e6 * u[2];
    f[2] = 1e6 * u[1] + 5e7 * u[2];
    m.lateralSoil.ground(p) = ground_;
    m.lateralSoil.cap_reaction(p) = 1000.0 * m.lateralSoil.CapLateralMovement;
  }

 private:
  TestPiles& piles_;
  double ground_;
};

void embed(Model& m) {
  m.input.capInput.EmbeddedCapOption = 1;
  m.input.capInput.Thickness = 24.0;
  m.input.capInput.Width = 120.0;
  m.lateralSoil.size(m.pileTables.PileCount + 1);
}

TEST(Passive, SpatialCapOnALinearPile) {
  const double DY = 1e4 / 51840.0, thZ = -(1e6 - 192000.0) * DY / 5e7;
  struct Case {
    const char* name;
    double ground;
    bool embedded;
  };
  const Case cases[] = {{"no option", -48.0, false}, {"embedded", -48.0, true}, {"ground at the head", 0.0, true}};
  CapSolution plain;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Group g(1);
    if (k.embedded) embed(*g.m);
    g.m->lateralSoil.size(2);
    CapPassPiles piles(g.piles, k.ground);
    g.c.piles = &piles;
    std::int32_t status = 0;
    const CapSolution s = g.solve(Vec6{0, 1e4, 0, 0, 0, 0}, status);
    ASSERT_EQ(status, 0);
    if (k.ground == 0.0) {
      // Nothing embedded: the solution of the cap without the option, bit for bit.
      for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(s.D[i], plain.D[i]) << i;
      EXPECT_EQ(s.passive.Y, 0.0);
      EXPECT_NE(g.file("t.detl").find("* PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
    } else if (k.embedded) {
      EXPECT_NEAR(s.D[1], DY, 1e-9 * DY);
      EXPECT_NEAR(s.D[5], thZ, 1e-9 * std::fabs(thZ));
      EXPECT_NEAR(s.passive.Y, 18000.0 * DY, 1e-6);
      EXPECT_NEAR(s.passive.position, -10.666666666666667, 1e-9);
      // Per iteration: the main evaluation, the passive one and twelve for its tangent.
      EXPECT_EQ(piles.heads - 1, 14L * s.iterations);  // the printing pass is the last
      const std::string out = g.file("t.out");
      // The fixture has blank unit labels; 18 000 lb/in x DY, 10.667 in and 120 in in feet.
      const std::string table =
          "     * PASSIVE RESISTANCE IN PILE CAP *\n"
          "\n"
          "             HOR. LOAD Y,       HOR. LOAD Z,         POSITION,         EQ. DIAM,   \n"
          "                 3472.22            0.00000           -0.88889            10.0000 \n";
      EXPECT_NE(out.find(table), std::string::npos) << out;
    } else {
      plain = s;
      EXPECT_EQ(g.file("t.detl").find("PASSIVE"), std::string::npos);
    }
  }
}

TEST(Passive, PlaneCapOnALinearRow) {
  const double DY = 1e4 / 51840.0, th = -(1e6 - 192000.0) * DY / 5e7;
  struct Case {
    const char* name;
    Vec6 load;
    double sign;
  };
  const Case cases[] = {{"pushed", {0, 1e4, 0, 0, 0, 0}, 1.0}, {"pulled", {0, -1e4, 0, 0, 0, 0}, -1.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Group g(1);
    Model& m = *g.m;
    m.runStatus.AnalysisType = 2;
    m.pileTables.PileRowCount[0] = 1.0;
    m.pileTables.arrays.AxialFactor[0] = 1.0;
    m.pileTables.arrays.Angle2[0] = 0.0;
    embed(m);
    CapPassPiles piles(g.piles, -48.0);
    g.c.piles = &piles;
    std::int32_t status = 0, py = 0;
    Vec6 load = k.load;
    const CapSolution s = CAPSOL2D(m, g.c, CaseLabel{1, 1}, py, status, load);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(s.D[1], k.sign * DY, 1e-8 * DY);
    EXPECT_NEAR(s.D[2], k.sign * th, 1e-8 * std::fabs(th));
    // The horizontal force with the sign of the movement, at its level.
    EXPECT_NEAR(s.passive.Y, k.sign * 18000.0 * DY, 1e-4);
    EXPECT_NEAR(s.passive.position, -10.666666666666667, 1e-9);
    // Per iteration: the main evaluation, six for the passive tangent and six for the piles'.
    EXPECT_EQ(piles.heads - 1, 13L * s.iterations);
    EXPECT_NE(g.file("t.out").find("     * PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
  }
}

}  // namespace
}  // namespace pilecap
