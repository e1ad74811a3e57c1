#include "common/pile_loop.h"

#include <algorithm>
#include <atomic>

namespace pilecap {

std::int32_t thread_count(std::int32_t requested, std::int32_t processors, std::int32_t items, bool twoCap) {
  const std::int32_t P = std::max<std::int32_t>(processors, 1);
  std::int32_t n;
  if (requested > 0) {
    n = std::min(requested, P);
  } else if (P > 3) {
    n = P - 2;
  } else if (P >= 2) {
    n = P - 1;
  } else {
    n = P;
  }
  n = std::min(n, items);
  if (twoCap) n = std::min<std::int32_t>(n, 2);
  return std::max<std::int32_t>(n, 1);
}

std::int32_t processor_count(const Model& m) {
  return m.runControl.ProcessorsForTest > 0 ? m.runControl.ProcessorsForTest : available_processors();
}

std::int32_t apply_thread_rule(Model& m, std::int32_t items, bool twoCap) {
  const std::int32_t n = thread_count(m.runControl.RequestedThreads, processor_count(m), items, twoCap);
  m.runControl.ThreadsUsedPhase = std::max(m.runControl.ThreadsUsedPhase, n);
  m.runControl.ThreadsUsedRun = std::max(m.runControl.ThreadsUsedRun, n);
  return n;
}

std::int32_t pile_loop_threads(Model& m, std::int32_t piles, bool counted) {
  if (counted) return apply_thread_rule(m, piles, false);
  return thread_count(m.runControl.RequestedThreads, processor_count(m), piles, false);
}

double run_pile_loop(WorkTeam* team, std::int32_t count, std::int32_t threads, PileBody body) {
  const double t0 = wall_seconds();
  // A pile that throws ends the loop: the other members stop at their next pile, and
  // the team throws the first exception again on the caller.
  std::atomic<bool> failed{false};
  auto share = [&](int t, int size) {
    try {
      if (team != nullptr) team->enter_chunk(TeamLoop::piles, t);
      const TeamShare s = team_share(count, size, t);
      for (std::int32_t p = s.begin + 1; p <= s.end && !failed.load(std::memory_order_relaxed); ++p) body(p, t);
    } catch (...) {
      failed.store(true, std::memory_order_relaxed);
      throw;
    }
  };
  const int n = std::max<std::int32_t>(threads, 1);
  if (team == nullptr || n == 1)
    share(0, 1);
  else
    team->run(n, share);
  return wall_seconds() - t0;
}

std::int32_t pile_loop_thread(const WorkTeam& team) { return team.member_index(); }

void add_loop_time(Model& m, PileClock clock, double seconds) {
  if (clock == PileClock::none) return;
  const bool print = clock == PileClock::pass && m.runStatus.SolutionPass != 0;
  (print ? m.runControl.PrintTime : m.runControl.ParallelTime) += seconds;
}

}  // namespace pilecap
