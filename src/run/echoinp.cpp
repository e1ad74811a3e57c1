#include "run/stages.h"

namespace pilecap {

// Stand-in until the input sections are read: there is nothing to echo yet.
void ECHOINP(Model& /*m*/, std::int32_t& /*status*/) {}

}  // namespace pilecap
