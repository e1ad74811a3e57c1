#include "soil/soil_props.h"

#include <cmath>
#include <string>

#include "common/model.h"
#include "io/format.h"

namespace pilecap {

namespace {

constexpr double kTiny = 1e-20;

struct Column {
  const ProfileColumn& d;  // depths
  const ProfileColumn& v;  // values
  std::int32_t n;          // points
};

Column property(const Model& m, const ProfileColumn& v) {
  const SoilProfiles& p = m.soilTables.profiles;
  return {p.PropertyDepth, v, p.PropertyCount};
}

enum class Found { value, below };

// Linear value on the segment ending at point i; a segment of zero length (a first
// layer of no thickness with x above it) gives its upper value.
double segment(const Column& c, std::int32_t i, double x) {
  const double d0 = at(c.d, i - 1), d1 = at(c.d, i);
  if (d1 == d0) return at(c.v, i - 1);
  return at(c.v, i - 1) + (at(c.v, i) - at(c.v, i - 1)) / (d1 - d0) * (x - d0);
}

// The search of the mean and lower-value rules. Needs n >= 2.
Found point_rule(const Column& c, double x, bool lowerValue, double& out) {
  for (std::int32_t i = 2; i <= c.n; ++i) {
    if (!(at(c.d, i) >= x)) continue;
    if (x == at(c.d, c.n)) {
      out = at(c.v, i);
      return Found::value;
    }
    if (x != at(c.d, i)) {
      out = segment(c, i, x);
      return Found::value;
    }
    // x is point i, which is not the deepest: i + 1 exists.
    if (at(c.d, i + 1) == at(c.d, i)) {
      const double a = at(c.v, i), b = at(c.v, i + 1);
      if (lowerValue)
        out = b < kTiny ? a : b;
      else if (b < kTiny)
        out = a;
      else if (a < kTiny)
        out = b;
      else
        out = (a + b) / 2.0;
      return Found::value;
    }
    out = at(c.v, i);
    return Found::value;
  }
  out = 0.0;
  return Found::below;
}

// Mean rule without a range check: below the deepest point the deepest value.
double mean_unchecked(const Column& c, double x) {
  if (c.n < 2) return 0.0;
  double v = 0.0;
  if (point_rule(c, x, false, v) == Found::below) return at(c.v, c.n);
  return v;
}

Found strict_search(const Column& c, double x, double tol, double& out) {
  out = 0.0;
  if (c.n < 2) return Found::below;
  std::int32_t i = 0;
  for (std::int32_t j = 2; j <= c.n; ++j)
    if (at(c.d, j) > x) {
      i = j;
      break;
    }
  if (i == 0) {
    if (!(at(c.d, c.n) >= x)) return Found::below;
    i = c.n;
  }
  const double s = at(c.d, i) - at(c.d, i - 1);
  if (s < tol)
    out = (at(c.v, i - 1) + at(c.v, i)) / 2.0;
  else
    out = at(c.v, i - 1) + (x - at(c.d, i - 1)) * (at(c.v, i) - at(c.v, i - 1)) / s;
  return Found::value;
}

void store(std::int32_t& status, std::int32_t code) {
  if (status == 0) status = code;
}

// A double as a list-directed write shows it: 17 significant digits in 25 columns.
std::string free_real(double v) {
  static const io::Format fixed("(1PG25.17E3)");
  static const io::Format scaled("(1PE25.16E3)");
  const double a = std::fabs(v);
  const bool exponent = v != 0.0 && (a < 0.1 || a >= 1e17);
  return (exponent ? scaled : fixed).to_string({v});
}

// The "beyond the extent" warning blocks of the lookups, one layout each as the
// reports give them; every block goes to channel 16, and all but the strength
// average's to channel 10 after it.
enum class Beyond { UnitWeight, Strength, StrengthAverage, Phi, SideFriction, Tip, Bphi };

void warn_beyond(WarningSink& sink, Beyond what, double x) {
  static const io::Format f[] = {
      io::Format("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT OF/',5X,"
                 "'THE INPUT CURVE FOR UNIT WEIGHT')"),
      io::Format("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.1,' IS BEYOND THE EXTENT OF',/,5X,"
                 "'THE INPUT STRENGTH CURVE')"),
      io::Format("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT OF THE/',5X,"
                 "'INPUT CURVE FOR STRENGTH')"),
      io::Format("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.1,' IS BEYOND THE EXTENT OF',/,5X,"
                 "'THE INPUT PHI CURVE')"),
      io::Format("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,' IS BEYOND THE EXTENT OF',/,5X,"
                 "'THE INPUT MAX. LOAD TRANSFER')"),
      io::Format("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT OF/',5X,"
                 "'THE INPUT MAX. LOAD TRANSFER')"),
      io::Format("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT OF/',5X,"
                 "'THE INPUT STRENGTH CURVE, BPHI')"),
  };
  const io::Format& layout = f[static_cast<std::size_t>(what)];
  if (what == Beyond::StrengthAverage) {
    write_block(sink, layout, {x}, {16});
  } else {
    write_block(sink, layout, {x}, {16, 10});
  }
}

// The lookups by the strict search: the value, or else their warning block and `code`.
double strict_lookup(const Model& m, const ProfileColumn& values, double x, Beyond what, std::int32_t code,
                     std::int32_t& status, WarningSink& sink) {
  const Column c = property(m, values);
  double v = 0.0;
  if (strict_search(c, x, m.runConstants.TolDepth, v) == Found::value) return v;
  if (what == Beyond::SideFriction) {
    // A free-format line ahead of the block: x, the point count and the deepest depth.
    const double deepest = c.n >= 1 ? at(c.d, c.n) : 0.0;
    sink.line(16, " " + free_real(x) + io::format_int(c.n, 12) + " " + free_real(deepest));
  }
  warn_beyond(sink, what, x);
  store(status, code);
  return 0.0;
}

// Strength by the lower-value rule; false below the deepest point (or without points).
bool strength_at(const Model& m, double x, double& s) {
  const Column c = property(m, m.soilTables.profiles.Strength);
  s = 0.0;
  if (c.n < 2) return false;
  return point_rule(c, x, true, s) == Found::value;
}

// Trapezoid mean of a column from the first layer's top down to x (L = x - top > 0).
// `below` is set when x lies below the deepest point; the sum then covers the profile.
double trapezoid_mean(const Column& c, double x, double L, double tol, bool& below) {
  below = false;
  double sum = 0.0;
  for (std::int32_t i = 2; i <= c.n; ++i) {
    const double d0 = at(c.d, i - 1), d1 = at(c.d, i);
    const double v0 = at(c.v, i - 1), v1 = at(c.v, i);
    if (d1 > x) {
      const double s = d1 - d0;
      if (s < tol) return sum;
      return sum + 0.5 * ((x - d0) / L) * (2.0 * v0 + (x - d0) * (v1 - v0) / s);
    }
    sum += 0.5 * (v1 + v0) * (d1 - d0) / L;
  }
  if (!(at(c.d, c.n) >= x)) below = true;
  return sum;
}

}  // namespace

double GAMAVG(const Model& m, double x, std::int32_t& status, WarningSink& sink) {
  const SoilProfiles& p = m.soilTables.profiles;
  const Column c{p.UnitWeightDepth, p.UnitWeight, p.UnitWeightCount};
  if (c.n < 2) {
    warn_beyond(sink, Beyond::UnitWeight, x);
    store(status, 22);
    return 0.0;
  }
  const double top = m.soilTables.layers.top(1);
  const double L = x - top;
  if (top > x) return 0.0;
  if (L < m.runConstants.TolDepth) {
    for (std::int32_t i = 1; i <= c.n; ++i)
      if (at(c.v, i) > 0.0) return at(c.v, i);
    return at(c.v, c.n);
  }
  bool below = false;
  const double v = trapezoid_mean(c, x, L, m.runConstants.TolDepth, below);
  if (!below) return v;
  warn_beyond(sink, Beyond::UnitWeight, x);
  store(status, 22);
  return 0.0;
}

double STRAVG(const Model& m, double x, std::int32_t& status, WarningSink& sink) {
  const Column c = property(m, m.soilTables.profiles.Strength);
  if (c.n < 2) {
    warn_beyond(sink, Beyond::StrengthAverage, x);
    return 0.0;
  }
  const double top = m.soilTables.layers.top(1);
  const double L = x - top;
  if (top > x) return 0.0;
  if (L < m.runConstants.TolDepth) {
    double s = 0.0;
    if (point_rule(c, x, true, s) == Found::value) return s;
    warn_beyond(sink, Beyond::Strength, x);
    store(status, 23);
    return 0.0;
  }
  bool below = false;
  const double v = trapezoid_mean(c, x, L, m.runConstants.TolDepth, below);
  if (!below) return v;
  warn_beyond(sink, Beyond::StrengthAverage, x);
  // Below the profile the strength is held at its deepest value.
  return v + at(c.v, c.n) * (x - at(c.d, c.n)) / L;
}

double SOILSTR(const Model& m, double x, std::int32_t& status, WarningSink& sink) {
  double s = 0.0;
  if (strength_at(m, x, s)) return s;
  warn_beyond(sink, Beyond::Strength, x);
  store(status, 23);
  return 0.0;
}

double SOILPHI(const Model& m, double x, std::int32_t& status, WarningSink& sink) {
  const Column c = property(m, m.soilTables.profiles.FrictionAngle);
  double v = 0.0;
  if (c.n >= 2 && point_rule(c, x, false, v) == Found::value) return v;
  warn_beyond(sink, Beyond::Phi, x);
  store(status, 24);
  return 0.0;
}

double SOILMLT(const Model& m, double x, std::int32_t& status, WarningSink& sink) {
  return strict_lookup(m, m.soilTables.profiles.SideFriction, x, Beyond::SideFriction, 25, status, sink);
}

double SOILMLT2(const Model& m, double x, std::int32_t& status, WarningSink& sink) {
  return strict_lookup(m, m.soilTables.profiles.TipResistance, x, Beyond::Tip, 26, status, sink);
}

double SOILBPHI(const Model& m, double x, std::int32_t& status, WarningSink& sink) {
  return strict_lookup(m, m.soilTables.profiles.FrictionAngle, x, Beyond::Bphi, 27, status, sink);
}

double SOILK(const Model& m, double x) { return mean_unchecked(property(m, m.soilTables.values.SubgradeModulus), x); }
double SOILER(const Model& m, double x) { return mean_unchecked(property(m, m.soilTables.values.RockModulus), x); }
double SOILE50(const Model& m, double x) { return mean_unchecked(property(m, m.soilTables.profiles.Strain), x); }
double SOILRQD(const Model& m, double x) { return mean_unchecked(property(m, m.soilTables.profiles.JOrRqd), x); }
double SOILJ(const Model& m, double x) { return SOILRQD(m, x); }

double SOILKD(const Model& m, double x, WarningSink& sink) {
  const Column c = property(m, m.soilTables.values.SubgradeModulus);
  if (c.n < 2) return 0.0;
  if (at(c.d, 1) > x) return 0.0;
  double k = mean_unchecked(c, x);
  if (std::fabs(k) > 1e-4) return k;
  double s = 0.0;
  if (!strength_at(m, x, s)) {
    warn_beyond(sink, Beyond::Strength, x);
    s = 0.0;
  }
  if (m.UnitSystem == 2) s = s / 6.895;
  if (s <= 3.47)
    k = 50.0;
  else if (s <= 6.94)
    k = 100.0;
  else if (s <= 13.9)
    k = 500.0;
  else if (s <= 27.8)
    k = 1000.0;
  else
    k = 2000.0;
  if (m.UnitSystem == 2) k = k * 271.5;
  return k;
}

}  // namespace pilecap
