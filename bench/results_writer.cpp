// The results writer for 2500 piles of n = 100 at print option 2, every node printed:
// one call of ENVEWR for a solved case writes the detail, results, scratch, summary and
// case summary files. Rows for 1 thread and for the automatic count; MB written per
// second, and on the automatic row t(1)/t(n).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "cases/envewr.h"
#include "common/model.h"
#include "common/unit_labels.h"

namespace {

using namespace pilecap;
namespace fs = std::filesystem;

constexpr int kPiles = 2500;
constexpr int kIncrements = 100;
constexpr int kChannels[] = {14, 16, 18, 19, 30};

std::string bench_path(const std::string& name) { return (fs::temp_directory_path() / ("pilecap_bench_" + name)).string(); }

std::unique_ptr<Model> writer_model(int threads) {
  auto m = std::make_unique<Model>();
  m->UnitSystem = 1;
  m->runStatus.AnalysisType = 3;
  SETUNITS(*m);
  SETHEADS(*m);
  PileTables& pt = m->pileTables;
  pt.PileCount = kPiles;
  pt.size_piles(kPiles);
  pt.size_sets(1);
  pt.GroupIncrements[0] = kIncrements;
  pt.groupProps[0].IncrementLength = 7.2;
  pt.PileGroupOf.assign(static_cast<std::size_t>(kPiles + 1), 1);
  for (int p = 1; p <= kPiles; ++p) pt.arrays.LsCurve[pile_slot(p)] = 1;
  m->pileAnalysis.size_results(kPiles + 1, kIncrements);
  ResultSet& rs = m->pileAnalysis.CaseResults;
  // Values spread over many magnitudes and signs, so every number form is exercised.
  for (int p = 1; p <= kPiles; ++p) {
    for (int k = 1; k <= 25; ++k) rs.Head(k, p) = std::sin(0.37 * p + k) * std::pow(10.0, k % 7 - 2);
    for (int q = 1; q <= 25; ++q)
      for (int j = 1; j <= kIncrements + 1; ++j)
        rs.Node(q, ResultSet::row_of_node(j), p) = std::cos(0.11 * p + 0.7 * q + 0.05 * j) * std::pow(10.0, q % 9 - 3);
  }
  m->runControl.RequestedThreads = threads;
  m->runControl.AxialDistSwitch = 1;
  m->input.envelopeControl.CurrentPrintOption = 2;
  m->input.envelopeControl.CurrentPrintEvery = 1;
  m->input.loadCaseTables.Case.resize(1);
  m->input.loadCaseTables.Running = 1;
  m->input.loadCaseTables.Case[0].PrintFlags.fill(1);
  m->files.Record[17] = bench_path("scratch");
  return m;
}

// Wall time per call of the 1-thread row, for the ratio on the automatic row (the
// rows run in the order registered).
double g_oneThreadSeconds = 0.0;

void write_case(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  auto m = writer_model(threads);
  double bytes = 0.0, seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int c : kChannels) m->channels[c].open_write(bench_path("ch" + std::to_string(c)), true, true);
    std::int32_t status = 0;
    ENVEWR(*m, 0, 0, status);
    for (int c : kChannels) m->channels[c].close();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) state.SkipWithError("the writer failed");
    state.PauseTiming();
    for (int c : kChannels) bytes += static_cast<double>(fs::file_size(bench_path("ch" + std::to_string(c))));
    bytes += static_cast<double>(fs::file_size(bench_path("scratch")));
    state.ResumeTiming();
  }
  state.counters["MB_per_s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["MB_per_call"] = bytes / 1e6 / static_cast<double>(state.iterations());
  state.counters["threads"] = ENVTHRD(*m, kPiles);
  const double perCall = seconds / static_cast<double>(state.iterations());
  if (threads == 1)
    g_oneThreadSeconds = perCall;
  else if (g_oneThreadSeconds > 0.0)
    state.counters["t1_over_tn"] = g_oneThreadSeconds / perCall;
}

BENCHMARK(write_case)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
