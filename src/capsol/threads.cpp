#include "capsol/threads.h"

#include <omp.h>

#include <algorithm>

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

std::int32_t apply_thread_rule(Model& m, std::int32_t items, bool twoCap) {
  const std::int32_t n = thread_count(m.runControl.RequestedThreads,
                                       m.runControl.ProcessorsForTest > 0 ? m.runControl.ProcessorsForTest
                                                                          : omp_get_num_procs(),
                                       items, twoCap);
  m.runControl.ThreadsUsedPhase = std::max(m.runControl.ThreadsUsedPhase, n);
  m.runControl.ThreadsUsedRun = std::max(m.runControl.ThreadsUsedRun, n);
  return n;
}

}  // namespace pilecap
