// The axial and torsional springs of the curve export: LSPLOT and TRPLOT cut a pile into
// equal steps and give every station the load-transfer curve of the half steps on both
// sides of it, mirrored for negative movements (19 points); LSPLOT adds the tip's
// resistance on the positive branch of the last station.
//
// The station assembly is kept apart from the soil: it takes each station's half curve
// of the step below it (already scaled to the force or torque of the half step) and the
// tip curve, and builds the block.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/export_block.h"

namespace pilecap {

// A ten-point load-transfer curve: movement (or rotation) and resistance, row 1 the origin.
struct TransferCurve10 {
  std::array<double, 10> w{}, t{};
};

// Half curve read at w: linear between its points, its last resistance at and beyond
// its last movement (the way the t-z walk reads side curves).
double read_half_curve(const TransferCurve10& c, double w);
// Tip curve read at w: linear between its points, its last segment extended beyond.
double read_tip_curve(const TransferCurve10& c, double w);

// The station curve from the half curves above and below it: the one reaching the larger
// movement supplies the ten movements (equal: the upper), the other is read there and
// added.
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
                             const std::vector<PlotStation>& stations, const TransferCurve10* tip);

}  // namespace pilecap
