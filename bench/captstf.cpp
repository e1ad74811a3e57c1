// The equivalent stiffness at the cap origin (every pile's beam-column chain condensed
// to its head and carried to the origin) on 2500 piles of 100 increments, with 1 thread
// and with the automatic count: time per pile, and from the two rows t(1)/t(n).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>

#include "../tests/pile/pile_fixture.h"
#include "capstiff/captstf.h"

namespace {

using namespace pilecap;

void group_stiffness(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  const int requested = static_cast<int>(state.range(1));
  Model m;
  testing::PileInput s;
  s.piles = N;
  s.n = 100;
  testing::build_piles(m, s);
  const int side = static_cast<int>(std::ceil(std::sqrt(N)));
  EquivStiffness& e = m.pileAnalysis.equivStiffness;
  for (int p = 1; p <= N; ++p) {
    const auto i = pile_slot(p);
    m.pileTables.arrays.HeadY[i] = 72.0 * ((p - 1) % side);
    m.pileTables.arrays.HeadZ[i] = 72.0 * ((p - 1) / side);
    e.AxialSpring[i] = e.TorsionSpring[i] = 1e6;
    e.AxialForce[i] = 1e5;
    for (int j = 1; j <= s.n + 1; ++j) e.NodalSpring(j, p) = (j == 1 || j == s.n + 1) ? 6000.0 : 12000.0;
  }
  m.runControl.RequestedThreads = requested;
  CapContext c;
  Matrix6 K{};
  for (auto _ : state) {
    sum_head_stiffness(m, c, 1, K, nullptr);
    benchmark::DoNotOptimize(K);
  }
  state.counters["per_pile_s"] =
      benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

}  // namespace

// Arguments: piles, requested threads (0: automatic).
BENCHMARK(group_stiffness)->Args({2500, 1})->Args({2500, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
