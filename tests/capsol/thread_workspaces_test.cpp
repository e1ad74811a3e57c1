// The per-thread pile workspaces: built by their own threads, they must still exist for
// every thread number a loop can use, and a workspace must outlive the growth of the set
// (it carries the kept curves and eliminations of its thread's last piles).
#include <gtest/gtest.h>

#include <omp.h>

#include "capsol/cap_context.h"

namespace pilecap {
namespace {

TEST(ThreadWorkspaces, EveryThreadHasOneAndGrowthKeepsThem) {
  ThreadWorkspaces w;
  w.ensure(2);
  PileWorkspace* first = &w[0];
  first->kept.pile = 7;  // what a pile evaluation leaves for the thread's next call
  w.ensure(5);
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(&w[0], first);
  EXPECT_EQ(w[0].kept.pile, 7);
  for (std::size_t t = 1; t < 5; ++t) {
    EXPECT_EQ(w[t].springs, nullptr) << t;
    EXPECT_EQ(w[t].kept.pile, 0) << t;
  }
  w.ensure(3);  // never shrinks
  EXPECT_EQ(w.size(), 5u);
}

TEST(ThreadWorkspaces, SizedFromInsideAParallelRegion) {
  // A nested region runs with a team of one: the sizing thread builds the rest itself.
  ThreadWorkspaces w;
  bool complete = true;
#pragma omp parallel num_threads(2)
  {
#pragma omp single
    {
      w.ensure(4);
      for (std::size_t t = 0; t < w.size(); ++t) complete = complete && w[t].springs == nullptr;
    }
  }
  EXPECT_EQ(w.size(), 4u);
  EXPECT_TRUE(complete);
}

}  // namespace
}  // namespace pilecap
