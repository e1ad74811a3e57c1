#include "cases/caseloop.h"

namespace pilecap {

// Stand-in until the cap solutions exist: no case is analysed, the status stays 0.
void CASELOOP(Model& /*m*/, std::int32_t& /*pyRequest*/, std::int32_t& /*status*/) {}

}  // namespace pilecap
