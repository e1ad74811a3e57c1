#include "run/stages.h"

namespace pilecap {

// Stand-in until the input sections are read: there is nothing to convert yet.
void CNVUNIT(Model& /*m*/, std::int32_t& /*status*/) {}

}  // namespace pilecap
