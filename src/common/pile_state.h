// The one rule by which pile states meet: within one evaluation of a pile, between the
// piles of a loop, and between the tangent and force calls of a plate pass. A failure
// (1 the lateral analysis did not close, 5 user p-y curves end above a node) outranks
// 4 (axial solution), which outranks 0; between two failures the one held first
// stays. States the cap solution sets itself (2, 3) count as failures, so nothing
// hides them either.
#pragma once

#include <cstdint>

namespace pilecap {

// True for a pile state that is a failure (anything but 0 and 4).
constexpr bool pile_state_failed(std::int32_t state) { return state != 0 && state != 4; }

// The pile state that results when `next` meets `held` (held came first): the higher
// rank wins, and on equal rank `held` stays.
constexpr std::int32_t merge_pile_state(std::int32_t held, std::int32_t next) {
  constexpr auto rank = [](std::int32_t s) { return s == 0 ? 0 : s == 4 ? 1 : 2; };
  return rank(next) > rank(held) ? next : held;
}

}  // namespace pilecap
