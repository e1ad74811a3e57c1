// The soil springs of a run: the p-y criteria of the soil profile (PYSOIL) or the
// pile's own typed curves (PYUSER), behind the PySprings seam of the laterally loaded
// pile. Stateless, so one instance serves every thread.
#pragma once

#include "pile/workspace.h"

namespace pilecap {

// The soil springs of the run: PYSOIL for the p-y criteria, PYUSER for user curves (one shared, stateless
// object).
PySprings& frame_springs();

}  // namespace pilecap
