#include "common/work_team.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pilecap {
namespace {

// The shares must be the blocks OpenMP's static schedule deals, so that the loops that
// moved to the team give each thread the piles it had before.
TEST(WorkTeam, SharesAreOpenMPStaticBlocks) {
  struct Case {
    int items, n;
  };
  for (const Case c : {Case{1, 1}, Case{7, 3}, Case{100, 6}, Case{3, 8}, Case{64, 8}, Case{901, 7}, Case{0, 4}}) {
    std::vector<int> byOmp(static_cast<std::size_t>(c.items), -1);
#pragma omp parallel for num_threads(c.n) schedule(static)
    for (int i = 0; i < c.items; ++i) byOmp[static_cast<std::size_t>(i)] = omp_get_thread_num();
    std::vector<int> byTeam(static_cast<std::size_t>(c.items), -1);
    for (int t = 0; t < c.n; ++t) {
      const TeamShare s = team_share(c.items, c.n, t);
      for (int i = s.begin; i < s.end; ++i) byTeam[static_cast<std::size_t>(i)] = t;
    }
    EXPECT_EQ(byTeam, byOmp) << c.items << " items on " << c.n;
  }
}

TEST(WorkTeam, EveryMemberRunsOnceOnAThreadOfItsOwn) {
  WorkTeam team;
  for (int n : {1, 2, 5, 3, 8}) {
    std::vector<std::thread::id> ids(static_cast<std::size_t>(n));
    std::vector<int> teams(static_cast<std::size_t>(n), 0);
    std::atomic<int> calls{0};
    team.run(n, [&](int t, int size) {
      ids[static_cast<std::size_t>(t)] = std::this_thread::get_id();
      teams[static_cast<std::size_t>(t)] = size;
      calls.fetch_add(1);
    });
    EXPECT_EQ(calls.load(), n);
    EXPECT_EQ(ids[0], std::this_thread::get_id());
    EXPECT_EQ(std::set<std::thread::id>(ids.begin(), ids.end()).size(), static_cast<std::size_t>(n));
    for (int s : teams) EXPECT_EQ(s, n);
  }
  EXPECT_EQ(team.started(), 7u);  // grown to the largest team, never more
}

TEST(WorkTeam, ManyShortCallsSeeEveryWrite) {
  WorkTeam team;
  std::vector<long> slot(64, 0);
  for (int round = 1; round <= 2000; ++round) {
    team.run(4, [&](int t, int n) {
      const TeamShare s = team_share(64, n, t);
      for (int i = s.begin; i < s.end; ++i) slot[static_cast<std::size_t>(i)] += i;
    });
  }
  for (int i = 0; i < 64; ++i) EXPECT_EQ(slot[static_cast<std::size_t>(i)], 2000L * i);
}

TEST(WorkTeam, NestedCallsRunOnTheirMemberAlone) {
  WorkTeam team;
  std::atomic<int> inner{0};
  team.run(3, [&](int, int) {
    team.run(4, [&](int t, int n) {
      EXPECT_EQ(t, 0);
      EXPECT_EQ(n, 1);
      inner.fetch_add(1);
    });
  });
  EXPECT_EQ(inner.load(), 3);
  int fromOmp = 0;
#pragma omp parallel num_threads(2)
  {
#pragma omp single
    team.run(4, [&](int, int n) { fromOmp = n; });
  }
  EXPECT_EQ(fromOmp, 1);
}

TEST(WorkTeam, AMembersExceptionReachesTheCallerAfterAllFinish) {
  WorkTeam team;
  std::atomic<int> finished{0};
  EXPECT_THROW(team.run(4,
                        [&](int t, int) {
                          if (t == 2) throw std::runtime_error("member 2");
                          std::this_thread::sleep_for(std::chrono::milliseconds(20));
                          finished.fetch_add(1);
                        }),
               std::runtime_error);
  EXPECT_EQ(finished.load(), 3);
  // The team is usable again and the old failure is gone.
  std::atomic<int> calls{0};
  team.run(4, [&](int, int) { calls.fetch_add(1); });
  EXPECT_EQ(calls.load(), 4);
}

// The scheduler states of the process's other threads ('R' running or runnable,
// 'S' asleep, ...), read from /proc.
std::string other_thread_states() {
  std::string states;
  const std::string self = std::to_string(static_cast<long>(gettid()));
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
    if (e.path().filename() == self) continue;
    std::ifstream f(e.path() / "stat");
    std::string line;
    std::getline(f, line);
    const auto close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size()) states += line[close + 2];
  }
  return states;
}

// Between loops the members sleep: once a call has returned they fall asleep at once
// and stay asleep, whatever the load of the machine (a spinning member shows as
// running or runnable for as long as it spins).
TEST(WorkTeam, IdleMembersSleep) {
  WorkTeam team;
  std::vector<double> sink(8, 0.0);
  team.run(8, [&](int t, int) {
    for (int i = 0; i < 1000; ++i) sink[static_cast<std::size_t>(t)] += i;
  });
  const auto asleep = [] {
    const std::string s = other_thread_states();
    return s.find_first_not_of("S") == std::string::npos;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!asleep() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (int sample = 0; sample < 20; ++sample) {
    ASSERT_TRUE(asleep()) << "thread states: " << other_thread_states();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace
}  // namespace pilecap
