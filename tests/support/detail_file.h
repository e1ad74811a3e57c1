// Reads what a spatial run writes on the detail file (channel 14, internal units, 9
// significant digits): per set of results (a load case, a combination or an envelope)
// the cap load and displacement of TABLE L and, per pile, Section A: the global and local
// head lines and the node rows under the selection row. And the balance of a set: the
// pile-head forces in cap axes (head values 7 to 9) summed over the piles against the
// cap load, the head moments (10 to 12) plus r x F of each head against the cap moments.
// It ties the printed tables to the cap solution without restating either.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_dir.h"

namespace pilecap::testing {

// One number of the detail file. A three-digit exponent is written without its E
// ("1.00000000-105"); such a number reads back all the same. NaN when unreadable.
inline double detail_number(const std::string& t) {
  const char* s = t.c_str();
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s) return std::numeric_limits<double>::quiet_NaN();
  if (*end == '+' || *end == '-') {
    char* e2 = nullptr;
    const long ex = std::strtol(end, &e2, 10);
    if (*e2 != '\0') return std::numeric_limits<double>::quiet_NaN();
    v = std::strtod((std::string(s, static_cast<std::size_t>(end - s)) + "E" + std::to_string(ex)).c_str(), nullptr);
  } else if (*end != '\0') {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return v;
}

inline std::vector<double> detail_numbers(const std::string& line) {
  std::istringstream s(line);
  std::vector<double> v;
  std::string t;
  while (s >> t) v.push_back(detail_number(t));
  return v;
}

struct DetailPile {
  int pile = 0;
  std::array<double, 26> head{};  // head values 1 to 25 at head[k]
  std::vector<int> quantities;    // the node quantities of the selection row, in column order
  std::vector<std::vector<double>> rows;  // per node from the head: depth, then the selected values

  int column(int q) const {
    const auto at = std::find(quantities.begin(), quantities.end(), q);
    return at == quantities.end() ? -1 : static_cast<int>(at - quantities.begin()) + 1;
  }
  // Quantity q at table node j (0 at the head); NaN when q is not printed.
  double node(int q, std::size_t j) const {
    const int c = column(q);
    return c < 0 ? std::numeric_limits<double>::quiet_NaN() : rows.at(j).at(static_cast<std::size_t>(c));
  }
};

struct DetailSet {
  std::string heading;  // "LOAD CASE :     1", "LOAD CASE ENV : 2", ...
  std::vector<double> load, displacement;  // TABLE L, six each
  std::vector<double> passive;             // an embedded cap's |Y|, |Z| and level of the resultant
  std::vector<DetailPile> piles;
};

inline std::vector<DetailSet> read_detail(const fs::path& file) {
  std::vector<DetailSet> sets;
  const auto lines = lines_of(file);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.rfind("LOAD CASE", 0) == 0 || l.rfind("LOAD COMB", 0) == 0) {
      if (l.find(':') != std::string::npos) sets.push_back({l, {}, {}, {}, {}});
      continue;
    }
    if (sets.empty() || k + 1 >= lines.size()) continue;
    DetailSet& s = sets.back();
    if (l == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") s.load = detail_numbers(lines[k + 1]);
    if (l == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") s.displacement = detail_numbers(lines[k + 1]);
    if (l == "* PASSIVE RESISTANCE IN PILE CAP *") s.passive = detail_numbers(lines[k + 1]);
    if (l.rfind("* PILE GROUP *", 0) == 0) {
      DetailPile p;
      p.pile = std::atoi(l.c_str() + 14);
      s.piles.push_back(p);
    }
    if (s.piles.empty()) continue;
    DetailPile& p = s.piles.back();
    if (l == "       * PILE TOP DISP. AND REACT. GLOBAL" || l == "       * PILE TOP DISP. AND REACT. LOCAL") {
      const auto v = detail_numbers(lines[k + 1]);
      const std::size_t first = l.find("GLOBAL") != std::string::npos ? 1 : 14;
      for (std::size_t i = 0; i < 12 && i < v.size(); ++i) p.head[first + i] = v[i];
      if (v.size() == 13) p.head[13] = v[12];
    }
    if (l == "        * EFFECTS FOR LATERALLY LOADED PILE *   ") {
      const auto sel = detail_numbers(lines[k + 1]);
      for (std::size_t q = 1; q < sel.size(); ++q)
        if (sel[q] == 1.0) p.quantities.push_back(static_cast<int>(q));
      for (std::size_t j = k + 2; j < lines.size() && lines[j].rfind("      ", 0) == 0; ++j) {
        auto v = detail_numbers(lines[j]);
        if (v.size() != p.quantities.size() + 1) break;
        p.rows.push_back(std::move(v));
      }
    }
  }
  return sets;
}

// A pile head in cap axes, inches.
using HeadAt = std::array<double, 3>;

// Head forces and moments summed over the piles, with r x F of each head, against the
// cap load; under an embedded cap the piles carry it less the passive push of its line.
// Forces share one scale, the sizes of the terms that cancel; moments the larger of theirs
// and the forces acting over 10 ft, since a lone pile at the origin or a free-turning head
// balances moments near zero. `tol` is relative to these scales: a
// converged case passes, a missing pile or a wrong sign does not.
inline void expect_cap_balance(const DetailSet& s, const std::vector<HeadAt>& heads, double tol,
                               const std::string& label) {
  ASSERT_EQ(s.load.size(), 6u) << label;
  ASSERT_EQ(s.piles.size(), heads.size()) << label;
  std::array<double, 6> sum{}, scale{};
  if (s.passive.size() == 3) {
    // An embedded cap: the soil in front of it pushes against the movement, so the piles
    // carry the load less that push (its moment about the origin from the level of the
    // resultant).
    ASSERT_EQ(s.displacement.size(), 6u) << label;
    const double Y = -std::copysign(s.passive[0], s.displacement[1] >= 0.0 ? 1.0 : -1.0);
    const double Z = -std::copysign(s.passive[1], s.displacement[2] >= 0.0 ? 1.0 : -1.0);
    const double at = s.passive[2];
    const std::array<double, 6> push{0.0, Y, Z, 0.0, -at * Z, at * Y};
    for (std::size_t i = 0; i < 6; ++i) sum[i] -= push[i];
  }
  for (std::size_t p = 0; p < heads.size(); ++p) {
    const auto& v = s.piles[p].head;
    const double X = heads[p][0], Y = heads[p][1], Z = heads[p][2];
    const double Fx = v[7], Fy = v[8], Fz = v[9];
    const std::array<double, 6> term{Fx, Fy, Fz, v[10] + Y * Fz - Z * Fy, v[11] + Z * Fx - X * Fz,
                                     v[12] + X * Fy - Y * Fx};
    for (std::size_t i = 0; i < 6; ++i) {
      sum[i] += term[i];
      scale[i / 3 * 3] += std::fabs(term[i]);
    }
  }
  for (std::size_t i = 0; i < 6; ++i) {
    const double sc = i < 3 ? std::max(scale[0], 1.0) : std::max({scale[3], 120.0 * scale[0], 1.0});
    EXPECT_NEAR(sum[i], s.load[i], tol * sc) << label << " component " << i + 1;
  }
}

// The plane analysis on the same file: per solved set the three cap loads and
// displacements of TABLE L and each row's global head line (X, Y, rotation, G1, G2,
// moment, stress: Section A in its plane form).
struct PlaneDetailSet {
  std::array<double, 3> load{}, D{};
  std::vector<std::vector<double>> heads;
  std::vector<double> passive;  // an embedded cap's force (signed as the movement) and its level
};

inline std::vector<PlaneDetailSet> read_plane_detail(const fs::path& file) {
  std::vector<PlaneDetailSet> out;
  const auto lines = lines_of(file);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") {
      out.emplace_back();
      const auto v = detail_numbers(lines[i + 1]);
      for (std::size_t k = 0; k < 3 && k < v.size(); ++k) out.back().load[k] = v[k];
    } else if (l == "* DISPLACEMENT OF PILE CAP AT ORIGIN *" && !out.empty()) {
      const auto v = detail_numbers(lines[i + 1]);
      for (std::size_t k = 0; k < 3 && k < v.size(); ++k) out.back().D[k] = v[k];
    } else if (l == "       * PILE TOP DISP. AND REACT. GLOBAL" && !out.empty()) {
      out.back().heads.push_back(detail_numbers(lines[i + 1]));
    } else if (l == "* PASSIVE RESISTANCE IN PILE CAP *" && !out.empty()) {
      out.back().passive = detail_numbers(lines[i + 1]);
    }
  }
  return out;
}

// A row's head (x depth, y horizontal, inches) and the piles it stands for.
struct PlaneRowHead {
  double x = 0, y = 0, count = 1;
};

// The rows' head forces (one pile each) balance the cap load: sum n (G1, G2) against
// the forces and sum n (M + x G2 - y G1) against the moment, relative to the load; under an
// embedded cap with the soil's passive push at its level.
inline void expect_plane_balance(const PlaneDetailSet& s, const std::vector<PlaneRowHead>& rows, double tol) {
  ASSERT_EQ(s.heads.size(), rows.size());
  double X = 0, Y = 0, M = 0, arm = 0;
  if (s.passive.size() == 2) {
    Y = s.passive[0];
    M = s.passive[0] * s.passive[1];
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& h = s.heads[r];
    ASSERT_EQ(h.size(), 7u);
    const double n = rows[r].count, x = rows[r].x, y = rows[r].y;
    X += n * h[3];
    Y += n * h[4];
    M += n * (h[5] + x * h[4] - y * h[3]);
    arm = std::max({arm, std::fabs(x), std::fabs(y)});
  }
  const double scale = std::max({std::fabs(s.load[0]), std::fabs(s.load[1]), 1.0});
  EXPECT_NEAR(X, s.load[0], tol * scale);
  EXPECT_NEAR(Y, s.load[1], tol * scale);
  EXPECT_NEAR(M, s.load[2], tol * std::max(std::fabs(s.load[2]), std::max(arm, 1.0) * scale));
}

}  // namespace pilecap::testing
