#include "pile/curve_cache.h"

#include <atomic>

#include "common/results.h"

namespace pilecap {

namespace {

std::atomic<bool> cacheOn{true};

}  // namespace

void set_curve_cache(bool on) { cacheOn.store(on); }
bool curve_cache_on() { return cacheOn.load(); }

void size_curve_cache(PileAnalysisTables& t, std::int32_t pileSlots) {
  t.curveCache.cache.reset();
  if (!curve_cache_on() || pileSlots <= 0) return;
  auto c = std::make_shared<PileCurveCache>();
  c->slots = PileCurveSlots(static_cast<std::size_t>(pileSlots));
  t.curveCache.cache = std::move(c);
}

}  // namespace pilecap
