#include "capsol/capelem.h"

#include <array>
#include <cmath>
#include <span>

#include "capsol/assembly.h"
#include "common/matvec6.h"
#include "common/model.h"
#include "io/list_directed.h"
#include "soil/cap_passive.h"
#include "soil/pysoil.h"
#include "soil/warning_sink.h"

namespace pilecap {

namespace {

using NodeArray = std::array<double, limits::MaxNodesPerPile>;

// One record of the element's trace: a label and two values.
void trace_pair(io::Channel& ch, std::string_view label, double a, double b) {
  ch.write_line(io::list_directed({label, a, b}));
}

// The element's node depths from its head down, and the first and last node of every
// layer: walking down, a node at or below the top of the next layer opens that layer
// (one layer per node at most); a layer ends one node before the next one opens, or at
// the bottom node when that node is not below the layer's bottom; the deepest layer
// always ends at the bottom node. False (status 3, the fatal block written) when a node
// lies below the deepest layer and the springs come from the soil layers.
bool element_nodes(Model& m, std::int32_t e, std::int32_t n, double h, std::int32_t& status) {
  const SoilLayerRecords& layers = m.soilTables.layers;
  PileNodeTables& nodes = m.soilTables.nodes;
  const std::int32_t count = layers.LayerCount;
  for (std::int32_t L = 1; L <= count; ++L) {
    nodes.FirstNode(L, e) = 0;
    nodes.LastNode(L, e) = 0;
  }
  const double top = m.pileTables.arrays.HeadX[pile_slot(e)];
  m.pileTables.capElement.CapElementTop = top;
  std::int32_t L = 1;
  for (std::int32_t k = 1; k <= n + 1; ++k) {
    const double x = k == 1 ? top : nodes.NodeDepth(k - 1, e) + h;
    nodes.NodeDepth(k, e) = x;
    nodes.NodeSoilWork(k, e) = x;
    if (k >= 2 && m.runStatus.PySource != 1 && (count < 1 || x > layers.bottom(count))) {
      static const io::Format f(
          "(/,/,/,5X,'**** FATAL ERROR ****',/,5X,'THE PILE LENGTH, ',E10.2,'(',A3,')',', EXTENDS BELOW THE',/,5X,"
          "'BOTTOM OF THE DEEPEST LAYER.')");
      ChannelSink sink(m.channels);
      write_block(sink, f, {m.pileTables.capElement.CapElementLength, m.unitLabels.SmallLength3()}, {16, 10});
      if (status == 0) status = 3;
      return false;
    }
    if (L <= count && layers.top(L) <= x) {
      nodes.FirstNode(L, e) = k;
      ++L;
    }
  }
  for (std::int32_t l = 1; l < count; ++l) nodes.LastNode(l, e) = nodes.FirstNode(l + 1, e) - 1;
  const double bottom = nodes.NodeDepth(n + 1, e);
  for (std::int32_t l = 1; l <= count; ++l)
    if (layers.bottom(l) >= bottom) nodes.LastNode(l, e) = n + 1;
  if (count >= 1) nodes.LastNode(count, e) = n + 1;
  return true;
}

}  // namespace

bool cap_element_in_use(const Model& m) {
  return m.input.capInput.EmbeddedCapOption > 0 && !cap_passive_mode(m) && m.runStatus.AnalysisType != 2;
}

void CAPLAT(Model& m, double y0, double th1, double z0, double th2, double& V1, double& V2, double& M1, double& M2,
            std::int32_t& status) {
  const std::int32_t e = m.pileTables.cap_element();
  const std::int32_t n = m.input.embeddedCap.Increments;
  const double h = m.pileTables.capElement.CapElementLength / n;
  NodeArray y{}, z{}, r{}, Es{}, pr{}, none{}, EsM{};
  for (std::int32_t k = 0; k <= n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    y[i] = y0 + k * h * th1;
    z[i] = z0 - k * h * th2;
    r[i] = std::sqrt(y[i] * y[i] + z[i] * z[i]);
  }
  // The springs come from the soil layers whatever the source of the piles' springs: the
  // element has no user curves. The cap is a pile for this one call only.
  ChannelSink sink(m.channels);
  PyPileEnv env{sink, m.runStatus.PileState};
  env.capAsPile = true;
  const auto nodes = static_cast<std::size_t>(n + 1);
  PYSOIL(m, env, 0, status, e, e, std::span<const double>(r.data(), nodes), std::span<double>(Es.data(), nodes),
         std::span<const double>(none.data(), nodes), std::span<const double>(none.data(), nodes),
         std::span<double>(EsM.data(), nodes), std::span<double>(pr.data(), nodes));
  if (status != 0) return;

  io::Channel& out = m.channels[16];
  out.write_line("");
  out.write_line(io::list_directed({std::string_view("REACTIONS CAP")}));
  double SY = 0.0, SZ = 0.0, MY = 0.0, MZ = 0.0;
  for (std::int32_t k = 0; k <= n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const double py = Es[i] * y[i], pz = Es[i] * z[i];
    out.write_line(io::list_directed({std::int64_t{k + 4}, Es[i], h}));
    trace_pair(out, "DISP  ", y[i], z[i]);
    trace_pair(out, "RES   ", py, pz);
    trace_pair(out, "FORCE ", SY, SZ);
    trace_pair(out, "MOMENT", MY, MZ);
    // Trapezoidal weights; the end nodes act at the centroids of their half spans.
    const bool end = k == 0 || k == n;
    const double c = end ? h / 2.0 : h;
    const double a = k == 0 ? h / 4.0 : (k == n ? (n - 0.25) * h : k * h);
    SY = SY + c * py;
    SZ = SZ + c * pz;
    MY = MY + c * py * a;
    MZ = MZ - c * pz * a;
  }
  trace_pair(out, "FORCE ", SY, SZ);
  trace_pair(out, "MOMENT", MY, MZ);
  V1 = -SY;
  V2 = -SZ;
  M1 = -MY;
  M2 = -MZ;
}

void CAPELEM(Model& m, double* R, const double* v, std::int32_t& status) {
  if (status != 0) return;
  const std::int32_t e = m.pileTables.cap_element();
  Matrix6 Ot, O, Rt, Rm;
  PILETRM(m.pileTables, e, Ot, O, Rt, Rm);
  double head[6], w[6];
  MATVEC6(head, O.data(), v, 1);
  MATVEC6(w, Rm.data(), head, 1);
  const std::int32_t n = m.input.embeddedCap.Increments;
  if (n < 1) return;  // the reader refuses such an element; nothing to integrate
  const double h = m.pileTables.capElement.CapElementLength / n;
  if (!element_nodes(m, e, n, h, status)) return;
  double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
  CAPLAT(m, w[1], w[5], w[2], w[4], V1, V2, M1, M2, status);
  if (status != 0) return;
  const double rows = m.pileTables.PileRowCount[pile_slot(e)];
  const double f[6] = {0.0, rows * V1, rows * V2, 0.0, rows * M2, rows * M1};
  double fc[6], fo[6];
  MATVEC6(fc, Rt.data(), f, 1);
  MATVEC6(fo, Ot.data(), fc, 1);
  for (int i = 0; i < 6; ++i) R[i] += fo[i];
}

void CAPREAC(Model& m, double* R, const double* d, std::int32_t& status) {
  for (int i = 0; i < 6; ++i) R[i] = 0.0;
  CAPELEM(m, R, d, status);
}

void FDSTEP(const double* dd, double& st, double& sr, std::int32_t f, std::int32_t it) {
  if (f == 1) return;
  if (it <= 2) {
    st = st * 1.0E-4;
    return;
  }
  if (100.0 * st > std::sqrt(dd[0] * dd[0] + dd[1] * dd[1] + dd[2] * dd[2])) st = st * 1.0E-4;
  if (100.0 * sr > std::sqrt(dd[3] * dd[3] + dd[4] * dd[4] + dd[5] * dd[5])) sr = sr * 0.01;
}

void CAPKNUM(Model& m, CapContext& c, Matrix6& K, const double* d, const double* dd, std::int32_t it,
             std::int32_t f) {
  // The base steps are single-precision constants.
  double st = m.UnitSystem == 2 ? static_cast<double>(2.54E-9f) : static_cast<double>(1.0E-7f);
  double sr = 1.0E-13;
  FDSTEP(dd, st, sr, f, it);
  double v[6] = {d[0], d[1], d[2], d[3], d[4], d[5]};
  double Rp[6][6], Rm[6][6];
  auto evaluate = [&](double* R) {
    double F[6];
    std::int32_t own = 0;
    FVEC(m, c, F, v, own);
    std::int32_t elem = 0;
    CAPREAC(m, R, v, elem);
  };
  for (int j = 0; j < 6; ++j) {
    v[j] = d[j] + (j < 3 ? st : sr);
    evaluate(Rp[j]);
    v[j] = d[j];
  }
  for (int j = 0; j < 6; ++j) {
    v[j] = d[j] - (j < 3 ? st : sr);
    evaluate(Rm[j]);
    v[j] = d[j];
  }
  for (int j = 0; j < 6; ++j) {
    const double step = j < 3 ? st : sr;
    for (int i = 0; i < 6; ++i) K[m6(i + 1, j + 1)] = (Rp[j][i] - Rm[j][i]) * 0.5 / step;
  }
}

}  // namespace pilecap
