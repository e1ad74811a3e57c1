// Spatial runs of linear piles made from the input (user load-settlement, torque-rotation
// and p-y curves: ka = 1e6 lb/in, kt = 1e6 lb-in/rad, Es = 1000 lb/in2, EI 7.5e10 lb-in2,
// n = 100 over 100 ft), so that the cap and pile answers can be worked out by hand or
// by a small dense solve, and readers of what such a run writes on the detail file.
#pragma once

#include <array>
#include <sstream>
#include <vector>

#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/input_builder.h"

namespace pilecap::testing {

using Vec6 = std::array<double, 6>;

// A pile head at (Y, Z) ft with its connection code and BETA, ALPHA, THETA in degrees.
struct PileAt {
  double Y = 0, Z = 0;
  int conn = 2;
  double beta = 90, alpha = 0, theta = 0;
};

// The linear pile's curves in place of the minimal input's lists: options 5-7 on, the
// first pile as the base on p-y set 1 and load-settlement curve 1 (and torque-rotation
// curve 1 for a spatial run), head at the ground; the pile list is emptied for the caller.
inline InputPile linear_base(InputTables& in, bool torsion) {
  in.Option[5] = 1;
  in.Option[6] = 1;
  in.Option[7] = 1;
  in.LsList.clear();
  in.TrList.clear();
  InputPile base = in.piles.Pile[0];
  base.PySet = 1;
  base.LsCurve = 1;
  base.GenLsIndex = 0;
  if (torsion) {
    base.TrCurve = 1;
    base.GenTrIndex = 0;
  }
  base.HeadToGround = 0.0;
  in.piles.Pile.clear();
  return base;
}

// A spatial run of linear piles with their heads at the cap's level, n increments over
// `lengthFt`, the curves given down to `lastCurveFt` and the soil to `soilBottomFt`; its
// load cases are those of the minimal input until the caller sets them.
inline RunInput linear_piles(const std::vector<PileAt>& piles, int increments = 100, double lengthFt = 100.0,
                            double soilBottomFt = 120.0, double lastCurveFt = 110.0) {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  const InputPile base = linear_base(in, true);
  for (const PileAt& p : piles) {
    InputPile q = base;
    q.HeadY = p.Y;
    q.HeadZ = p.Z;
    q.ConnY = q.ConnZ = p.conn;
    q.Beta = p.beta;
    q.Alpha = p.alpha;
    q.Theta = p.theta;
    in.piles.Pile.push_back(q);
  }
  in.piles.Count = static_cast<std::int32_t>(piles.size());
  make_linear_pile(in, increments, lengthFt, soilBottomFt, lastCurveFt);
  return s;
}

// One spatial run of linear piles, one case per load.
inline RunInput linear_run(const std::vector<PileAt>& piles, const std::vector<Vec6>& loads) {
  RunInput s = linear_piles(piles);
  InputTables& in = s.in;
  LoadCase proto = in.loadCaseTables.Case[0];
  proto.Tolerance = 1e-10;
  in.loadCaseTables.Case.clear();
  for (const Vec6& v : loads) {
    LoadCase c = proto;
    c.Loads = {load_of(v)};
    c.LoadCount = 1;
    in.loadCaseTables.Case.push_back(c);
  }
  return s;
}

// The cap displacements of every solved case on channel 14.
inline std::vector<Vec6> detail_displacements(const fs::path& file) {
  std::vector<Vec6> out;
  const auto lines = lines_of(file);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != "* DISPLACEMENT OF PILE CAP AT ORIGIN *") continue;
    std::istringstream in(lines[i + 1]);
    Vec6 v{};
    for (double& x : v) in >> x;
    out.push_back(v);
  }
  return out;
}

// The line after the last line `heading` of a run file ("" without one).
inline std::string line_after(const fs::path& file, const std::string& heading) {
  const auto lines = lines_of(file);
  std::string d;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == heading) d = lines[i + 1];
  return d;
}

// The pile heads in cap axes, inches (every head lies in the plane X = 0).
inline std::vector<HeadAt> heads_of(const std::vector<PileAt>& piles) {
  std::vector<HeadAt> h;
  for (const PileAt& p : piles) h.push_back({0.0, 12.0 * p.Y, 12.0 * p.Z});
  return h;
}

// Every load case on the detail file balances its cap load. The cases converge to 1e-10,
// so what is left is the rounding of the printed 9 digits.
inline void expect_cases_balance(const fs::path& detail, const std::vector<PileAt>& piles, std::size_t cases) {
  std::size_t checked = 0;
  for (const DetailSet& s : read_detail(detail)) {
    if (s.heading.rfind("LOAD CASE :", 0) != 0) continue;
    expect_cap_balance(s, heads_of(piles), 1e-8, s.heading);
    ++checked;
  }
  EXPECT_EQ(checked, cases);
}

// A plane pile row: head at depth X and horizontal distance Y (ft), batter from the
// vertical (degrees), the piles it stands for and its connection code.
struct RowAt {
  double X = 0, Y = 0, batter = 0;
  int count = 1;
  int conn = 2;
};

// The plane twin of linear_run: rows of the linear pile, one case per load (vertical
// force, horizontal force, moment about Z).
inline RunInput linear_rows(const std::vector<RowAt>& rows, const std::vector<std::array<double, 3>>& loads) {
  RunInput s = minimal_plane();
  InputTables& in = s.in;
  const InputPile base = linear_base(in, false);
  for (const RowAt& r : rows) {
    InputPile q = base;
    q.HeadX = r.X;
    q.HeadY = r.Y;
    q.BatterAngle = r.batter;
    q.RowPileCount = r.count;
    q.ConnZ = r.conn;
    in.piles.Pile.push_back(q);
  }
  in.piles.Count = static_cast<std::int32_t>(rows.size());
  make_linear_pile(in, 100, 100.0, 120.0, 110.0);
  LoadCase proto = in.loadCaseTables.Case[0];
  proto.Tolerance = 1e-10;
  in.loadCaseTables.Case.clear();
  for (const auto& v : loads) {
    LoadCase c = proto;
    ConcentratedLoad q;
    q.Fx = v[0];
    q.Fy = v[1];
    q.Mz = v[2];
    c.Loads = {q};
    c.LoadCount = 1;
    in.loadCaseTables.Case.push_back(c);
  }
  return s;
}

}  // namespace pilecap::testing
