// Pile nodes: the layer node ranges on the node cases worked out by hand (increments
// of 12 in), the fatal block and its codes, the user p-y path, and the status rule.
#include "pile/pnodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/model.h"
#include "common/unit_labels.h"
#include "soil/soil_profiles.h"

namespace pilecap {
namespace {

using Range = std::pair<std::int32_t, std::int32_t>;

// One pile (head depth `head`, length `length`, n increments) in layers given in inches.
std::unique_ptr<Model> pile_in_layers(const std::vector<Range>& layersIn, double head, double length,
                                      std::int32_t n, double batterDeg = 0.0, std::int32_t batterOption = 0) {
  auto m = std::make_unique<Model>();
  m->UnitSystem = 1;
  m->runConstants.Pi = 3.141592653589793;
  m->runConstants.TolDepth = 1e-6;
  SETUNITS(*m);
  for (const auto& [top, bottom] : layersIn) {
    InputSoilLayer l;
    l.Criterion = 1;
    l.Top = top;
    l.Bottom = bottom;
    m->input.soilLayers.Layer.push_back(l);
  }
  m->input.soilLayers.Count = static_cast<std::int32_t>(layersIn.size());
  set_up_soil_profiles(*m);
  PileTables& t = m->pileTables;
  t.PileCount = 1;
  t.size_piles(1);
  t.size_sets(1);
  t.PileGroupOf[0] = 1;
  t.GroupIncrements[0] = n;
  t.GroupPileLength[0] = length;
  t.arrays.HeadX[0] = head;
  t.PileHeadDepth[0] = head;
  t.geometry.Batter[0] = batterDeg * 3.141592653589793 / 180.0;
  m->runStatus.BatterDepthOption = batterOption;
  set_up_pile_nodes(*m);
  return m;
}

std::vector<Range> ranges(const Model& m) {
  std::vector<Range> out;
  for (std::int32_t L = 1; L <= m.soilTables.layers.LayerCount; ++L)
    out.emplace_back(m.soilTables.nodes.FirstNode(L, 1), m.soilTables.nodes.LastNode(L, 1));
  return out;
}

std::vector<std::pair<int, std::string>> fatal_block(const std::string& length) {
  const std::vector<std::string> text = {"", "", "", "     **** FATAL ERROR ****",
                                         "     THE PILE LENGTH, " + length + "( IN), EXTENDS BELOW THE",
                                         "     BOTTOM OF THE DEEPEST LAYER."};
  std::vector<std::pair<int, std::string>> out;
  for (int u : {16, 10})
    for (const auto& l : text) out.emplace_back(u, l);
  return out;
}

struct NodeCase {
  const char* name;
  std::vector<Range> layers;
  double head, length;
  std::int32_t n;
  double batterDeg;
  std::int32_t batterOption;
  std::vector<Range> expected;  // empty: fatal
  std::int32_t fatalNode;
};

TEST(Pnodes, NodeCases) {
  const NodeCase cases[] = {
      {"tip at the deepest bottom", {{0, 120}, {120, 300}, {300, 480}}, 0, 480, 40, 0, 0, {{1, 10}, {11, 25}, {26, 41}}, 0},
      {"one increment deeper", {{0, 120}, {120, 300}, {300, 480}}, 0, 492, 41, 0, 0, {}, 42},
      {"two tops between nodes", {{0, 14}, {14, 20}, {20, 480}}, 0, 480, 40, 0, 0, {{1, 2}, {3, 3}, {4, 41}}, 0},
      {"head above the first top", {{0, 120}, {120, 480}}, -24, 480, 40, 0, 0, {{3, 12}, {13, 41}}, 0},
      {"head below two tops", {{0, 120}, {120, 125}, {125, 480}}, 130, 240, 20, 0, 0, {{1, 1}, {2, 2}, {3, 21}}, 0},
      {"one increment", {{0, 50}, {50, 480}}, 0, 100, 1, 0, 0, {{1, 1}, {2, 2}}, 0},
      {"layer below the tip", {{0, 300}, {300, 480}}, 0, 240, 20, 0, 0, {{1, 21}, {21, 21}}, 0},
      {"batter 30 deg, option on", {{0, 450}}, 0, 480, 40, 30, 1, {{1, 41}}, 0},
      {"batter 30 deg, option off", {{0, 450}}, 0, 480, 40, 30, 0, {}, 39},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = pile_in_layers(c.layers, c.head, c.length, c.n, c.batterDeg, c.batterOption);
    std::int32_t status = 0;
    BufferedSink sink;
    PNODES(*m, 1, status, sink);
    const PileNodeTables& nodes = m->soilTables.nodes;
    if (c.expected.empty()) {
      EXPECT_EQ(status, 3);
      EXPECT_FALSE(sink.empty());
      // The nodes are written up to the offending one, which lies below the profile.
      EXPECT_GT(nodes.NodeDepth(c.fatalNode, 1), m->soilTables.layers.bottom(m->soilTables.layers.LayerCount));
      EXPECT_LE(nodes.NodeDepth(c.fatalNode - 1, 1), m->soilTables.layers.bottom(m->soilTables.layers.LayerCount));
      continue;
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(ranges(*m), c.expected);
    EXPECT_DOUBLE_EQ(nodes.NodeSoilWork(c.n + 1, 1), c.head + c.length);
  }
}

TEST(Pnodes, BatteredTipDepth) {
  auto m = pile_in_layers({{0, 450}}, 0, 480, 40, 30, 1);
  std::int32_t status = 0;
  NullSink sink;
  PNODES(*m, 1, status, sink);
  EXPECT_NEAR(m->soilTables.nodes.NodeDepth(41, 1), 415.69, 5e-3);
  EXPECT_DOUBLE_EQ(m->soilTables.nodes.NodeSoilWork(41, 1), 480.0);
}

TEST(Pnodes, FatalMessageAndCodes) {
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "PNODES2D" : "PNODES");
    auto m = pile_in_layers({{0, 120}, {120, 300}, {300, 480}}, 0, 492, 41);
    std::int32_t status = 0;
    BufferedSink sink;
    std::vector<std::string> detail;
    (plane ? PNODES2D : PNODES)(*m, 1, status, sink, &detail);
    EXPECT_EQ(status, plane ? 13 : 3);
    EXPECT_EQ(sink.lines(), fatal_block("  0.49E+03"));
    // The end report's line: the pile (row), its tip and the deepest layer's bottom, in feet.
    EXPECT_EQ(detail, std::vector<std::string>{std::string(plane ? "    PILE ROW 1" : "    PILE 1") +
                                                ": TIP AT DEPTH 41.00 FT, BELOW THE BOTTOM OF THE DEEPEST LAYER AT 40.00 FT"});
  }
}

TEST(Pnodes, PlaneHeadDepthComesFromItsOwnField) {
  auto m = pile_in_layers({{0, 480}}, 0, 240, 20);
  m->pileTables.PileHeadDepth[0] = 36.0;
  std::int32_t status = 0;
  NullSink sink;
  PNODES2D(*m, 1, status, sink);
  EXPECT_EQ(m->soilTables.nodes.NodeDepth(1, 1), 36.0);
  PNODES(*m, 1, status, sink);
  EXPECT_EQ(m->soilTables.nodes.NodeDepth(1, 1), 0.0);
  EXPECT_EQ(status, 0);
}

TEST(Pnodes, NeverClearsAStatus) {
  for (double length : {240.0, 600.0}) {
    auto m = pile_in_layers({{0, 480}}, 0, length, 20);
    std::int32_t status = 22;
    BufferedSink sink;
    PNODES(*m, 1, status, sink);
    EXPECT_EQ(status, 22) << length;
    // The fatal message is written whether or not the code is stored.
    EXPECT_EQ(sink.empty(), length < 480.0) << length;
  }
}

TEST(Pnodes, UserCurvesSkipTheLayerScan) {
  auto m = pile_in_layers({{0, 120}, {120, 240}}, 0, 480, 40);
  m->runStatus.PySource = 1;
  m->pileTables.arrays.PySet[0] = 1;
  std::int32_t status = 0;
  BufferedSink sink;
  PNODES(*m, 1, status, sink);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(sink.empty());
  EXPECT_EQ(ranges(*m), (std::vector<Range>{{0, 0}, {0, 0}}));
  EXPECT_DOUBLE_EQ(m->soilTables.nodes.NodeDepth(41, 1), 480.0);
  // A negative set reaches the user curves only through criterion-5 layers: the scan runs.
  m->pileTables.arrays.PySet[0] = -1;
  PNODES(*m, 1, status, sink);
  EXPECT_EQ(status, 3);
}

TEST(Pnodes, NoLayersIsBelowAnEmptyProfile) {
  auto m = pile_in_layers({}, 0, 240, 20);
  std::int32_t status = 0;
  BufferedSink sink;
  PNODES(*m, 1, status, sink);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(sink.lines(), fatal_block("  0.24E+03"));
  EXPECT_EQ(m->soilTables.nodes.NodeDepth(2, 1), 12.0);
}

TEST(Pnodes, SetUpStoresIncrementLengthAndSentinel) {
  auto m = pile_in_layers({{0, 120}, {120, 300}}, 0, 240, 16);
  EXPECT_EQ(m->pileTables.groupProps[0].IncrementLength, 15.0);
  EXPECT_EQ(m->soilTables.layers.top(3), 300.0);
}

}  // namespace
}  // namespace pilecap
