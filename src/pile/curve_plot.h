// The axial and torsional springs of the curve export: LSPLOT and TRPLOT cut a pile into
// equal steps and give every station the load-transfer curve of the half steps on both
// sides of it, mirrored for negative movements (19 points); LSPLOT adds the tip's
// resistance on the positive branch of the last station.
//
// The side curves and the tip curve are those of the generated load-settlement and
// torque-rotation curves (pile/tz_curves.h), built here at the stations; the station
// assembly below takes each station's half curve already scaled to the force or torque
// of its half step.
#pragma once

#include <cstdint>
#include <vector>

#include "common/export_block.h"
#include "pile/tz_curves.h"

namespace pilecap {

struct Model;

// A ten-point load-transfer curve: movement (or rotation) and resistance, row 1 the origin.
struct TransferCurve10 {
  TzColumn w{}, t{};
};

// The station curve from the half curves above and below it: the one reaching the larger
// movement supplies the ten movements (equal: the upper), the other is read there as the
// side curves are read (its last resistance beyond its last movement) and added.
TransferCurve10 sum_half_curves(const TransferCurve10& upper, const TransferCurve10& lower);

// What a station brings to the block: whether its lower half step lies below the ground,
// and then the half curve of that step (the last station has none).
struct PlotStation {
  bool carries = false;
  TransferCurve10 half;
};

// The block of pile p: header (p, S + 1, kind), then per station j its abscissa x0 +
// (j - 1) step, its flag and 19 points. `stations` holds S + 1 entries; `tip` (LSPLOT)
// is added on the positive branch of the last station when it carries a curve.
void assemble_transfer_block(ExportBlock& out, std::int32_t p, std::int32_t kind, double x0, double step,
                             const std::vector<PlotStation>& stations, const TipCurve* tip);

// The load-settlement (kind 2) and torque-rotation (kind 3) blocks of pile p, appended to
// `out` only when whole. Each runs on its own status word: a soil lookup (22-27) or a tip
// check (32-35; TRPLOT builds the tip for its checks alone) that fails writes its
// warnings to `sink`, appends nothing and leaves its code in `status` when that is
// still 0. Neither writes a shared constant, so piles do not depend on their order.
void LSPLOT(const Model& m, std::int32_t p, std::int32_t& status, ExportBlock& out, WarningSink& sink);
void TRPLOT(const Model& m, std::int32_t p, std::int32_t& status, ExportBlock& out, WarningSink& sink);

}  // namespace pilecap
