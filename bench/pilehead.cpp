// Cost of one pile evaluation (n = 100): PILEHEAD, PILEKTAN (thirteen evaluations) and
// one lateral iteration, on an elastic soil (three solutions per call), on soft clay and
// on sand (several lateral iterations).
#include <benchmark/benchmark.h>

#include "../tests/pile/pile_fixture.h"
#include "common/unit_labels.h"
#include "pile/pilehead.h"

namespace {

using namespace pilecap;

enum class Soil { Elastic, SoftClay, Sand };

std::unique_ptr<Model> pile(Soil soil) {
  auto mp = std::make_unique<Model>();
  Model& m = *mp;
  testing::PileSpec s;
  testing::build_piles(m, s);
  testing::prepare_frame(m);
  SETUNITS(m);
  m.runControl.LoadingOption = 1;
  m.solutionControl.PileTolerance = 1e-6;
  if (soil == Soil::Sand) {
    SoilTables& t = m.soilTables;
    t.layers.LayerCriterion[0] = 4;
    for (std::int32_t k = 1; k <= 2; ++k) {
      at(t.profiles.UnitWeight, k) = 60.0 / 1728.0;
      at(t.profiles.FrictionAngle, k) = 35.0 * m.runConstants.Pi / 180.0;
    }
  }
  if (soil == Soil::SoftClay) {
    SoilTables& t = m.soilTables;
    t.layers.LayerCriterion[0] = 1;
    for (std::int32_t k = 1; k <= 2; ++k) {
      at(t.profiles.UnitWeight, k) = 50.0 / 1728.0;
      at(t.profiles.Strength, k) = 600.0 / 144.0;
      at(t.profiles.Strain, k) = 0.01;
    }
  }
  return mp;
}

void run(benchmark::State& state, Soil soil, bool tangent) {
  auto m = pile(soil);
  auto wsp = std::make_unique<PileWorkspace>();
  PileWorkspace& ws = *wsp;
  PileOutcome out;
  const double u[6] = {0.01, 0.5, 0.2, 0.001, 0.0005, -0.001};
  const double dn[6] = {};
  double F[6];
  Matrix6 K;
  long iterations = 0;
  for (auto _ : state) {
    out.reset();
    if (tangent)
      PILEKTAN(*m, 1, K, u, dn, 1, 1, ws, out);
    else
      PILEHEAD(*m, 1, F, u, ws, out);
    iterations += out.LateralIterations;
    benchmark::DoNotOptimize(F);
    benchmark::DoNotOptimize(K);
  }
  state.counters["lateral_iterations_per_call"] =
      static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["per_lateral_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PileheadElastic(benchmark::State& s) { run(s, Soil::Elastic, false); }
void BM_PileheadSoftClay(benchmark::State& s) { run(s, Soil::SoftClay, false); }
void BM_PileheadSand(benchmark::State& s) { run(s, Soil::Sand, false); }
void BM_PilektanElastic(benchmark::State& s) { run(s, Soil::Elastic, true); }
void BM_PilektanSoftClay(benchmark::State& s) { run(s, Soil::SoftClay, true); }
void BM_PilektanSand(benchmark::State& s) { run(s, Soil::Sand, true); }
BENCHMARK(BM_PileheadElastic);
BENCHMARK(BM_PileheadSoftClay);
BENCHMARK(BM_PileheadSand);
BENCHMARK(BM_PilektanElastic);
BENCHMARK(BM_PilektanSoftClay);
BENCHMARK(BM_PilektanSand);

}  // namespace

BENCHMARK_MAIN();
