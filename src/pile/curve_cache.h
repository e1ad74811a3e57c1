// Per-pile memo of the t-z tables of the axial distribution. A pile's side curves,
// section table and tip curve depend only on the run's input and on the direction of
// the head displacement, yet the distribution would rebuild them (with their soil
// lookups) in every evaluation. The memo keeps them per pile: slot p is written only by
// pile p's evaluation, at its first use (side curves and sections once, the tip curve
// once per direction), so the parallel pile loops never share a slot.
//
// Only builds that succeed without a line of warning are kept; a build that warns or
// fails is redone at every use, so every message still comes out each time. Sizing the
// result records drops the memo; the run sizes a fresh one right after (size_curve_cache)
// once its input is read, so a memo never outlives the input it was built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "pile/tz_curves.h"

namespace pilecap {

struct PileCurveMemo {
  enum State : std::int8_t { Empty = 0, Kept = 1, Rebuild = 2 };
  State sides = Empty;
  State tips[2] = {Empty, Empty};  // [0] compression (d >= 0), [1] uplift
  SideCurves side;
  StiffnessTable stiffness;
  TipCurve tip[2];
};

// The slots come from calloc: each is about 18 KB, and a run sizes one per pile although
// only piles with the axial distribution ever use theirs. Zero bytes are the Empty state
// of every slot, so nothing is written up front and a slot's pages are first touched by
// its own pile's evaluation (on a virtual machine a first touch costs far more than the
// zero-fill). The memo is an aggregate of numbers, so the zero bytes are its objects.
static_assert(std::is_aggregate_v<PileCurveMemo> && std::is_trivially_copyable_v<PileCurveMemo> &&
              std::is_trivially_destructible_v<PileCurveMemo>);
static_assert(PileCurveMemo::Empty == 0, "zero bytes must read as an empty slot");

class PileCurveSlots {
 public:
  PileCurveSlots() = default;
  explicit PileCurveSlots(std::size_t n)
      : data_(static_cast<PileCurveMemo*>(std::calloc(n, sizeof(PileCurveMemo)))), size_(data_ ? n : 0) {}
  std::size_t size() const { return size_; }
  PileCurveMemo& operator[](std::size_t i) { return data_.get()[i]; }
  const PileCurveMemo& operator[](std::size_t i) const { return data_.get()[i]; }

 private:
  struct Free {
    void operator()(PileCurveMemo* p) const { std::free(p); }
  };
  std::unique_ptr<PileCurveMemo, Free> data_;
  std::size_t size_ = 0;
};

struct PileCurveCache {
  PileCurveSlots slots;  // pile p at pile_slot(p)
};

struct PileAnalysisTables;

// A fresh memo for `pileSlots` piles, or none while the memo is switched off.
void size_curve_cache(PileAnalysisTables& t, std::int32_t pileSlots);

// Process-wide switch (on by default) read by size_curve_cache: off, every evaluation
// builds its tables, for benchmarks and for checks that the memo changes no number.
void set_curve_cache(bool on);
bool curve_cache_on();

}  // namespace pilecap
