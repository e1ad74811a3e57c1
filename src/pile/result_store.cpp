#include "pile/result_store.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/model.h"

namespace pilecap {

void NODEENV(Model& m, std::int32_t p, std::int32_t t, const std::array<NodeArray, 25>& rec) {
  if (t < 4) return;
  PileAnalysisTables& a = m.pileAnalysis;
  const bool first = m.input.envelopeControl.FirstCaseFlag == 1;
  // Each quantity's rows of one pile lie together in all three stores, as they do in
  // `rec`: quantity outside and node inside walks every array in order. Each element
  // gets the same operations as before, only the visiting order changes.
  const std::int32_t r1 = ResultSet::row_of_node(1);
  const auto count = static_cast<std::size_t>(t - 3);
  for (std::int32_t q = 1; q <= 25; ++q) {
    const double* v = &rec[static_cast<std::size_t>(q - 1)][node_index(1)];
    double* cur = &a.CaseResults.Node(q, r1, p);
    if (!a.envelopeMembers.entering) {
      std::copy_n(v, count, cur);
      continue;
    }
    double* lo = &a.MinEnvelope.Node(q, r1, p);
    double* hi = &a.MaxEnvelope.Node(q, r1, p);
    for (std::size_t k = 0; k < count; ++k) {
      cur[k] = v[k];
      // A value that is not finite ends its member without results (the case's outcome
      // checks the current store): it must not reach the envelopes.
      if (!std::isfinite(v[k])) continue;
      if (first) {
        lo[k] = v[k];
        hi[k] = v[k];
      }
      RMAX(hi[k], v[k]);
      RMIN(lo[k], v[k]);
    }
  }
}

void HDSTOR(Model& m, std::int32_t p, double sigma, const double* dg, const double* d, const double* Fg,
            const double* Fl) {
  PileAnalysisTables& a = m.pileAnalysis;
  std::array<double, HeadArrays> v{};
  for (int i = 0; i < 6; ++i) {
    v[static_cast<std::size_t>(i)] = dg[i];
    v[static_cast<std::size_t>(6 + i)] = Fg[i];
    v[static_cast<std::size_t>(13 + i)] = d[i];
    v[static_cast<std::size_t>(19 + i)] = Fl[i];
  }
  v[12] = sigma;
  v[25] = sigma;
  const bool first = m.input.envelopeControl.FirstCaseFlag == 1;
  const bool envelope = a.envelopeMembers.entering;
  for (std::int32_t i = 1; i <= HeadArrays; ++i) {
    const double x = v[static_cast<std::size_t>(i - 1)];
    a.CaseResults.Head(i, p) = x;
    if (!envelope) continue;
    if (!std::isfinite(x)) continue;  // as in NODEENV
    double& lo = a.MinEnvelope.Head(i, p);
    double& hi = a.MaxEnvelope.Head(i, p);
    if (first) {
      lo = x;
      hi = x;
    } else {
      RMAX(hi, x);
      RMIN(lo, x);
    }
  }
}

void HDSTOR2D(Model& m, std::int32_t p, double X, double Y, double th1, double a, double yh, double th2, double G1,
              double G2, double G3, double Fa, double V, double Mh, double sigma) {
  PileAnalysisTables& an = m.pileAnalysis;
  const std::pair<std::int32_t, double> values[] = {{1, X},   {2, Y},   {3, th1}, {4, G1},  {5, G2},
                                                    {6, G3},  {7, sigma}, {14, a}, {15, yh}, {16, th2},
                                                    {17, Fa}, {18, V},  {19, Mh}, {20, sigma}};
  const bool first = m.input.envelopeControl.FirstCaseFlag == 1;
  const bool envelope = an.envelopeMembers.entering;
  for (const auto& [i, x] : values) {
    an.CaseResults.Head(i, p) = x;
    if (!envelope) continue;
    if (!std::isfinite(x)) continue;  // as in NODEENV
    double& lo = an.MinEnvelope.Head(i, p);
    double& hi = an.MaxEnvelope.Head(i, p);
    if (first) {
      lo = x;
      hi = x;
    }
    RMAX(hi, x);
    RMIN(lo, x);
  }
}

void PILROT(const Model& m, std::int32_t p, double x, double y, double z, double& X, double& Y, double& Z) {
  const std::size_t s = pile_slot(p);
  const double beta = m.pileTables.arrays.Angle2[s];
  const double alpha = m.pileTables.arrays.Angle3[s];
  const double theta = m.pileTables.geometry.Rotation[s];
  const double yp = y * std::cos(theta) - z * std::sin(theta);
  const double zp = y * std::sin(theta) + z * std::cos(theta);
  X = x * std::sin(beta) - yp * std::cos(beta);
  const double e = x * std::cos(beta) + yp * std::sin(beta);
  Y = e * std::cos(alpha) - zp * std::sin(alpha);
  Z = e * std::sin(alpha) + zp * std::cos(alpha);
}

}  // namespace pilecap
