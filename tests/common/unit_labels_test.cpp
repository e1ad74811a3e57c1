#include "common/unit_labels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/model.h"

namespace pilecap {
namespace {

// Every text of both records set to '#', so the table shows that each position the
// routines own is written, whatever the records held before.
void scribble(Model& m) {
  m.unitLabels.text.chars.fill('#');
  for (auto& lines : m.columnHeads.Quantity)
    for (auto& l : lines) l.chars.fill('#');
  for (auto& l : m.columnHeads.Depth) l.chars.fill('#');
  for (auto& l : m.columnHeads.Pile) l.chars.fill('#');
  m.columnHeads.DepthRule.chars.fill('#');
  m.columnHeads.PileRule.chars.fill('#');
}

std::string dump(const Model& m, const std::string& title) {
  const ColumnHeads& h = m.columnHeads;
  std::ostringstream s;
  s << "== " << title << "\n";
  s << "labels|" << m.unitLabels.all() << "|\n";
  s << "depth|" << h.Depth[0].view() << "|" << h.Depth[1].view() << "|" << h.Depth[2].view() << "|"
    << h.DepthRule.view() << "|\n";
  s << "pile|" << h.Pile[0].view() << "|" << h.Pile[1].view() << "|" << h.Pile[2].view() << "|"
    << h.PileRule.view() << "|\n";
  for (int q = 1; q <= ColumnHeads::kQuantities; ++q) {
    s << "q" << (q < 10 ? "0" : "") << q << "|" << h.quantity(q, 1) << "|" << h.quantity(q, 2) << "|"
      << h.quantity(q, 3) << "|\n";
  }
  return s.str();
}

std::map<std::string, std::string> golden_blocks() {
  std::ifstream in(PILECAP_SOURCE_DIR "/tests/common/unit_heads_golden.txt");
  std::map<std::string, std::string> blocks;
  std::string line, title;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("== ", 0) == 0) title = line.substr(3);
    blocks[title] += line + "\n";
  }
  return blocks;
}

struct SystemRun {
  const char* system;
  std::int32_t unitSystem;
  std::int32_t kipOption;
};

TEST(UnitLabels, GoldenTableOfLabelsAndHeadings) {
  const auto golden = golden_blocks();
  ASSERT_EQ(golden.size(), 8u) << "golden table not found or incomplete";
  const SystemRun runs[] = {
      {"SI", 2, 1},       // the kip option is ignored outside US customary
      {"US", 1, 0},
      {"US-KIPS", 1, 1},
      {"GENERIC", 3, 1},
  };
  for (const SystemRun& r : runs) {
    for (const auto& [type, analysisType] : {std::pair{"spatial", 3}, std::pair{"plane", 2}}) {
      const std::string title = std::string(r.system) + " " + type;
      Model m{};
      scribble(m);
      m.UnitSystem = r.unitSystem;
      m.runStatus.KipOption = r.kipOption;
      m.runStatus.AnalysisType = analysisType;
      SETUNITS(m);
      SETHEADS(m);
      ASSERT_TRUE(golden.count(title)) << title;
      EXPECT_EQ(dump(m, title), golden.at(title));

      // The named fields are views that tile the record in order.
      const UnitLabels& u = m.unitLabels;
      std::string joined;
      for (std::string_view f :
           {u.SmallLength3(), u.Force4(), u.SmallLength2(), u.Force3(), u.Slash(), u.Dash(), u.Power(),
            u.Two(), u.Three(), u.Blank2(), u.Four(), u.Radian(), u.Degree(), u.Caret(), u.Stress5(),
            u.Blank1(), u.Times(), u.LargeLength3(), u.SectionLength3(), u.LargeLength2(),
            u.SectionLength2(), u.OutForce4(), u.OutForce3()}) {
        joined += f;
      }
      EXPECT_EQ(joined, u.all()) << title;
    }
  }
}

// Any analysis type other than 3 takes the plane headings; an unknown unit system
// takes the generic labels.
TEST(UnitLabels, OtherCodesTakeThePlaneAndGenericSets) {
  Model plane{};
  plane.UnitSystem = 1;
  plane.runStatus.AnalysisType = 2;
  SETUNITS(plane);
  SETHEADS(plane);
  for (std::int32_t type : {0, 1, 4}) {
    Model m{};
    m.UnitSystem = 1;
    m.runStatus.AnalysisType = type;
    SETUNITS(m);
    SETHEADS(m);
    EXPECT_EQ(dump(m, ""), dump(plane, "")) << "analysis type " << type;
  }
  Model generic{};
  generic.UnitSystem = 3;
  SETUNITS(generic);
  for (std::int32_t system : {0, 7}) {
    Model m{};
    m.UnitSystem = system;
    SETUNITS(m);
    EXPECT_EQ(m.unitLabels.all(), generic.unitLabels.all()) << "unit system " << system;
  }
}

}  // namespace
}  // namespace pilecap
