// Golden excerpts of the results writer, run end to end in US units with pounds and with
// kips. Each excerpt is cut from a file at a table's marker and compared with text written
// from the table layouts, so a shifted field, a lost heading line or a wrong unit label
// shows as a line difference. Every number of the expected texts is hand-computed.
//
// Both fixtures are two piles of n = 4 (h = 10 ft) under a rigid cap, heads at (Y, Z) =
// (+5, 0) ft (pile 1) and (-5, 0) ft (pile 2), on linear user curves (ka = 1e6 lb/in),
// three vertical cases at print options 0, 1 and 2 with node interval 3, case envelopes
// on. With a user load-settlement curve the axial force is Fa at every node and the
// axial displacement along the pile is 0, so every node quantity follows from the head
// axial force and the section:
//
// - Fixture 1 (heads fixed) loads the cap with a vertical force only: each pile carries
//   V/2 and settles V/(2 ka). Its node columns are exactly 0 or constant along the pile.
// - Fixture 2 adds a moment about Z and pins the heads for bending about z; the heads lie
//   at the cap's level, so the cap rotation thZ moves them along X only and bends no
//   pile, and the piles share the load by statics:
//   DX = V/(2 ka), thZ = Mz/(2 ka Y^2) with Y = 60 in, settlement DX - Y thZ, force
//   ka (DX - Y thZ). The pile has five sections (A, I) = (100, 2500) over 0-5 ft,
//   (80, 2000) 5-15, (125, 1500) 15-25, (200, 2000) 25-35, (160, 2500) 35-40, E = 3e7:
//   the nodes at 0, 10, 20, 30, 40 ft get stress Fa/A and EI = 7.5e10, 6e10, 4.5e10,
//   6e10, 7.5e10, so the extremes along the pile lie at known depths (the EI maximum is
//   a tie of head and tip, which the head keeps).
//
//   case | V lb  | Mz lb-in | DX in | thZ rad | pile 1: in, lb  | pile 2: in, lb
//   1    | 4e5   | +3.6e6   | 0.20  | +5e-4   | 0.17, 1.7e5     | 0.23, 2.3e5
//   2    | 3e5   | -3.6e6   | 0.15  | -5e-4   | 0.18, 1.8e5     | 0.12, 1.2e5
//   3    | 3e5   | 0        | 0.15  | 0       | 0.15, 1.5e5     | 0.15, 1.5e5
//
//   The maximum envelope (the last writer call, so the scratch file's records) holds
//   per value the largest of the three cases: pile 1 settles 0.18 (case 2) but keeps
//   thZ = +5e-4 (case 1); pile 2 settles 0.23 (case 1). Its node stress is then
//   1.8e5/A (pile 1) and 2.3e5/A (pile 2) node by node.
//
// Round-off: vertical piles carry round-off (1e-16 relative, from the cosines of the
// axis transformations) where the exact answer is 0. The test reads such a number as
// the 0 of its field, and where a whole column is such zeros it is an exact tie: the
// extremes belong to the lower pile and the shallower node, as the strict comparisons
// keep them in exact arithmetic (see `clean`).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/golden_excerpt.h"
#include "support/input_builder.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

RunInput two_piles(bool kips) {
  RunInput s = linear_piles({{5, 0}, {-5, 0}}, 4, 40.0, 60.0, 50.0);
  InputTables& in = s.in;
  in.Option[17] = kips ? 1 : 0;
  // Vertical loads, lb (the kip option changes the printed force unit only).
  const std::vector<std::array<double, 2>> loads = {{2e5, 0.0}, {4e5, 0.0}, {1e5, 0.0}};
  LoadCase proto = in.loadCaseTables.Case[0];
  proto.Tolerance = 1e-10;
  proto.PrintEvery = 3;
  proto.PrintFlags = {};
  for (int q : {3, 10, 13, 16, 20}) proto.PrintFlags[static_cast<std::size_t>(q - 1)] = 1;
  in.loadCaseTables.Case.clear();
  for (std::size_t c = 0; c < loads.size(); ++c) {
    LoadCase k = proto;
    ConcentratedLoad f;
    f.Fx = loads[c][0];
    f.Mz = loads[c][1];
    k.Loads = {f};
    k.LoadCount = 1;
    k.PrintOption = static_cast<std::int32_t>(c);
    in.loadCaseTables.Case.push_back(k);
  }
  in.envelopeControl.CaseEnvelopes = 1;
  in.envelopeControl.CasePrintOption = 2;
  in.envelopeControl.CasePrintEvery = 3;
  in.caseListOptions.Cases = proto.PrintFlags;
  return s;
}

// Fixture 2: fixture 1 with heads pinned for bending about z, a cap moment about Z and
// five sections along the pile (see the top of the file).
RunInput pinned_moment(bool kips) {
  RunInput s = two_piles(kips);
  InputTables& in = s.in;
  for (InputPile& q : in.piles.Pile) q.ConnZ = 1;
  struct Part {
    double top, bottom, area, inertia;
  };
  const std::vector<Part> parts = {
      {0, 5, 100, 2500}, {5, 15, 80, 2000}, {15, 25, 125, 1500}, {25, 35, 200, 2000}, {35, 40, 160, 2500}};
  InputPropertySet& g = in.propertySets.Set[0];
  const InputCrossSection x0 = in.sections.Section[0];
  const SectionDataEntry e0 = in.sectionData.Entry[0];
  g.Section.clear();
  in.sections.Section.clear();
  in.sectionData.Entry.clear();
  for (std::size_t k = 0; k < parts.size(); ++k) {
    g.Section.push_back({parts[k].top, parts[k].bottom, static_cast<std::int32_t>(k + 1)});
    InputCrossSection x = x0;
    x.TopConst.Area = parts[k].area;
    x.TopConst.Iz = x.TopConst.Iy = parts[k].inertia;
    x.BotConst = x.TopConst;
    in.sections.Section.push_back(x);
    in.sectionData.Entry.push_back(e0);
  }
  g.SectionCount = static_cast<std::int32_t>(parts.size());
  in.sections.Count = g.SectionCount;
  in.sectionData.Count = g.SectionCount;
  const std::vector<std::array<double, 2>> loads = {{4e5, 3.6e6}, {3e5, -3.6e6}, {3e5, 0.0}};
  // Displacement z, moment about y (exactly 0: no load in that plane), stress, EI about z.
  decltype(in.caseListOptions.Cases) flags{};
  for (int q : {3, 10, 19, 20}) flags[static_cast<std::size_t>(q - 1)] = 1;
  for (std::size_t c = 0; c < loads.size(); ++c) {
    LoadCase& k = in.loadCaseTables.Case[c];
    k.Loads[0].Fx = loads[c][0];
    k.Loads[0].Mz = loads[c][1];
    k.PrintFlags = flags;
  }
  in.caseListOptions.Cases = flags;
  return s;
}

// A number as a formatted read takes it ("1.5", "1.5E-17", "-0.15E+03", "1.00000-105");
// false for anything else (blanks, words, integers of a selection row).
bool number(std::string_view field, double& v) {
  static const std::regex form(R"(\s*(-?\d*\.\d+)(?:E?([-+]\d+))?\s*)");
  std::cmatch mt;
  if (!std::regex_match(field.begin(), field.end(), mt, form)) return false;
  v = std::strtod((mt.str(1) + "E" + (mt[2].matched ? mt.str(2) : "0")).c_str(), nullptr);
  return true;
}

// Round-off of an exact 0: a number below 1e-8 in magnitude that is not 0 itself (the
// round-off of these fixtures is 1e-9 and below; their smallest exact value is 5e-4).
bool round_off(std::string_view field) {
  double v = 0.0;
  return number(field, v) && v != 0.0 && std::abs(v) < 1e-8;
}
bool reads_zero(std::string_view field) {
  double v = 1.0;
  return number(field, v) && std::abs(v) < 1e-8;
}

// Fields of `width` columns, one every `stride` columns from column `first` (0-based): a
// round-off field becomes `zero`, the text the field's format gives for 0.
void zero_fields(std::string& line, std::size_t first, std::size_t stride, std::size_t width, const std::string& zero) {
  for (std::size_t at = first; at + width <= line.size(); at += stride)
    if (round_off(std::string_view(line).substr(at, width))) line.replace(at, width, zero);
}

// Report fields (WRREAL, BFREAL): a round-off number becomes "0." and its decimals,
// right-justified in the columns the number took, as those writers print 0.
std::string zero_round_off(const std::string& line) {
  static const std::regex form(R"(-?\d\.(\d+)(E[-+]\d\d|[-+]\d\d\d))");
  std::string out;
  std::size_t at = 0;
  for (std::sregex_iterator i(line.begin(), line.end(), form), end; i != end; ++i) {
    const std::smatch& mt = *i;
    out += line.substr(at, static_cast<std::size_t>(mt.position(0)) - at);
    std::string t = mt.str(0);
    if (round_off(t)) {
      const std::string zero = "0." + std::string(mt.str(1).size(), '0');
      t = std::string(t.size() - zero.size(), ' ') + zero;
    }
    out += t;
    at = static_cast<std::size_t>(mt.position(0) + mt.length(0));
  }
  return out + line.substr(at);
}

// How the round-off of an excerpt is read, by the layout of its lines.
enum class Clean {
  Report,   // report fields only
  PileTop,  // pile-top tables: report fields, and "Pile N." rows under a column of zeros
  Scratch,  // the pile scratch file: G12.5, E12.5 and F11.4 fields, eight records per pile
  Detail,   // Section A: head lines as report fields, node rows (from the 8th line) G16.8
};

// Applies the rules of `how` to the raw lines of an excerpt. A column whose extremes
// are both zeros, one of them round-off, holds only zeros: its extremes are an exact
// tie, kept in exact arithmetic by pile 1 (pile-top tables) or by the head node (the
// depths of the scratch records). A column of exact zeros is left as the engine wrote
// it, so its ties are still checked.
std::string clean(Clean how, std::vector<std::string> lines) {
  auto tie = [](std::string_view lo, std::string_view hi) {
    return reads_zero(lo) && reads_zero(hi) && (round_off(lo) || round_off(hi));
  };
  if (how == Clean::PileTop) {
    // "       MINIMUM  " and reals 13.4; "       Pile N.     " and I6 + 7X per column.
    for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
      if (lines[i].rfind("       MINIMUM", 0) != 0 || lines[i + 2].rfind("       MAXIMUM", 0) != 0) continue;
      for (std::size_t c = 0; 16 + 13 * (c + 1) <= lines[i].size(); ++c)
        if (tie(std::string_view(lines[i]).substr(16 + 13 * c, 13), std::string_view(lines[i + 2]).substr(16 + 13 * c, 13)))
          for (std::size_t r : {i + 1, i + 3}) lines[r].replace(19 + 13 * c, 6, "     1");
    }
  }
  if (how == Clean::Scratch) {
    for (std::size_t p = 0; p + 8 <= lines.size(); p += 8) {
      // Records 5 and 7: 11 columns, then 2X and E12.5 per quantity; records 6 and 8:
      // 11 columns, then 3X and F11.4.
      for (std::size_t q = 0; q < 25; ++q)
        if (tie(std::string_view(lines[p + 4]).substr(13 + 14 * q, 12), std::string_view(lines[p + 6]).substr(13 + 14 * q, 12)))
          for (std::size_t r : {p + 5, p + 7}) lines[r].replace(14 + 14 * q, 11, "     0.0000");
      for (std::size_t r = 0; r < 4; ++r) zero_fields(lines[p + r], 17, 14, 12, "  0.0000    ");
      for (std::size_t r : {p + 4, p + 6}) zero_fields(lines[r], 13, 14, 12, " 0.00000E+00");
    }
  }
  std::string out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string l = lines[k];
    if (how == Clean::Detail && k >= 7) zero_fields(l, 6, 16, 16, "   0.0000000    ");
    else if (how != Clean::Scratch) l = zero_round_off(l);
    out += l + "\n";
  }
  return out;
}

struct Golden {
  const char* file;     // the run file's extension
  std::string marker;   // the excerpt's first line
  int nth;              // which occurrence
  std::size_t lines;
  const char* expect;   // the fixture file
  Clean how = Clean::Report;
};

// Fixture 1: the pile-top and node tables of the results file, the reactions, stress and
// minima summaries, Section A to its selection row, the node-quantity rows of the case
// summary file and the envelope's cap table.
std::vector<Golden> vertical_cuts(bool kips) {
  return {
      // Case 2 (print option 1), pile 2: the pile-top table.
      {".out", "       * PILE GROUP *     2", 1, 32, "pile_top_case2_pile2"},
      // Case 3 (print option 2), pile 1: the node table with its heading, nodes 0 and 3.
      {".out", "        * EFFECTS FOR LATERALLY LOADED PILE *   ", 3, 9, "node_table_case3_pile1"},
      // Case 1 (print option 0): the global reactions summary of channel 18.
      {".sum", "       * PILE TOP REACTIONS *", 1, 11, "summary_reactions_case1", Clean::PileTop},
      // Case 1: the stress table, which has no title (1000 lb/in2 at both heads).
      {".sum", kips ? "      PILE GROUP   STRESS,KIP/IN**2" : "      PILE GROUP   STRESS,LBS/IN**2", 1, 9,
       "summary_stress_case1", Clean::PileTop},
      // Case 1: the minima along the piles on channel 18, with their depths.
      {".sum", "       * MINIMUM VALUES AND LOCATIONS *", 1, 13, "summary_minima_case1"},
      // Case 1 on the detail file (internal units whatever the option): Section A of
      // pile 1 to its selection row.
      {".detl", "* PILE GROUP *     1", 1, 7, "section_a_case1_pile1"},
      // Case 1 on the case summary file: the node-quantity heading and the extreme rows.
      {".s30", "       * EFFECTS FOR LATERALLY LOADED PILE *   ", 1, 10, "case_summary_extremes_case1"},
      // The maximum envelope over the cases: its heading and cap table.
      {".out", "     LOAD CASE ENV : 2", 1, 26, "envelope_max_cap"},
  };
}

// Fixture 2: the piles differ, so the extremes name pile 2 where it holds them. Forces
// and stresses print through the kip conversion (/1000) in the kips run; depths in ft.
std::vector<Golden> moment_cuts(bool) {
  return {
      // The scratch file after the run holds the maximum envelope. Pile 1: settlement
      // 0.18, thZ 5e-4, force 1.8e5, head stress 1.8e5/100 = 1800; along the pile the
      // axial force 1.8e5 (constant: both extremes at the head), stress 1.8e5/A with
      // minimum 900 at 30 ft (A 200) and maximum 2250 at 10 ft (A 80), EI minimum 4.5e10
      // at 20 ft and maximum 7.5e10 at 0 (the tip's equal value does not replace it).
      // Pile 2 the same with 0.23 and 2.3e5: stress 2300 at the head, 1150 and 2875.
      {".s13", "", 0, 16, "scratch_max_envelope", Clean::Scratch},
      // Case 1 on the summary file: global displacements (0.17 at pile 1, 0.23 at pile 2,
      // thZ 5e-4 at both, a tie kept by pile 1) and the maxima along the piles (stress
      // 1.7e5/80 = 2125 and 2.3e5/80 = 2875 at 10 ft, EI 7.5e10 at the head).
      {".sum", "       * PILE TOP DISPLACEMENTS *", 1, 11, "moment_summary_global_disp_case1", Clean::PileTop},
      {".sum", "       * MAXIMUM VALUES AND LOCATIONS *", 1, 13, "moment_summary_maxima_case1"},
      // Case 2 on the summary file: local displacements (0.18 at pile 1, 0.12 at pile 2,
      // thZ -5e-4) and local reactions (axial 1.8e5 and 1.2e5), the second table of each
      // pair of a writer call.
      {".sum", "       * PILE TOP DISPLACEMENTS *", 4, 11, "moment_summary_local_disp_case2", Clean::PileTop},
      {".sum", "       * PILE TOP REACTIONS *", 4, 11, "moment_summary_local_reactions_case2", Clean::PileTop},
      // Case 2 on the case summary file: the four pile-top tables, titles, headings with
      // the pile column blank, extreme rows.
      {".s30", "       * PILE TOP DISPLACEMENTS, GLOBAL *", 2, 31, "moment_case_summary_tops_case2", Clean::PileTop},
      // Case 1 on the detail file: Section A of pile 2 (0.23 in, 5e-4 rad, 2.3e5 lb, 2300
      // lb/in2) with its node rows: depth j*120 in, stress 2.3e5/A = 2300, 2875, 1840,
      // 1150, 1437.5 and EI in lb-in2, whatever the kip option.
      {".detl", "* PILE GROUP *     2", 1, 12, "moment_section_a_case1_pile2", Clean::Detail},
  };
}

struct Fixture {
  const char* name;
  RunInput (*setup)(bool kips);
  std::vector<Golden> (*cuts)(bool kips);
};

using ResultsGolden = RunDir;

TEST_F(ResultsGolden, ExcerptsEqualTheTableLayouts) {
  const Fixture fixtures[] = {{"vertical load", two_piles, vertical_cuts}, {"cap moment", pinned_moment, moment_cuts}};
  for (const Fixture& f : fixtures) {
    for (bool kips : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (kips ? ", kips" : ", pounds"));
      write_names();
      InputBuilder(f.setup(kips)).write("t.inp");
      ASSERT_EQ(run(), 0) << slurp("t.log");
      const std::string u = kips ? "kips" : "lb";
      for (const Golden& g : f.cuts(kips)) {
        SCOPED_TRACE(g.expect);
        EXPECT_EQ(clean(g.how, excerpt(std::string("t") + g.file, g.marker, g.nth, g.lines)),
                  expected_excerpt(std::string(g.expect) + "_" + u + ".txt"));
      }
    }
  }
}

}  // namespace
}  // namespace pilecap::testing
