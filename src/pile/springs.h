// The soil springs of a run: the p-y criteria of the soil profile (PYSOIL) or the
// pile's own typed curves (PYUSER), behind the PySprings seam of the laterally loaded
// pile. Stateless, so one instance serves every thread.
#pragma once

#include "pile/workspace.h"

namespace pilecap {

PySprings& frame_springs();

}  // namespace pilecap
