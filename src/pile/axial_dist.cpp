#include "pile/axial_dist.h"

#include <cmath>

#include "common/model.h"
#include "pile/curve_cache.h"
#include "pile/outcome.h"
#include "pile/workspace.h"

namespace pilecap {

namespace {

thread_local std::int32_t lastPasses = 0;

// Passes the lines on and notes whether there were any.
class WatchingSink final : public WarningSink {
 public:
  explicit WatchingSink(WarningSink& inner) : inner_(inner) {}
  void line(int unit, std::string_view text) override {
    wrote_ = true;
    inner_.line(unit, text);
  }
  bool wrote() const { return wrote_; }

 private:
  WarningSink& inner_;
  bool wrote_ = false;
};

// TZNODES and QWTIP for pile p through its memo: a kept table is copied into the work
// tables; a build that warned or failed is redone at every use.
void build_tables(const Model& m, std::int32_t p, double d, std::int32_t& status, TransferWork& w,
                  WarningSink& sink) {
  PileCurveCache* cache = m.pileAnalysis.curveCache.cache.get();
  const std::size_t slot = pile_slot(p);
  if (cache == nullptr || slot >= cache->slots.size()) {
    TZNODES(m, p, status, w, sink);
    if (status == 0) QWTIP(m, p, d, status, w, sink);
    return;
  }
  PileCurveMemo& memo = cache->slots[slot];
  if (memo.sides == PileCurveMemo::Kept) {
    w.side = memo.side;
    w.stiffness = memo.stiffness;
  } else {
    WatchingSink watch(sink);
    TZNODES(m, p, status, w, watch);
    if (status != 0) return;
    if (memo.sides == PileCurveMemo::Empty) {
      memo.sides = watch.wrote() ? PileCurveMemo::Rebuild : PileCurveMemo::Kept;
      if (memo.sides == PileCurveMemo::Kept) {
        memo.side = w.side;
        memo.stiffness = w.stiffness;
      }
    }
  }
  const int dir = d < 0.0 ? 1 : 0;
  if (memo.tips[dir] == PileCurveMemo::Kept) {
    w.tip = memo.tip[dir];
    return;
  }
  WatchingSink watch(sink);
  QWTIP(m, p, d, status, w, watch);
  if (status != 0 || memo.tips[dir] != PileCurveMemo::Empty) return;
  memo.tips[dir] = watch.wrote() ? PileCurveMemo::Rebuild : PileCurveMemo::Kept;
  if (memo.tips[dir] == PileCurveMemo::Kept) memo.tip[dir] = w.tip;
}

}  // namespace

void TZNODES(const Model& m, std::int32_t p, std::int32_t& status, TransferWork& w, WarningSink& sink) {
  build_side_curves(m, p, CurveKind::LoadSettlement, w.side, status, sink);
  if (status != 0) return;
  build_stiffness_table(m, p, CurveKind::LoadSettlement, w.stiffness);
  check_stiffness(m, p, CurveKind::LoadSettlement, w.stiffness, status, sink);
}

void QWTIP(const Model& m, std::int32_t p, double d, std::int32_t& status, TransferWork& w, WarningSink& sink) {
  build_tip_curve(m, p, CurveKind::LoadSettlement, d < 0.0, w.side.phi[static_cast<std::size_t>(w.side.count - 1)],
                  w.tip, status, sink);
}

std::int32_t axsolv_passes() { return lastPasses; }

void AXSOLV(const Model& m, std::int32_t p, double d, const TzCurveColumn& col, std::int32_t& status, double* U,
            double* Q, TransferWork& w, PileOutcome& out) {
  const WalkSetup s = walk_setup(m, p, CurveKind::LoadSettlement, w);
  const std::int32_t n = s.n;
  constexpr int R = GeneratedCurvePoints;
  const auto& b1 = col.HeadMove;
  const auto& b3 = col.TipMove;
  lastPasses = 0;

  double t = 0.0;
  bool onePass = false;
  double tipLo = 0.0, headLo = 0.0, tipHi = 0.0, headHi = 0.0;
  if (d < b1[0]) {
    t = b3[0];
    onePass = true;
  } else if (d > b1[R - 1]) {
    t = b3[R - 1];
    onePass = true;
  } else {
    // The first row whose head movement exceeds d; d at the last row keeps the last
    // pair as its bracket.
    int r = R - 1;
    for (int k = 1; k < R; ++k) {
      if (b1[static_cast<std::size_t>(k)] > d) {
        r = k;
        break;
      }
    }
    tipLo = b3[static_cast<std::size_t>(r - 1)];
    headLo = b1[static_cast<std::size_t>(r - 1)];
    tipHi = b3[static_cast<std::size_t>(r)];
    headHi = b1[static_cast<std::size_t>(r)];
    t = tipLo + (d - headLo) * (tipHi - tipLo) / (headHi - headLo);
  }

  const double sd = d < 0.0 ? -1.0 : 1.0;
  for (std::int32_t pass = 1;; ++pass) {
    lastPasses = pass;
    const double a = std::fabs(t);
    const double delta = a < 1.0e-6 ? a / 2.0 : 1.0e-6;
    const double sgn = t <= 0.0 ? -1.0 : 1.0;
    double W[3];
    const double moves[3] = {a - delta, a + delta, a};
    for (int e = 0; e < 3; ++e) {
      const WalkResult r = tz_walk(s, moves[e], w.P.data(), w.w.data());
      if (r.status != 0) {
        walk_warning(out.messages, CurveKind::LoadSettlement, p, sgn * moves[e], r.segment);
        status = r.status;
        return;
      }
      W[e] = w.w[static_cast<std::size_t>(n)];
    }
    for (std::int32_t c = 1; c <= n + 1; ++c) {
      U[node_index(n + 2 - c)] = sgn * w.w[static_cast<std::size_t>(c - 1)];
      Q[node_index(n + 2 - c)] = sgn * w.P[static_cast<std::size_t>(c - 1)];
    }
    if (onePass) return;
    const double head = sgn * W[2];
    const double e = d - head;
    if (std::fabs(d) < 1.0e-14) {
      if (std::fabs(e) <= 1.0e-4) return;
    } else if (std::fabs(e / d) <= 1.0e-4 || (pass >= 12 && std::fabs(e / d) <= 1.0e-3)) {
      return;
    }
    if (pass >= 26) {
      out.set_state(4);
      return;
    }
    if (head > d) {
      tipHi = t;
      headHi = head;
    } else {
      tipLo = t;
      headLo = head;
    }
    if (headHi != headLo) t = tipLo + (d - headLo) * (tipHi - tipLo) / (headHi - headLo);
    if (W[0] != W[1]) {
      // Newton in magnitudes from the central difference of the unsigned walk.
      const double tN = sd * a + e * 2.0 * delta / (W[1] - W[0]);
      if (tipLo <= tN && tN <= tipHi) t = tN;
    }
  }
}

void distribute_axial_load(const Model& m, std::int32_t p, double d, double& F, double* U, double* Q,
                           std::int32_t& status, TransferWork& w, PileOutcome& out) {
  const std::size_t slot = pile_slot(p);
  const std::int32_t curve = -m.pileTables.arrays.LsCurve[slot];
  const auto& cols = m.pileAnalysis.tzCurves;
  if (curve < 1 || curve > static_cast<std::int32_t>(cols.size())) return;
  std::int32_t own = 0;
  build_tables(m, p, d, own, w, out.messages);
  // The solution needs complete tables.
  if (own == 0) AXSOLV(m, p, d, cols[static_cast<std::size_t>(curve - 1)], own, U, Q, w, out);
  if (own != 0) {
    for (int i = 0; i < NodeSlots; ++i) {
      U[i] = 0.0;
      Q[i] = 0.0;
    }
    if (status == 0) status = own;
    return;
  }
  F = std::fabs(d) < 1.0e-25 ? d : Q[node_index(1)];
  const double factor = m.pileTables.arrays.AxialFactor[slot];
  for (int i = 0; i < NodeSlots; ++i) Q[i] = Q[i] * factor;
}

}  // namespace pilecap
