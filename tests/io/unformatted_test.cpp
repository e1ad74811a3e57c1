#include "io/unformatted.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pilecap::io {
namespace {

std::string hex(std::span<const std::byte> bytes) {
  std::string out;
  char buf[3];
  for (std::byte b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(b));
    out += buf;
  }
  return out;
}

struct Row {
  int number = 0;
  std::string items;  // iV, dV, aW:TEXT separated by blanks; "-" for none
  std::string bytes;  // gfortran's file in hex
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.items; }

std::vector<Row> load_table() {
  std::ifstream in(std::string(PILECAP_SOURCE_DIR) + "/tests/io/tables/unformatted_table.txt");
  std::vector<Row> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto arrow = line.find(" => ");
    if (arrow == std::string::npos) {
      ADD_FAILURE() << "table line " << number << " has no bytes: " << line;
      continue;
    }
    rows.push_back(Row{number, line.substr(0, arrow), line.substr(arrow + 4)});
  }
  return rows;
}

class UnformattedTable : public ::testing::TestWithParam<Row> {};

TEST_P(UnformattedTable, MatchesGfortranBytes) {
  const Row& row = GetParam();
  SCOPED_TRACE("table line " + std::to_string(row.number) + ": " + row.items);
  RecordBuilder record;
  std::istringstream in(row.items);
  for (std::string item; in >> item;) {
    if (item == "-") continue;
    switch (item[0]) {
      case 'i': record.add(static_cast<std::int32_t>(std::stol(item.substr(1)))); break;
      case 'd': record.add(std::strtod(item.c_str() + 1, nullptr)); break;
      case 'a': {
        const auto colon = item.find(':');
        ASSERT_NE(colon, std::string::npos);
        record.add_text(item.substr(colon + 1), std::stoul(item.substr(1, colon - 1)));
        break;
      }
      default: FAIL() << "unknown item " << item;
    }
  }
  EXPECT_EQ(hex(frame_record(record.bytes())), row.bytes);
  // The payload alone is what lies between the two markers.
  EXPECT_EQ(hex(record.bytes()), row.bytes.substr(8, row.bytes.size() - 16));
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) {
  return "line" + std::to_string(info.param.number);
}

INSTANTIATE_TEST_SUITE_P(Gfortran, UnformattedTable, ::testing::ValuesIn(load_table()), row_name);

// Only int32 and double items exist in a record; anything else must be cast on purpose.
template <class T>
concept Addable = requires(RecordBuilder b, T v) { b.add(v); };
static_assert(Addable<std::int32_t> && Addable<double>);
static_assert(!Addable<std::size_t> && !Addable<std::int64_t> && !Addable<float>);

TEST(RecordBuilder, ClearStartsTheNextRecord) {
  RecordBuilder record;
  record.add(1).add(2.0);
  record.clear();
  record.add(7);
  EXPECT_EQ(hex(frame_record(record.bytes())), "040000000700000004000000");
}

}  // namespace
}  // namespace pilecap::io
