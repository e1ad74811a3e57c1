#include "cases/caseloop.h"

#include "common/status_messages.h"
#include "io/format.h"
#include "soil/pyreport.h"

namespace pilecap {

// Stand-in until the cap solutions exist: no case is analysed yet. A flexible cap
// (cap-model option above 0) is refused, since its plate model is not wired to the
// cases; the run must not look as if it had been analysed.
void CASELOOP(Model& m, std::int32_t& pyRequest, std::int32_t& status) {
  const std::int32_t option = m.input.capModel.CapModelOption;
  if (option > 0) {
    m.fail(status, kStatusNotAvailable,
           {"    INPUT OPTION 4 (FLEXIBLE CAP MODEL) = " + std::to_string(option)});
    return;
  }

  // (The load-case and combination loops come here.)

  // After the loops: the printed p-y curves, with the equivalent depths the analysis
  // settled. Its status goes to the end report; nothing here tests it.
  m.runControl.PyContext = pyRequest;
  if (m.runControl.PyContext != 0) {
    m.lateralSoil.curveExport.StoreFlag = 0;
    static const io::Format kTable("(/,/,/,/,/,5X,'* TABLE N *   PRINTED P-Y CURVES')");
    m.channels[32].write(kTable, {});
    PYREPORT(m, status);
  }
  if (m.runControl.PyContext == 1) m.runControl.PyContext = 0;
}

}  // namespace pilecap
