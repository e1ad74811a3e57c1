// Cost of one PYSOIL evaluation of a 100-node pile in three layers (soft clay, sand,
// API sand), the innermost work of the laterally loaded pile; and of the later
// evaluations of one beam-column solution (the lateral iterations after the first) on
// one criterion, which evaluate the curves kept from the first (a build without kept
// curves evaluates in full there).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/model.h"
#include "common/unit_labels.h"
#include "soil/pysoil.h"
#if __has_include("soil/kept_curves.h")
#include "soil/kept_curves.h"
#define PILECAP_KEPT_CURVES 1
#endif

namespace {

using namespace pilecap;

// code 0: soft clay, sand and API sand; otherwise that criterion in all three layers,
// with the same soil values in each.
std::unique_ptr<Model> three_layer_pile(std::int32_t n, double h, std::int32_t code = 0) {
  auto mp = std::make_unique<Model>();
  Model& m = *mp;
  m.UnitSystem = 1;
  SETUNITS(m);
  m.runConstants.Pi = 3.141592653589793;
  m.runConstants.TolDepth = 1e-6;
  m.runControl.LoadingOption = 1;
  m.runStatus.AnalysisType = 3;
  PileTables& t = m.pileTables;
  t.PileCount = 1;
  t.size_piles(1);
  t.size_sets(1);
  t.groupProps[0].SectionCount = 1;
  t.groupProps[0].IncrementLength = h;
  t.GroupIncrements[0] = n;
  t.GroupPileLength[0] = n * h;
  auto& sp = t.sections[0].Props[0];
  sp.Bottom = n * h;
  sp.DiamTop = sp.DiamBot = 24.0;
  t.sections[0].LookupEnd = 1.2 * n * h;
  t.PileGroupOf[0] = t.PileGroupOf[1] = 1;
  m.input.groupReductionFactors.reset(2);

  struct L {
    std::int32_t code;
    double top, bottom, gamma, c, phi;
  };
  const double pi = 3.141592653589793;
  const L layers[3] = {{1, 0.0, 240.0, 50.0 / 1728.0, 600.0 / 144.0, 0.0},
                       {4, 240.0, 720.0, 60.0 / 1728.0, 0.0, 35.0 * pi / 180.0},
                       {8, 720.0, 2400.0, 65.0 / 1728.0, 0.0, 38.0 * pi / 180.0}};
  SoilTables& s = m.soilTables;
  s.layers.LayerCount = 3;
  for (std::int32_t i = 0; i < 3; ++i) {
    L l = layers[i];
    if (code != 0) {
      l.code = code;
      l.gamma = 55.0 / 1728.0;
      l.c = 600.0 / 144.0;
      l.phi = 35.0 * pi / 180.0;
    }
    s.layers.LayerTop[static_cast<std::size_t>(i)] = l.top;
    s.layers.LayerBottom[static_cast<std::size_t>(i)] = l.bottom;
    s.layers.LayerCriterion[static_cast<std::size_t>(i)] = l.code;
    for (std::int32_t e = 0; e < 2; ++e) {
      const std::int32_t k = 2 * i + 1 + e;
      const double d = e == 0 ? l.top : l.bottom;
      at(s.profiles.UnitWeightDepth, k) = at(s.profiles.PropertyDepth, k) = d;
      at(s.profiles.UnitWeight, k) = l.gamma;
      at(s.profiles.Strength, k) = l.c;
      at(s.profiles.FrictionAngle, k) = l.phi;
      if (code != 0) {
        at(s.values.SubgradeModulus, k) = 100.0;
        at(s.profiles.Strain, k) = 0.01;
      }
    }
  }
  s.layers.LayerTop[3] = 2400.0;
  s.profiles.UnitWeightCount = s.profiles.PropertyCount = 6;
  s.nodes.size(2);
  for (std::int32_t j = 1; j <= n + 1; ++j) s.nodes.NodeDepth(j, 1) = s.nodes.NodeSoilWork(j, 1) = (j - 1) * h;
  for (std::int32_t i = 0; i < 3; ++i) {
    std::int32_t f = 0, e = 0;
    for (std::int32_t j = 1; j <= n + 1; ++j) {
      const double x = (j - 1) * h;
      if (x >= layers[i].top && (x < layers[i].bottom || (i == 2 && x <= layers[i].bottom))) {
        if (f == 0) f = j;
        e = j;
      }
    }
    s.nodes.FirstNode(i + 1, 1) = f;
    s.nodes.LastNode(i + 1, 1) = e;
  }
  m.lateralSoil.size(2);
  return mp;
}

void BM_PysoilThreeLayers(benchmark::State& state) {
  const std::int32_t n = 99;  // 100 nodes
  auto m = three_layer_pile(n, 15.0);
  std::vector<double> y(n + 1), Es(n + 1), m1(n + 1), m2(n + 1), EsM(n + 1), pr(n + 1);
  for (std::int32_t j = 0; j <= n; ++j) y[static_cast<std::size_t>(j)] = 0.5 / (1.0 + 0.05 * j);
  NullSink sink;
  std::int32_t pileState = 0;
  PyPileEnv env{sink, pileState};
  for (auto _ : state) {
    std::int32_t status = 0;
    PYSOIL(*m, env, 1, status, 1, 1, y, Es, m1, m2, EsM, pr);
    benchmark::DoNotOptimize(Es.data());
    benchmark::DoNotOptimize(pr.data());
  }
  state.counters["per_node_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (n + 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PysoilThreeLayers);

// The iterations after the first of one solution, per node: soft clay (1), sand (4),
// elastic (12).
void BM_PysoilKept(benchmark::State& state) {
  const std::int32_t n = 99;  // 100 nodes
  auto m = three_layer_pile(n, 15.0, static_cast<std::int32_t>(state.range(0)));
  std::vector<double> y(n + 1), Es(n + 1), m1(n + 1), m2(n + 1), EsM(n + 1), pr(n + 1);
  for (std::int32_t j = 0; j <= n; ++j) y[static_cast<std::size_t>(j)] = 0.5 / (1.0 + 0.05 * j);
  NullSink sink;
  std::int32_t pileState = 0;
  PyPileEnv env{sink, pileState};
#ifdef PILECAP_KEPT_CURVES
  auto kept = std::make_unique<KeptCurves>();
  kept->begin_solution(1);
  env.kept = kept.get();
#endif
  std::int32_t status = 0;
  PYSOIL(*m, env, 1, status, 1, 1, y, Es, m1, m2, EsM, pr);  // the first evaluation
  if (status != 0) state.SkipWithError("the soil failed");
  for (auto _ : state) {
    for (std::int32_t j = 0; j <= n; ++j) y[static_cast<std::size_t>(j)] *= 1.0000001;
    PYSOIL(*m, env, 1, status, 1, 1, y, Es, m1, m2, EsM, pr);
    benchmark::DoNotOptimize(Es.data());
    benchmark::DoNotOptimize(pr.data());
  }
  state.counters["per_node_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (n + 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PysoilKept)->Arg(1)->Arg(4)->Arg(12);

}  // namespace

BENCHMARK_MAIN();
