// The contract of the one pile loop that the callers' per-thread work areas and pile-order
// merges rely on: every pile runs once, on a thread index below the team size, the piles
// of one index forming one contiguous block in index order; and where its time goes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/model.h"
#include "common/pile_loop.h"

namespace pilecap {
namespace {

TEST(ParallelPileLoop, EveryPileOnceInContiguousBlocksByThreadIndex) {
  struct Case {
    std::int32_t count, threads;
  };
  WorkTeam team;
  for (const Case k : {Case{0, 1}, Case{1, 4}, Case{10, 1}, Case{10, 3}, Case{7, 8}, Case{20, 6}}) {
    SCOPED_TRACE(::testing::Message() << k.count << " piles on " << k.threads << " threads");
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(k.count) + 1);
    std::vector<std::int32_t> index(static_cast<std::size_t>(k.count) + 1, -1);
    auto body = [&](std::int32_t p, std::int32_t t) {
      runs[static_cast<std::size_t>(p)].fetch_add(1);
      index[static_cast<std::size_t>(p)] = t;
    };
    const double seconds = run_pile_loop(&team, k.count, k.threads, body);
    EXPECT_GE(seconds, 0.0);
    for (std::int32_t p = 1; p <= k.count; ++p) {
      const auto i = static_cast<std::size_t>(p);
      EXPECT_EQ(runs[i].load(), 1) << "pile " << p;
      EXPECT_GE(index[i], 0) << "pile " << p;
      EXPECT_LT(index[i], k.threads) << "pile " << p;
      if (p > 1) {
        EXPECT_LE(index[i - 1], index[i]) << "pile " << p;  // blocks follow the index
      }
    }
  }
}

TEST(ParallelPileLoop, TimeGoesWhereTheClockSays) {
  struct Case {
    PileClock clock;
    std::int32_t pass;
    double parallel, print;
  };
  const Case cases[] = {{PileClock::none, 0, 0, 0},     {PileClock::none, 1, 0, 0},
                        {PileClock::parallel, 0, 2, 0}, {PileClock::parallel, 1, 2, 0},
                        {PileClock::pass, 0, 2, 0},     {PileClock::pass, 2, 0, 2}};
  for (const Case& k : cases) {
    auto m = std::make_unique<Model>();
    m->runStatus.SolutionPass = k.pass;
    add_loop_time(*m, k.clock, 2.0);
    EXPECT_EQ(m->runControl.ParallelTime, k.parallel);
    EXPECT_EQ(m->runControl.PrintTime, k.print);
  }
}

TEST(ParallelPileLoop, TeamSizeCountsOnlyWhenAsked) {
  auto m = std::make_unique<Model>();
  m->runControl.ProcessorsForTest = 8;
  EXPECT_EQ(pile_loop_threads(*m, 20, false), 6);
  EXPECT_EQ(m->runControl.ThreadsUsedRun, 0);
  EXPECT_EQ(pile_loop_threads(*m, 3), 3);
  EXPECT_EQ(m->runControl.ThreadsUsedRun, 3);
  EXPECT_EQ(m->runControl.ThreadsUsedPhase, 3);
}

}  // namespace
}  // namespace pilecap
