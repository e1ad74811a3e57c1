#include "pile/torsion.h"

#include <string_view>

#include "common/model.h"
#include "io/format.h"
#include "pile/outcome.h"

namespace pilecap {

void PILETORS(const Model& m, std::int32_t p, double& T, const double* u, PileOutcome& out) {
  static const io::Format f(
      "(/,5X,'** WARNING **  ',A,2X,'PILE GROUP',I5,/,20X,'ROTATION =',E12.4,' > ',E12.4,5X,'T. MOMENT=',E12.4)");
  const double theta = u[3];
  const CurveTable* c = m.pileAnalysis.torqueCurves.curve(m.pileTables.arrays.TrCurve[pile_slot(p)]);
  const std::int32_t N = c != nullptr ? c->PointCount : 0;
  const bool hold = m.runStatus.CurveExtendOption == 1;
  std::int32_t j = 0;
  for (std::int32_t k = 2; k <= N; ++k) {
    if (c->x(k) >= theta) {
      j = k;
      break;
    }
  }
  double end = 0.0;
  if (j == 0) {
    end = N >= 2 ? c->x(N) : 0.0;
    T = (hold && N >= 1) ? c->y(N) : 0.0;
  } else if (theta < c->x(1)) {
    end = c->x(1);
    T = hold ? c->y(1) : 0.0;
  } else {
    T = c->y(j - 1) + (c->y(j) - c->y(j - 1)) * (theta - c->x(j - 1)) / (c->x(j) - c->x(j - 1));
    return;
  }
  if (m.runStatus.WarningToScratch == 1) {
    const std::string_view text = hold ? "MAXIMUM MOMENT REACHED IN TORSION " : "APPARENT FAILURE IN TORSION     ";
    write_block(out.messages, f, {text, static_cast<std::int64_t>(p), theta, end, T}, {25});
    ++out.TorsionCount;
  }
}

}  // namespace pilecap
