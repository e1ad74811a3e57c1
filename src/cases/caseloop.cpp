#include "cases/caseloop.h"

#include "common/status_messages.h"

namespace pilecap {

// Stand-in until the cap solutions exist: no case is analysed yet. A flexible cap
// (cap-model option above 0) is refused, since its plate model is not wired to the
// cases; the run must not look as if it had been analysed.
void CASELOOP(Model& m, std::int32_t& /*pyRequest*/, std::int32_t& status) {
  const std::int32_t option = m.input.capModel.CapModelOption;
  if (option > 0) {
    m.fail(status, kStatusNotAvailable,
           {"    INPUT OPTION 4 (FLEXIBLE CAP MODEL) = " + std::to_string(option)});
  }
}

}  // namespace pilecap
