// A workspace keeps a pile's starting springs and bending stiffness, the elimination of
// its first beam-column solve and the turn of its axes, for the next evaluations of that
// pile. After a change
// of each input they depend on (and of one they do not), an evaluation on the reused
// workspace must give the bits of one on a fresh workspace.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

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

}  // namespace
}  // namespace pilecap
