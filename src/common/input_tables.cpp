#include "common/input_tables.h"

namespace pilecap {

void GroupReductionFactors::reset(int slots) {
  const auto n = static_cast<std::size_t>(slots > 0 ? slots : 0);
  for (auto* v : {&PFactor1, &YFactor1, &PFactor2, &YFactor2, &KeptPFactor1, &KeptYFactor1}) v->assign(n, 1.0);
}

}  // namespace pilecap
