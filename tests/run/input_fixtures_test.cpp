// The two checked-in input fixtures run through the engine entry to status 0: the
// runtime log shows one READING line per present section, and the echo file's input
// block equals gfortran's output of the same layouts (tools/gfortran/gen-echo_head).
#include <gtest/gtest.h>

#include "run/run_dir.h"

namespace pilecap::testing {
namespace {

const fs::path kFixtures = fs::path(PILECAP_SOURCE_DIR) / "tests" / "fixtures" / "input";

using InputFixtures = RunDir;

std::vector<std::string> after_date_line(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("               Date:  ", 0) == 0) return {lines.begin() + static_cast<long>(i) + 1, lines.end()};
  return {};
}

TEST_F(InputFixtures, RunToStatusZero) {
  struct Row {
    const char* name;
    int sections;
  };
  for (const Row& row : {Row{"plane", 11}, Row{"spatial_all", 20}}) {
    SCOPED_TRACE(row.name);
    write_names();
    fs::copy_file(kFixtures / (std::string(row.name) + ".inp"), "t.inp", fs::copy_options::overwrite_existing);
    ASSERT_EQ(run(), 0) << slurp("t.log");

    std::vector<std::string> reading;
    for (const auto& l : lines_of("t.log"))
      if (l.rfind("     READING ", 0) == 0 && l != "     READING * TITLE AND VERSION") reading.push_back(l);
    ASSERT_EQ(static_cast<int>(reading.size()), row.sections);
    for (const auto& l : reading) EXPECT_EQ(l.size(), 93u) << l;
    EXPECT_EQ(reading.front().substr(0, 30), "     READING SECTION 1 OPTIONS");

    EXPECT_EQ(after_date_line(lines_of("t.echo")), lines_of(kFixtures / (std::string(row.name) + ".echo_head")));
  }
}

}  // namespace
}  // namespace pilecap::testing
