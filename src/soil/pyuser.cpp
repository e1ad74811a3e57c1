// PYUSER: the soil springs of a pile from its own typed p-y curves, in the laterally
// loaded pile's node layout (entries 4..n+4).
#include <algorithm>
#include <cmath>

#include "common/model.h"
#include "io/format.h"
#include "soil/py_user.h"
#include "soil/pysoil.h"
#include "soil/pysoil_frame.h"

namespace pilecap {

void PYUSER(Model& m, PyPileEnv& env, std::int32_t p, std::span<const double> y, std::span<double> Es,
            std::span<const double> m1, std::span<const double> m2, std::span<double> EsM, std::span<double> pr) {
  pyframe::Call c(m, env);
  const std::int32_t grp = m.pileTables.PileGroupOf[pile_slot(p)];
  pyframe::derive(c, grp, p, p);
  const double h = m.pileTables.groupProps[set_slot(grp)].IncrementLength;
  if (c.ctx == 0 || c.ctx == 1) m.lateralSoil.ground(p) = c.ground;
  // After the call the ground depth is head-relative, as after PYSOIL, so that every
  // reader of it sees one quantity.
  struct Finish {
    Model& m;
    const pyframe::Call& c;
    ~Finish() {
      if (c.ctx == 0 || c.ctx == 1) m.lateralSoil.ground(c.p) = c.headToGround;
    }
  } finish{m, c};

  const std::int32_t s = std::abs(m.pileTables.arrays.PySet[pile_slot(p)]);
  const auto& sets = m.soilTables.userPy.Set;
  const UserPySet* set = (s >= 1 && static_cast<std::size_t>(s) <= sets.size()) ? &sets[static_cast<std::size_t>(s - 1)]
                                                                                 : nullptr;
  const std::int32_t count =
      set ? std::min<std::int32_t>(set->CurveCount, static_cast<std::int32_t>(set->Curve.size())) : 0;
  auto curve = [&](std::int32_t i) -> const UserPyCurve& { return set->Curve[static_cast<std::size_t>(i - 1)]; };
  auto fail = [&]() {
    static const io::Format f("(//,A,A,I5)");
    write_block(env.sink, f,
                {std::string_view("  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"),
                 std::string_view(", PILE GROUP = "), std::int64_t{p}},
                {16, 10});
    env.pileState = 5;
  };

  std::int32_t cp = 2;
  // Curves c_lo..c_hi for depth X; false when the set ends above it.
  auto search = [&](double X, std::int32_t& lo, std::int32_t& hi) {
    if (count < 1) return false;
    if (X < curve(1).Depth) {
      lo = hi = 1;  // above the first curve: that curve alone, never an extrapolation
      return true;
    }
    while (cp <= count && curve(cp).Depth < X) ++cp;
    if (cp > count) {
      // A single curve reaches exactly its own depth.
      if (count == 1 && curve(1).Depth == X) {
        lo = hi = 1;
        return true;
      }
      return false;
    }
    hi = cp;
    lo = curve(cp).Depth == X ? cp : cp - 1;
    return true;
  };

  for (int pass = c.passive ? 0 : 1; pass < 2; ++pass) {
    const bool cap = pass == 0;
    const std::int32_t i0 = 4, i1 = cap ? 4 : c.n + 4;
    for (std::int32_t i = i0; i <= i1; ++i) {
      const auto ix = static_cast<std::size_t>(i - 1);
      const double xi = (i - 4) * h;
      double pm = 1.0, ym = 1.0;
      bool factors = false;
      if (c.useDepthFactors) {
        std::int32_t fs = 0;
        PYFACTOR(m, p, fs, xi, pm, ym);
        factors = fs >= 1;
      }
      const double X = cap ? 0.99 * c.headDepth : xi + c.headDepth;
      if (X < 0.0) {
        Es[ix] = 0.0;
        continue;
      }
      std::int32_t lo = 0, hi = 0;
      if (!search(X, lo, hi)) {
        fail();
        return;
      }
      double mag = 0.0, v;
      if (cap) {
        v = m.lateralSoil.CapLateralMovement;
      } else {
        v = y[ix];
        if (c.movement) {
          mag = c.analysisType == 2 ? m1[ix] : std::sqrt(m1[ix] * m1[ix] + m2[ix] * m2[ix]);
          v = y[ix] - mag;
        }
      }
      double a = std::fabs(v);
      if (a < 1e-14) a = 1e-14;
      auto E = [&](double P) {
        double e = c.rfp * P / (a * c.rfy);
        if (factors) e = e * pm / ym;
        return e;
      };
      const double Phi = user_curve_p(curve(hi), a), Plo = user_curve_p(curve(lo), a);
      const double Ehi = E(Phi);
      double es = Ehi, Pint = Phi;
      if (lo < hi) {
        const double t = (curve(hi).Depth - X) / (curve(hi).Depth - curve(lo).Depth);
        es = Ehi - (Ehi - E(Plo)) * t;
        Pint = Phi - (Phi - Plo) * t;
      }
      Es[ix] = es;
      if (cap) {
        m.lateralSoil.cap_reaction(p) = Pint;
        continue;
      }
      if (c.movement) EsM[ix] = es * mag;
      double r = c.rfp * Phi;
      r = y[ix] <= mag ? r : -r;
      if (factors) r = r * pm;
      pr[ix] = r;
    }
  }
}

}  // namespace pilecap
