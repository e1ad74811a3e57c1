// A workspace keeps a pile's starting springs and bending stiffness, the elimination of
// its first beam-column solve and the turn of its axes, for the next evaluations of that
// pile, in the spatial analysis and in the plane one. After a change
// of each input they depend on (and of one they do not), an evaluation on the reused
// workspace must give the bits of one on a fresh workspace.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "pile/llp2d.h"
#include "pile/pilehead.h"
#include "pile_fixture.h"

namespace pilecap {
namespace {

using U = std::array<double, 6>;

struct Change {
  const char* what;
  std::function<void(Model&, U&, int&)> apply;
  bool byStrength = false;  // the starting springs from the strength (no subgrade modulus)
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class KeptSweepsAfter : public ::testing::TestWithParam<Change> {};

U evaluate(Model& m, int p, const U& u, PileWorkspace& ws) {
  PileOutcome out;
  U F{};
  PILEHEAD(m, p, F.data(), u.data(), ws, out);
  EXPECT_EQ(out.status, 0);
  return F;
}

TEST_P(KeptSweepsAfter, TheBitsOfAFreshWorkspace) {
  Model m;
  testing::soft_clay_piles(m, 2);
  m.pileTables.flags.ConnZ[pile_slot(1)] = 3;  // a rotational spring in one plane
  m.pileTables.arrays.SpringZ[pile_slot(1)] = 4e9;
  m.pileTables.arrays.HeadToGround[pile_slot(2)] = 30.0;
  if (GetParam().byStrength) {
    for (std::int32_t i = 1; i <= 2; ++i) at(m.soilTables.values.SubgradeModulus, i) = 0.0;
  }
  auto shared = std::make_unique<PileWorkspace>();
  U u{0.05, 0.6, -0.4, 0.002, 0.003, -0.004};
  evaluate(m, 1, u, *shared);
  int p = 1;
  GetParam().apply(m, u, p);
  const U reused = evaluate(m, p, u, *shared);
  auto fresh = std::make_unique<PileWorkspace>();
  const U expected = evaluate(m, p, u, *fresh);
  EXPECT_EQ(std::memcmp(reused.data(), expected.data(), sizeof(U)), 0)
      << reused[1] << " " << expected[1] << " / " << reused[5] << " " << expected[5];
  // And again on the reused workspace, now keyed to the changed inputs.
  const U again = evaluate(m, p, u, *shared);
  EXPECT_EQ(std::memcmp(again.data(), expected.data(), sizeof(U)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, KeptSweepsAfter,
    ::testing::Values(
        Change{"nothing but the head's lateral deflection", [](Model&, U& u, int&) { u[1] = 0.3; }},
        Change{"the axial displacement (the axial force)", [](Model&, U& u, int&) { u[0] = 0.08; }},
        Change{"the bending stiffness of the section",
               [](Model& m, U&, int&) { m.pileTables.sections[0].Props[0].EI1Top *= 1.25; }},
        Change{"the head's connection",
               [](Model& m, U&, int&) { m.pileTables.flags.ConnZ[pile_slot(1)] = 1; }},
        Change{"the head's rotational spring",
               [](Model& m, U&, int&) { m.pileTables.arrays.SpringZ[pile_slot(1)] = 9e9; }},
        Change{"the subgrade modulus (the starting springs)",
               [](Model& m, U&, int&) { at(m.soilTables.values.SubgradeModulus, 2) = 400.0; }},
        Change{"the pile", [](Model&, U&, int& p) { p = 2; }},
        Change{"the pile's batter (the turn of its axes)",
               [](Model& m, U&, int&) { m.pileTables.arrays.Angle2[pile_slot(1)] -= 0.1; }},
        Change{"the pile's rotation", [](Model& m, U&, int&) { m.pileTables.geometry.Rotation[pile_slot(1)] = 0.3; }},
        Change{"the layer's top", [](Model& m, U&, int&) { m.soilTables.layers.LayerTop[0] = 60.0; }},
        Change{"the ground below the head",
               [](Model& m, U&, int&) { m.pileTables.arrays.HeadToGround[pile_slot(1)] = 24.0; }},
        Change{"the property depths",
               [](Model& m, U&, int&) { at(m.soilTables.profiles.PropertyDepth, 2) = 1300.0; }},
        Change{"the strength (no subgrade modulus)",
               [](Model& m, U&, int&) { at(m.soilTables.profiles.Strength, 2) = 3000.0 / 144.0; }, true},
        Change{"the unit system (no subgrade modulus)", [](Model& m, U&, int&) { m.UnitSystem = 2; }, true}));

// ---- The plane analysis's pile row ----------------------------------------------------

// Head displacement (axial, lateral, rotation) and axial force of a plane row.
struct RowLoad {
  double u[3];
  double Fa;
};

struct RowResult {
  bool closed = false;
  double V = 0.0, M = 0.0;
  std::int32_t status = 0;
  int iterations = 0;
};

RowResult evaluate_row(Model& m, int p, const RowLoad& l, PileWorkspace& ws) {
  RowResult r;
  PileOutcome out;
  Matrix3 T;
  plane_head_transfer(m.pileTables, p, T);
  PNODES2D(m, p, r.status, out.messages);
  EXPECT_EQ(r.status, 0);
  r.closed = LLP2D(m, p, l.u[1], l.u[2], l.Fa, r.V, r.M, r.status, l.u, T, ws, out);
  r.iterations = out.LateralIterations;
  return r;
}

void expect_same_bits(const RowResult& a, const RowResult& b) {
  EXPECT_EQ(a.closed, b.closed);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.iterations, b.iterations);
  EXPECT_EQ(std::memcmp(&a.V, &b.V, sizeof a.V), 0) << a.V << " " << b.V;
  EXPECT_EQ(std::memcmp(&a.M, &b.M, sizeof a.M), 0) << a.M << " " << b.M;
}

struct RowChange {
  const char* what;
  std::function<void(Model&, RowLoad&, int&, PileWorkspace&)> apply;
};
void PrintTo(const RowChange& c, std::ostream* os) { *os << c.what; }

class KeptRowAfter : public ::testing::TestWithParam<RowChange> {};

TEST_P(KeptRowAfter, TheBitsOfAFreshWorkspace) {
  for (const bool moment_curvature : {false, true}) {
    Model m;
    testing::soft_clay_piles(m, 2);
    m.runStatus.AnalysisType = 2;
    m.pileTables.flags.ConnZ[pile_slot(1)] = 3;  // a rotational spring
    m.pileTables.arrays.SpringZ[pile_slot(1)] = 4e9;
    m.pileTables.arrays.HeadToGround[pile_slot(2)] = 30.0;
    if (moment_curvature) m.generalOptions.MomentCurvatureOption = 1;
    auto shared = std::make_unique<PileWorkspace>();
    RowLoad l{{0.05, 0.6, 0.004}, 2e4};
    evaluate_row(m, 1, l, *shared);
    int p = 1;
    GetParam().apply(m, l, p, *shared);
    const RowResult reused = evaluate_row(m, p, l, *shared);
    auto fresh = std::make_unique<PileWorkspace>();
    const RowResult expected = evaluate_row(m, p, l, *fresh);
    EXPECT_TRUE(expected.closed);
    expect_same_bits(reused, expected);
    // And again on the reused workspace, now keyed to the changed inputs.
    expect_same_bits(evaluate_row(m, p, l, *shared), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, KeptRowAfter,
    ::testing::Values(
        RowChange{"nothing", [](Model&, RowLoad&, int&, PileWorkspace&) {}},
        RowChange{"the head's lateral deflection", [](Model&, RowLoad& l, int&, PileWorkspace&) { l.u[1] = -0.3; }},
        RowChange{"the head's rotation", [](Model&, RowLoad& l, int&, PileWorkspace&) { l.u[2] = -0.002; }},
        RowChange{"the axial force", [](Model&, RowLoad& l, int&, PileWorkspace&) { l.Fa = -5e4; }},
        RowChange{"the bending stiffness of the section",
                  [](Model& m, RowLoad&, int&, PileWorkspace&) { m.pileTables.sections[0].Props[0].EI1Top *= 1.25; }},
        RowChange{"the head's connection",
                  [](Model& m, RowLoad&, int&, PileWorkspace&) { m.pileTables.flags.ConnZ[pile_slot(1)] = 1; }},
        RowChange{"the head's rotational spring",
                  [](Model& m, RowLoad&, int&, PileWorkspace&) { m.pileTables.arrays.SpringZ[pile_slot(1)] = 9e9; }},
        RowChange{"the pile", [](Model&, RowLoad&, int& p, PileWorkspace&) { p = 2; }},
        RowChange{"the layer's top",
                  [](Model& m, RowLoad&, int&, PileWorkspace&) { m.soilTables.layers.LayerTop[0] = 60.0; }},
        RowChange{"the soil's strength",
                  [](Model& m, RowLoad&, int&, PileWorkspace&) { at(m.soilTables.profiles.Strength, 2) *= 2.0; }},
        // The workspace's sweeps and set-up keyed to the spatial pile in between.
        RowChange{"a spatial evaluation of the same pile in between",
                  [](Model& m, RowLoad&, int&, PileWorkspace& ws) {
                    m.runStatus.AnalysisType = 3;
                    evaluate(m, 1, U{0.05, 0.6, 0.0, 0.0, 0.0, -0.004}, ws);
                    m.runStatus.AnalysisType = 2;
                  }}));

}  // namespace
}  // namespace pilecap
