#include "cases/caseloop.h"

#include "io/format.h"
#include "soil/pyreport.h"

namespace pilecap {

// Stand-in until the cap solutions exist: no case is analysed yet.
void CASELOOP(Model& m, std::int32_t& pyRequest, std::int32_t& status) {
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
