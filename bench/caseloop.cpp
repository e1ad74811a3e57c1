// One whole load case (two load steps, Newton iterations, printing pass) on generated
// spatial groups of 100 and 1000 piles and plane groups of 100 and 1000 rows, with 1
// thread and with the automatic count: time per case, pile evaluations per second (14 N
// per iteration plus N for the printing pass; 7 N plus N for the plane rows), the serial
// share (the case's wall time outside the pile loops and the writer) and, from the two
// rows, the speed-up t(1)/t(n). The third argument 1 loads every pile along its length (a
// local distributed load from 40 lb/in at the head to 0 at 30 ft), so the cost of the
// load profiles shows as the ratio of the two rows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <numbers>
#include <string>

#include "../tests/pile/pile_fixture.h"
#include "capsol/capsolv.h"
#include "cases/caseloop.h"
#if __has_include("capsol/capsol2d.h")  // tools/bench-compare builds this file on older trees too
#include "capsol/capsol2d.h"
#define PILECAP_BENCH_PLANE 1
#endif
#if __has_include("capsol/capelem.h")
#include "capsol/assembly.h"
#include "capsol/redftan.h"
#include "common/unit_labels.h"
#endif
#if __has_include("cases/dist_loads.h")
#include "cases/dist_loads.h"
#define PILECAP_BENCH_DISTRIBUTED 1
#endif

namespace {

using namespace pilecap;

// The results writer of the case, where the code has it apart from the cap solution.
template <class M>
void report_piles(M& m, const CapSolution& sol, std::int32_t& status) {
  if constexpr (requires { report_case_piles(m, sol, status); }) report_case_piles(m, sol, status);
}

// N generated vertical piles of 60 increments over 60 ft, 24 in wide, in the fixture's
// soil, the ground `headToGround` below the heads.
void group_piles(Model& m, int N, double headToGround = testing::PileInput{}.headToGround) {
  testing::PileInput s;
  s.piles = N;
  s.n = 60;
  s.L = 720.0;
  s.D = 24.0;
  s.headToGround = headToGround;
  testing::build_piles(m, s);
  testing::prepare_frame(m);
}

// The heads on a square grid of 6 ft.
void grid_heads(Model& m, int N) {
  const int side = static_cast<int>(std::ceil(std::sqrt(N)));
  for (int p = 1; p <= N; ++p) {
    const auto i = pile_slot(p);
    m.pileTables.arrays.HeadY[i] = 72.0 * ((p - 1) % side);
    m.pileTables.arrays.HeadZ[i] = 72.0 * ((p - 1) / side);
  }
}

// Names of the run files a benchmark writes, apart for each process (benchmarks of other
// trees may run at the same time).
std::string scratch(const char* ext) {
  return "/tmp/pilecap_bench_caseloop." + std::to_string(getpid()) + ext;
}

// Removes them at the end of a benchmark.
struct ScratchFiles {
  ~ScratchFiles() {
    for (const char* ext : {".s25", ".s13", ".out"}) std::remove(scratch(ext).c_str());
  }
};

// The case's controls, its thread request, and the scratch files every case rewrites
// (the warnings of each iteration, the pile records of the results writer).
void case_controls(Model& m, int requested) {
  m.solutionControl.Tolerance = 1e-5;
  m.solutionControl.StepFactor = 0.5;
  m.solutionControl.MinStepFactor = 0.1;
  m.solutionControl.MaxIterations = 50;
  m.runControl.RequestedThreads = requested;
  m.runControl.ThreadsAvailable = available_processors();
  m.files.Record[21] = scratch(".s25");
  m.files.Record[17] = scratch(".s13");
}

void run_case(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  const int requested = static_cast<int>(state.range(1));
  const bool distributed = state.range(2) == 1;
  Model m;
  group_piles(m, N);
  if (distributed) {
#ifdef PILECAP_BENCH_DISTRIBUTED
    m.input.distLoadCurves.Set = {{2, {0.0, 360.0}, {40.0, 0.0}}};
    m.input.distLoadCurves.SetCount = 1;
    LoadCase lc;
    lc.ScaleFactor = 1.0;
    lc.DistLoads = {{0, 0, 1, N, 1, 1, 1.0, 1, 0.5}};
    lc.DistLoadCount = 1;
    m.input.loadCaseTables.Case = {lc};
    DLCASE(m, 1);
#else
    state.SkipWithError("no distributed loads in this tree");
    return;
#endif
  }
  grid_heads(m, N);
  case_controls(m, requested);
  CapContext c;
  const ScratchFiles cleanup;
  std::int64_t evals = 0;
  double wall = 0.0, outside = 0.0;
  for (auto _ : state) {
    const double t0 = omp_get_wtime();
    const double inside0 = m.runControl.ParallelTime + m.runControl.PrintTime;
    std::array<double, 6> load{2e4 * N, 1e3 * N, 0, 0, 0, 1e4 * N};
    std::int32_t status = 0;
    const CapSolution sol = CAPSOLV(m, c, CaseLabel{1, 1}, status, load);
    report_piles(m, sol, status);
    const double dt = omp_get_wtime() - t0;
    wall += dt;
    outside += dt - (m.runControl.ParallelTime + m.runControl.PrintTime - inside0);
    if (status != 0) state.SkipWithError("the case did not run");
    evals += 14LL * N * sol.evaluations + N;
  }
  state.counters["pile_evals_per_s"] = benchmark::Counter(static_cast<double>(evals), benchmark::Counter::kIsRate);
  state.counters["processors"] = omp_get_num_procs();
  state.counters["serial_share"] = wall > 0.0 ? outside / wall : 0.0;
}

BENCHMARK(run_case)
    ->Args({100, 1, 0})
    ->Args({100, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 0})
    ->Args({100, 1, 1})
    ->Args({100, 0, 1})
    ->Args({1000, 1, 1})
    ->Args({1000, 0, 1})
    ->Unit(benchmark::kMillisecond);

#if __has_include("capsol/capelem.h")
// The cap options on one spatial case of 200 piles in soft clay whose ground lies 5 ft
// above the heads: range(0) 0 plain, 1 passive resistance of a cap 4 ft thick and 10 ft
// wide, 2 the element through that cap (10 increments), 3 reduction mode 1 (the
// multipliers of closely spaced piles recomputed in every iteration, cost outside the
// pile evaluations); range(1) the
// requested threads (0 automatic). Reports the time per Newton iteration, the pile head
// evaluations per iteration (a tangent counts 13) and the option's share of them.
class CountingPiles final : public PileEvaluator {
 public:
  std::atomic<long> heads{0}, tangents{0};
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
            PileOutcome& out) noexcept override {
    heads.fetch_add(1, std::memory_order_relaxed);
    run_.head(m, p, F, u, ws, out);
  }
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
               std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept override {
    tangents.fetch_add(1, std::memory_order_relaxed);
    run_.tangent(m, p, K, u, dn, it, f, ws, out);
  }

 private:
  RunPiles run_;
};

// The case of run_cap_option with its option, N piles.
void cap_option_case(Model& m, int N, int option, int requested) {
  group_piles(m, N, -60.0);
  SETUNITS(m);
  m.runControl.LoadingOption = 1;
  testing::use_soft_clay(m);
  SoilTables& soil = m.soilTables;
  soil.layers.LayerTop[0] = -60.0;
  at(soil.profiles.PropertyDepth, 1) = -60.0;
  at(soil.profiles.UnitWeightDepth, 1) = -60.0;
  grid_heads(m, N);
  CapInput& cap = m.input.capInput;
  if (option == 1 || option == 2) {
    cap.Thickness = 48.0;
    cap.Width = 120.0;
    cap.EmbeddedCapOption = option;
  }
  if (option == 2) {
    m.input.embeddedCap.LateralMode = 1;
    m.input.embeddedCap.Increments = 10;
    PileTables& t = m.pileTables;
    const std::size_t e = pile_slot(N + 1);
    t.arrays.HeadX[e] = t.PileHeadDepth[e] = -48.0;
    t.arrays.Angle2[e] = std::numbers::pi / 2.0;
    t.arrays.HeadToGround[e] = -12.0;
    t.PileRowCount[e] = 1.0;
    t.capElement.CapElementTop = -48.0;
    t.capElement.CapElementLength = 48.0;
    t.capElement.CapElementDiameter = 120.0;
  }
  if (option == 3) m.input.groupReductionFactors.ReductionMode = 1;
  case_controls(m, requested);
}

void run_cap_option(benchmark::State& state) {
  const int N = 200;
  Model m;
  cap_option_case(m, N, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // The element's trace goes to the results file.
  m.files.Record[7] = scratch(".out");
  m.channels[16].open_write(m.files.Record[7]);
  CountingPiles piles;
  CapContext c;
  const ScratchFiles cleanup;
  c.piles = &piles;
  double wall = 0.0;
  std::int64_t iterations = 0;
  for (auto _ : state) {
    std::array<double, 6> load{2e4 * N, 1e3 * N, 5e2 * N, 0, 0, 1e4 * N};
    std::int32_t status = 0;
    const double t0 = omp_get_wtime();
    const CapSolution sol = CAPSOLV(m, c, CaseLabel{1, 1}, status, load);
    wall += omp_get_wtime() - t0;
    if (status != 0) state.SkipWithError("the case did not run");
    iterations += sol.evaluations;
  }
  // Per iteration the piles' own work is N head evaluations and a tangent (13 N); the
  // printing pass adds N heads per case.
  const double runs = static_cast<double>(state.iterations());
  const double evals = static_cast<double>(piles.heads.load()) - N * runs + 13.0 * piles.tangents.load();
  const double own = 14.0 * N * static_cast<double>(iterations);
  state.counters["iterations_per_case"] = static_cast<double>(iterations) / runs;
  state.counters["ms_per_iteration"] = iterations > 0 ? 1e3 * wall / static_cast<double>(iterations) : 0.0;
  state.counters["evals_per_iteration"] = iterations > 0 ? evals / static_cast<double>(iterations) : 0.0;
  state.counters["option_share"] = evals > 0.0 ? (evals - own) / evals : 0.0;
  state.counters["processors"] = omp_get_num_procs();
}

BENCHMARK(run_cap_option)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond);

// The cases above converge before iteration 11, where a reduction mode takes REDFTAN's
// tangent in place of STIFF's. Here both are timed at one displacement of the 200-pile
// case with reduction mode 1, which recomputes the multipliers of every pair of piles at
// each of REDFTAN's twelve perturbed displacements; range(0) the requested threads.
// Reports both times, their ratio and the share of REDFTAN's time spent on the
// multipliers.
void tangent_with_multipliers(benchmark::State& state) {
  Model m;
  cap_option_case(m, 200, 3, static_cast<int>(state.range(0)));
  CapContext c;
  const ScratchFiles cleanup;
  const std::array<double, 6> D{0.01, 0.3, 0.1, 0.0, 0.0, -1e-4}, load{4e6, 2e5, 1e5, 0, 0, 2e6};
  const double dD[6] = {1e-3, 1e-3, 1e-3, 1e-6, 1e-6, 1e-6};
  double stiff = 0.0, redftan = 0.0, multipliers = 0.0;
  for (auto _ : state) {
    Matrix6 K, T;
    std::int32_t status = 0;
    orient_reduction_factors(m, D, load);
    double t0 = omp_get_wtime();
    STIFF(m, c, K, D.data(), dD, 11, 0, status);
    stiff += omp_get_wtime() - t0;
    t0 = omp_get_wtime();
    REDFTAN(m, c, T, D, dD, load, 11, 0, status);
    redftan += omp_get_wtime() - t0;
    t0 = omp_get_wtime();
    for (int k = 0; k < 12; ++k) orient_reduction_factors(m, D, load);
    multipliers += omp_get_wtime() - t0;
    if (status != 0) state.SkipWithError("a tangent failed");
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["stiff_ms"] = 1e3 * stiff / runs;
  state.counters["redftan_ms"] = 1e3 * redftan / runs;
  state.counters["redftan_over_stiff"] = stiff > 0.0 ? redftan / stiff : 0.0;
  state.counters["multipliers_share"] = redftan > 0.0 ? multipliers / redftan : 0.0;
}

BENCHMARK(tangent_with_multipliers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
#endif

#ifdef PILECAP_BENCH_PLANE
// The same on generated plane groups of N rows (one pile each): row evaluations per
// second count 7 N per iteration plus N for the printing pass.
void run_plane_case(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  const int requested = static_cast<int>(state.range(1));
  Model m;
  group_piles(m, N);
  m.runStatus.AnalysisType = 2;
  for (int p = 1; p <= N; ++p) m.pileTables.geometry.HeadHorizontal[pile_slot(p)] = 72.0 * (p - 1);
  case_controls(m, requested);
  CapContext c;
  const ScratchFiles cleanup;
  std::int64_t evals = 0;
  for (auto _ : state) {
    std::array<double, 6> load{2e4 * N, 1e3 * N, 1e4 * N, 0, 0, 0};
    std::int32_t status = 0, py = 0;
    const CapSolution sol = CAPSOL2D(m, c, CaseLabel{1, 1}, py, status, load);
    report_case_piles(m, sol, status);
    if (status != 0) state.SkipWithError("the case did not run");
    evals += 7LL * N * sol.evaluations + N;
  }
  state.counters["row_evals_per_s"] = benchmark::Counter(static_cast<double>(evals), benchmark::Counter::kIsRate);
  state.counters["processors"] = omp_get_num_procs();
}

BENCHMARK(run_plane_case)
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
