// Inputs that the echo tables cannot hold end the run with an input error code and a
// message naming the item, before any of tables C to E is printed; and the checks of
// the reader that these tables rely on.
#include <gtest/gtest.h>

#include <functional>

#include "run/echo_fixtures.h"
#include "run/run_dir.h"

namespace pilecap::testing {
namespace {

using EchoErrors = RunDir;

TEST_F(EchoErrors, EndTheRunWithTheirCodes) {
  struct Row {
    const char* what;
    std::function<void(RunInput&)> change;
    std::int32_t status;
    const char* message;  // a text the end report must show
  };
  const Row rows[] = {
      {"pile length 0", [](RunInput& s) { s.in.propertySets.Set[1].Length = 0.0; }, 92,
       "PILE PROPERTY SET 2, ITEM 2: PILE LENGTH (GREATER THAN 0) EXPECTED, FOUND '0'"},
      {"negative pile length", [](RunInput& s) { s.in.propertySets.Set[0].Length = -5.0; }, 92,
       "PILE PROPERTY SET 1, ITEM 2: PILE LENGTH (GREATER THAN 0) EXPECTED, FOUND '-5'"},
      {"set without sections",
       [](RunInput& s) {
         s.in.propertySets.Set[1].Section.clear();
       },
       94, "PILE 2, PROPERTY SET 2 HAS NO SECTIONS"},
      {"distributed-load axis 2", [](RunInput& s) { s.in.loadCaseTables.Case[1].DistLoads[1].Axis = 2; }, 92,
       "LOAD CASE 2, DISTRIBUTED LOAD 2, ITEM 2: AXIS (0 LOCAL OR 1 GLOBAL) EXPECTED, FOUND '2'"},
      {"distributed-load axis -1", [](RunInput& s) { s.in.loadCaseTables.Case[1].DistLoads[0].Axis = -1; }, 92,
       "LOAD CASE 2, DISTRIBUTED LOAD 1, ITEM 2"},
      // The reader's checks these tables rely on.
      {"case type 2", [](RunInput& s) { s.in.loadCaseTables.Case[0].CaseType = 2; }, 92, "CASE TYPE"},
      {"resistance factor 0", [](RunInput& s) { s.in.loadCombTables.Comb[0].ShearRF = 0.0; }, 92,
       "SHEAR RESISTANCE FACTOR"},
      {"0 increments", [](RunInput& s) { s.in.propertySets.Set[0].Increments = 0; }, 93, "NUMBER OF INCREMENTS"},
      {"101 increments", [](RunInput& s) { s.in.propertySets.Set[1].Increments = 101; }, 93, "NUMBER OF INCREMENTS"},
      {"pair names no case", [](RunInput& s) { s.in.loadCombTables.Comb[1].PairCase[0] = 3; }, 94, "LOAD CASE"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    RunInput setup = echo_fixtures::plane_us();
    r.change(setup);
    write_names();
    InputBuilder(setup).write("t.inp");
    EXPECT_EQ(run(), r.status);
    const std::string log = slurp("t.log");
    EXPECT_NE(log.find(r.message), std::string::npos) << log;
    EXPECT_EQ(slurp("t.echo").find("* TABLE C *"), std::string::npos);
  }
}

TEST_F(EchoErrors, TypeTenSetBeyondTheSets) {
  RunInput setup = echo_fixtures::spatial_us();
  // Two user sets and two generated for cross section 1: five is one too many.
  setup.in.sections.Section[1].FinalInts[3] = 5;
  write_names();
  InputBuilder(setup).write("t.inp");
  EXPECT_EQ(run(), 94);
  const std::string log = slurp("t.log");
  EXPECT_NE(log.find("CROSS SECTION 2, MOMENT-CURVATURE SET, AXIS 2"), std::string::npos) << log;
}

}  // namespace
}  // namespace pilecap::testing
