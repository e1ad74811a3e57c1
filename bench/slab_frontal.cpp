// Cost of the flexible cap's plate passes on square and oblong 8-node meshes: the element pass, the load
// pass and the frontal solve, timed apart, with the solver's counters (variables, front width,
// multiply-adds of the elimination, peak bytes of the front and of the equation store held in memory,
// bytes sent to the scratch file). The solver keeps its workspace over the repetitions, as a run does;
// the first repetition pays for the memory it maps.
//
// Run: build-<name>/bench/bench_slab_frontal [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "slab/element.h"
#include "slab/frontal.h"
#include "slab/loads.h"
#include "slab/pile_springs.h"

namespace {

using namespace pilecap;

// nx x ny elements of side 1, numbered like the cap meshes (rows of corner-level nodes, each followed by
// the row of mid-side nodes above it; elements row by row along x). Simply supported (w = 0 on the
// outline), uniform load, four linear piles at the quarter points.
PlateModel cap_mesh(int nx, int ny) {
  PlateModel m;
  m.control.NNODE = 8;
  m.control.NGAUS = 2;
  const int gx = 2 * nx + 1, gy = 2 * ny + 1;
  std::vector<int> id(static_cast<std::size_t>(gx * gy), 0);
  for (int j = 0; j < gy; ++j)
    for (int i = 0; i < gx; ++i)
      if (!(i % 2 == 1 && j % 2 == 1)) {
        id[static_cast<std::size_t>(j * gx + i)] = static_cast<int>(m.coord.size()) + 1;
        m.coord.push_back({i / 2.0, j / 2.0});
      }
  auto node = [&](int i, int j) { return id[static_cast<std::size_t>(j * gx + i)]; };
  for (int ey = 0; ey < ny; ++ey)
    for (int ex = 0; ex < nx; ++ex) {
      const int i = 2 * ex, j = 2 * ey;
      for (int n : {node(i, j), node(i + 2, j), node(i + 2, j + 2), node(i, j + 2), node(i + 1, j),
                    node(i + 2, j + 1), node(i + 1, j + 2), node(i, j + 1)})
        m.lnods.push_back(n);
      m.matno.push_back(1);
      m.distributed_loads.push_back({static_cast<int>(m.matno.size()), {0, 0, 10.0, 0, 0, 0}});
    }
  m.props.push_back({3.0e6, 0.2, 1.0});
  for (std::size_t n = 0; n < m.coord.size(); ++n) {
    const double x = m.coord[n][0], y = m.coord[n][1];
    if (x == 0 || y == 0 || x == nx || y == ny) {
      SlabRestraint r;
      r.node = static_cast<int>(n + 1);
      r.code[2] = 1;
      m.restraints.push_back(r);
    }
  }
  for (auto [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
    const int ex = std::min(nx - 1, static_cast<int>(fx * nx)), ey = std::min(ny - 1, static_cast<int>(fy * ny));
    const double xi = 2.0 * (fx * nx - ex) - 1.0, eta = 2.0 * (fy * ny - ey) - 1.0;
    m.pile_heads.push_back({ey * nx + ex + 1, xi, eta});
  }
  m.control.pile_flag = 1;
  sync_counts(m);
  return m;
}

Mat6 pile_stiffness() {
  Mat6 K{};
  const double d[6] = {1e6, 5e4, 5e4, 1e6, 5e7, 5e7};
  for (int i = 0; i < 6; ++i) K[static_cast<std::size_t>(i * 6 + i)] = d[i];
  return K;
}

struct Arrays {
  PlateModel m;
  SlabGauss gauss;
  SlabWork work;
  std::vector<double> ASDIS, TSDIS, DSDIS, nodal, ER, EK;
  std::vector<ElementRecord> records;
  LinearPileSprings piles{{pile_stiffness()}};
  explicit Arrays(PlateModel model) : m(std::move(model)), gauss(SLABGAUS(m.control.NGAUS)) {
    frontal.team = &team;
    const std::size_t ntotv = 6 * static_cast<std::size_t>(m.control.NPOIN);
    ASDIS.assign(ntotv, 0.0);
    TSDIS = DSDIS = nodal = ASDIS;
    ER.assign(48 * static_cast<std::size_t>(m.control.NELEM), 0.0);
    EK.assign(48 * ER.size(), 0.0);
  }
  bool stiffness() {
    std::fill(ER.begin(), ER.end(), 0.0);
    return SLABSTIF(m, gauss, ASDIS, TSDIS, ER, EK, records, work, &piles, {}, {}).ok();
  }
  bool loads() { return SLABLOAD(m, gauss, ER, work, {}).ok(); }
  WorkTeam team;             // the run's team, which the driver hands the solver
  FrontalWorkspace frontal;  // kept over the solves, as the driver keeps it over a run
  SlabOutcome solve(FrontalStats* stats) {
    return SLABFRNT(m, std::vector<double>(6 * m.restraints.size(), 0.0), DSDIS, ER, nodal, EK, {}, stats,
                    &frontal);
  }
};

void ElementPass(benchmark::State& state) {
  Arrays a(cap_mesh(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  for (auto _ : state) {
    if (!a.stiffness()) state.SkipWithError("element pass failed");
    benchmark::DoNotOptimize(a.EK.data());
  }
  state.counters["NELEM"] = a.m.control.NELEM;
}

void LoadPass(benchmark::State& state) {
  Arrays a(cap_mesh(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  for (auto _ : state) {
    if (!a.loads()) state.SkipWithError("load pass failed");
    benchmark::DoNotOptimize(a.ER.data());
  }
  state.counters["NELEM"] = a.m.control.NELEM;
}

void FrontalSolve(benchmark::State& state) {
  Arrays a(cap_mesh(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  a.frontal.threads = static_cast<std::int32_t>(state.range(2));
  if (!a.stiffness() || !a.loads()) {
    state.SkipWithError("set-up failed");
    return;
  }
  FrontalStats stats;
  for (auto _ : state) {
    const SlabOutcome o = a.solve(&stats);
    if (!o.ok()) state.SkipWithError("solve failed");
    benchmark::DoNotOptimize(a.DSDIS.data());
  }
  state.counters["NTOTV"] = stats.NTOTV;
  state.counters["front"] = stats.front_width;
  state.counters["MFRON"] = front_capacity(largest_front_width(a.m));
  state.counters["madds"] = stats.multiply_adds;
  state.counters["front_MB"] = static_cast<double>(stats.front_bytes) / 1e6;
  state.counters["eqstore_MB"] = static_cast<double>(stats.equation_bytes) / 1e6;
  state.counters["spilled_MB"] = static_cast<double>(stats.spilled_bytes) / 1e6;
  state.counters["ns_per_madd"] =
      benchmark::Counter(stats.multiply_adds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Meshes(benchmark::internal::Benchmark* b) {
  for (int a : {5, 10, 20, 30, 50}) b->Args({a, a});
  b->Args({40, 10});
  b->Args({10, 40});
  b->Unit(benchmark::kMillisecond);
}

// The solve also on threads (third argument); the counts give the same bits. 20, 40 and 80 are the
// meshes of W2 (bench/w2_input.py; whole runs of it: bench/w2_compare.py).
void SolveMeshes(benchmark::internal::Benchmark* b) {
  for (int a : {5, 10, 20, 30, 40, 50, 80})
    for (int t : {1, 2, 4, 8})
      if (t == 1 || t == 8 || a == 40) b->Args({a, a, t});
  b->Args({40, 10, 1});
  b->Args({10, 40, 1});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ElementPass)->Apply(Meshes);
BENCHMARK(LoadPass)->Apply(Meshes);
BENCHMARK(FrontalSolve)->Apply(SolveMeshes);

}  // namespace

BENCHMARK_MAIN();
