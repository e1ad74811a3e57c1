// The per-thread pile workspaces: they must exist for every thread number a loop can
// use, each in memory of its own, and a workspace must outlive the growth of the set
// (it carries the kept curves and eliminations of its thread's last piles).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "capsol/cap_context.h"
#include "common/work_team.h"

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

TEST(ThreadWorkspaces, EachHasMemoryOfItsOwn) {
  // Workspaces of one growth share a block: none may overlap another or share its
  // first cache line.
  ThreadWorkspaces w;
  w.ensure(3);
  w.ensure(6);
  for (std::size_t t = 0; t < 6; ++t) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&w[t]) % 64, 0u) << t;
    std::memset(static_cast<void*>(&w[t]), static_cast<int>(t + 1), sizeof(PileWorkspace));
  }
  for (std::size_t t = 0; t < 6; ++t) {
    const auto* b = reinterpret_cast<const unsigned char*>(&w[t]);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < sizeof(PileWorkspace); ++i) wrong += b[i] != t + 1 ? 1u : 0u;
    EXPECT_EQ(wrong, 0u) << t;
  }
}

TEST(ThreadWorkspaces, SizedFromInsideAParallelRegion) {
  // Sized by one member of a team, for more threads than the team has.
  ThreadWorkspaces w;
  bool complete = true;
  WorkTeam team;
  team.run(2, [&](int t, int) {
    if (t != 1) return;
    w.ensure(4);
    for (std::size_t i = 0; i < w.size(); ++i) complete = complete && w[i].springs == nullptr;
  });
  EXPECT_EQ(w.size(), 4u);
  EXPECT_TRUE(complete);
}

}  // namespace
}  // namespace pilecap
