#include "pile/axial.h"

#include <string_view>

#include "common/model.h"
#include "io/format.h"
#include "pile/axial_dist.h"
#include "pile/outcome.h"
#include "pile/workspace.h"

namespace pilecap {

namespace {

void axial_warning(PileOutcome& out, std::string_view text, std::int32_t p, double d, double end, double F) {
  static const io::Format f(
      "(/,5X,'** WARNING **  ',A,2X,'PILE GROUP',I5,/,20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)");
  write_block(out.messages, f, {text, static_cast<std::int64_t>(p), d, end, F}, {25});
}

// The four warning texts: bearing end load, bearing failure, pull-out end load, pull-out
// failure. The plane analysis words them its own way.
struct AxialTexts {
  std::string_view bearingEnd, bearingFail, pulloutEnd, pulloutFail;
};
constexpr AxialTexts kSpatialTexts{"REACHED MAXIMUM LOAD IN BEARING  ", "APPARENT FAILURE IN BEARING    ,",
                                   "REACHED MAXIMUM LOAD IN PULLOUT  ", "APPARENT FAILURE IN PULL OUT    "};
constexpr AxialTexts kPlaneTexts{"MAXIMUM LOAD REACHED IN BEARING  ", "APPARENT FAILURE IN BEARING     ",
                                 "MAXIMUM LOAD REACHED IN PULLOUT  ", "APPARENT FAILURE IN PULL OUT    "};

void axial_head_force(const Model& m, std::int32_t p, double& F, double d, double* U, double* Q, std::int32_t& status,
                      TransferWork& work, PileOutcome& out, const AxialTexts& texts) {
  for (int i = 0; i < NodeSlots; ++i) {
    U[i] = 0.0;
    Q[i] = 0.0;
  }
  if (d == 0.0) {
    F = 0.0;
    return;
  }
  const std::int32_t s = m.pileTables.arrays.LsCurve[pile_slot(p)];
  const CurveTable* c = m.pileAnalysis.axialCurves.curve(s);
  const std::int32_t N = c != nullptr ? c->PointCount : 0;
  const bool hold = m.runStatus.CurveExtendOption == 1;
  const bool warn = m.runStatus.WarningToScratch == 1;
  std::int32_t j = 0;
  for (std::int32_t k = 2; k <= N; ++k) {
    if (c->x(k) >= d) {
      j = k;
      break;
    }
  }
  if (j == 0) {  // beyond the last point: bearing
    const double end = N >= 2 ? c->x(N) : 0.0;
    F = (hold && N >= 1) ? c->y(N) : 0.0;
    if (warn) {
      axial_warning(out, hold ? texts.bearingEnd : texts.bearingFail, p, d, end, F);
      ++out.BearingCount;
    }
    if (!hold) return;
  } else if (d < c->x(1)) {  // before the first point: pull-out
    F = hold ? c->y(1) : 0.0;
    if (warn) {
      axial_warning(out, hold ? texts.pulloutEnd : texts.pulloutFail, p, d, c->x(1), F);
      ++out.PulloutCount;
    }
    if (!hold) return;
  } else {
    F = c->y(j - 1) + (c->y(j) - c->y(j - 1)) * (d - c->x(j - 1)) / (c->x(j) - c->x(j - 1));
  }
  // On a generated curve the case may ask for the force along the pile: the head
  // force then comes from that solution.
  if (m.runControl.AxialDistSwitch == 1 && s <= 0) distribute_axial_load(m, p, d, F, U, Q, status, work, out);
}

}  // namespace

void AXPILE(const Model& m, std::int32_t p, double& F, double d, double* U, double* Q, std::int32_t& status,
            TransferWork& work, PileOutcome& out) {
  axial_head_force(m, p, F, d, U, Q, status, work, out, kSpatialTexts);
}

void AXPILE2D(const Model& m, std::int32_t p, double& F, double d, double* U, double* Q, std::int32_t& status,
              TransferWork& work, PileOutcome& out) {
  axial_head_force(m, p, F, d, U, Q, status, work, out, kPlaneTexts);
}

double curve_origin_slope(const CurveTable& c) {
  const std::int32_t N = c.PointCount;
  if (N < 2) return 0.0;
  std::int32_t k = N;
  for (std::int32_t i = 2; i <= N; ++i) {
    if (c.x(i) >= 0.0) {
      k = i;
      break;
    }
  }
  return (c.y(k) - c.y(k - 1)) / (c.x(k) - c.x(k - 1));
}

void AXSLOPE(const Model& m, std::int32_t p, std::int32_t, double& s) {
  const CurveTable* c = m.pileAnalysis.axialCurves.curve(m.pileTables.arrays.LsCurve[pile_slot(p)]);
  s = c != nullptr ? curve_origin_slope(*c) : 0.0;
}

void TQSLOPE(const Model& m, std::int32_t p, std::int32_t, double& s) {
  const CurveTable* c = m.pileAnalysis.torqueCurves.curve(m.pileTables.arrays.TrCurve[pile_slot(p)]);
  s = c != nullptr ? curve_origin_slope(*c) : 0.0;
}

}  // namespace pilecap
