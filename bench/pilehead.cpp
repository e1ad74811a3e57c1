// Cost of one pile evaluation (n = 100): PILEHEAD, PILEKTAN (thirteen evaluations) and
// one lateral iteration, on an elastic soil (three solutions per call), on soft clay and
// on sand (several lateral iterations); and on the elastic soil in three layers with the
// axial force distributed along the pile from a generated load-settlement curve (the
// t-z solution in every evaluation) against the same pile on that curve alone, the
// distributed rows with and without the per-pile curve memo. The plane analysis's pile
// row (AXPILE2D, PNODES2D, LLP2D, as the plane force vector evaluates it) on the same
// three soils, for its time per lateral iteration against the spatial pile's.
#include <benchmark/benchmark.h>

#include "../tests/pile/pile_fixture.h"
#if __has_include("../tests/pile/tz_fixture.h")  // tools/bench-compare builds this file on older trees too
#include "../tests/pile/tz_fixture.h"
#define PILECAP_BENCH_GENERATED 1
#endif
#if __has_include("pile/curve_cache.h")
#include "pile/curve_cache.h"
#define PILECAP_BENCH_CURVE_MEMO 1
#endif
#include "common/unit_labels.h"
#include "pile/axial.h"
#include "pile/llp2d.h"
#include "pile/pilehead.h"

namespace {

using namespace pilecap;

enum class Soil { Elastic, SoftClay, Sand };

std::unique_ptr<Model> pile(Soil soil) {
  auto mp = std::make_unique<Model>();
  Model& m = *mp;
  testing::PileInput s;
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

#ifdef PILECAP_BENCH_GENERATED
// The elastic pile on its generated load-settlement curve, with or without the axial
// distribution.
std::unique_ptr<Model> generated(bool distribute) {
  auto m = pile(Soil::Elastic);
  return testing::make_generated(*m, distribute) == 0 ? std::move(m) : nullptr;
}
#endif

void run_model(benchmark::State& state, std::unique_ptr<Model> m, bool tangent);

// The lateral iterations of a benchmark's calls: per call, and the time of one.
void count_iterations(benchmark::State& state, long iterations) {
  state.counters["lateral_iterations_per_call"] =
      static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["per_lateral_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void run(benchmark::State& state, Soil soil, bool tangent) { run_model(state, pile(soil), tangent); }

void run_model(benchmark::State& state, std::unique_ptr<Model> m, bool tangent) {
  if (m == nullptr) {
    state.SkipWithError("the generated curve failed");
    return;
  }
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
  count_iterations(state, iterations);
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

// The pile row of the plane analysis under the plane components of the spatial head
// displacement (axial, lateral, rotation).
void run_plane(benchmark::State& state, Soil soil) {
  auto mp = pile(soil);
  Model& m = *mp;
  m.runStatus.AnalysisType = 2;
  auto wsp = std::make_unique<PileWorkspace>();
  PileWorkspace& ws = *wsp;
  PileOutcome out;
  Matrix3 T;
  plane_head_transfer(m.pileTables, 1, T);
  const double u[3] = {0.01, 0.5, 0.001};
  double N = 0.0, V = 0.0, M = 0.0;
  long iterations = 0;
  for (auto _ : state) {
    out.reset();
    std::int32_t status = 0;
    AXPILE2D(m, 1, N, u[0], ws.axDisp.data(), ws.axForce.data(), status, ws.transfer, out);
    if (status == 0) PNODES2D(m, 1, status, out.messages);
    if (status == 0) LLP2D(m, 1, u[1], u[2], N, V, M, status, u, T, ws, out);
    if (status != 0) {
      state.SkipWithError("the plane pile row failed");
      return;
    }
    iterations += out.LateralIterations;
    benchmark::DoNotOptimize(V);
    benchmark::DoNotOptimize(M);
  }
  count_iterations(state, iterations);
}

void BM_PlaneRowElastic(benchmark::State& s) { run_plane(s, Soil::Elastic); }
void BM_PlaneRowSoftClay(benchmark::State& s) { run_plane(s, Soil::SoftClay); }
void BM_PlaneRowSand(benchmark::State& s) { run_plane(s, Soil::Sand); }
BENCHMARK(BM_PlaneRowElastic);
BENCHMARK(BM_PlaneRowSoftClay);
BENCHMARK(BM_PlaneRowSand);

#ifdef PILECAP_BENCH_GENERATED
void BM_PileheadGeneratedCurve(benchmark::State& s) { run_model(s, generated(false), false); }
void BM_PileheadDistributed(benchmark::State& s) { run_model(s, generated(true), false); }
void BM_PilektanGeneratedCurve(benchmark::State& s) { run_model(s, generated(false), true); }
void BM_PilektanDistributed(benchmark::State& s) { run_model(s, generated(true), true); }
BENCHMARK(BM_PileheadGeneratedCurve);
BENCHMARK(BM_PileheadDistributed);
BENCHMARK(BM_PilektanGeneratedCurve);
BENCHMARK(BM_PilektanDistributed);
#endif

#ifdef PILECAP_BENCH_CURVE_MEMO
// The distributed pile with every evaluation building its own t-z tables.
std::unique_ptr<Model> generated_without_memo() {
  set_curve_cache(false);
  auto m = generated(true);
  set_curve_cache(true);
  return m;
}
void BM_PileheadDistributedNoMemo(benchmark::State& s) { run_model(s, generated_without_memo(), false); }
void BM_PilektanDistributedNoMemo(benchmark::State& s) { run_model(s, generated_without_memo(), true); }
BENCHMARK(BM_PileheadDistributedNoMemo);
BENCHMARK(BM_PilektanDistributedNoMemo);
#endif

}  // namespace

BENCHMARK_MAIN();
