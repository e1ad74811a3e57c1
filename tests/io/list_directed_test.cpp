// The list-directed writer against gfortran's write(*,*) (tools/gfortran/gen-list_directed_table).
#include "io/list_directed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace pilecap::io {
namespace {

TEST(ListDirected, MatchesGfortran) {
  std::ifstream in(PILECAP_SOURCE_DIR "/tests/io/tables/list_directed_table.txt");
  ASSERT_TRUE(in) << "tests/io/tables/list_directed_table.txt missing";
  std::string line;
  std::vector<std::string> records;
  int rows = 0;
  while (std::getline(in, line)) {
    const std::size_t t1 = line.find('\t');
    if (line.rfind("R\t", 0) == 0) {
      const std::size_t t2 = line.find('\t', t1 + 1);
      const std::string xs = line.substr(t1 + 1, t2 - t1 - 1);
      EXPECT_EQ(list_directed_real(std::strtod(xs.c_str(), nullptr)), line.substr(t2 + 1)) << xs;
      ++rows;
    } else {
      records.push_back(line.substr(t1 + 1));
    }
  }
  EXPECT_GT(rows, 100);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(list_directed({std::int64_t{9}, std::int64_t{1}, std::int64_t{9}, std::int64_t{40}, 12.0}), records[0]);
  EXPECT_EQ(list_directed({std::int64_t{-7}, std::int64_t{0}, std::int64_t{2147483647}, std::int64_t{100}, -0.25}),
            records[1]);
}

}  // namespace
}  // namespace pilecap::io
