// Values that the analysis cannot carry: refused at reading or right after the unit
// conversion with 92 naming the file, line and item; malformed values quoted as plain
// text; huge files of blank lines read in memory of the order of their size; set-up
// refusals naming the line of the item. Each run goes through the engine entry in a
// child process with a deadline.
#include <algorithm>
#include <functional>

#include "run/run_dir.h"
#include "support/child_run.h"
#include "support/input_builder.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

constexpr double kDeadline = 30.0;

class InputRange : public RunDir {
 protected:
  ChildResult run_engine() {
    auto entry = engine_entry();
    return run_in_child([entry] { return static_cast<int>(entry(7)); }, kDeadline);
  }
  // A fresh run directory holding `setup` as t.inp, and the engine run there; the input's
  // line map goes to `map` when given.
  ChildResult run_fresh(const RunInput& setup, LineMap* map = nullptr) {
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_names();
    const LineMap written = InputBuilder(setup).write("t.inp");
    if (map) *map = written;
    return run_engine();
  }
  // The detail line of the end report that starts with "     FILE t.inp".
  std::string file_line() {
    for (const auto& l : lines_of("t.log"))
      if (l.rfind("     FILE t.inp", 0) == 0) return l;
    return {};
  }
};

std::string at(const LineMap& map, const std::string& key, int item) {
  return "     FILE t.inp, LINE " + std::to_string(map.recordLine.at(key)) + ", ITEM " + std::to_string(item) + ": ";
}

TEST_F(InputRange, ValuesBeyondWhatTheAnalysisCarries) {
  struct Row {
    const char* label;
    std::function<void(RunInput&)> change;
    const char* key;  // the record holding the value
    int item;
    std::string rest;  // the message after "FILE, LINE, ITEM: "
  };
  const Row rows[] = {
      {"head coordinate 1.0E308 ft", [](RunInput& s) { s.in.piles.Pile[0].HeadX = 1.0e308; }, "6.pile1.geometry", 1,
       "PILE 1, GEOMETRY (7 REALS) (AT MOST 1.0E150 IN MAGNITUDE) EXPECTED, FOUND '1e+308'"},
      {"head coordinate 9.0E149 ft, beyond the limit in inches",
       [](RunInput& s) { s.in.piles.Pile[0].HeadY = 9.0e149; }, "6.pile1.geometry", 2,
       "PILE 1, GEOMETRY (7 REALS): VALUE OUT OF RANGE AFTER UNIT CONVERSION, FOUND '8.9999999999999996e+149'"},
      {"angle 1.0E308 degrees", [](RunInput& s) { s.in.piles.Pile[0].Alpha = 1.0e308; }, "6.pile1.geometry", 4,
       "PILE 1, GEOMETRY (7 REALS) (AT MOST 1.0E150 IN MAGNITUDE) EXPECTED, FOUND '1e+308'"},
      {"angle 400 degrees", [](RunInput& s) { s.in.piles.Pile[0].Theta = 400.0; }, "6.pile1.geometry", 6,
       "PILE 1, ANGLE THETA (-360 TO 360 DEGREES) EXPECTED, FOUND '400'"},
      {"friction angle -361 degrees", [](RunInput& s) { s.in.soilLayers.Layer[0].Point[1].FrictionAngle = -361.0; },
       "9.layer1.bottom", 3, "SOIL LAYER 1, BOTTOM FRICTION ANGLE (-360 TO 360 DEGREES) EXPECTED, FOUND '-361'"},
      {"load 1.0E308", [](RunInput& s) { s.in.loadCaseTables.Case[0].Loads[0].Fx = 1.0e308; }, "3.case1.load1", 1,
       "LOAD CASE 1, CONCENTRATED LOAD 1 (9 REALS) (AT MOST 1.0E150 IN MAGNITUDE) EXPECTED, FOUND '1e+308'"},
      {"unit weight -2.0E150", [](RunInput& s) { s.in.soilLayers.Layer[0].Point[0].UnitWeight = -2.0e150; },
       "9.layer1.top", 1, "SOIL LAYER 1, TOP VALUES (AT MOST 1.0E150 IN MAGNITUDE) EXPECTED, FOUND '-2e+150'"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    RunInput setup = minimal_spatial();
    setup.in.loadCaseTables.Case[0].Skip = 1;
    r.change(setup);
    LineMap map;
    const ChildResult c = run_fresh(setup, &map);
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.code, 92);
    EXPECT_EQ(file_line(), at(map, r.key, r.item) + r.rest);
    EXPECT_FALSE(fs::exists("t.echo") && slurp("t.echo").find("Infinity") != std::string::npos);
  }
}

// The largest values that stay in range, and negative and zero values where they are
// legal, still run.
TEST_F(InputRange, LargeButLegalValuesRun) {
  RunInput setup = minimal_spatial();
  setup.in.loadCaseTables.Case[0].Skip = 1;
  setup.in.piles.Pile[0].HeadY = -1.0e148;
  setup.in.piles.Pile[0].Alpha = -360.0;
  setup.in.piles.Pile[0].Theta = 360.0;
  setup.in.sections.Section[0].TopConst.E = 1.0e30;
  write_names();
  InputBuilder(setup).write("t.inp");
  const ChildResult c = run_engine();
  ASSERT_TRUE(c.finished);
  EXPECT_EQ(c.code, 0) << slurp("t.log");
}

// An iteration limit below 1 would print an unconverged analysis as a result: 96
// naming the case and the field, before the first case.
TEST_F(InputRange, IterationLimitsBelowOne) {
  for (const std::int32_t limit : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(limit);
    RunInput setup = linear_piles({PileAt{}});
    setup.in.loadCaseTables.Case[0].LlpIterations = limit;
    const ChildResult c = run_fresh(setup);
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.code, 96);
    const auto log = lines_of("t.log");
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "     LOAD CASE 1: MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS = " + std::to_string(limit)),
              log.end());
    EXPECT_EQ(slurp("t.out").find("NO CLOSURE"), std::string::npos);
  }
}

// A malformed value holding control bytes and a byte beyond ASCII: 92, and the log
// quotes it escaped, so it stays plain text.
TEST_F(InputRange, MalformedValueQuotedAsText) {
  struct Row {
    std::string text;
    std::string quoted;
  };
  const Row rows[] = {
      {std::string("1\0" "5", 3), "'1\\x005'"},
      {"\x01" "7", "'\\x017'"},
      {"\x1b[2J", "'\\x1b[2J'"},
      {"9\xff", "'9\\xff'"},
  };
  for (const Row& r : rows) {
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    RunInput setup = minimal_spatial();
    InputBuilder b(setup);
    b.variation().replace.push_back({"6.pile1.geometry", 2, r.text});
    write_names();
    b.write("t.inp");
    const ChildResult c = run_engine();
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.code, 92);
    const std::string log = slurp("t.log");
    EXPECT_NE(log.find("FOUND " + r.quoted), std::string::npos) << log;
    EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](char ch) {
      const auto u = static_cast<unsigned char>(ch);
      return ch == '\n' || (u >= 0x20 && u < 0x7f);
    }));
  }
}

// A large file of blank lines: 92 at its end, in memory of the order of the file.
TEST_F(InputRange, BlankLinesCostNoMoreThanTheirSize) {
  constexpr std::size_t kLines = 24u << 20;  // 24 MB of empty lines
  spit("t.inp", std::string(kLines, '\n'));
  write_names();
  const ChildResult c = run_engine();
  ASSERT_TRUE(c.finished);
  EXPECT_EQ(c.code, 92);
  // One string per line would take more than 750 MB here.
  EXPECT_LT(c.peakKb, 300L * 1024) << "peak " << c.peakKb << " kB";
  EXPECT_EQ(file_line(), "     FILE t.inp, LINE " + std::to_string(kLines + 1) +
                             ": OPTIONS (21 INTEGERS) EXPECTED, END OF FILE FOUND");
}

// Section values so small or so large that the stresses or deflections would pass what
// a file can show: 92 at the item, before any table, whatever the analysis would do.
TEST_F(InputRange, SectionValuesBeyondTheirBounds) {
  struct Row {
    const char* label;
    std::function<void(RunInput&)> change;
    const char* key;  // the record holding the value
    int item;
    std::string rest;  // the message after "FILE, LINE, SECTION 8, CROSS SECTION 1, "
  };
  const std::string range = "1.0E-30 TO 1.0E30 IN INTERNAL UNITS";
  // The value as the builder typed it.
  auto typed = [](double v) { return "FOUND '" + real_text(v) + "'"; };
  auto area = [&](double a, const char* label) {
    return Row{label, [a](RunInput& s) { s.in.sections.Section[0].TopConst.Area = a; }, "8.x1.topconst", 2,
               "TOP CONSTANTS, ITEM 2: AREA (" + range + ") EXPECTED, " + typed(a)};
  };
  const Row rows[] = {
      area(1e-308, "area 1e-308"),
      area(2.3e-308, "area 2.3e-308"),
      area(1e-320, "area 1e-320"),
      area(4.9e-324, "area 4.9e-324"),
      area(1e-300, "area 1e-300"),
      area(1e31, "area 1e31"),
      {"modulus 1e-31", [](RunInput& s) { s.in.sections.Section[0].TopConst.E = 1e-31; }, "8.x1.topconst", 9,
       "TOP CONSTANTS, ITEM 9: YOUNG MODULUS (" + range + ") EXPECTED, " + typed(1e-31)},
      {"second moment 2e30 about the second axis",
       [](RunInput& s) { s.in.sections.Section[0].TopConst.Iy = 2e30; }, "8.x1.topconst", 4,
       "TOP CONSTANTS, ITEM 4: MOMENT OF INERTIA, AXIS 2 (" + range +
           ", OR FROM A DIAMETER) EXPECTED, " + typed(2e30)},
      {"second moment from a diameter of 1e-9 in",
       [](RunInput& s) {
         s.in.sections.Section[0].TopConst.Iz = 0.0;
         s.in.sections.Section[0].TopDims.Diameter = 1e-9;
       },
       "8.x1.topconst", 3,
       "TOP CONSTANTS, ITEM 3: MOMENT OF INERTIA, AXIS 1 (" + range + ", OR FROM A DIAMETER) EXPECTED, " +
           typed(0.0)},
      {"diameter 1e31 in", [](RunInput& s) { s.in.sections.Section[0].TopDims.Diameter = 1e31; }, "8.x1.topdims", 1,
       "TOP DIMENSIONS, ITEM 1: DIAMETER (AT MOST 1.0E30 IN MAGNITUDE IN INTERNAL UNITS) EXPECTED, " + typed(1e31)},
      {"tapered bottom area 1e-308",
       [](RunInput& s) {
         InputCrossSection& x = s.in.sections.Section[0];
         x.Tapered = 1;
         x.BotDims = x.TopDims;
         x.BotConst = x.TopConst;
         x.BotConst.Area = 1e-308;
       },
       "8.x1.botconst", 2, "BOTTOM CONSTANTS, ITEM 2: AREA (" + range + ") EXPECTED, " + typed(1e-308)},
      {"SI area 1e-25 mm2, 1e-31 m2 inside",
       [](RunInput& s) {
         s.in.Option[1] = 2;
         s.in.sections.Section[0].TopConst.Area = 1e-25;
       },
       "8.x1.topconst", 2, "TOP CONSTANTS, ITEM 2: AREA (" + range + ") EXPECTED, " + typed(1e-25)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    RunInput setup = minimal_spatial();
    r.change(setup);
    LineMap map;
    const ChildResult c = run_fresh(setup, &map);
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.code, 92);
    EXPECT_EQ(file_line(), "     FILE t.inp, LINE " + std::to_string(map.recordLine.at(r.key)) +
                               ", SECTION 8, CROSS SECTION 1, " + r.rest);
    for (const char* f : {"t.out", "t.sum", "t.detl"})
      EXPECT_FALSE(fs::exists(f) && slurp(f).find("Infinity") != std::string::npos) << f;
  }
}

// The bounds leave every real section alone: a small bar in SI units (10 mm2, 1 mm4 and
// a modulus of 1000 kPa) and a 6 m shaft (28 m2, 63.6 m4 typed in mm) still run.
TEST_F(InputRange, RealSectionsInEveryUnitSystemRun) {
  for (const bool small : {true, false}) {
    SCOPED_TRACE(small ? "small bar" : "large shaft");
    RunInput setup = minimal_spatial();
    setup.in.Option[1] = 2;
    setup.in.loadCaseTables.Case[0].Skip = 1;
    SectionConstants& k = setup.in.sections.Section[0].TopConst;
    setup.in.sections.Section[0].TopDims.Diameter = small ? 3.6 : 6000.0;
    k.Area = small ? 10.0 : 2.8e7;
    k.Iz = k.Iy = small ? 1.0 : 6.36e13;
    k.E = small ? 1000.0 : 3.0e7;
    const ChildResult c = run_fresh(setup);
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.code, 0) << slurp("t.log");
  }
}

// Refusals of the set-up after reading name the line of the item.
TEST_F(InputRange, SetUpRefusalsNameTheLine) {
  struct Row {
    const char* label;
    std::function<void(RunInput&)> change;
    int status;
    std::function<std::string(const LineMap&)> line;
  };
  const Row rows[] = {
      {"Young's modulus 0", [](RunInput& s) { s.in.sections.Section[0].TopConst.E = 0.0; }, 92,
       [](const LineMap& m) {
         return "     FILE t.inp, LINE " + std::to_string(m.recordLine.at("8.x1.topconst")) +
                ", SECTION 8, CROSS SECTION 1, TOP CONSTANTS, ITEM 9: YOUNG MODULUS (GREATER THAN 0) EXPECTED, "
                "FOUND '0'";
       }},
      {"property set without sections", [](RunInput& s) { s.in.propertySets.Set[0].Section.clear(); }, 94,
       [](const LineMap& m) {
         return "     FILE t.inp, LINE " + std::to_string(m.recordLine.at("6.pile1.ints")) +
                ", SECTION 6: PILE 1, PROPERTY SET 1 HAS NO SECTIONS";
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    RunInput setup = minimal_spatial();
    r.change(setup);
    LineMap map;
    const ChildResult c = run_fresh(setup, &map);
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.code, r.status);
    EXPECT_EQ(file_line(), r.line(map));
  }
}

}  // namespace
}  // namespace pilecap::testing
