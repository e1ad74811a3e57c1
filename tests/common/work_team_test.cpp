#include "common/work_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pilecap {
namespace {

// The shares are the blocks a static schedule without a chunk size deals, so that every
// loop gives each thread the piles it had when the loops ran on OpenMP: contiguous
// blocks in member order, the first items % n members one item more.
TEST(WorkTeam, SharesAreStaticBlocks) {
  struct Case {
    int items, n;
    std::vector<int> ends;  // each member's end; its begin is the member before's end
  };
  const Case cases[] = {{1, 1, {1}},
                        {7, 3, {3, 5, 7}},
                        {100, 6, {17, 34, 51, 68, 84, 100}},
                        {3, 8, {1, 2, 3, 3, 3, 3, 3, 3}},
                        {0, 4, {0, 0, 0, 0}},
                        {901, 7, {129, 258, 387, 516, 645, 773, 901}}};
  for (const Case& c : cases) {
    int begin = 0;
    for (int t = 0; t < c.n; ++t) {
      const TeamShare s = team_share(c.items, c.n, t);
      const int end = c.ends[static_cast<std::size_t>(t)];
      EXPECT_EQ(s.end - s.begin, end - begin) << c.items << " items on " << c.n << ", member " << t;
      if (end > begin) {
        EXPECT_EQ(s.begin, begin) << c.items << " items on " << c.n << ", member " << t;
      }
      begin = end;
    }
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

// The scheduler state of thread `tid` of this process ('R' running or runnable, 'S'
// asleep, ...), read from /proc; '?' when it cannot be read.
char thread_state(long tid) {
  std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(f, line);
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// Between loops the members sleep: once a call has returned they fall asleep at once
// and stay asleep, whatever the load of the machine (a spinning member shows as
// running or runnable for as long as it spins). Only the team's own members are
// watched: another thread of the process that spins all along (a runtime's, a
// sanitizer's) is none of the team's business.
TEST(WorkTeam, IdleMembersSleep) {
  std::atomic<bool> stop{false};
  std::thread spinner([&] {
    while (!stop.load(std::memory_order_relaxed)) {
    }
  });
  struct Join {
    std::atomic<bool>& stop;
    std::thread& t;
    ~Join() {
      stop.store(true);
      t.join();
    }
  } join{stop, spinner};
  WorkTeam team;
  std::vector<double> sink(8, 0.0);
  team.run(8, [&](int t, int) {
    for (int i = 0; i < 1000; ++i) sink[static_cast<std::size_t>(t)] += i;
  });
  const std::vector<long> tids = team.member_tids();
  ASSERT_EQ(tids.size(), 7u);
  const auto states = [&] {
    std::string s;
    for (long tid : tids) s += thread_state(tid);
    return s;
  };
  const auto asleep = [&] { return states().find_first_not_of("S") == std::string::npos; };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!asleep() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (int sample = 0; sample < 20; ++sample) {
    ASSERT_TRUE(asleep()) << "member states: " << states();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace
}  // namespace pilecap
