// Plane runs end to end: the example of docs/input.md analysed through the engine (not
// only read and echoed), and an option the plane analysis does not offer yet refused
// by the pilecap program before the first case, with its reason on the terminal.
#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/input_builder.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

using PlaneRuns = RunDir;

TEST_F(PlaneRuns, InputDocsExampleIsAnalysed) {
  const std::string page = slurp(fs::path(PILECAP_SOURCE_DIR) / "docs/input.md");
  const auto start = page.find("```inp\n");
  ASSERT_NE(start, std::string::npos);
  const auto end = page.find("```", start + 7);
  ASSERT_NE(end, std::string::npos);
  spit("t.inp", page.substr(start + 7, end - start - 7));
  write_names();
  ASSERT_EQ(run(), 0) << slurp("t.log");
  EXPECT_NE(slurp("t.stat").find("    1 ANALYSIS COMPLETED\n"), std::string::npos);
  // One row of three piles at the origin: three times its head forces are the cap load.
  const auto sets = read_plane_detail("t.detl");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_GT(sets[0].D[0], 0.0);
  expect_plane_balance(sets[0], {{0.0, 0.0, 3}}, 1e-5);
}

TEST_F(PlaneRuns, EmbeddedCapSolvedWithItsPassiveResistance) {
  struct Row {
    int option, mode;
    bool passive;  // option 2 and above with a mode other than 0: no cap term in a plane run
  };
  for (const Row& r : {Row{1, 0, true}, Row{2, 1, false}}) {
    SCOPED_TRACE(r.option);
    RunInput s = minimal_plane();
    s.in.Option[3] = r.option;
    s.in.embeddedCap.LateralMode = r.mode;
    s.in.embeddedCap.Increments = 4;
    InputBuilder(s).write("t.inp");
    std::string out;
    ASSERT_EQ(run_host("t.inp", out), 0) << out;
    EXPECT_NE(slurp("t.stat").find("ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_NE(slurp("t.out").find("* TABLE L *"), std::string::npos);
    EXPECT_EQ(slurp("t.out").find("* PASSIVE RESISTANCE IN PILE CAP *") != std::string::npos, r.passive);
  }
}

// The flexible cap is spatial only: a plane run with a cap-model record (here one that
// could not be meshed) solves the rigid cap, as the same run without the record does.
TEST_F(PlaneRuns, CapModelRecordIsNotLookedAt) {
  auto detail = [&](std::int32_t option) {
    RunInput s = minimal_plane();
    s.in.Option[4] = option;
    s.in.capModel.DivisionsY = 0;
    s.in.capModel.DivisionsZ = 0;
    write_names();
    InputBuilder(s).write("t.inp");
    EXPECT_EQ(run(), 0) << slurp("t.log");
    EXPECT_NE(slurp("t.stat").find("    1 ANALYSIS COMPLETED\n"), std::string::npos) << option;
    return masked_run_text(slurp("t.detl"));
  };
  const std::string rigid = detail(0);
  ASSERT_FALSE(rigid.empty());
  for (std::int32_t option : {1, 2}) EXPECT_EQ(detail(option), rigid) << option;
}

}  // namespace
}  // namespace pilecap::testing
