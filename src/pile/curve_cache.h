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

#include <cstdint>
#include <vector>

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

struct PileCurveCache {
  std::vector<PileCurveMemo> slots;  // pile p at pile_slot(p)
};

struct PileAnalysisTables;

// A fresh memo for `pileSlots` piles, or none while the memo is switched off.
void size_curve_cache(PileAnalysisTables& t, std::int32_t pileSlots);

// Process-wide switch (on by default) read by size_curve_cache: off, every evaluation
// builds its tables, for benchmarks and for checks that the memo changes no number.
void set_curve_cache(bool on);
bool curve_cache_on();

}  // namespace pilecap
