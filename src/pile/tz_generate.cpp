#include "pile/tz_generate.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/model.h"
#include "io/format.h"
#include "io/list_directed.h"
#include "pile/tz_curves.h"

namespace pilecap {

static_assert(MaxTorqueHeadPoints == HeadCurvePoints + MaxLowTorqueWalks);
static_assert(2 * MaxTorqueHeadPoints + 1 <= limits::MaxUserCurvePoints);

namespace {

// Side curves on channel 20: per curve its number, point count and depth, then the
// points scaled by `tScale` and `zScale`.
void print_side_curves(Model& m, const SideCurves& c, double tScale, double zScale) {
  static const io::Format kCurve("(8X,I5,I11,E16.4)");
  static const io::Format kPoint("(40X,E17.4,E16.4)");
  io::Channel& out = m.channels[20];
  for (std::int32_t i = 0; i < c.count; ++i) {
    const std::size_t is = static_cast<std::size_t>(i);
    out.write(kCurve, {static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(TzPoints), c.depth[is]});
    for (int j = 0; j < TzPoints; ++j) out.write(kPoint, {c.T[is][j] * tScale, c.Z[is][j] / zScale});
  }
}

double sign_of_mode(std::int32_t mode) { return mode == 1 ? -1.0 : 1.0; }

// What every generator call works with: the warning sink (channels 16 and 10), its
// tables and the length and force labels. Starting a call clears the point count.
struct Call {
  ChannelSink sink;
  std::unique_ptr<TransferWork> work = std::make_unique<TransferWork>();
  TransferWork& wk = *work;
  std::string_view len, force;
  Call(Model& m, std::int32_t& npts)
      : sink(m.channels), len(m.unitLabels.SmallLength3()), force(m.unitLabels.Force3()) {
    npts = 0;
  }

  // One walk per tip movement of `moves`, the head values into `load` and `move` and the
  // walk handed to `each(im)`. A segment that does not settle stops the walks with its
  // warning (the movement signed by `sgn`) and returns its status.
  template <class Each>
  std::int32_t walk_all(const WalkSetup& ws, CurveKind kind, std::int32_t p, double sgn,
                        const std::array<double, HeadCurvePoints>& moves, double* load, double* move, Each each) {
    const std::size_t head = static_cast<std::size_t>(ws.n);
    for (int im = 0; im < HeadCurvePoints; ++im) {
      const double w = moves[static_cast<std::size_t>(im)];
      const WalkResult r = tz_walk(ws, w, wk.P.data(), wk.w.data());
      if (r.status != 0) {
        walk_warning(sink, kind, p, sgn * w, r.segment);
        return r.status;
      }
      load[im] = wk.P[head];
      move[im] = wk.w[head];
      each(im);
    }
    return 0;
  }
};

double deepest_phi(const SideCurves& c) { return c.phi[static_cast<std::size_t>(c.count - 1)]; }

}  // namespace

void TZLSIN(Model& m, std::int32_t g, std::int32_t mode, std::int32_t k, std::int32_t p, std::int32_t& status,
            std::int32_t& npts, double* headLoad, double* headMove) {
  static const io::Format kSideHead(
      "(/,/,5X,'T-Z CURVES, PILE PROPERTY:',I3,/,/,10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,"
      "'Z Value',/,32X,'(',A3,')',11X,'(',A5,')',10X,'(',A3,')')");
  static const io::Format kTipHead(
      "(/,5X,'Q-W CURVE, PILE PROPERTY:',I3,/,/,9X,'Q Value',12X,'W Value',/,10X,'(',A3,')',14X,'(',A3,')')");
  static const io::Format kTipLine("(E18.4,E19.4)");
  static const io::Format kHeadHead(
      "(/,/,/,8X,'TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  LOAD',/,11X,A3,13X,A3,14X,A3,12X,A3)");
  static const io::Format kHeadLine("(5X,4E15.7)");
  static const io::Format kTraceTitle("(/,5X,'T-Z CURVES, PILE PROPERTY:',I5,/)");
  static const io::Format kTraceHead(
      "(/,5X,'  N  ','  DEPTH ',5X,'AXIAL LOAD',11X,'MOVEMENT',/,13X,A3,12X,A3,16X,A3)");
  static const io::Format kTraceLine("(3X,I5,F10.3,2X,E15.7,5X,E15.7)");

  Call call(m, npts);
  WarningSink& sink = call.sink;
  TransferWork& wk = call.wk;
  const std::string_view len = call.len, force = call.force;
  const PileTables& t = m.pileTables;

  build_side_curves(m, p, CurveKind::LoadSettlement, wk.side, status, sink);
  if (status != 0) return;
  if (mode == 1) {
    m.channels[20].write(kSideHead, {static_cast<std::int64_t>(k), len, m.unitLabels.Stress5(), len});
    print_side_curves(m, wk.side, 1.0, 1.0);
  }
  build_stiffness_table(m, p, CurveKind::LoadSettlement, wk.stiffness);
  check_stiffness(m, p, CurveKind::LoadSettlement, wk.stiffness, status, sink);
  if (status != 0) return;
  build_tip_curve(m, p, CurveKind::LoadSettlement, mode == 1, deepest_phi(wk.side), wk.tip, status, sink);
  if (status != 0) return;
  if (mode == 2) {
    m.channels[20].write(kTipHead, {static_cast<std::int64_t>(k), force, len});
    for (int j = 0; j < TzPoints; ++j) m.channels[20].write(kTipLine, {wk.tip.q[j], wk.tip.w[j]});
  }

  const SectionTable& sec = t.sections[set_slot(g)];
  const double Dhead = sec.Props[0].DiamTop;
  const bool si = m.UnitSystem == 2;
  std::array<double, HeadCurvePoints> tipMove{0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
  if (si) {
    for (double& w : tipMove) w = w * 0.0254;
    tipMove[8] = std::max(0.0508, 0.05 * Dhead);
  } else {
    tipMove[8] = std::max(2.0, 0.05 * Dhead);
  }
  npts = HeadCurvePoints;

  const WalkSetup ws = walk_setup(m, p, CurveKind::LoadSettlement, wk);
  const std::int32_t n = ws.n;
  const double L = ws.L, h = ws.h;

  const double sgn = sign_of_mode(mode);
  io::Channel& trace = m.channels[27];
  if (mode == 1) {
    trace.write(kTraceTitle, {static_cast<std::int64_t>(k)});
    trace.write_line(io::list_directed({std::int64_t{9}, std::int64_t{1}, std::int64_t{9}, std::int64_t{n}, h}));
  }
  std::array<double, HeadCurvePoints> tipLoad{};
  status = call.walk_all(ws, CurveKind::LoadSettlement, p, sgn, tipMove, headLoad, headMove, [&](int im) {
    trace.write(kTraceHead, {len, force, len});
    for (std::int32_t c = 1; c <= n + 1; ++c) {
      const std::size_t cs = static_cast<std::size_t>(c - 1);
      trace.write(kTraceLine, {static_cast<std::int64_t>(c), L - (c - 1) * h, sgn * wk.P[cs], sgn * wk.w[cs]});
    }
    tipLoad[static_cast<std::size_t>(im)] = wk.P[0];
  });
  if (status != 0) return;

  m.channels[20].write(kHeadHead, {force, len, len, force});
  for (int im = 0; im < HeadCurvePoints; ++im)
    m.channels[20].write(kHeadLine, {sgn * headLoad[im], sgn * headMove[im], sgn * tipMove[static_cast<std::size_t>(im)],
                                     sgn * tipLoad[static_cast<std::size_t>(im)]});

  // The tables of curve k, for the distribution along the pile.
  auto& cols = m.pileAnalysis.tzCurves;
  if (static_cast<std::int32_t>(cols.size()) < k) cols.resize(static_cast<std::size_t>(k));
  TzCurveColumn& col = cols[static_cast<std::size_t>(k - 1)];
  for (int im = 0; im < HeadCurvePoints; ++im) {
    const std::size_t row = static_cast<std::size_t>(mode == 1 ? 8 - im : 10 + im);
    col.HeadMove[row] = sgn * headMove[im];
    col.HeadLoad[row] = sgn * headLoad[im];
    col.TipMove[row] = sgn * tipMove[static_cast<std::size_t>(im)];
    col.TipLoad[row] = sgn * tipLoad[static_cast<std::size_t>(im)];
  }
}

void TQTRIN(Model& m, std::int32_t g, std::int32_t mode, std::int32_t k, std::int32_t p, std::int32_t& status,
            std::int32_t& npts, double* headTorque, double* headRotation) {
  static const io::Format kSideHead(
      "(/,/,5X,'T-q CURVES, PILE PROPERTY:',I3,/,/,10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,"
      "'q Value',/,32X,'(',A3,')',10X,'(',A3,'/',A3,')',9X,'(','RAD',')')");
  static const io::Format kHeadHead(
      "(/,/,/,8X,'TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  MOM.',/,9X,A3,'-',A3,11X,'RAD',14X,'RAD',"
      "9X,A3,'-',A3)");
  static const io::Format kHeadLine("(E17.4,3E16.4)");

  Call call(m, npts);
  WarningSink& sink = call.sink;
  TransferWork& wk = call.wk;
  const std::string_view len = call.len, force = call.force;
  const PileTables& t = m.pileTables;
  const SectionTable& sec = t.sections[set_slot(g)];
  const double Dhead = sec.Props[0].DiamTop;
  const double R = Dhead / 2.0;

  m.channels[10].flush();
  build_side_curves(m, p, CurveKind::TorqueRotation, wk.side, status, sink);
  if (status != 0) return;
  m.channels[10].flush();
  if (mode == 1) {
    m.channels[20].write(kSideHead, {static_cast<std::int64_t>(k), len, force, len});
    print_side_curves(m, wk.side, R, R);
    m.channels[10].flush();
  }
  // The torsional walk measures depths along the pile from its head.
  const double headDepth = t.PileHeadDepth[pile_slot(p)];
  for (std::int32_t i = 0; i < wk.side.count; ++i) wk.side.depth[static_cast<std::size_t>(i)] -= headDepth;

  build_stiffness_table(m, p, CurveKind::TorqueRotation, wk.stiffness);
  check_stiffness(m, p, CurveKind::TorqueRotation, wk.stiffness, status, sink);
  m.channels[10].flush();
  if (status != 0) return;
  // The tip carries no torque; its curve is built for its checks only.
  build_tip_curve(m, p, CurveKind::TorqueRotation, mode == 1, deepest_phi(wk.side), wk.tip, status, sink);
  if (status != 0) return;

  std::array<double, HeadCurvePoints> tipRot{0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
  for (double& th : tipRot) {
    th = th / R;
    if (m.UnitSystem == 2) th = th * 0.0254;
  }

  const WalkSetup ws = walk_setup(m, p, CurveKind::TorqueRotation, wk);
  const double sgn = sign_of_mode(mode);
  // The walks in order of tip rotation: up to MaxLowTorqueWalks in front of the nine.
  constexpr int kLow = MaxLowTorqueWalks;
  std::array<double, kLow + HeadCurvePoints> tip{}, torque{}, rotation{};
  status = call.walk_all(ws, CurveKind::TorqueRotation, p, sgn, tipRot, torque.data() + kLow, rotation.data() + kLow,
                         [](int) {});
  if (status != 0) return;
  std::copy(tipRot.begin(), tipRot.end(), tip.begin() + kLow);

  // A pile of low GJ twists so much that the first walk may already turn its head by
  // radians: the curve's first segment would then be a secant over the yield of the
  // whole pile instead of its stiffness. Walks from tip rotations 1E4 times smaller
  // each go in front until the head turns no more than 0.01 rad.
  int first = kLow;
  while (first > 0 && rotation[static_cast<std::size_t>(first)] > 0.01) {
    const std::size_t i = static_cast<std::size_t>(first - 1);
    tip[i] = tip[i + 1] * 1.0e-4;
    const WalkResult r = tz_walk(ws, tip[i], wk.P.data(), wk.w.data());
    if (r.status != 0) {
      walk_warning(sink, CurveKind::TorqueRotation, p, sgn * tip[i], r.segment);
      status = r.status;
      return;
    }
    torque[i] = wk.P[static_cast<std::size_t>(ws.n)];
    rotation[i] = wk.w[static_cast<std::size_t>(ws.n)];
    first = first - 1;
  }

  m.channels[20].write(kHeadHead, {force, len, len, force});
  for (std::size_t i = static_cast<std::size_t>(first); i < tip.size(); ++i)
    m.channels[20].write(kHeadLine, {sgn * torque[i], sgn * rotation[i], sgn * tip[i], 0.0});

  // Past its peak the head rotation of a walk may fall while the tip turns further; a
  // curve must rise strictly in rotation, so such walks are left out of it.
  double last = 0.0;
  npts = 0;
  for (std::size_t i = static_cast<std::size_t>(first); i < tip.size(); ++i) {
    if (!(rotation[i] > last)) continue;
    headTorque[npts] = torque[i];
    headRotation[npts] = rotation[i];
    last = rotation[i];
    ++npts;
  }
}

}  // namespace pilecap
