// docs/input.md and the reader cannot drift apart: the page's example file reads and
// echoes to status 0, and its records mean what their notes say.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/input_run.h"

namespace pilecap::testing {
namespace {

std::string slurp_file(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InputDocs, ExampleFileReadsToStatusZero) {
  const std::string page = slurp_file(std::string(PILECAP_SOURCE_DIR) + "/docs/input.md");
  const auto start = page.find("```inp\n");
  ASSERT_NE(start, std::string::npos);
  const auto end = page.find("```", start + 7);
  ASSERT_NE(end, std::string::npos);
  TempDir dir;
  {
    std::ofstream f(dir.path("example.inp"), std::ios::binary);
    f << page.substr(start + 7, end - start - 7);
  }
  const InputRun r = run_input(dir.path("example.inp"), Stages::Echo);
  ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  const InputTables& in = r.model->input;
  EXPECT_EQ(in.sections.Section.at(0).Name.substr(0, 8), "PIPE 24 ");
  EXPECT_EQ(in.loadCaseTables.Case.at(0).Loads.at(0).Fy, 10000.0);
  ASSERT_EQ(in.piles.Count, 1);  // one row of three piles, 3 ft apart, on user L-S curve 1
  EXPECT_EQ(in.piles.Pile.at(0).RowPileCount, 3);
  EXPECT_EQ(in.piles.Pile.at(0).LsCurve, 1);
  EXPECT_EQ(in.piles.Pile.at(0).Spacing, 36.0);  // inches once converted
  EXPECT_EQ(in.propertySets.Set.at(0).Increments, 20);
  EXPECT_EQ(in.propertySets.Set.at(0).Length, 360.0);
  ASSERT_EQ(in.userLs.Count, 1);
  ASSERT_EQ(in.userLs.Curve.at(0).PointCount, 3);
  EXPECT_EQ(in.userLs.Curve.at(0).Point.at(2).First, 200000.0);
  EXPECT_EQ(in.userLs.Curve.at(0).Point.at(2).Second, 1.0);
}

}  // namespace
}  // namespace pilecap::testing
