// Plane runs end to end: the example of docs/input.md analysed through the engine (not
// only read and echoed), and an option the plane analysis does not offer yet refused
// by the pilecap program before the first case, with its reason on the terminal.
#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/input_builder.h"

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

TEST_F(PlaneRuns, EmbeddedCapRefusedByTheProgram) {
  RunSpec s = minimal_plane();
  s.in.Option[3] = 1;  // embedded cap, no record of its own
  InputBuilder(s).write("t.inp");
  std::string out;
  ASSERT_EQ(run_host("t.inp", out), 97) << out;
  EXPECT_NE(out.find("pilecap: EMBEDDED CAP: PASSIVE RESISTANCE, CAP ELEMENT (EMBEDDED-CAP OPTION = 1)\n"
                     "pilecap: status 97: * ERROR IN ANALYSIS * OPTION NOT AVAILABLE IN THIS VERSION"),
            std::string::npos)
      << out;
  EXPECT_EQ(slurp("t.stat").find("ANALYSIS COMPLETED"), std::string::npos);
  EXPECT_EQ(slurp("t.out").find("* TABLE L *"), std::string::npos);
}

}  // namespace
}  // namespace pilecap::testing
