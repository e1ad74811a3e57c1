// Cross sections a pile reaches must have a positive area and bending stiffness (both
// axes in a spatial run, top and bottom of a tapered section): the set-up refuses the
// run with 92 naming the cross section and item before any table is printed.
#include <functional>

#include <gtest/gtest.h>

#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

InputCrossSection& section(RunInput& s) { return s.in.sections.Section[0]; }

TEST(PileInputChecks, SectionAreaAndStiffness) {
  struct Row {
    const char* name;
    bool spatial;
    std::function<void(RunInput&)> change;
    int item;           // 0: accepted
    const char* where;  // the part of the cross section named
  };
  const Row rows[] = {
      {"area 0", true, [](RunInput& s) { section(s).TopConst.Area = 0.0; }, 2, "CROSS SECTION 1, TOP CONSTANTS"},
      {"negative area, plane", false, [](RunInput& s) { section(s).TopConst.Area = -100.0; }, 2,
       "CROSS SECTION 1, TOP CONSTANTS"},
      {"modulus 0", true, [](RunInput& s) { section(s).TopConst.E = 0.0; }, 9, "CROSS SECTION 1, TOP CONSTANTS"},
      {"no inertia about z and no diameter", true,
       [](RunInput& s) {
         section(s).TopConst.Iz = 0.0;
         section(s).TopDims.Diameter = 0.0;
       },
       3, "CROSS SECTION 1, TOP CONSTANTS"},
      {"no inertia about y and no diameter, spatial", true,
       [](RunInput& s) {
         section(s).TopConst.Iy = 0.0;
         section(s).TopDims.Diameter = 0.0;
       },
       4, "CROSS SECTION 1, TOP CONSTANTS"},
      {"no inertia about y is no matter in a plane run", false,
       [](RunInput& s) {
         section(s).TopConst.Iy = 0.0;
         section(s).TopDims.Diameter = 0.0;
       },
       0, ""},
      {"no inertia, a diameter: the round-section inertia stands in", true,
       [](RunInput& s) {
         section(s).TopConst.Iz = 0.0;
         section(s).TopConst.Iy = 0.0;
       },
       0, ""},
      {"tapered: bottom area 0", true,
       [](RunInput& s) {
         section(s).Tapered = 1;
         section(s).BotConst.Area = 0.0;
       },
       2, "CROSS SECTION 1, BOTTOM CONSTANTS"},
      {"tapered: bottom modulus 0", true,
       [](RunInput& s) {
         section(s).Tapered = 1;
         section(s).BotConst.E = 0.0;
       },
       9, "CROSS SECTION 1, BOTTOM CONSTANTS"},
      {"nonlinear section without modulus", true,
       [](RunInput& s) {
         section(s).Kind = 1;
         section(s).SectionType = 10;
         section(s).TopConst.E = 0.0;
       },
       8, "CROSS SECTION 1, CONSTANTS"},
      {"second section used by a second row", true,
       [](RunInput& s) {
         InputCrossSection x = section(s);
         x.TopConst.Area = 0.0;
         s.in.sections.Section.push_back(x);
         s.in.sectionData.Entry.push_back(s.in.sectionData.Entry[0]);
         auto& setRows = s.in.propertySets.Set[0].Section;
         setRows[0].Bottom = 15.0;
         setRows.push_back({15.0, 30.0, 2});
       },
       2, "CROSS SECTION 2, TOP CONSTANTS"},
      {"a cross section no pile reaches is not checked", true,
       [](RunInput& s) {
         InputCrossSection x = section(s);
         x.TopConst = {};
         x.BotConst = {};
         x.TopDims.Diameter = 0.0;
         s.in.sections.Section.push_back(x);
         s.in.sectionData.Entry.push_back(s.in.sectionData.Entry[0]);
       },
       0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunInput s = with_user_curves(row.spatial);
    row.change(s);
    TempDir dir;
    InputBuilder(s).write(dir.path("t.inp"));
    const InputRun r = run_input(dir.path("t.inp"), Stages::Echo);
    const RunError& err = r.model->error;
    if (row.item == 0) {
      EXPECT_EQ(r.status, 0) << (err.detail.empty() ? "" : err.detail[0]);
      continue;
    }
    ASSERT_EQ(r.status, 92) << (err.detail.empty() ? "" : err.detail[0]);
    EXPECT_EQ(err.section, 8);
    EXPECT_EQ(err.item, row.item);
    EXPECT_EQ(err.what.rfind(row.where, 0), 0u) << err.what;
    ASSERT_FALSE(err.detail.empty());
    EXPECT_NE(err.detail[0].find("SECTION 8, " + std::string(row.where) + ", ITEM " + std::to_string(row.item)),
              std::string::npos)
        << err.detail[0];
    // Refused before any echo table is printed.
    for (const std::string& line : r.echo) EXPECT_EQ(line.find("* TABLE C *"), std::string::npos);
  }
}

// A generated curve needs a driven pile (1) or a drilled shaft (2): any other pile type
// of a set whose pile asks for one, or is listed for one, is refused at the type item.
TEST(PileInputChecks, PileTypeOfAGeneratedOrExportedCurve) {
  struct Row {
    const char* name;
    std::function<RunInput()> setup;
    int status;
  };
  auto typed = [](RunInput s, int type) {
    s.in.propertySets.Set[0].PileType = type;
    return s;
  };
  auto exported = [](RunInput s) {
    s.in.Option[20] = 1;
    s.in.curveExport.Steps = 2;
    return s;
  };
  const Row rows[] = {
      {"generated L-S, type 3", [&] { return typed(minimal_plane(), 3); }, 92},
      {"generated L-S and T-R, type 0", [&] { return typed(minimal_spatial(), 0); }, 92},
      {"generated L-S and T-R, drilled shaft", [&] { return typed(minimal_spatial(), 2); }, 0},
      {"user curves, type 3", [&] { return typed(with_user_curves(true), 3); }, 0},
      {"user curves exported, type 3", [&] { return exported(typed(with_user_curves(true), 3)); }, 92},
      {"user curves exported, drilled shaft", [&] { return exported(typed(with_user_curves(true), 2)); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    InputBuilder(row.setup()).write(dir.path("t.inp"));
    const InputRun r = run_input(dir.path("t.inp"), Stages::Echo);
    const RunError& err = r.model->error;
    ASSERT_EQ(r.status, row.status) << (err.detail.empty() ? "" : err.detail[0]);
    if (row.status == 0) continue;
    EXPECT_EQ(err.section, 7);
    EXPECT_EQ(err.item, 3);
    ASSERT_FALSE(err.detail.empty());
    EXPECT_NE(err.detail[0].find("PILE PROPERTY SET 1, PILE TYPE"), std::string::npos) << err.detail[0];
  }
}

}  // namespace
}  // namespace pilecap::testing
