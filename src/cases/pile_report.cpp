#include "cases/pile_report.h"

#include <algorithm>
#include <cmath>

#include "common/field_writers.h"
#include "common/units.h"

namespace pilecap {

namespace {

std::string fixed_field(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

bool force_class(std::int32_t q) { return q >= 9 && q <= 23; }

}  // namespace

void ReportText::real(std::int32_t w, std::int32_t d, double x) { append_report_real(text, w, d, x); }

void ReportText::integer(std::int32_t w, std::int64_t n) {
  if (w < 1) return;
  std::string s = std::to_string(n);
  if (static_cast<std::int32_t>(s.size()) > w) {
    text.append(static_cast<std::size_t>(w), '*');
    return;
  }
  text.append(static_cast<std::size_t>(w) - s.size(), ' ');
  text.append(s);
}

void ReportText::blanks(std::int32_t n) {
  if (n > 0) text.append(static_cast<std::size_t>(n), ' ');
}

void ReportText::a10(std::string_view s) {
  text.push_back(' ');
  text.append(fixed_field(s, 10));
  text.push_back(' ');
}

void ReportText::a6(std::string_view s) {
  text.push_back(' ');
  text.append(fixed_field(s, 6));
  text.push_back(' ');
}

void ReportText::put(const io::Format& f, std::initializer_list<io::Item> items) {
  f.append_records(text, std::span<const io::Item>(items.begin(), items.size()));
}

void ReportText::put(const io::Format& f, const std::vector<io::Item>& items) {
  f.append_records(text, std::span<const io::Item>(items.data(), items.size()));
}

void emit(io::Channel& ch, ReportText& t) {
  if (!t.text.empty()) {
    // Every buffer ends its last line; write_line adds that terminator itself.
    std::string_view s(t.text);
    if (s.back() == '\n') s.remove_suffix(1);
    ch.write_line(s);
  }
  t.text.clear();
}

void form_work_set(const Model& m, const ResultSet& rs, std::int32_t p, PileWorkSet& w) {
  const PileTables& pt = m.pileTables;
  const std::int32_t set = pt.PileGroupOf[pile_slot(p)];
  w.pile = p;
  for (std::int32_t k = 1; k <= 25; ++k) w.head[static_cast<std::size_t>(k - 1)] = rs.Head(k, p);
  // A pile outside every property set (models built without sets) shows its head
  // only; n never reaches past the node rows the record holds.
  const bool known = set >= 1 && static_cast<std::size_t>(set) <= pt.GroupIncrements.size() &&
                     static_cast<std::size_t>(set) <= pt.groupProps.size();
  w.n = known ? std::clamp(pt.GroupIncrements[set_slot(set)], 0, std::max(rs.rows - 4, 0)) : 0;
  w.h = known ? pt.groupProps[set_slot(set)].IncrementLength : 0.0;
  w.axialCurve = pt.arrays.LsCurve[pile_slot(p)];
  // The pile routines number their nodes from 1 at the head; table node j (0 at the
  // head) is their node j+1, read in place from the head's row to the tip's.
  const std::int32_t headRow = ResultSet::row_of_node(1);
  if (w.n + headRow <= rs.rows) {
    w.values = &rs.NodeStore[rs.node_index(1, headRow, p)];
    w.stride = static_cast<std::size_t>(rs.rows);
  } else {
    // No node rows for this pile in the set (n is 0 then): its node shows zeros.
    w.zeros.assign(25 * static_cast<std::size_t>(w.n + 1), 0.0);
    w.values = w.zeros.data();
    w.stride = static_cast<std::size_t>(w.n + 1);
  }
}

void prtsel_clear(PrintFlags& flags, std::int32_t axialArg, std::int32_t distSwitch, std::int32_t analysisType,
                  std::int32_t currentComb) {
  auto clear = [&](std::initializer_list<int> qs) {
    for (int q : qs) flags[static_cast<std::size_t>(q - 1)] = 0;
  };
  if (analysisType == 2) clear({3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23});
  if (axialArg > 0 || distSwitch == 0) clear({1, 5, 6, 7, 8, 18});
  if (currentComb == 0) clear({24, 25});
}

PrintFlags PRTSEL(const Model& m, std::int32_t mode, std::int32_t axialArg, std::int32_t distSwitch,
                  std::int32_t analysisType) {
  PrintFlags flags{};
  const std::int32_t comb = m.pileAnalysis.caseFlags.CurrentComb;
  const InputTables& in = m.input;
  if (mode == 0) {
    if (comb == 0) {
      const std::int32_t c = in.loadCaseTables.Running;
      if (c >= 1 && c <= static_cast<std::int32_t>(in.loadCaseTables.Case.size()))
        flags = in.loadCaseTables.Case[static_cast<std::size_t>(c - 1)].PrintFlags;
    } else if (comb <= static_cast<std::int32_t>(in.loadCombTables.Comb.size())) {
      flags = in.loadCombTables.Comb[static_cast<std::size_t>(comb - 1)].PrintFlags;
    }
  } else {
    flags = comb == 0 ? in.caseListOptions.Cases : in.caseListOptions.Combinations;
  }
  prtsel_clear(flags, axialArg, distSwitch, analysisType, comb);
  return flags;
}

void COLHEAD(const ColumnHeads& heads, std::int32_t mode, const PrintFlags& flags, ReportText& out) {
  // The heading starts by ending the current line: with none open that is a line of
  // one blank.
  out.eol();
  for (int r = 1; r <= 3; ++r) {
    if (mode == 0) {
      out.blanks(2);
      out.a10(heads.Depth[static_cast<std::size_t>(r - 1)]);
    } else {
      out.blanks(3);
      out.a6(heads.Pile[r == 1 ? 0 : 1]);
    }
    for (int q = 1; q <= 25; ++q)
      if (flags[static_cast<std::size_t>(q - 1)] > 0) out.a10(heads.quantity(q, r));
    out.eol();
  }
  if (mode == 0) {
    out.blanks(2);
    out.a10(heads.DepthRule);
  } else {
    out.blanks(3);
    out.a6(heads.PileRule);
  }
  for (int q = 1; q <= 25; ++q)
    if (flags[static_cast<std::size_t>(q - 1)] > 0) out.a10(heads.DepthRule);
  out.eol();
}

void DEPTHTAB(const Model& m, const PrintFlags& flags, std::int32_t increment, const PileWorkSet& w,
              ReportText& out) {
  const std::int32_t k = std::min(increment, w.n);
  // Room for every row at once, so the text grows once.
  const std::int32_t rows = k > 0 ? w.n / k + 1 : 1;
  const auto columns = static_cast<std::size_t>(std::count_if(flags.begin(), flags.end(), [](std::int32_t f) { return f > 0; }));
  out.text.reserve(out.text.size() + static_cast<std::size_t>(rows) * (13 + 12 * columns + 2));
  std::array<char, 500> buffer{};
  std::int32_t next = 0;
  for (std::int32_t j = 0; j <= w.n; ++j) {
    if (j != next) continue;
    next += k;
    std::int32_t column = 1;
    BFBLNK(buffer, 1, column);
    BFREAL(buffer, 12, 4, OUTFT(m, static_cast<double>(j) * w.h), column);
    for (std::int32_t q = 1; q <= 25; ++q) {
      if (flags[static_cast<std::size_t>(q - 1)] <= 0) continue;
      const double v = w.node(q, j);
      BFREAL(buffer, 12, 4, force_class(q) ? OUTKIP(m, v) : v, column);
    }
    const auto used = static_cast<std::size_t>(std::min<std::int32_t>(column - 1, 500));
    out.line(std::string_view(buffer.data(), used));
    if (k <= 0) break;
  }
}

void PTABWR(const Model& m, const PileWorkSet& w, ReportText& out) {
  static const io::Format kSelect("(I10,25I5)");
  static const io::Format kRow("(6X,1P,26G16.8)");
  PrintFlags flags;
  flags.fill(1);
  prtsel_clear(flags, w.axialCurve, m.runControl.AxialDistSwitch, m.runStatus.AnalysisType,
               m.pileAnalysis.caseFlags.CurrentComb);
  // Room for the selection record and every row at once, so the text grows once.
  const auto columns = static_cast<std::size_t>(1 + std::count(flags.begin(), flags.end(), 1));
  out.text.reserve(out.text.size() + 128 + static_cast<std::size_t>(w.n + 1) * (6 + 16 * columns + 1));
  std::vector<io::Item> items;
  items.reserve(26);
  items.emplace_back(std::int64_t{25});
  for (std::int32_t f : flags) items.emplace_back(std::int64_t{f});
  out.put(kSelect, items);
  auto clean = [](double v) { return std::fabs(v) < 1.0e-50 ? 0.0 : v; };
  for (std::int32_t j = 0; j <= w.n; ++j) {
    items.clear();
    items.emplace_back(clean(static_cast<double>(j) * w.h));
    for (std::int32_t q = 1; q <= 25; ++q)
      if (flags[static_cast<std::size_t>(q - 1)] == 1) items.emplace_back(clean(w.node(q, j)));
    out.put(kRow, items);
  }
}

void PILEMNMX(const Model& m, const PileWorkSet& w, ReportText& out) {
  static const io::Format kValues("(1X,I8,2X,25(2X,E12.5))");
  static const io::Format kDepths("(1X,4X,'x(',A2,')',1X,25(3X,F11.4))");
  std::array<double, 25> lo{}, hi{}, xlo{}, xhi{};
  for (std::int32_t j = 0; j <= w.n; ++j) {
    const double x = static_cast<double>(j) * w.h;
    for (std::size_t i = 0; i < 25; ++i) {
      const double v = w.node(static_cast<std::int32_t>(i + 1), j);
      if (j == 0) {
        lo[i] = hi[i] = v;
        xlo[i] = xhi[i] = 0.0;
        continue;
      }
      if (v < lo[i]) {
        lo[i] = v;
        xlo[i] = x;
      }
      if (v > hi[i]) {
        hi[i] = v;
        xhi[i] = x;
      }
    }
  }
  const std::string_view depthUnit = m.unitLabels.LargeLength2();
  auto write = [&](const std::array<double, 25>& v, const std::array<double, 25>& x) {
    std::vector<io::Item> items;
    items.reserve(26);
    items.emplace_back(std::int64_t{w.pile});
    for (std::size_t i = 0; i < 25; ++i) items.emplace_back(force_class(static_cast<std::int32_t>(i + 1)) ? OUTKIP(m, v[i]) : v[i]);
    out.put(kValues, items);
    items.clear();
    items.emplace_back(depthUnit);
    for (std::size_t i = 0; i < 25; ++i) items.emplace_back(OUTFT(m, x[i]));
    out.put(kDepths, items);
  };
  write(lo, xlo);
  write(hi, xhi);
}

}  // namespace pilecap
