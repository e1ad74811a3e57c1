// Reaction of one user-typed p-y curve at a deflection: linear between its points,
// held flat at the last point's reaction beyond it.
#pragma once

#include <cstdint>

#include "common/soil_tables.h"

namespace pilecap {

// a >= 0 is the deflection magnitude. A curve of one point gives that point's p.
inline double user_curve_p(const UserPyCurve& c, double a) {
  const std::int32_t n = c.PointCount;
  if (n < 1) return 0.0;
  for (std::int32_t k = 1; k < n; ++k) {  // 0-based: points 2..n
    const double yk = c.Y[static_cast<std::size_t>(k)];
    if (yk >= a) {
      if (a == yk) return c.P[static_cast<std::size_t>(k)];
      const double y0 = c.Y[static_cast<std::size_t>(k - 1)], p0 = c.P[static_cast<std::size_t>(k - 1)];
      return p0 + (c.P[static_cast<std::size_t>(k)] - p0) * (a - y0) / (yk - y0);
    }
  }
  return c.P[static_cast<std::size_t>(n - 1)];
}

// Ultimate reaction of a curve: its last point's p.
inline double user_curve_ultimate(const UserPyCurve& c) {
  return c.PointCount < 1 ? 0.0 : c.P[static_cast<std::size_t>(c.PointCount - 1)];
}

}  // namespace pilecap
