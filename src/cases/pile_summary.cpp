#include "cases/pile_summary.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/field_writers.h"
#include "common/units.h"

namespace pilecap {

void write_head_records(const Model& m, const PileWorkSet& w, ReportText& out) {
  static const io::Format kDisp("(5X,I6,6X,1P,6(G12.5,2X))");
  static const io::Format kForce("(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)");
  auto hv = [&](int k) { return w.head[static_cast<std::size_t>(k - 1)]; };
  auto disp = [&](int first) {
    std::vector<io::Item> items{std::int64_t{w.pile}};
    for (int k = first; k < first + 6; ++k) items.emplace_back(hv(k));
    out.put(kDisp, items);
  };
  auto force = [&](int first) {
    std::vector<io::Item> items{std::int64_t{w.pile}};
    for (int k = first; k < first + 6; ++k) items.emplace_back(OUTKIP(m, hv(k)));
    items.emplace_back(OUTKIP(m, hv(13)));
    out.put(kForce, items);
  };
  disp(1);
  force(7);
  disp(14);
  force(20);
}

namespace {

// Columns first..first+len-1 (1-based) of a record, blank-padded past its end, as a
// formatted read sees a short record.
std::string columns(std::string_view line, std::size_t first, std::size_t len) {
  std::string s;
  if (first - 1 < line.size()) s = line.substr(first - 1, len);
  s.resize(len, ' ');
  return s;
}

// The part of columns first..first+len-1 (1-based) that the record holds: a read
// ignores blanks, so the blank padding past the record's end need not be made.
std::string_view field_of(std::string_view line, std::size_t first, std::size_t len) {
  if (first - 1 >= line.size()) return {};
  return line.substr(first - 1, len);
}

// The field without its blanks, into t (room for kFieldChars); false when longer.
constexpr std::size_t kFieldChars = 64;
bool squeeze(std::string_view field, char* t, std::size_t& n) {
  n = 0;
  for (char c : field) {
    if (c == ' ') continue;
    if (n == kFieldChars) return false;
    t[n++] = c;
  }
  return true;
}

bool read_int_field(std::string_view field, std::int32_t& value) {
  char t[kFieldChars];
  std::size_t n = 0;
  if (!squeeze(field, t, n) || n == 0) return false;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == n) return false;
  for (std::size_t k = i; k < n; ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  if (n - i > 9) return false;
  std::int32_t v = 0;
  std::from_chars(t + i, t + n, v);
  value = t[0] == '-' ? -v : v;
  return true;
}

}  // namespace

bool read_real_field(std::string_view field, double& value) {
  char t[kFieldChars];
  std::size_t n = 0;
  if (!squeeze(field, t, n) || n == 0) return false;
  const std::string_view tv(t, n);
  std::size_t i = 0;
  // The number rebuilt for from_chars (correctly rounded, as strtod): no leading '+',
  // the exponent after an 'e'.
  char num[2 * kFieldChars + 2];
  std::size_t k = 0;
  const bool minus = t[0] == '-';
  if (t[i] == '+' || t[i] == '-') ++i;
  if (minus) num[k++] = '-';
  const std::string_view rest = tv.substr(i);
  for (const char* word : {"NaN", "NAN", "nan", "Inf", "INF", "inf", "Infinity", "INFINITY", "infinity"}) {
    if (rest == word) {
      const std::string w(tv);
      value = std::strtod(w.c_str(), nullptr);
      return true;
    }
  }
  std::size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) {
    num[k++] = t[i++];
    ++digits;
  }
  if (i < n && t[i] == '.') {
    num[k++] = t[i++];
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) {
      num[k++] = t[i++];
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < n) {
    num[k++] = 'e';
    const char c = t[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      if (i < n && (t[i] == '+' || t[i] == '-')) num[k++] = t[i++];
    } else if (c == '+' || c == '-') {
      num[k++] = t[i++];  // an exponent too wide for its letter
    } else {
      return false;
    }
    std::size_t ed = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) {
      num[k++] = t[i++];
      ++ed;
    }
    if (ed == 0 || i != n) return false;
  }
  const auto r = std::from_chars(num, num + k, value);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone out of range; strtod gives inf or a denormal/0.
    const std::string w(num, k);
    value = std::strtod(w.c_str(), nullptr);
  }
  return true;
}

namespace {

// One pile's eight records (recs[0..7], the file's records first..first+7); false with
// the reason on the first unreadable field.
bool parse_pile(const std::string_view* recs, std::size_t first, std::int32_t p, ScratchPile& s, std::string& reason,
                bool plane) {
  auto bad = [&](std::size_t record, const char* what) {
    reason = "RECORD " + std::to_string(record) + ": " + what;
    return false;
  };
  for (std::size_t r = 0; r < 4; ++r) {
    const std::size_t rec = first + r;
    const std::string_view line = recs[r];
    std::int32_t pile = 0;
    if (!read_int_field(field_of(line, 6, 6), pile) || pile != p) return bad(rec, "PILE NUMBER UNREADABLE OR OUT OF ORDER");
    s.headPile[r] = pile;
    const std::size_t count = plane ? ((r % 2 == 0) ? 3 : 4) : ((r % 2 == 0) ? 6 : 7);
    for (std::size_t v = 0; v < count; ++v)
      if (!read_real_field(field_of(line, 16 + 14 * v, 14), s.head[r][v])) return bad(rec, "VALUE UNREADABLE");
  }
  s.pile = s.headPile[0];
  for (std::size_t r = 0; r < 2; ++r) {
    const std::size_t at = 4 + 2 * r;
    const std::size_t rec = first + at;
    const std::string_view values = recs[at];
    const std::string_view depths = recs[at + 1];
    std::int32_t pile = 0;
    if (!read_int_field(field_of(values, 1, 9), pile) || pile != p) return bad(rec, "PILE NUMBER UNREADABLE OR OUT OF ORDER");
    auto& v = r == 0 ? s.min : s.max;
    auto& x = r == 0 ? s.minDepth : s.maxDepth;
    for (std::size_t q = 0; q < 25; ++q)
      if (!read_real_field(field_of(values, 14 + 14 * q, 12), v[q])) return bad(rec, "VALUE UNREADABLE");
    (r == 0 ? s.minPile : s.maxPile) = pile;
    (r == 0 ? s.minLabel : s.maxLabel) = columns(depths, 6, 5);
    for (std::size_t q = 0; q < 25; ++q)
      if (!read_real_field(field_of(depths, 15 + 14 * q, 11), x[q])) return bad(rec + 1, "DEPTH UNREADABLE");
  }
  return true;
}

}  // namespace

bool parse_scratch(const std::vector<std::string>& lines, std::int32_t pileCount, std::vector<ScratchPile>& out,
                   std::string& reason, bool plane) {
  return parse_scratch(std::vector<std::string_view>(lines.begin(), lines.end()), pileCount, out, reason, plane);
}

bool parse_scratch(const std::vector<std::string_view>& lines, std::int32_t pileCount, std::vector<ScratchPile>& out,
                   std::string& reason, bool plane) {
  out.assign(static_cast<std::size_t>(std::max(pileCount, 0)), ScratchPile{});
  const std::size_t expected = 8 * out.size();
  if (lines.size() != expected) {
    reason = std::to_string(lines.size()) + " RECORDS READ, " + std::to_string(expected) + " EXPECTED";
    return false;
  }
  // The first failure in pile order is the one reported.
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!parse_pile(lines.data() + 8 * i, 8 * i + 1, static_cast<std::int32_t>(i + 1), out[i], reason, plane))
      return false;
  return true;
}

bool parse_pile_scratch(std::string_view text, std::int32_t pile, ScratchPile& out, std::string& reason, bool plane) {
  std::array<std::string_view, 8> recs;
  std::size_t count = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (count == recs.size()) {
      ++count;
      break;
    }
    recs[count++] = text.substr(0, end);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (count != recs.size()) {
    reason = "PILE " + std::to_string(pile) + ": " + (count > recs.size() ? "MORE THAN" : std::to_string(count)) +
             " RECORDS WRITTEN, 8 EXPECTED";
    return false;
  }
  const auto first = 8 * static_cast<std::size_t>(std::max(pile - 1, 0)) + 1;
  return parse_pile(recs.data(), first, pile, out, reason, plane);
}

void MINMAXP(std::int32_t p, std::int32_t m, const double* values, RunningExtremes& e) {
  const auto n = static_cast<std::size_t>(m);
  if (p == 1) {
    e.lo.assign(values, values + n);
    e.hi.assign(values, values + n);
    e.loPile.assign(n, 1);
    e.hiPile.assign(n, 1);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (values[i] > e.hi[i]) {
      e.hi[i] = values[i];
      e.hiPile[i] = p;
    }
    if (values[i] < e.lo[i]) {
      e.lo[i] = values[i];
      e.loPile[i] = p;
    }
  }
}

namespace {

void put(io::Channel& ch, const io::Format& f, std::initializer_list<io::Item> items) { ch.write(f, items); }

// The two-line heading of the pile-top tables; on the case summary file the pile
// column is blank.
void top_heading(Model& m, std::int32_t g, std::int32_t i, bool summary30) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view L2 = u.SmallLength2(), rad = u.Radian(), F3 = u.OutForce3(), dash = u.Dash();
  io::Channel& ch = m.channels[summary30 ? 30 : 18];
  std::string label = i == 3 || (g == 2 && i == 2) ? " PILE GROUP " : " PILE GROUP  ";
  if (summary30) label.assign(label.size(), ' ');
  if (i == 1) {
    static const io::Format kG18("(/,5X,A,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
                                 "'ROT. Y,',A3,3X,'ROT. Z,',A3,2X)");
    static const io::Format kG30("(5X,A,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
                                 "'ROT. Y,',A3,3X,'ROT. Z,',A3,2X)");
    static const io::Format kL18("(/,5X,A,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
                                 "'ROT. y,',A3,3X,'ROT. z,',A3,2X)");
    static const io::Format kL30("(5X,A,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
                                 "'ROT. y,',A3,3X,'ROT. z,',A3,2X)");
    const io::Format& f = g == 1 ? (summary30 ? kG30 : kG18) : (summary30 ? kL30 : kL18);
    put(ch, f, {std::string_view(label), L2, L2, L2, rad, rad, rad});
  } else if (i == 2 && g == 1) {
    static const io::Format k18("(/,5X,A,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,A2,1X,"
                                "'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2)");
    static const io::Format k30("(5X,A,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,A2,1X,"
                                "'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2)");
    put(ch, summary30 ? k30 : k18, {std::string_view(label), F3, F3, F3, F3, dash, L2, F3, dash, L2, F3, dash, L2});
  } else if (i == 2) {
    static const io::Format k18("(/,5X,A,'  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,1X,"
                                "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2)");
    static const io::Format k30("(5X,A,'  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,1X,"
                                "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2)");
    put(ch, summary30 ? k30 : k18, {std::string_view(label), F3, F3, F3, F3, dash, L2, F3, dash, L2, F3, dash, L2});
  } else {
    static const io::Format k18("(/,5X,A,2X,'STRESS,',A3,A1,A2,A2,A1)");
    put(ch, k18, {std::string_view(label), F3, u.Slash(), L2, u.Power(), u.Two()});
  }
  static const io::Format kRule6("(6X,A,6(2X,'***********'))");
  static const io::Format kRule1("(6X,A,2X,'****************')");
  const std::string_view rule = summary30 ? std::string_view("          ") : std::string_view("**********");
  put(ch, i == 3 ? kRule1 : kRule6, {rule});
}

void pile_numbers(io::Channel& ch, const std::vector<std::int32_t>& piles, std::size_t first) {
  static const io::Format kPiles("(5X,'  Pile N. ',4X,6(I6,7X),I7)");
  std::vector<io::Item> items;
  for (std::size_t k = first; k < piles.size(); ++k) items.emplace_back(std::int64_t{piles[k]});
  ch.write(kPiles, std::span<const io::Item>(items.data(), items.size()));
}

}  // namespace

void summary_row(ReportText& out, const ScratchPile& s, std::int32_t g, std::int32_t i, const PrintFlags& flags) {
  const std::int32_t mcols = g == 3 ? 25 : (i == 3 ? 7 : 6);
  const std::size_t rec = static_cast<std::size_t>((g - 1) * 2 + (i == 1 ? 0 : 1));
  if (g <= 2) {
    const auto& v = s.head[rec];
    out.blanks(5);
    out.integer(6, s.headPile[rec]);
    out.blanks(5);
    for (std::int32_t c = i == 3 ? 7 : 1; c <= mcols; ++c) out.real(13, 4, v[static_cast<std::size_t>(c - 1)]);
    out.eol();
  } else {
    const auto& v = i == 1 ? s.min : s.max;
    const auto& x = i == 1 ? s.minDepth : s.maxDepth;
    out.blanks(1);
    out.integer(8, i == 1 ? s.minPile : s.maxPile);
    out.blanks(1);
    for (std::size_t q = 0; q < 25; ++q)
      if (flags[q] > 0) out.real(12, 4, v[q]);
    out.eol();
    out.blanks(5);
    out.append(i == 1 ? s.minLabel : s.maxLabel);
    for (std::size_t q = 0; q < 25; ++q)
      if (flags[q] > 0) out.real(12, 4, x[q]);
    out.eol();
  }
}

void form_summary_rows(ScratchPile& s, const PrintFlags& flags, bool plane) {
  ReportText out;
  out.text.swap(s.rows);
  out.text.clear();
  s.rowsFormed = false;
  static constexpr std::int32_t kTables[7][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}};
  for (const auto& t : kTables) {
    // The plane has no stress table of its own: the stress is a column of its reactions.
    if (!(plane && t[0] == 2 && t[1] == 3)) {
      if (plane) summary_row2d(out, s, t[0], t[1], flags);
      else summary_row(out, s, t[0], t[1], flags);
    }
    s.rowEnd[summary_table(t[0], t[1])] = static_cast<std::uint32_t>(out.text.size());
  }
  out.text.swap(s.rows);
  s.rowsFormed = true;
}

void append_summary_row(ReportText& out, const ScratchPile& s, std::int32_t g, std::int32_t i, const PrintFlags& flags,
                        bool plane) {
  if (s.rowsFormed) {
    const std::size_t t = summary_table(g, i);
    const std::size_t from = t == 0 ? 0 : s.rowEnd[t - 1];
    out.append(std::string_view(s.rows).substr(from, s.rowEnd[t] - from));
  } else if (plane) {
    summary_row2d(out, s, g, i, flags);
  } else {
    summary_row(out, s, g, i, flags);
  }
}

void toptab_titles(Model& m, std::int32_t g, std::int32_t i) {
  io::Channel& sum = m.channels[18];
  io::Channel& cs = m.channels[30];
  if (g <= 2 && i == 1) {
    static const io::Format k18("(7X,'* PILE TOP DISPLACEMENTS *')");
    static const io::Format kG("(/,7X,'* PILE TOP DISPLACEMENTS, GLOBAL *')");
    static const io::Format kL("(/,7X,'* PILE TOP DISPLACEMENTS, LOCAL *')");
    sum.write(k18, {});
    cs.write(g == 1 ? kG : kL, {});
  } else if (g <= 2 && i == 2) {
    static const io::Format k18("(/,7X,'* PILE TOP REACTIONS *')");
    static const io::Format kG("(/,7X,'* PILE TOP REACTIONS, GLOBAL *')");
    static const io::Format kL("(/,7X,'* PILE TOP REACTIONS, LOCAL *')");
    sum.write(k18, {});
    cs.write(g == 1 ? kG : kL, {});
  } else if (g == 3) {
    static const io::Format kMin("(/,7X,'* MINIMUM VALUES AND LOCATIONS *')");
    static const io::Format kMax("(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')");
    sum.write(i == 1 ? kMin : kMax, {});
  }
}

void TOPTAB(Model& m, std::int32_t g, std::int32_t i, const std::vector<ScratchPile>& piles,
            const PrintFlags& flags) {
  io::Channel& sum = m.channels[18];
  io::Channel& cs = m.channels[30];
  toptab_titles(m, g, i);
  // Headings.
  ReportText head;
  if (g <= 2) {
    top_heading(m, g, i, false);
    if (i != 3) top_heading(m, g, i, true);
  } else {
    COLHEAD(m.columnHeads, 1, flags, head);
    emit(sum, head);
    if (i == 1) {
      COLHEAD(m.columnHeads, 2, flags, head);
      emit(cs, head);
    }
  }

  const std::int32_t mcols = g == 3 ? 25 : (i == 3 ? 7 : 6);
  const std::size_t rec = static_cast<std::size_t>((g - 1) * 2 + (i == 1 ? 0 : 1));
  pile_rows(sum, piles, [&](ReportText& out, const ScratchPile& s) {
    append_summary_row(out, s, g, i, flags, false);
  });
  RunningExtremes e;
  for (const ScratchPile& s : piles)
    MINMAXP(s.pile, mcols, g <= 2 ? s.head[rec].data() : (i == 1 ? s.min : s.max).data(), e);
  sum.write_line("");
  if (piles.empty()) return;

  if (g <= 2) {
    const std::size_t first = i == 3 ? 6 : 0;
    std::vector<io::Channel*> targets{&sum};
    if (i != 3) targets.push_back(&cs);
    for (io::Channel* ch : targets) {
      for (int which = 0; which < 2; ++which) {
        const auto& vals = which == 0 ? e.lo : e.hi;
        WRBLNK(*ch, 5);
        ch->append(which == 0 ? "  MINIMUM  " : "  MAXIMUM  ");
        for (std::size_t c = first; c < vals.size(); ++c) WRREAL(*ch, 13, 4, vals[c]);
        WREOL(*ch);
        pile_numbers(*ch, which == 0 ? e.loPile : e.hiPile, first);
      }
    }
  } else {
    for (io::Channel* ch : {&sum, &cs}) {
      const auto& vals = i == 1 ? e.lo : e.hi;
      const auto& where = i == 1 ? e.loPile : e.hiPile;
      WRBLNK(*ch, 6);
      ch->append(i == 1 ? "Min." : "Max.");
      for (std::size_t q = 0; q < 25; ++q)
        if (flags[q] > 0) WRREAL(*ch, 12, 4, vals[q]);
      WREOL(*ch);
      WRBLNK(*ch, 3);
      ch->append("Pile N.  ");
      for (std::size_t q = 0; q < 25; ++q) {
        if (flags[q] <= 0) continue;
        WRINT(*ch, 6, where[q]);
        WRBLNK(*ch, 6);
      }
      WREOL(*ch);
    }
  }
}

void summary_tables(Model& m, const std::vector<ScratchPile>& piles, const PrintFlags& flags,
                    std::int32_t localTables, SummaryTable table) {
  io::Channel& sum = m.channels[18];
  static const io::Format kGlobal("(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
                                  "'---------------------------------------',/)");
  static const io::Format kLocal("(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
                                 "'---------------------------------------',/)");
  static const io::Format kEffects("(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
  sum.write(kGlobal, {});
  table(m, 1, 1, piles, flags);
  table(m, 1, 2, piles, flags);
  sum.write(kLocal, {});
  for (std::int32_t i = 1; i <= localTables; ++i) table(m, 2, i, piles, flags);
  sum.write(kEffects, {});
  m.channels[30].write(kEffects, {});
  table(m, 3, 1, piles, flags);
  table(m, 3, 2, piles, flags);
}

void TOPSUM(Model& m, const std::vector<ScratchPile>& piles, const PrintFlags& flags) {
  summary_tables(m, piles, flags, 3, TOPTAB);
}

}  // namespace pilecap
