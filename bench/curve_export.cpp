// The curve export of 500 piles cut into 50 steps, formatted and unformatted, as the case
// loop writes it: the file header, then per pile its pile-data, p-y, load-settlement and
// torque-rotation blocks (a soft-clay layer over a sand layer, the criteria's 17 own
// deflections, side and tip curves from the soil's defaults), each pile's blocks built in
// memory and written together. Rows for form 0 and form 1; MB written per call and per
// second, and the cost per station of the three station blocks together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "cases/curve_export.h"
#include "common/model.h"
#include "common/unit_labels.h"

namespace {

using namespace pilecap;
namespace fs = std::filesystem;

constexpr int kPiles = 500;
constexpr int kSteps = 50;
constexpr int kIncrements = 50;
constexpr double kLength = 600.0;  // in

std::string bench_path(const std::string& name) { return (fs::temp_directory_path() / ("pilecap_bench_" + name)).string(); }

void layer_point(ProfileColumn& v, int i, double x) { at(v, i) = x; }

std::unique_ptr<Model> export_model(int form) {
  auto m = std::make_unique<Model>();
  m->UnitSystem = 1;
  SETUNITS(*m);
  m->runStatus.AnalysisType = 3;
  m->runConstants.Pi = 3.141592653589793;
  m->runControl.LoadingOption = 1;
  PileTables& t = m->pileTables;
  t.PileCount = kPiles;
  t.size_piles(kPiles);
  t.size_sets(1);
  t.groupProps[0].SectionCount = 1;
  t.groupProps[0].PileType = 1;
  t.groupProps[0].IncrementLength = kLength / kIncrements;
  t.GroupIncrements[0] = kIncrements;
  t.GroupPileLength[0] = kLength;
  PileSectionProps& sp = t.sections[0].Props[0];
  sp.Bottom = kLength;
  sp.DiamTop = sp.DiamBot = 24.0;
  sp.AreaTop = sp.AreaBot = 36.9;
  sp.IzTop = sp.IzBot = sp.IyTop = sp.IyBot = 2549.65;
  sp.GJTop = sp.GJBot = 5.7e10;
  t.sections[0].Aux[0].ETop = t.sections[0].Aux[0].EBot = 29e6;
  t.sections[0].LookupEnd = 1.2 * kLength;
  for (int p = 1; p <= kPiles + 1; ++p) {
    const std::size_t s = pile_slot(p);
    t.PileGroupOf[s] = 1;
    t.arrays.HeadY[s] = 36.0 * (p % 25);
    t.arrays.HeadZ[s] = 36.0 * (p / 25);
    t.arrays.Angle2[s] = m->runConstants.Pi / 2.0;
    t.arrays.HeadToGround[s] = 24.0;
  }
  m->input.groupReductionFactors.reset(kPiles + 1);

  // Soft clay to 20 ft, sand below.
  SoilTables& soil = m->soilTables;
  const double tops[] = {0.0, 240.0}, bottoms[] = {240.0, 900.0};
  const int codes[] = {1, 4};
  soil.layers.LayerCount = 2;
  m->input.soilLayers.Count = 2;
  for (int L = 1; L <= 2; ++L) {
    soil.layers.LayerTop[static_cast<std::size_t>(L - 1)] = tops[L - 1];
    soil.layers.LayerBottom[static_cast<std::size_t>(L - 1)] = bottoms[L - 1];
    soil.layers.LayerCriterion[static_cast<std::size_t>(L - 1)] = codes[L - 1];
    for (int e = 0; e < 2; ++e) {
      const int i = 2 * L - 1 + e;
      const double d = e == 0 ? tops[L - 1] : bottoms[L - 1];
      layer_point(soil.profiles.UnitWeightDepth, i, d);
      layer_point(soil.profiles.UnitWeight, i, L == 1 ? 0.0318 : 0.0376);
      layer_point(soil.profiles.PropertyDepth, i, d);
      layer_point(soil.profiles.Strength, i, L == 1 ? 4.0 : 0.0);
      layer_point(soil.profiles.FrictionAngle, i, L == 1 ? 0.0 : 0.61);
      layer_point(soil.profiles.Strain, i, L == 1 ? 0.01 : 0.0);
      layer_point(soil.profiles.JOrRqd, i, 0.5);
      layer_point(soil.values.SubgradeModulus, i, L == 1 ? 0.0 : 90.0);
    }
  }
  soil.layers.LayerTop[2] = bottoms[1];
  soil.profiles.UnitWeightCount = soil.profiles.PropertyCount = 4;
  soil.nodes.size(kPiles + 1);
  for (int p = 1; p <= kPiles; ++p)
    for (int j = 1; j <= kIncrements + 1; ++j)
      soil.nodes.NodeDepth(j, p) = soil.nodes.NodeSoilWork(j, p) = (j - 1) * kLength / kIncrements;

  CurveExport& e = m->input.curveExport;
  e.Request = 1;
  e.Form = form;
  e.Steps = kSteps;
  m->lateralSoil.curveExport.StoreFlag = 1;
  m->runControl.PyContext = 1;
  return m;
}

void export_piles(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  auto m = export_model(form);
  const std::string path = bench_path("export" + std::to_string(form));
  double bytes = 0.0;
  for (auto _ : state) {
    m->channels[28].open_write(path, form == 0, true);
    std::int32_t status = 0;
    export_curves(*m, status);
    m->channels[28].close();
    if (status != 0) state.SkipWithError("an export writer failed");
    state.PauseTiming();
    bytes += static_cast<double>(fs::file_size(path));
    state.ResumeTiming();
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["MB_per_s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["MB_per_call"] = bytes / 1e6 / calls;
  state.counters["us_per_station"] = benchmark::Counter(calls * kPiles * (kSteps + 1) / 1e6,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(export_piles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
