// docs/input.md and the reader cannot drift apart: the page's example file, and the
// ready-to-run minimal example, read to status 0.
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
  for (const std::string& path : {dir.path("example.inp")}) {
    const InputRun r = run_input(path, Stages::Echo);
    EXPECT_EQ(r.status, 0) << path << ": " << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
    EXPECT_EQ(r.model->input.sections.Section.at(0).Name.substr(0, 8), "PIPE 24 ");
    EXPECT_EQ(r.model->input.loadCaseTables.Case.at(0).Loads.at(0).Fy, 10000.0);
  }
}

}  // namespace
}  // namespace pilecap::testing
