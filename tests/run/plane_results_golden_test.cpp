// Golden excerpts of the plane results, run end to end in US units with pounds and with
// kips: TABLE L on the results, summary, case summary and detail files, the pile-top
// table of a row, a node table, the pile scratch records, the six summary tables and
// the envelope's cap table. Each excerpt is compared with text written from the table
// layouts; every number in it is worked out by hand below.
//
// Two vertical rows of the linear pile (n = 4 over 40 ft, h = 10 ft, A = 100 in2, EI =
// 7.5e10 lb-in2), fixed heads, both at y = 0: row 1 (head at the cap's level, 2 piles)
// on a load-settlement curve of 1e6 lb/in, row 2 (head 2 ft below, 3 piles) on one of
// 2e6 lb/in. Under a vertical load V alone no row moves sideways or turns (the rows lie
// on the cap's axis), so the cap settles DX = V / (2 x 1e6 + 3 x 2e6) = V / 8e6 and each
// pile of a row carries ka DX all along (a user curve: no axial distribution); stress
// |N| / A; every lateral quantity is exactly 0. Depths run from each row's head.
//
//   case | print | V lb    | DX in | row 1: N lb, stress | row 2: N lb, stress
//   1    | 0     | 4e5     | 0.05  | 5e4, 500            | 1e5, 1000
//   2    | 1     | 8e5     | 0.1   | 1e5, 1000           | 2e5, 2000
//   3    | 2     | -2.4e5  | -0.03 | -3e4, 300           | -6e4, 600
//
// The envelopes hold per value the smallest and largest of the three cases: cap load
// -2.4e5 and 8e5, DX -0.03 and 0.1; row 1 N -3e4 and 1e5, stress 300 and 1000; row 2
// -6e4 and 2e5, 600 and 2000. Where a column of a summary table ties (equal
// displacements of both rows, every lateral zero) its extreme belongs to the first row
// and, along a row, to the head. The kips run prints forces and moments / 1000 and
// stresses in kip/in2 (the detail file stays in pounds). The head moment of an unbent
// row is the negated zero of the lateral solution, which the scratch file's F-format
// prints as -0.0000.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/golden_excerpt.h"
#include "support/input_builder.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

RunInput two_rows(bool kips) {
  RunInput s = linear_rows({{0.0, 0.0, 0.0, 2, 2}, {2.0, 0.0, 0.0, 3, 2}}, {{4e5, 0.0, 0.0}, {8e5, 0.0, 0.0}, {-2.4e5, 0.0, 0.0}});
  InputTables& in = s.in;
  make_linear_pile(in, 4, 40.0, 60.0, 50.0);
  in.userLs.Count = 2;
  in.userLs.Curve.push_back(linear_curve(2, 2e7, 10.0));
  in.piles.Pile[1].LsCurve = 2;
  in.Option[17] = kips ? 1 : 0;
  for (std::size_t c = 0; c < in.loadCaseTables.Case.size(); ++c) {
    LoadCase& k = in.loadCaseTables.Case[c];
    k.PrintEvery = 3;
    k.PrintFlags = {};
    // Every quantity the plane analysis stores.
    for (int q : {1, 2, 5, 6, 9, 12, 15, 18, 19, 20}) k.PrintFlags[static_cast<std::size_t>(q - 1)] = 1;
    k.PrintOption = static_cast<std::int32_t>(c);
  }
  in.envelopeControl.CaseEnvelopes = 1;
  in.envelopeControl.CasePrintOption = 2;
  in.envelopeControl.CasePrintEvery = 3;
  in.caseListOptions.Cases = in.loadCaseTables.Case[0].PrintFlags;
  return s;
}

struct Cut {
  const char* file;    // the run file's extension
  std::string marker;  // the excerpt's first line
  int nth;             // which occurrence
  std::size_t lines;
  const char* expect;  // the fixture file, without the unit suffix
};

std::vector<Cut> cuts() {
  const std::string tableL = "     * TABLE L *   COMPUTATION ON PILE CAP";
  return {
      // Case 1 (print option 0): TABLE L on the results, summary and detail files and its
      // two blocks on the case summary file.
      {".out", tableL, 1, 16, "plane_table_l_case1_results"},
      {".sum", tableL, 1, 13, "plane_table_l_case1_summary"},
      {".detl", tableL, 1, 5, "plane_table_l_case1_detail"},
      {".s30", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", 1, 7, "plane_table_l_case1_case_summary"},
      // Case 2 (print option 1), row 2: the pile-top table, global and local axes.
      {".out", "       * PILE GROUP *     2", 1, 20, "plane_pile_top_case2_row2"},
      // Case 3 (print option 2), row 1: its node table, nodes 0 and 3 of every third.
      {".out", "        * EFFECTS FOR LATERALLY LOADED PILE *   ", 3, 9, "plane_node_table_case3_row1"},
      // Case 3 on the summary file: the six summary tables.
      {".sum", "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM", 3, 84, "plane_summary_tables_case3"},
      // After the run the scratch file holds the maximum envelope: per row records 1-4
      // (global and local head values), then 5-8 (node extremes and their depths).
      {".s13", "", 0, 16, "plane_scratch_max_envelope"},
      // The maximum envelope's cap table.
      {".out", "     LOAD CASE ENV : 2", 1, 18, "plane_envelope_max_cap"},
  };
}

using PlaneResultsGolden = RunDir;

TEST_F(PlaneResultsGolden, ExcerptsEqualTheTableLayouts) {
  for (bool kips : {false, true}) {
    SCOPED_TRACE(kips ? "kips" : "pounds");
    write_names();
    InputBuilder(two_rows(kips)).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const std::string u = kips ? "_kips.txt" : "_lb.txt";
    for (const Cut& c : cuts()) {
      SCOPED_TRACE(c.expect);
      std::string got;
      for (const std::string& l : excerpt(std::string("t") + c.file, c.marker, c.nth, c.lines)) got += l + "\n";
      EXPECT_EQ(got, expected_excerpt(c.expect + u));
    }
  }
}

}  // namespace
}  // namespace pilecap::testing
