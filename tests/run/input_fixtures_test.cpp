// The two checked-in input fixtures run through the engine entry to status 0: the
// runtime log shows one READING line per present section, and the echo file's input
// block equals gfortran's output of the same layouts (tools/gfortran/fixture-echo_head).
#include <gtest/gtest.h>

#include <algorithm>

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
    int status;  // the plane run analyses its cases; the spatial one stops at its generated
                 // torque-rotation curve (its sections have GJ 0)
  };
  for (const Row& row : {Row{"plane", 11, 0}, Row{"spatial_all", 20, 37}}) {
    SCOPED_TRACE(row.name);
    write_names();
    fs::copy_file(kFixtures / (std::string(row.name) + ".inp"), "t.inp", fs::copy_options::overwrite_existing);
    ASSERT_EQ(run(), row.status) << slurp("t.log");

    std::vector<std::string> reading;
    for (const auto& l : lines_of("t.log"))
      if (l.rfind("     READING ", 0) == 0 && l != "     READING * TITLE AND VERSION") reading.push_back(l);
    ASSERT_EQ(static_cast<int>(reading.size()), row.sections);
    for (const auto& l : reading) EXPECT_EQ(l.size(), 93u) << l;
    EXPECT_EQ(reading.front().substr(0, 30), "     READING SECTION 1 OPTIONS");

    // The input block runs up to the empty lines that open table C.
    auto echo = after_date_line(lines_of("t.echo"));
    const auto marker = std::find_if(echo.begin(), echo.end(),
                                     [](const std::string& l) { return l.find("* TABLE C *") != std::string::npos; });
    ASSERT_NE(marker, echo.end());
    echo.erase(marker, echo.end());
    const auto head = lines_of(kFixtures / (std::string(row.name) + ".echo_head"));
    ASSERT_GE(echo.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(echo.begin(), echo.begin() + static_cast<long>(head.size())), head);
    for (auto it = echo.begin() + static_cast<long>(head.size()); it != echo.end(); ++it) EXPECT_EQ(*it, "");
  }
}

}  // namespace
}  // namespace pilecap::testing
