// Ordinary mistakes in an input file and the whole message the run ends with: each
// names the place (file, line and item, or the pile and the layer) and the value in the
// user's own words and units, as typed, never as the analysis holds it, and no message
// names an internal routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

using InputMessages = RunDir;

// The user's curves in place of generated ones (axial, and torsional in a spatial run):
// no curve is generated.
RunInput user_curves(RunInput s) {
  const bool spatial = s.in.Option[2] == 3;
  s.in.Option[6] = 1;
  s.in.Option[7] = spatial ? 1 : 0;
  for (InputPile& p : s.in.piles.Pile) {
    p.LsCurve = 1;
    p.TrCurve = spatial ? 1 : 0;
    p.GenLsIndex = p.GenTrIndex = 0;
  }
  s.in.LsList.clear();
  s.in.TrList.clear();
  s.in.userLs.Count = 1;
  s.in.userLs.Curve = {linear_curve(1, 1e7, 10.0)};
  if (spatial) {
    s.in.userTr.Count = 1;
    s.in.userTr.Curve = {linear_curve(1, 1e6, 1.0)};
  }
  return s;
}

// The soil of the minimal runs (sand from 0 to 40 ft) ends at 20 ft, above the tips at 30 ft.
RunInput shallow_soil(RunInput s) {
  s.in.soilLayers.Layer[0].Bottom = 20.0;
  return s;
}

RunInput si(RunInput s) {
  s.in.Option[1] = 2;
  return s;
}

// The log's end report from its error line to the timing lines.
std::vector<std::string> end_report(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : log) {
    if (l == "     * ERROR IN ANALYSIS *") in = true;
    if (in && l.rfind("     Execution Time", 0) == 0) break;
    if (in) out.push_back(l);
  }
  return out;
}

TEST_F(InputMessages, NameThePlaceAndTheValueAsTyped) {
  struct Row {
    const char* what;
    RunInput setup;
    std::vector<FileVariation::Replace> typed;  // values typed as the user would
    std::int32_t status;
    // The end report after its fixed lines; "@key:i" stands for the line of item i of record key.
    std::vector<std::string> report;
  };
  const Row rows[] = {
      {"pile length typed -70.0 ft",
       minimal_plane(),
       {{"7.set1.pile", 2, "-70.0"}},
       92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE @7.set1.pile:2, SECTION 7, PILE PROPERTY SET 1, ITEM 2: PILE LENGTH (GREATER THAN 0) "
        "EXPECTED, FOUND '-70.0'"}},
      {"area typed -500.0 mm2 in SI",
       si(minimal_plane()),
       {{"8.x1.topconst", 2, "-500.0"}},
       92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE @8.x1.topconst:2, SECTION 8, CROSS SECTION 1, TOP CONSTANTS, ITEM 2: AREA (GREATER THAN "
        "0) EXPECTED, FOUND '-500.0'"}},
      {"soil layer bottom above its top",
       minimal_plane(),
       {{"9.layer1.depths", 1, "40.0"}, {"9.layer1.depths", 2, "10.0"}},
       92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE @9.layer1.depths:2, ITEM 2: SOIL LAYER 1, BOTTOM (AT OR BELOW ITS TOP, 40.0) EXPECTED, "
        "FOUND '10.0'"}},
      {"soil layer bottom above its top, SI",
       si(minimal_plane()),
       {{"9.layer1.depths", 1, "12.5"}, {"9.layer1.depths", 2, "3.25"}},
       92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE @9.layer1.depths:2, ITEM 2: SOIL LAYER 1, BOTTOM (AT OR BELOW ITS TOP, 12.5) EXPECTED, "
        "FOUND '3.25'"}},
      // No soil model stands behind another code: it is not taken as soft clay.
      {"soil criterion typed 15 for 1",
       minimal_plane(),
       {{"9.layer1.codes", 2, "15"}},
       92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE @9.layer1.codes:2, ITEM 2: SOIL LAYER 1, CRITERION (1 TO 14) EXPECTED, FOUND '15'"}},
      {"soil criterion typed 0",
       minimal_spatial(),
       {{"9.layer1.codes", 2, "0"}},
       92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE @9.layer1.codes:2, ITEM 2: SOIL LAYER 1, CRITERION (1 TO 14) EXPECTED, FOUND '0'"}},
      // The generated curve looks up the soil at the tip while the input is echoed, before
      // the analysis could find the pile below the deepest layer (3 or 13).
      {"pile below the deepest layer, generated L-S curve",
       shallow_soil(minimal_plane()),
       {},
       23,
       {"     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR COHESION",
        "     GENERATED L-S CURVE 1, PILE ROW 1: TIP AT DEPTH 30.00 FT, DEEPEST LAYER BOTTOM AT 20.00 FT"}},
      {"pile below the deepest layer, generated L-S curve, SI",
       si(shallow_soil(minimal_plane())),
       {},
       23,
       {"     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR COHESION",
        "     GENERATED L-S CURVE 1, PILE ROW 1: TIP AT DEPTH 30.00 M, DEEPEST LAYER BOTTOM AT 20.00 M"}},
      {"plane row below the deepest layer",
       user_curves(shallow_soil(minimal_plane())),
       {},
       13,
       {"     PILE LENGTH EXTENDS BELOW THE BOTTOM", "     OF THE DEEPEST LAYER",
        "     PILE ROW 1: TIP AT DEPTH 30.00 FT, BELOW THE BOTTOM OF THE DEEPEST LAYER AT 20.00 FT"}},
      {"spatial pile below the deepest layer",
       user_curves(shallow_soil(minimal_spatial())),
       {},
       3,
       {"     PILE LENGTH EXTENDS BELOW THE BOTTOM", "     OF THE DEEPEST LAYER",
        "     PILE 1: TIP AT DEPTH 30.00 FT, BELOW THE BOTTOM OF THE DEEPEST LAYER AT 20.00 FT"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_names();
    InputBuilder b(r.setup);
    b.variation().replace = r.typed;
    const LineMap map = b.write("t.inp");
    EXPECT_EQ(run(), r.status) << slurp("t.log");
    std::vector<std::string> expected{"     * ERROR IN ANALYSIS *"};
    for (std::string l : r.report) {
      if (const auto at = l.find('@'); at != std::string::npos) {
        const auto colon = l.find(':', at), comma = l.find(',', at);
        const std::string key = l.substr(at + 1, colon - at - 1);
        const int item = std::stoi(l.substr(colon + 1, comma - colon - 1));
        l.replace(at, comma - at, std::to_string(map.itemLine.at(key)[static_cast<std::size_t>(item - 1)]));
      }
      expected.push_back(l);
    }
    EXPECT_EQ(end_report(lines_of("t.log")), expected);
  }
}

}  // namespace
}  // namespace pilecap::testing
