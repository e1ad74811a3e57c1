// Pile states meeting within one evaluation and across the piles of a loop: a failure
// (1 or 5) is never hidden by a 4 or a 0, and between two failures the first stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/model.h"
#include "pile/outcome.h"

namespace pilecap {
namespace {

// What the states raised in this order must leave, stated without the rank: the first
// failure raised, else 4 when one was raised, else 0.
std::int32_t expected_state(std::int32_t held, const std::vector<std::int32_t>& raised) {
  std::vector<std::int32_t> all{held};
  all.insert(all.end(), raised.begin(), raised.end());
  for (std::int32_t s : all) {
    if (s == 1 || s == 5) return s;
  }
  return std::find(all.begin(), all.end(), 4) != all.end() ? 4 : 0;
}

std::string trace(std::int32_t held, const std::vector<std::int32_t>& raised) {
  std::string t = "held " + std::to_string(held) + ", raised";
  for (std::int32_t s : raised) t += " " + std::to_string(s);
  return t;
}

// Every sequence of one to four states drawn from 0, 4, 1, 5 (each order, repeats
// included), after every state already held.
std::vector<std::vector<std::int32_t>> sequences() {
  const std::int32_t states[] = {0, 4, 1, 5};
  std::vector<std::vector<std::int32_t>> out{{}};
  std::vector<std::vector<std::int32_t>> all;
  for (int len = 1; len <= 4; ++len) {
    std::vector<std::vector<std::int32_t>> next;
    for (const auto& s : out) {
      for (std::int32_t v : states) {
        auto t = s;
        t.push_back(v);
        next.push_back(t);
      }
    }
    out = next;
    all.insert(all.end(), out.begin(), out.end());
  }
  return all;
}

TEST(PileStates, OneEvaluationRaisingSeveralStates) {
  for (std::int32_t held : {0, 4, 1, 5}) {
    for (const auto& raised : sequences()) {
      PileOutcome o;
      o.PileState = held;
      for (std::int32_t s : raised) o.set_state(s);
      EXPECT_EQ(o.PileState, expected_state(held, raised)) << trace(held, raised);
    }
  }
}

TEST(PileStates, LoopOfPilesMergedInPileOrder) {
  // One pile per raised state (a single pile for sequences of length one), merged into
  // a run whose state was already `held`; the first failing pile's status wins too.
  for (std::int32_t held : {0, 4, 1, 5}) {
    for (const auto& raised : sequences()) {
      Model m;
      m.runStatus.PileState = held;
      std::vector<PileOutcome> outcomes(raised.size());
      std::int32_t firstStatus = 0;
      for (std::size_t i = 0; i < raised.size(); ++i) {
        outcomes[i].PileState = raised[i];
        outcomes[i].BearingCount = 1;
        if (raised[i] == 1 || raised[i] == 5) {
          outcomes[i].status = 20 + static_cast<std::int32_t>(i);
          if (firstStatus == 0) firstStatus = outcomes[i].status;
        }
      }
      std::int32_t status = 0;
      merge_outcomes(m, outcomes, status);
      EXPECT_EQ(m.runStatus.PileState, expected_state(held, raised)) << trace(held, raised);
      EXPECT_EQ(status, firstStatus) << trace(held, raised);
      EXPECT_EQ(m.runStatus.BearingCount, static_cast<std::int32_t>(raised.size()));
      for (const PileOutcome& o : outcomes) EXPECT_EQ(o.PileState, 0) << "outcomes are cleared";
    }
  }
}

TEST(PileStates, StatusAlreadySetIsKept) {
  Model m;
  std::vector<PileOutcome> outcomes(2);
  outcomes[0].status = 22;
  outcomes[1].status = 23;
  std::int32_t status = 4;
  merge_outcomes(m, outcomes, status);
  EXPECT_EQ(status, 4);
}

}  // namespace
}  // namespace pilecap
