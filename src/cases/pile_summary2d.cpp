// The plane forms of the pile scratch records and of the across-pile summary.
#include <string_view>

#include "cases/pile_summary.h"
#include "common/field_writers.h"
#include "common/units.h"

namespace pilecap {

void write_head_records2d(const Model& m, const PileWorkSet& w, ReportText& out) {
  static const io::Format kDisp("(5X,I6,6X,1P,3(G12.5,2X))");
  static const io::Format kForce("(5X,I6,6X,1P,3(G12.5,2X),G12.5)");
  auto hv = [&](int k) { return w.head[static_cast<std::size_t>(k - 1)]; };
  auto disp = [&](int first) { out.put(kDisp, {std::int64_t{w.pile}, hv(first), hv(first + 1), hv(first + 2)}); };
  auto force = [&](int first) {
    out.put(kForce, {std::int64_t{w.pile}, OUTKIP(m, hv(first)), OUTKIP(m, hv(first + 1)),
                     OUTKIP(m, hv(first + 2)), OUTKIP(m, hv(7))});
  };
  disp(1);
  force(4);
  disp(14);
  force(17);
}

namespace {

// The column headings of tables (G, I), G 1 or 2: on the summary file after an empty
// line with the pile column, on the case summary file without either.
void plane_heading(Model& m, std::int32_t g, std::int32_t i, bool summary30) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view L2 = u.SmallLength2(), rad = u.Radian(), F3 = u.OutForce3(), dash = u.Dash();
  io::Channel& ch = m.channels[summary30 ? 30 : 18];
  const std::string_view label = summary30 ? "            " : " PILE GROUP ";
  static const io::Format kDispG18("(/,6X,A,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',A3,2X)");
  static const io::Format kDispG30("(6X,A,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',A3,2X)");
  static const io::Format kDispL18("(/,6X,A,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,2X)");
  static const io::Format kDispL30("(6X,A,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,2X)");
  static const io::Format kForceG18(
      "(/,6X,A,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1)");
  static const io::Format kForceG30(
      "(6X,A,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1)");
  static const io::Format kForceL18(
      "(/,6X,A,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1)");
  static const io::Format kForceL30(
      "(6X,A,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1)");
  if (i == 1) {
    const io::Format& f = g == 1 ? (summary30 ? kDispG30 : kDispG18) : (summary30 ? kDispL30 : kDispL18);
    ch.write(f, {label, L2, L2, rad});
  } else {
    const io::Format& f = g == 1 ? (summary30 ? kForceG30 : kForceG18) : (summary30 ? kForceL30 : kForceL18);
    ch.write(f, {label, F3, F3, F3, dash, L2, F3, u.Slash(), L2, u.Power(), u.Two()});
  }
  static const io::Format kRule3("(7X,A,3(2X,'***********'))");
  static const io::Format kRule4("(7X,A,2(2X,'***********'),2X,'************',2X,'****************')");
  const std::string_view rule = summary30 ? std::string_view("          ") : std::string_view("**********");
  ch.write(i == 1 ? kRule3 : kRule4, {rule});
}

void extreme_rows(io::Channel& ch, const RunningExtremes& e) {
  static const io::Format kPiles("(7X,'  Pile G. ',2X,6(I6,7X),I8)");
  for (int which = 0; which < 2; ++which) {
    const auto& vals = which == 0 ? e.lo : e.hi;
    const auto& piles = which == 0 ? e.loPile : e.hiPile;
    WRBLNK(ch, 7);
    ch.append(which == 0 ? "  MINIMUM " : "  MAXIMUM ");
    WRBLNK(ch, 2);
    for (double v : vals) {
      WRREAL(ch, 11, 4, v);
      WRBLNK(ch, 2);
    }
    WREOL(ch);
    std::vector<io::Item> items;
    for (std::int32_t p : piles) items.emplace_back(std::int64_t{p});
    ch.write(kPiles, std::span<const io::Item>(items.data(), items.size()));
  }
}

}  // namespace

void summary_row2d(ReportText& out, const ScratchPile& s, std::int32_t g, std::int32_t i, const PrintFlags& flags) {
  if (g == 3) {
    summary_row(out, s, g, i, flags);
    return;
  }
  const std::int32_t cols = i == 1 ? 3 : 4;
  const std::size_t rec = static_cast<std::size_t>((g - 1) * 2 + (i == 1 ? 0 : 1));
  const auto& v = s.head[rec];
  out.blanks(7);
  out.integer(6, s.headPile[rec]);
  out.blanks(6);
  for (std::int32_t c = 0; c < cols; ++c) {
    out.real(11, 4, v[static_cast<std::size_t>(c)]);
    out.blanks(2);
  }
  out.eol();
}

void TOPTAB2D(Model& m, std::int32_t g, std::int32_t i, const std::vector<ScratchPile>& piles,
              const PrintFlags& flags) {
  if (g == 3) {
    TOPTAB(m, g, i, piles, flags);
    return;
  }
  io::Channel& sum = m.channels[18];
  toptab_titles(m, g, i);
  plane_heading(m, g, i, false);
  plane_heading(m, g, i, true);
  const std::int32_t cols = i == 1 ? 3 : 4;
  const std::size_t rec = static_cast<std::size_t>((g - 1) * 2 + (i == 1 ? 0 : 1));
  pile_rows(sum, piles, [&](ReportText& out, const ScratchPile& s) {
    append_summary_row(out, s, g, i, flags, true);
  });
  RunningExtremes e;
  for (const ScratchPile& s : piles) MINMAXP(s.pile, cols, s.head[rec].data(), e);
  sum.write_line("");
  if (piles.empty()) return;
  extreme_rows(sum, e);
  extreme_rows(m.channels[30], e);
}

void TOPSUM2D(Model& m, const std::vector<ScratchPile>& piles, const PrintFlags& flags) {
  summary_tables(m, piles, flags, 2, TOPTAB2D);
}

}  // namespace pilecap
