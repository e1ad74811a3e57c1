// The line, item and record description that a refusal after reading names for a
// value: items count within their own record, a record that repeats the description of
// the one before it keeps its own items, and a target filled twice names the last fill.
#include "common/input_sites.h"

#include <gtest/gtest.h>

#include <string>

namespace pilecap {
namespace {

TEST(InputSites, NamesTheRecordLineAndItemOfEachValue) {
  double a[4] = {}, b[2] = {}, unnoted = 0.0;
  std::int32_t count = 0;
  InputSites s;
  s.reserve(64);
  s.begin_record("PILE 1, GEOMETRY");
  s.note(&a[0], 10);
  s.note(&a[1], 10);
  s.note(&a[2], 11);  // the record goes on on the next line
  s.begin_record("PILE 1, GEOMETRY");  // same description, a record of its own
  s.note(&a[3], 12);
  s.note(&b[0], 12);
  s.begin_record("NUMBER OF PILES");
  s.note(&count, 13);
  s.begin_record("PILE 2, FACTORS");
  s.note(&b[1], 14);
  s.note(&a[1], 14);  // a[1] filled again: its newest site is named

  struct Row {
    const void* target;
    int line, item;
    const char* what;
  };
  const Row rows[] = {
      {&a[0], 10, 1, "PILE 1, GEOMETRY"}, {&a[2], 11, 3, "PILE 1, GEOMETRY"}, {&a[3], 12, 1, "PILE 1, GEOMETRY"},
      {&b[0], 12, 2, "PILE 1, GEOMETRY"}, {&count, 13, 1, "NUMBER OF PILES"},  {&b[1], 14, 1, "PILE 2, FACTORS"},
      {&a[1], 14, 2, "PILE 2, FACTORS"},
  };
  for (const Row& r : rows) {
    const auto site = s.find(r.target);
    ASSERT_TRUE(site.has_value()) << r.line << " " << r.item;
    EXPECT_EQ(site->line, r.line);
    EXPECT_EQ(site->item, r.item);
    EXPECT_EQ(std::string(s.what(*site)), r.what);
  }
  EXPECT_FALSE(s.find(&unnoted).has_value());
}

// More notes than the room reserved for them keep every site.
TEST(InputSites, OutgrowsItsReservedRoom) {
  std::vector<double> v(5000);
  InputSites s;
  s.reserve(16);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i % 7 == 0) s.begin_record("RECORD " + std::to_string(i / 7 + 1));
    s.note(&v[i], static_cast<int>(i / 7 + 1));
  }
  for (const std::size_t i : {std::size_t{0}, std::size_t{6}, std::size_t{7}, std::size_t{4999}}) {
    const auto site = s.find(&v[i]);
    ASSERT_TRUE(site.has_value());
    EXPECT_EQ(site->line, static_cast<int>(i / 7 + 1));
    EXPECT_EQ(site->item, static_cast<int>(i % 7 + 1));
    EXPECT_EQ(std::string(s.what(*site)), "RECORD " + std::to_string(i / 7 + 1));
  }
}

}  // namespace
}  // namespace pilecap
