// Golden excerpts of the results writer: a two-pile group on linear user curves, n = 4,
// three cases at print options 0, 1 and 2 with node interval 3, case envelopes on, run
// end to end in US units with pounds and with kips. Each excerpt is cut from a file at
// a table's marker and compared with text written from the table layouts, so a shifted
// field, a lost heading line or a wrong unit label shows as a line difference.
//
// The piles are fixed to the cap at (Y, Z) = (+5, 0) and (-5, 0) ft with ka = 1e6 lb/in;
// the cases load the cap with a vertical force only, so each pile carries V/2 and
// settles V/(2 ka) with no lateral load: every value of the excerpts is hand-computed.
// The node quantities shown are those that are exactly 0 or exactly constant along the
// pile (flexural rigidity), so the depths of the extremes do not hang on round-off.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

RunSpec two_piles(bool kips) {
  RunSpec s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[5] = 1;
  in.Option[6] = 1;
  in.Option[7] = 1;
  in.Option[17] = kips ? 1 : 0;
  in.LsList.clear();
  in.TrList.clear();
  InputPile base = in.piles.Pile[0];
  base.PySet = 1;
  base.LsCurve = 1;
  base.TrCurve = 1;
  base.GenLsIndex = 0;
  base.GenTrIndex = 0;
  base.HeadToGround = 0.0;
  base.ConnY = base.ConnZ = 2;
  in.piles.Pile.clear();
  for (double y : {5.0, -5.0}) {
    InputPile q = base;
    q.HeadY = y;
    q.HeadZ = 0.0;
    in.piles.Pile.push_back(q);
  }
  in.piles.Count = 2;
  make_linear_pile(in, 4, 40.0, 60.0, 50.0);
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

// The solution leaves round-off (1e-16 and below, from the axis transformations) where
// the exact answer is 0; such a number is read as the 0 of its field: "0." and its
// decimals, right-justified in the columns the number took.
std::string zero_round_off(const std::string& line) {
  static const std::regex number(R"(-?\d\.(\d+)(E[-+]\d\d|[-+]\d\d\d))");
  std::string out;
  std::size_t at = 0;
  for (std::sregex_iterator i(line.begin(), line.end(), number), end; i != end; ++i) {
    const std::smatch& mt = *i;
    out += line.substr(at, static_cast<std::size_t>(mt.position(0)) - at);
    std::string t = mt.str(0);
    const std::size_t e = t.find_first_of("E+-", 1);
    const double v = std::strtod((t.substr(0, e) + "E" + t.substr(t[e] == 'E' ? e + 1 : e)).c_str(), nullptr);
    if (std::abs(v) < 1e-8) {
      const std::string zero = "0." + std::string(mt.str(1).size(), '0');
      t = std::string(t.size() - zero.size(), ' ') + zero;
    }
    out += t;
    at = static_cast<std::size_t>(mt.position(0) + mt.length(0));
  }
  return out + line.substr(at);
}

// The lines of `file` from the n-th (1-based) line equal to `marker`, `count` lines.
std::string excerpt(const fs::path& file, const std::string& marker, int nth, std::size_t count) {
  const auto lines = lines_of(file);
  int seen = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != marker || ++seen != nth) continue;
    std::string out;
    for (std::size_t k = i; k < i + count && k < lines.size(); ++k) out += zero_round_off(lines[k]) + "\n";
    return out;
  }
  return "(marker not found: " + marker + ")\n";
}

std::string expected(const std::string& name) {
  return slurp(fs::path(PILECAP_SOURCE_DIR) / "tests/fixtures/results" / name);
}

struct Golden {
  const char* file;     // the run file's extension
  const char* marker;   // the excerpt's first line
  int nth;              // which occurrence
  std::size_t lines;
  const char* expect;   // the fixture file
};

using ResultsGolden = RunDir;

TEST_F(ResultsGolden, ExcerptsEqualTheTableLayouts) {
  for (bool kips : {false, true}) {
    SCOPED_TRACE(kips ? "kips" : "pounds");
    write_names();
    InputBuilder(two_piles(kips)).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const std::string u = kips ? "kips" : "lb";
    const std::vector<Golden> cuts = {
        // Case 2 (print option 1), pile 2: the pile-top table.
        {".out", "       * PILE GROUP *     2", 1, 32, "pile_top_case2_pile2"},
        // Case 3 (print option 2), pile 1: the node table with its heading, nodes 0 and 3.
        {".out", "        * EFFECTS FOR LATERALLY LOADED PILE *   ", 3, 9, "node_table_case3_pile1"},
        // Case 1 (print option 0): the global reactions summary of channel 18.
        {".sum", "       * PILE TOP REACTIONS *", 1, 11, "summary_reactions_case1"},
        // Case 1: the stress table, which has no title (1000 lb/in2 at both heads).
        {".sum", kips ? "      PILE GROUP   STRESS,KIP/IN**2" : "      PILE GROUP   STRESS,LBS/IN**2", 1, 9,
         "summary_stress_case1"},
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
    for (const Golden& g : cuts) {
      SCOPED_TRACE(g.expect);
      EXPECT_EQ(excerpt(std::string("t") + g.file, g.marker, g.nth, g.lines),
                expected(std::string(g.expect) + "_" + u + ".txt"));
    }
  }
}

}  // namespace
}  // namespace pilecap::testing
