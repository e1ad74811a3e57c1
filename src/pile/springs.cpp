#include "pile/springs.h"

#include <span>

#include "common/model.h"
#include "pile/outcome.h"
#include "soil/pysoil.h"

namespace pilecap {

namespace {

class FrameSprings final : public PySprings {
 public:
  void moduli(Model& m, std::int32_t p, bool userCurves, const double* rho, const double* m1, const double* m2,
              double* Es, double* EsM, double* pr, std::int32_t& status, PileOutcome& out,
              KeptCurves& kept) noexcept override {
    std::int32_t state = 0;
    PyPileEnv env{out.messages, state};
    env.kept = &kept;
    const std::int32_t k = m.pileTables.PileGroupOf[pile_slot(p)];
    if (!userCurves) {
      const auto n1 = static_cast<std::size_t>(m.pileTables.GroupIncrements[set_slot(k)] + 1);
      PYSOIL(m, env, k, status, p, p, std::span<const double>(rho, n1), std::span<double>(Es, n1),
             std::span<const double>(m1, n1), std::span<const double>(m2, n1), std::span<double>(EsM, n1),
             std::span<double>(pr, n1));
    } else {
      // PYUSER takes whole node arrays of the beam-column layout (node 1 at the fourth entry).
      const std::size_t back = node_index(1);
      const std::size_t size = NodeSlots;
      PYUSER(m, env, p, std::span<const double>(rho - back, size), std::span<double>(Es - back, size),
             std::span<const double>(m1 - back, size), std::span<const double>(m2 - back, size),
             std::span<double>(EsM - back, size), std::span<double>(pr - back, size));
    }
    if (state != 0) out.set_state(state);
  }
};

}  // namespace

PySprings& frame_springs() {
  static FrameSprings springs;
  return springs;
}

}  // namespace pilecap
