#include "pile/tz_curves.h"

#include <cmath>
#include <string_view>

#include "common/model.h"
#include "io/format.h"
#include "pile/ultfrd.h"
#include "soil/soil_defaults.h"
#include "soil/soil_props.h"

namespace pilecap {

namespace {

std::string_view kind_name(CurveKind kind) { return kind == CurveKind::LoadSettlement ? "LS" : "TR"; }

void tip_warning(WarningSink& sink, std::string_view text) {
  static const io::Format f("(/,29X,'**** WARNING ****',/,5X,A)");
  write_block(sink, f, {text}, {16, 10});
}

}  // namespace

double read_side_curve(const TzColumn& T, const TzColumn& Z, double m) {
  for (int j = 1; j < TzPoints; ++j)
    if (Z[j] > m) return T[j - 1] + (T[j] - T[j - 1]) * (m - Z[j - 1]) / (Z[j] - Z[j - 1]);
  return T[TzPoints - 1];
}

bool side_curve_at(const Model& m, std::int32_t p, std::int32_t criterion, double x, bool grounded, TzColumn& T,
                   TzColumn& Z, double& tmax, double& phi, std::int32_t& status, WarningSink& sink) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const std::int32_t g = t.PileGroupOf[slot];
  const std::int32_t pileType = t.groupProps[set_slot(g)].PileType;
  const double D = t.sections[set_slot(g)].Props[0].DiamTop;
  const double x0 = t.PileHeadDepth[slot] + t.arrays.HeadToGround[slot];
  tmax = SOILMLT(m, x, status, sink);
  if (status != 0) return false;
  if (tmax < 1.0e-10 && (pileType == 1 || pileType == 2)) {
    // Stress depth below the ground at the pile; the driven rules take 1.0 at the ground.
    const double z = x - x0;
    const double zDriven = z < 1.0e-10 ? 1.0 : z;
    double driven = 0.0, drilled = 0.0;
    if (!side_friction_defaults(m, criterion, x, zDriven, z, tmax, driven, drilled, status, sink)) return false;
    tmax = pileType == 1 ? driven : drilled;
  }
  if (grounded) tmax = 1.0e-6;
  phi = SOILBPHI(m, x, status, sink) * 180.0 / 3.1416;
  if (status != 0) return false;
  fill_transfer_curve(pileType, criterion, D, phi, tmax, T, Z, m.UnitSystem);
  return true;
}

void build_side_curves(const Model& m, std::int32_t p, CurveKind kind, SideCurves& c, std::int32_t& status,
                       WarningSink& sink) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const double x0 = t.PileHeadDepth[slot] + t.arrays.HeadToGround[slot];
  const double d = m.UnitSystem == 2 ? 0.00254 : 0.1;
  const SoilLayerRecords& layers = m.soilTables.layers;

  std::int32_t i = 0;
  auto place = [&](double x, std::int32_t criterion) {
    c.depth[static_cast<std::size_t>(i)] = x;
    c.criterion[static_cast<std::size_t>(i)] = criterion;
    ++i;
  };
  const bool ls = kind == CurveKind::LoadSettlement;
  if (ls) {
    place(x0, layers.criterion(1));
    place(x0, layers.criterion(1));
  }
  for (std::int32_t l = 1; l <= layers.LayerCount; ++l) {
    const double top = l == 1 ? x0 + d : layers.top(l) + d;
    const double bottom = layers.bottom(l);
    place(top, layers.criterion(l));
    place((top + bottom) / 2.0, layers.criterion(l));
    place(bottom - d, layers.criterion(l));
  }
  c.count = i;

  const std::int32_t grounded = ls ? 2 : 1;  // curves at or next to the ground: no resistance
  for (std::int32_t k = 0; k < c.count; ++k) {
    const std::size_t ks = static_cast<std::size_t>(k);
    if (!side_curve_at(m, p, c.criterion[ks], c.depth[ks], k < grounded, c.T[ks], c.Z[ks], c.tmax[ks], c.phi[ks],
                       status, sink))
      return;
  }
}

double side_resistance(const SideCurves& c, double x, double move) {
  const std::int32_t M = c.count;
  if (M < 1) return 0.0;
  std::int32_t i = M;
  for (std::int32_t k = 1; k <= M; ++k) {
    if (c.depth[static_cast<std::size_t>(k - 1)] >= x) {
      i = k;
      break;
    }
  }
  const std::size_t is = static_cast<std::size_t>(i - 1);
  if (c.depth[is] == x || i == M) return read_side_curve(c.T[is], c.Z[is], move);
  if (i == 1) return 0.0;
  const double lower = read_side_curve(c.T[is], c.Z[is], move);
  const double upper = read_side_curve(c.T[is - 1], c.Z[is - 1], move);
  return upper + (lower - upper) * (x - c.depth[is - 1]) / (c.depth[is] - c.depth[is - 1]);
}

void build_stiffness_table(const Model& m, std::int32_t p, CurveKind kind, StiffnessTable& s) {
  const PileTables& t = m.pileTables;
  const std::int32_t g = t.PileGroupOf[pile_slot(p)];
  const SectionTable& sec = t.sections[set_slot(g)];
  const std::int32_t S = t.groupProps[set_slot(g)].SectionCount;
  s.count = 2 * S;
  for (std::int32_t k = 1; k <= S; ++k) {
    const PileSectionProps& pr = sec.Props[section_slot(k)];
    const std::size_t a = static_cast<std::size_t>(2 * k - 2), b = a + 1;
    s.distance[a] = k == 1 ? 0.0 : sec.Props[section_slot(k - 1)].Bottom;
    s.distance[b] = pr.Bottom;
    if (kind == CurveKind::LoadSettlement) {
      // The modulus at the section's top serves both ends.
      const double E = sec.Aux[section_slot(k)].ETop;
      s.value[a] = pr.AreaTop * E;
      s.value[b] = pr.AreaBot * E;
    } else {
      s.value[a] = pr.GJTop;
      s.value[b] = pr.GJBot;
    }
  }
}

double stiffness_at(const StiffnessTable& t, double s) {
  if (t.count < 1) return 0.0;
  if (s <= t.distance[0]) return t.value[0];
  for (std::int32_t i = 1; i < t.count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (t.distance[k] >= s) {
      if (t.distance[k] == t.distance[k - 1]) return t.value[k];
      return t.value[k - 1] + (t.value[k] - t.value[k - 1]) * (s - t.distance[k - 1]) / (t.distance[k] - t.distance[k - 1]);
    }
  }
  return t.value[static_cast<std::size_t>(t.count - 1)];
}

void check_stiffness(const Model& m, std::int32_t p, CurveKind kind, const StiffnessTable& t, std::int32_t& status,
                     WarningSink& sink) {
  static const io::Format kGJ("(/,/,A,/,/)");
  static const io::Format kAE(
      "(/,29X,'**** WARNING ****',/,5X,A,' CURVE, PILE',I5,': AE OF PILE PROPERTY',I4,', SECTION',I3,"
      "' IS ZERO OR NEGATIVE')");
  const std::int32_t g = m.pileTables.PileGroupOf[pile_slot(p)];
  bool bad = false;
  for (std::int32_t k = 1; 2 * k <= t.count; ++k) {
    const double top = t.value[static_cast<std::size_t>(2 * k - 2)], bottom = t.value[static_cast<std::size_t>(2 * k - 1)];
    if (kind == CurveKind::TorqueRotation) {
      if (top <= 1.0e-6 || bottom <= 1.0e-6) {
        write_block(sink, kGJ, {"       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO"}, {16, 10});
        bad = true;
      }
    } else if (!(top > 0.0) || !(bottom > 0.0)) {
      write_block(sink, kAE, {kind_name(kind), static_cast<std::int64_t>(p), static_cast<std::int64_t>(g),
                              static_cast<std::int64_t>(k)},
                  {16, 10});
      bad = true;
    }
  }
  if (bad && status == 0) status = 37;
}

std::int32_t tip_layer(const Model& m, double x) {
  const SoilLayerRecords& layers = m.soilTables.layers;
  for (std::int32_t l = 1; l <= layers.LayerCount; ++l)
    if (layers.bottom(l) > x) return l;
  return layers.LayerCount;
}

TipPlace tip_place(const Model& m, std::int32_t p) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const double L = t.GroupPileLength[set_slot(t.PileGroupOf[slot])];
  const double Lv = m.runStatus.BatterDepthOption == 1 ? L * std::cos(t.geometry.Batter[slot]) : L;
  TipPlace tp;
  tp.x = t.PileHeadDepth[slot] + Lv;
  // Below the ground at the pile, so the tip capacity does not change when the whole
  // problem is moved down.
  tp.z = tp.x - (t.PileHeadDepth[slot] + t.arrays.HeadToGround[slot]);
  tp.layer = tip_layer(m, tp.x);
  return tp;
}

const PileSectionProps& last_section(const Model& m, std::int32_t p) {
  const PileTables& t = m.pileTables;
  const std::int32_t g = t.PileGroupOf[pile_slot(p)];
  const std::int32_t S = t.groupProps[set_slot(g)].SectionCount;
  return t.sections[set_slot(g)].Props[section_slot(S >= 1 ? S : 1)];
}

void build_tip_curve(const Model& m, std::int32_t p, CurveKind kind, bool uplift, double lastPhi, TipCurve& tip,
                     std::int32_t& status, WarningSink& sink) {
  const PileSectionProps& last = last_section(m, p);
  const TipSite site{tip_place(m, p), uplift ? 1.0e-4 : last.AreaBot, last.DiamTop};
  build_tip_curve(m, p, kind, site, lastPhi, tip, status, sink);
}

void build_tip_curve(const Model& m, std::int32_t p, CurveKind kind, const TipSite& site, double lastPhi,
                     TipCurve& tip, std::int32_t& status, WarningSink& sink) {
  const PileTables& t = m.pileTables;
  const std::int32_t g = t.PileGroupOf[pile_slot(p)];
  const std::int32_t pileType = t.groupProps[set_slot(g)].PileType;
  const double A = site.area;
  const double Dhead = t.sections[set_slot(g)].Props[0].DiamTop;
  const double Dtip = site.diameter;
  const bool si = m.UnitSystem == 2;
  const bool ls = kind == CurveKind::LoadSettlement;
  const TipPlace& tp = site.place;
  const double x = tp.x;
  std::int32_t k = m.soilTables.layers.criterion(tp.layer);

  double e50 = SOILE50(m, x);
  const double c = SOILSTR(m, x, status, sink);
  if (status != 0) return;
  if (e50 <= 0.0) E50CRIT(c, e50, k, m.UnitSystem);
  double Q = 0.0;
  if (ls) {
    Q = SOILMLT2(m, x, status, sink) * A;
    if (status != 0) return;
  }
  const double phi = SOILPHI(m, x, status, sink);
  if (status != 0) return;
  if (c > 0.1 && phi < 0.0001) k = 3;

  if (ls) {
    if (k < 4 || k == 10 || k == 13 || k == 14) {
      if (Q < 1.0e-10) Q = 9.0 * c * A;
    } else if (k == 4 || k == 7 || k == 8) {
      if (Q < 1.0e-10) {
        const double gamma = GAMAVG(m, x, status, sink);
        if (status != 0) return;
        if (pileType == 1)
          Q = bearing_factor(57.296 * phi) * tp.z * A * gamma;
        else if (phi < 0.5236)
          Q = 0.1;  // a total, not scaled by the area
        else if (phi < 0.628)
          Q = A * (si ? 1530.0 : 222.2);
        else
          Q = A * (si ? 3830.0 : 555.56);
        if (k == 7) Q = Q + 9.0 * c * A;
      }
    } else if (k == 5 || k == 6 || k == 9 || k == 11) {
      // Q already holds the input tip resistance times the area.
      if (Q < 1.0e-10) Q = 9.0 * c * A;
    }
  } else {
    if (k < 4 || k == 10 || k == 13 || k == 14) {
      Q = 9.0 * c * A;
    } else {
      const double gamma = GAMAVG(m, x, status, sink);
      if (status != 0) return;
      const double r = std::tan(0.7854 + phi / 2.0);
      Q = gamma * tp.z * A * (r * r * std::exp(3.1416 * std::tan(phi)));
      if (k == 6 || k == 9) {
        Q = SOILMLT2(m, x, status, sink) * A;
        if (status != 0) return;
        if (Q < 1.0e-10) Q = 9.0 * c * A;
      }
    }
  }

  tip.w.fill(0.0);
  tip.q.fill(0.0);
  const bool cohesive = k < 4 || k == 5 || k == 6 || k == 10 || k == 13 || k == 14;
  if (pileType != 1 && pileType != 2) return;
  auto ratios = [&](const TzColumn& wr, const TzColumn& qr) {
    for (int j = 1; j < TzPoints; ++j) {
      tip.w[j] = wr[j] * Dhead;
      tip.q[j] = qr[j] * Q;
    }
  };
  static constexpr TzColumn kDrilledW{0, 0.005, 0.01, 0.015, 0.025, 0.03, 0.04, 0.05, 0.07, 0.1};
  if (!cohesive) {
    if (pileType == 1) {
      static constexpr TzColumn w{0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
      const double e = lastPhi <= 31.0 ? 0.5 : (lastPhi <= 38.0 ? 0.333 : 0.25);
      for (int j = 1; j < TzPoints; ++j) {
        tip.w[j] = si ? w[j] * 0.0254 : w[j];
        tip.q[j] = Q * std::pow(tip.w[j] / (0.05 * Dhead), e);
      }
    } else {
      ratios(kDrilledW, {0, 0.175, 0.345, 0.485, 0.65, 0.73, 0.88, 1.015, 1.195, 1.46});
    }
    return;
  }
  if (pileType == 2) {
    ratios(kDrilledW, {0, 0.395, 0.56, 0.7, 0.865, 0.9, 0.95, 0.97, 0.98, 0.99});
    return;
  }
  if (k == 5) {
    ratios({0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2}, {0, 0.25, 0.5, 0.75, 0.9, 1, 1, 1, 1, 1});
    return;
  }
  const std::string_view which = ls ? "LS CURVE" : "TR CURVE";
  if (std::fabs(e50) < 1.0e-14) {
    status = ls ? 32 : 34;
    tip_warning(sink, std::string("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, ") + std::string(which));
    return;
  }
  if (std::fabs(Q) < 1.0e-14) {
    status = ls ? 33 : 35;
    tip_warning(sink, std::string("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, ") + std::string(which));
    return;
  }
  const double wf = 8.0 * e50 * Dtip;
  const double S2 = 0.5 * Q / std::sqrt(2.0 * e50 * Dtip);
  for (int j = 2; j <= 8; ++j) {
    tip.w[static_cast<std::size_t>(j - 1)] = (j - 1) * wf / 8.0;
    tip.q[static_cast<std::size_t>(j - 1)] = S2 * std::sqrt(tip.w[static_cast<std::size_t>(j - 1)]);
  }
  tip.w[8] = wf;
  tip.q[8] = Q;
  tip.w[9] = 10.0 * wf;
  tip.q[9] = Q;
}

double tip_load(const TipCurve& tip, double w) {
  for (int j = 0; j < TzPoints; ++j) {
    if (tip.w[j] >= w) {
      if (j == 0) return 0.0;
      return tip.q[j - 1] + (tip.q[j] - tip.q[j - 1]) * (w - tip.w[j - 1]) / (tip.w[j] - tip.w[j - 1]);
    }
  }
  // Beyond the last point the last segment goes on.
  return tip.q[8] + (tip.q[9] - tip.q[8]) * (w - tip.w[8]) / (tip.w[9] - tip.w[8]);
}

WalkResult tz_walk(const WalkSetup& s, double w, double* P, double* wEnd) {
  WalkResult res;
  P[0] = s.tip != nullptr ? tip_load(*s.tip, w) : 0.0;
  wEnd[0] = w;
  double xs = s.xs0;
  double guess = w;
  for (std::int32_t r = 1; r <= s.n; ++r) {
    const double Pr = P[r - 1], wr = wEnd[r - 1];
    const double AE = stiffness_at(*s.stiffness, s.L - (r - 0.5) * s.h);
    double P1 = 0.0, w1 = 0.0;
    for (std::int32_t ev = 1;; ++ev) {
      const double t = side_resistance(*s.curves, xs, s.moveScale * guess);
      P1 = Pr + t * s.forceFactor;
      w1 = wr + (Pr + (P1 - Pr) / 2.0) * s.h / AE;
      const double e = wr + ((Pr + P1) / 2.0 + Pr) * 0.25 * s.h / AE;
      if (ev > res.evaluations) res.evaluations = ev;
      if (!(std::fabs(e - guess) > 1.0e-4)) break;
      if (ev >= MaxSegmentEvaluations) {
        res.status = 36;
        res.segment = r;
        return res;
      }
      guess = e;
    }
    P[r] = P1;
    wEnd[r] = w1;
    guess = w1;
    xs = xs - s.dxs;
  }
  return res;
}

WalkSetup walk_setup(const Model& m, std::int32_t p, CurveKind kind, const TransferWork& w) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const std::int32_t g = t.PileGroupOf[slot];
  const std::int32_t n = t.GroupIncrements[set_slot(g)];
  const double L = t.GroupPileLength[set_slot(g)];
  const double D = t.sections[set_slot(g)].Props[0].DiamTop;
  const double h = L / n;
  WalkSetup s;
  s.n = n;
  s.L = L;
  s.h = h;
  s.curves = &w.side;
  s.stiffness = &w.stiffness;
  if (kind == CurveKind::TorqueRotation) {
    const double R = D / 2.0;
    s.xs0 = L - h / 2.0;
    s.dxs = h;
    s.moveScale = R;
    s.forceFactor = 3.1416 * D * R * h;
    return s;
  }
  const double hv = m.runStatus.BatterDepthOption == 1 ? L * std::cos(t.geometry.Batter[slot]) / n : h;
  s.xs0 = t.PileHeadDepth[slot] + n * hv - hv / 2.0;
  s.dxs = hv;
  s.forceFactor = 3.1416 * D * h;
  s.tip = &w.tip;
  return s;
}

void walk_warning(WarningSink& sink, CurveKind kind, std::int32_t p, double tipMove, std::int32_t segment) {
  static const io::Format f(
      "(/,29X,'**** WARNING ****',/,5X,A,' CURVE, PILE',I5,': ITERATION OF SEGMENT',I5,"
      "' DOES NOT SETTLE AT TIP MOVEMENT',1PE12.4)");
  write_block(sink, f, {kind_name(kind), static_cast<std::int64_t>(p), static_cast<std::int64_t>(segment), tipMove},
              {16, 10});
}

}  // namespace pilecap
