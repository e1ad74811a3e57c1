// One flexible-cap case: 25 piles on soft clay (nonlinear p-y springs) in a 5 x 5 grid at 6 ft under a
// 30 x 30 x 3 ft plate meshed 10 x 10 (every head on a node), the load in two steps, with 1 thread and
// with the automatic count. Reported: time per case, the share of the case's wall time spent in the
// pile evaluations (summed over the threads, so exact with 1 thread) and, from the two rows, the
// speed-up t(1)/t(n).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "../tests/pile/pile_fixture.h"
#include "capsol/capsolv.h"
#include "cases/caseloop.h"

namespace {

using namespace pilecap;

// The run's pile analysis, timed.
class TimedPiles final : public PileEvaluator {
 public:
  std::atomic<double> seconds{0.0};
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
            PileOutcome& out) noexcept override {
    const double t0 = omp_get_wtime();
    run_.head(m, p, F, u, ws, out);
    add(omp_get_wtime() - t0);
  }
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
               std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept override {
    const double t0 = omp_get_wtime();
    run_.tangent(m, p, K, u, dn, it, f, ws, out);
    add(omp_get_wtime() - t0);
  }

 private:
  void add(double dt) {
    double s = seconds.load();
    while (!seconds.compare_exchange_weak(s, s + dt)) {
    }
  }
  RunPiles run_;
};

void flexible_case(benchmark::State& state) {
  const int requested = static_cast<int>(state.range(0));
  Model m;
  testing::soft_clay_piles(m, 25);
  for (int p = 1; p <= 25; ++p) {
    const auto i = pile_slot(p);
    m.pileTables.arrays.HeadY[i] = 72.0 * ((p - 1) % 5 - 2);
    m.pileTables.arrays.HeadZ[i] = 72.0 * ((p - 1) / 5 - 2);
  }
  m.input.capModel.CapModelOption = 1;
  m.input.capModel.DivisionsY = m.input.capModel.DivisionsZ = 10;
  m.input.capModel.Modulus = 3.6e6;
  m.input.capModel.Poisson = 0.2;
  m.input.capInput.Length = m.input.capInput.InputWidth = 360.0;
  m.input.capInput.Thickness = 36.0;
  m.solutionControl.Tolerance = 1e-4;
  m.solutionControl.StepFactor = 0.5;
  m.solutionControl.MinStepFactor = 0.1;
  m.solutionControl.MaxIterations = 50;
  m.runControl.RequestedThreads = requested;
  m.runControl.ThreadsAvailable = omp_get_num_procs();
  // The plate files, the pile scratch file and the warning scratch file in a scratch directory.
  const auto dir = std::filesystem::temp_directory_path() / "pilecap_bench_flexcap";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  for (int r : {5, 6, 7, 8, 9, 17, 21}) m.files.Record[static_cast<std::size_t>(r)] = "case.r" + std::to_string(r);
  TimedPiles piles;
  CapContext c;
  c.piles = &piles;
  double wall = 0.0;
  for (auto _ : state) {
    const double t0 = omp_get_wtime();
    std::array<double, 6> load{2e4 * 25, 1e3 * 25, 0, 0, 0, 1e4 * 25};
    std::int32_t status = 0;
    const CapSolution sol = CAPSOLV(m, c, CaseLabel{1, 1}, status, load);
    report_case_piles(m, sol, status);
    wall += omp_get_wtime() - t0;
    if (status != 0 || !sol.reported) {
      state.SkipWithError(("the case did not run: status " + std::to_string(status) + ", pile state " +
                           std::to_string(m.runStatus.PileState) + ", steps " + std::to_string(sol.steps))
                              .c_str());
      break;
    }
  }
  state.counters["processors"] = omp_get_num_procs();
  state.counters["pile_share"] = wall > 0.0 ? piles.seconds.load() / wall : 0.0;
}

BENCHMARK(flexible_case)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
