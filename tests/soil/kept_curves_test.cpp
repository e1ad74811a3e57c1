// Kept curves: the later evaluations of a solution must give the bits of a full
// evaluation at the same deflections, for every criterion of the frame; layers that fail
// or warn are evaluated in full each time; nothing serves another pile; a record serves a
// later solution of its pile only while every input of the set-up is unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/model.h"
#include "soil/kept_curves.h"
#include "soil/pysoil.h"
#include "support/py_model.h"

namespace pilecap {
namespace {

using pytest::LayerInput;
using pytest::NodeArrays;
using pytest::PileInput;

using pytest::deg;
using pytest::pcf;
using pytest::psf;
using pytest::layer_input;

struct Profile {
  const char* what;
  std::vector<LayerInput> layers;
  std::int32_t loading;
  bool movement, depthFactors;
};

std::vector<Profile> profiles() {
  return {
      {"soft clays 1, 13, 14 (movement)",
       {layer_input(1, 0.0, 120.0, psf(600.0), pcf(50.0)), layer_input(13, 120.0, 240.0, psf(700.0), pcf(50.0)),
        layer_input(14, 240.0, 600.0, psf(800.0), pcf(55.0), 0.0, 120.0)},
       1, true, false},
      {"sand, API sand (depth factors)",
       {layer_input(4, 0.0, 200.0, 0.0, pcf(110.0), deg(33.0), 90.0), layer_input(8, 200.0, 600.0, 0.0, pcf(60.0), deg(35.0))},
       1, false, true},
      {"stiff clays 2, 3, 10, cyclic",
       {layer_input(10, 0.0, 120.0, psf(1500.0), pcf(60.0)), layer_input(2, 120.0, 240.0, psf(2500.0), pcf(120.0)),
        layer_input(3, 240.0, 600.0, psf(3000.0), pcf(120.0))},
       0, false, false},
      {"silt, elastic (movement, depth factors)",
       {layer_input(7, 0.0, 240.0, psf(200.0), pcf(60.0), deg(30.0), 20.0),
        layer_input(12, 240.0, 600.0, 50.0, pcf(60.0), 0.0, 100.0)},
       1, true, true},
      {"liquefied sand, weak rock, vuggy limestone",
       {layer_input(11, 0.0, 120.0, 0.0, pcf(60.0)), layer_input(9, 120.0, 240.0, 1000.0, pcf(130.0)),
        layer_input(6, 240.0, 600.0, 1000.0, pcf(130.0))},
       1, false, false},
  };
}

std::unique_ptr<Model> model_of(const Profile& pr) {
  PileInput ps;
  ps.headToGround = -6.0;
  auto m = pytest::make_model(ps, pr.layers);
  m->runControl.LoadingOption = pr.loading;
  m->runControl.LoadCycles = 10.0;
  for (std::size_t i = 0; i < 6; ++i) m->soilTables.values.RockModulus[i] = 1e5;
  m->input.groupReductionFactors.PFactor1[pile_slot(1)] = 0.8;
  m->input.groupReductionFactors.YFactor1[pile_slot(1)] = 0.9;
  if (pr.movement) m->input.soilMovement.PointCount = 1;
  if (pr.depthFactors) {
    DepthFactorSet s;
    s.PointCount = 2;
    s.Depth = {0.0, 600.0};
    s.PFactor = {0.6, 1.0};
    s.YFactor = {1.3, 1.0};
    m->input.depthFactorSets.UseFlag = 1;
    m->input.depthFactorSets.Set = {s};
    m->pileTables.arrays.FactorSet[pile_slot(1)] = 1;
  }
  return m;
}

NodeArrays deflected(double scale) {
  NodeArrays a(31, 0.0);
  for (std::size_t j = 0; j < a.y.size(); ++j) {
    a.y[j] = scale * (0.8 - 0.05 * static_cast<double>(j));  // changes sign along the pile
    a.m1[j] = 0.02 * static_cast<double>(j % 5);
    a.m2[j] = -0.01 * static_cast<double>(j % 3);
  }
  a.y[7] = 0.0;  // one zero deflection
  return a;
}

struct Outcome {
  NodeArrays a{31};
  std::int32_t status = 0;
  std::vector<double> records;
};

// Two evaluations of one solution, at deflections of scale 1 and then `scale`; with
// `passive` an embedded cap 60 in wide resists by passive pressure, and the cap's
// reaction is among the records.
Outcome second_evaluation(const Profile& pr, double scale, KeptCurves* kept, bool passive = false) {
  auto m = model_of(pr);
  if (passive) {
    m->input.capInput.EmbeddedCapOption = 1;
    m->input.capInput.Width = 60.0;
    m->input.capInput.Thickness = 24.0;
  }
  BufferedSink sink;
  std::int32_t state = 0;
  PyPileEnv env{sink, state};
  env.kept = kept;
  if (kept != nullptr) kept->begin_solution(1);
  Outcome o;
  NodeArrays first = deflected(1.0);
  PYSOIL(*m, env, 1, o.status, 1, 1, first.y, first.Es, first.m1, first.m2, first.EsM, first.pr);
  o.a = deflected(scale);
  o.status = 0;
  PYSOIL(*m, env, 1, o.status, 1, 1, o.a.y, o.a.Es, o.a.m1, o.a.m2, o.a.EsM, o.a.pr);
  o.records.push_back(m->lateralSoil.ground(1));
  for (std::int32_t L = 1; L <= 3; ++L) {
    o.records.push_back(m->lateralSoil.LayerResistanceSum(L, 1));
    o.records.push_back(m->lateralSoil.EquivalentDepth(L, 1));
  }
  if (passive) o.records.push_back(m->lateralSoil.cap_reaction(1));
  return o;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(KeptCurves, LaterEvaluationsGiveTheBitsOfAFullOne) {
  for (const Profile& pr : profiles()) {
    SCOPED_TRACE(pr.what);
    for (double scale : {1.7, 0.03, 1e-16}) {
      auto kept = std::make_unique<KeptCurves>();
      const Outcome replayed = second_evaluation(pr, scale, kept.get());
      const Outcome full = second_evaluation(pr, scale, nullptr);
      ASSERT_EQ(replayed.status, 0);
      ASSERT_EQ(full.status, 0);
      for (std::size_t L = 1; L <= pr.layers.size(); ++L) {
        EXPECT_NE(kept->layers[L].replay, nullptr) << "layer " << L << " was not kept";
      }
      EXPECT_TRUE(same_bits(replayed.a.Es, full.a.Es)) << scale;
      EXPECT_TRUE(same_bits(replayed.a.EsM, full.a.EsM)) << scale;
      EXPECT_TRUE(same_bits(replayed.a.pr, full.a.pr)) << scale;
      EXPECT_TRUE(same_bits(replayed.records, full.records)) << scale;
    }
  }
}

// Under a cap with passive resistance the top layer's record holds the cap's pass too;
// its replay must leave the cap's reaction at the new deflection.
TEST(KeptCurves, ThePassiveCapPassIsKeptWithItsReaction) {
  for (const Profile& pr : profiles()) {
    SCOPED_TRACE(pr.what);
    const Outcome atFirst = second_evaluation(pr, 1.0, nullptr, true);
    for (double scale : {1.7, 0.03}) {
      auto kept = std::make_unique<KeptCurves>();
      const Outcome replayed = second_evaluation(pr, scale, kept.get(), true);
      const Outcome full = second_evaluation(pr, scale, nullptr, true);
      ASSERT_EQ(replayed.status, 0);
      ASSERT_EQ(full.status, 0);
      EXPECT_NE(kept->layers[1].replay, nullptr);
      EXPECT_TRUE(same_bits(replayed.a.Es, full.a.Es)) << scale;
      EXPECT_TRUE(same_bits(replayed.a.pr, full.a.pr)) << scale;
      EXPECT_TRUE(same_bits(replayed.records, full.records)) << scale;
      // The reaction follows the deflection, or the check above proves nothing (the
      // liquefied sand on top resists nothing).
      if (pr.layers.front().code != 11) {
        EXPECT_NE(full.records.back(), atFirst.records.back()) << scale;
      }
    }
  }
}

TEST(KeptCurves, LayersThatFailOrWarnAreEvaluatedInFullEachTime) {
  // A sand with phi 0, API (8) or Reese (4), fails (30) at its second node with a
  // warning block: without friction it resists nothing. The soft clay above it is kept.
  for (const std::int32_t code : {8, 4}) {
    SCOPED_TRACE(code);
    LayerInput sand = layer_input(code, 240.0, 600.0, 0.0, pcf(60.0));
    auto m = pytest::make_model(PileInput{}, {layer_input(1, 0.0, 240.0, psf(600.0), pcf(50.0)), sand});
    auto kept = std::make_unique<KeptCurves>();
    kept->begin_solution(1);
    BufferedSink sink;
    std::int32_t state = 0;
    PyPileEnv env{sink, state};
    env.kept = kept.get();
    for (int call = 1; call <= 2; ++call) {
      NodeArrays a(31, 0.5);
      std::int32_t status = 0;
      EXPECT_EQ(PYSOIL(*m, env, 1, status, 1, 1, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr), 30) << call;
    }
    EXPECT_NE(kept->layers[1].replay, nullptr);
    EXPECT_EQ(kept->layers[2].replay, nullptr);
    std::size_t blocks = 0;
    for (const auto& l : sink.lines()) blocks += l.second.find("FRICTION ANGLE IS 0") != std::string::npos ? 1 : 0;
    EXPECT_EQ(blocks, 4u) << "the block on channels 10 and 32, once per call";
  }
}

TEST(KeptCurves, NoRecordServesAnotherPileOrAChangedSoil) {
  PileInput ps;
  ps.piles = 2;
  auto m = pytest::make_model(ps, {layer_input(1, 0.0, 600.0, psf(600.0), pcf(50.0))});
  auto kept = std::make_unique<KeptCurves>();
  BufferedSink sink;
  std::int32_t state = 0;
  PyPileEnv env{sink, state};
  env.kept = kept.get();
  auto evaluate = [&](std::int32_t p) {
    NodeArrays a(31, 0.4);
    std::int32_t status = 0;
    PYSOIL(*m, env, 1, status, p, p, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr);
    return a.pr;
  };
  kept->begin_solution(1);
  const std::vector<double> before = evaluate(1);
  // A changed strength: the curves of pile 1's solution must not serve pile 2.
  for (std::int32_t i = 1; i <= 2; ++i) at(m->soilTables.profiles.Strength, i) = psf(900.0);
  const std::vector<double> other = evaluate(2);
  EXPECT_FALSE(same_bits(other, before));
  // The solution ends; a new one of pile 1 sees the changed strength.
  kept->end_solution();
  const std::vector<double> after = evaluate(1);
  EXPECT_TRUE(same_bits(after, other));
  EXPECT_FALSE(same_bits(after, before));
}

// One change of an input of the set-up, made between two solutions of pile 1.
struct Change {
  const char* what;
  std::function<void(Model&)> apply;
  bool altersCurves = true;  // false: only the kept layer sums are at stake
};

std::vector<Change> changes() {
  return {
      {"nothing", [](Model&) {}, false},
      {"p-reduction factor", [](Model& m) { m.input.groupReductionFactors.PFactor1[pile_slot(1)] = 0.7; }},
      {"y-reduction factor", [](Model& m) { m.input.groupReductionFactors.YFactor1[pile_slot(1)] = 0.75; }},
      {"loading option", [](Model& m) { m.runControl.LoadingOption = 1; }},
      {"load cycles", [](Model& m) { m.runControl.LoadCycles = 100.0; }},
      {"pi", [](Model& m) { m.runConstants.Pi = 3.1416; }},
      {"strength", [](Model& m) { at(m.soilTables.profiles.Strength, 5) = psf(4000.0); }},
      {"unit weight", [](Model& m) { at(m.soilTables.profiles.UnitWeight, 3) = pcf(70.0); }},
      {"friction angle", [](Model& m) { at(m.soilTables.profiles.FrictionAngle, 4) = deg(38.0); }},
      {"e50", [](Model& m) { at(m.soilTables.profiles.Strain, 1) = 0.005; }},
      {"subgrade modulus", [](Model& m) { at(m.soilTables.values.SubgradeModulus, 3) = 200.0; }},
      // The last point of each profile is still an input.
      {"deepest strength",
       [](Model& m) { at(m.soilTables.profiles.Strength, m.soilTables.profiles.PropertyCount) = psf(6000.0); }},
      {"deepest unit weight",
       [](Model& m) { at(m.soilTables.profiles.UnitWeight, m.soilTables.profiles.UnitWeightCount) = pcf(200.0); }},
      {"depth tolerance", [](Model& m) { m.runConstants.TolDepth = 1e3; }},
      {"layer criterion", [](Model& m) { m.soilTables.layers.LayerCriterion[1] = 8; }},
      {"diameter", [](Model& m) { m.pileTables.sections[0].Props[0].DiamBot = 30.0; }},
      {"depth factors", [](Model& m) { m.input.depthFactorSets.Set[0].PFactor[0] = 0.4; }},
      {"node depths",
       [](Model& m) {
         for (std::int32_t j = 1; j <= 31; ++j) m.soilTables.nodes.NodeDepth(j, 1) += 6.0;
       }},
      {"head to ground", [](Model& m) { m.pileTables.arrays.HeadToGround[pile_slot(1)] = -12.0; }},
      {"soil movement", [](Model& m) { m.input.soilMovement.PointCount = 0; }},
      {"equivalent depth", [](Model& m) { m.lateralSoil.EquivalentDepth(3, 1) = 30.0; }},
      {"layer sum written between the solutions",
       [](Model& m) {
         for (std::int32_t L = 1; L <= 3; ++L) m.lateralSoil.LayerResistanceSum(L, 1) = 123.0;
       },
       false},
  };
}

// Two solutions of pile 1 (the first of two evaluations), the change between them, and
// the first evaluation of the second solution.
Outcome across_solutions(const Change& change, KeptCurves* kept) {
  const Profile pr{"soft clay, sand, stiff clay, cyclic",
                   {layer_input(1, 0.0, 120.0, psf(600.0), pcf(50.0)),
                    layer_input(4, 120.0, 240.0, 0.0, pcf(60.0), deg(34.0), 90.0),
                    layer_input(3, 240.0, 600.0, psf(2500.0), pcf(120.0))},
                   0,
                   true,
                   true};
  auto m = model_of(pr);
  BufferedSink sink;
  std::int32_t state = 0;
  PyPileEnv env{sink, state};
  env.kept = kept;
  Outcome o;
  for (double scale : {1.0, 0.4}) {
    NodeArrays a = deflected(scale);
    if (kept != nullptr && scale == 1.0) kept->begin_solution(1);
    PYSOIL(*m, env, 1, o.status, 1, 1, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr);
  }
  if (kept != nullptr) kept->end_solution();
  change.apply(*m);
  if (kept != nullptr) kept->begin_solution(1);
  o.a = deflected(1.3);
  PYSOIL(*m, env, 1, o.status, 1, 1, o.a.y, o.a.Es, o.a.m1, o.a.m2, o.a.EsM, o.a.pr);
  for (std::int32_t L = 1; L <= 3; ++L) {
    o.records.push_back(m->lateralSoil.LayerResistanceSum(L, 1));
    o.records.push_back(m->lateralSoil.EquivalentDepth(L, 1));
  }
  return o;
}

TEST(KeptCurves, ALaterSolutionUsesTheRecordOnlyWhileEveryInputIsUnchanged) {
  const Outcome unchanged = across_solutions(changes()[0], nullptr);
  ASSERT_EQ(unchanged.status, 0);
  auto kept = std::make_unique<KeptCurves>();
  for (const Change& change : changes()) {
    SCOPED_TRACE(change.what);
    const Outcome replayed = across_solutions(change, kept.get());
    const Outcome full = across_solutions(change, nullptr);
    ASSERT_EQ(replayed.status, 0);
    ASSERT_EQ(full.status, 0);
    for (std::size_t L = 1; L <= 3; ++L) EXPECT_NE(kept->layers[L].replay, nullptr) << "layer " << L;
    EXPECT_TRUE(same_bits(replayed.a.Es, full.a.Es));
    EXPECT_TRUE(same_bits(replayed.a.EsM, full.a.EsM));
    EXPECT_TRUE(same_bits(replayed.a.pr, full.a.pr));
    EXPECT_TRUE(same_bits(replayed.records, full.records));
    // A change that leaves the springs alone would prove nothing about the key.
    if (change.altersCurves) {
      EXPECT_FALSE(same_bits(full.a.Es, unchanged.a.Es));
    }
  }
}

}  // namespace
}  // namespace pilecap
