#include "io/free_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace pilecap::io {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// The gfortran read table (tests/io/tables/read_table.txt, made by tools/gfortran/gen-read_table).

struct Row {
  int number = 0;       // line in the table file
  std::string text;     // the row as written
  char kind = 'i';      // i, r or s
  std::size_t count = 0;
  bool missing = false;  // s1 missing: no file at all
  std::string contents;  // the whole input file
  std::string result;    // gfortran's result
  std::string ours;      // our departure ("error item K"), or empty
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.text; }

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    switch (s[++i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'f': out += '\f'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += s[i]; break;
    }
  }
  return out;
}

std::vector<Row> load_table() {
  std::ifstream in(std::string(PILECAP_SOURCE_DIR) + "/tests/io/tables/read_table.txt");
  std::vector<Row> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    Row row;
    row.number = number;
    row.text = line;
    const auto arrow = line.find(" => ");
    if (arrow == std::string::npos) {
      ADD_FAILURE() << "table line " << number << " has no result: " << line;
      continue;
    }
    std::string head = line.substr(0, arrow);
    std::string rest = line.substr(arrow + 4);
    if (auto o = rest.find(" ; ours: "); o != std::string::npos) {
      row.ours = rest.substr(o + 9);
      rest = rest.substr(0, o);
    }
    row.result = rest;
    row.kind = head[0];
    row.count = std::stoul(head.substr(1));
    const auto q1 = head.find('"');
    const auto q2 = head.rfind('"');
    if (q1 == std::string::npos) {
      row.missing = head.find(" missing") != std::string::npos;
      EXPECT_TRUE(row.missing) << "table line " << number;
    } else {
      const std::string input = unescape(head.substr(q1 + 1, q2 - q1 - 1));
      const std::string ending = head.substr(q2 + 1);
      if (ending == " eof") {
        row.contents = input.empty() ? "" : input + "\n";
      } else if (ending == " noeol") {
        row.contents = input;
      } else {
        EXPECT_EQ(ending, "") << "table line " << number;
        row.contents = input + "\n7 8 9\nNEXT\n";
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// gfortran's printed values: integers, or doubles with 17 significant digits (exact).
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct Outcome {
  bool ok = false;
  ReadError::Kind kind = ReadError::Kind::None;
  int item = 0;              // error item (0: not named)
  std::vector<std::string> values;
  bool has_next = false;     // ok rows: what the next line read gets
  std::string next;          // the next line, or "<eof>"
};

Outcome parse_result(const std::string& r) {
  Outcome o;
  std::string vals = r;
  if (r.rfind("ok", 0) == 0) {
    o.ok = true;
    const auto n = r.find(" next ");
    o.has_next = n != std::string::npos;
    vals = r.substr(2, n == std::string::npos ? std::string::npos : n - 2);
    if (o.has_next) {
      std::string next = r.substr(n + 6);
      o.next = next == "<eof>" ? next : next.substr(1, next.size() - 2);
    }
  } else if (r.rfind("error item ", 0) == 0) {
    o.kind = ReadError::Kind::BadValue;
    std::istringstream in(r.substr(11));
    std::string k;
    in >> k;
    o.item = k == "?" ? 0 : std::stoi(k);
    vals = r.substr(11 + k.size());
  } else if (r.rfind("eof", 0) == 0) {
    o.kind = ReadError::Kind::EndOfFile;
    vals = r.substr(3);
  } else if (r.rfind("missing", 0) == 0) {
    o.kind = ReadError::Kind::Io;
    vals = r.substr(7);
  }
  o.values = words(vals);
  return o;
}

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

class ReadTable : public ::testing::TestWithParam<Row> {};

TEST_P(ReadTable, MatchesGfortranOrOurDeparture) {
  const Row& row = GetParam();
  SCOPED_TRACE("table line " + std::to_string(row.number) + ": " + row.text);
  Outcome want = parse_result(row.result);

  if (!row.ours.empty()) {
    // Our departure: the read fails at item K; earlier targets as gfortran read them.
    ASSERT_EQ(row.ours.rfind("error item ", 0), 0u) << "unknown departure";
    const int k = std::stoi(row.ours.substr(11));
    want.ok = false;
    want.kind = ReadError::Kind::BadValue;
    want.item = k;
    want.has_next = false;
    const std::string start = row.kind == 'r' ? "-99.5" : row.kind == 's' ? "0" : "-99";
    for (std::size_t i = static_cast<std::size_t>(k - 1); i < want.values.size(); ++i) {
      want.values[i] = start;
    }
  } else if (!want.ok && want.kind == ReadError::Kind::BadValue) {
    ASSERT_GT(want.item, 0) << "gfortran names no item: the table must mark our departure";
  }
  ASSERT_EQ(want.values.size(), row.count);

  if (row.missing) {
    // Only the stop poll meets a missing file.
    const fs::path path = fs::path(::testing::TempDir()) / "pilecap_no_such_stop_file";
    fs::remove(path);
    EXPECT_FALSE(FreeReader::open(path.string(), "stop").has_value());
    EXPECT_EQ(read_stop_value(path.string()), std::stoi(want.values[0]));
    return;
  }

  FreeReader reader("t.inp", row.contents);
  std::vector<std::int32_t> ints(row.count, row.kind == 's' ? 0 : -99);
  std::vector<double> reals(row.count, -99.5);
  std::vector<Target> targets;
  for (std::size_t i = 0; i < row.count; ++i) {
    if (row.kind == 'r') {
      targets.emplace_back(&reals[i]);
    } else {
      targets.emplace_back(&ints[i]);
    }
  }
  const bool ok = reader.read(targets);
  EXPECT_EQ(ok, want.ok);
  if (!want.ok) {
    EXPECT_EQ(reader.error().kind, want.kind);
    if (want.kind == ReadError::Kind::BadValue) {
      EXPECT_EQ(reader.error().item, want.item);
    }
    EXPECT_EQ(reader.error().file, "t.inp");
  }

  for (std::size_t i = 0; i < row.count; ++i) {
    if (row.kind == 'r') {
      const double expected = std::strtod(want.values[i].c_str(), nullptr);
      EXPECT_TRUE(std::isfinite(reals[i])) << "item " << i + 1;
      EXPECT_TRUE(std::isfinite(expected) || !row.ours.empty())
          << "gfortran gave a non-finite value; the table must mark our departure";
      EXPECT_EQ(bits(reals[i]), bits(expected))
          << "item " << i + 1 << ": got " << reals[i] << ", want " << want.values[i];
    } else {
      EXPECT_EQ(ints[i], std::stoi(want.values[i])) << "item " << i + 1;
    }
  }

  if (want.has_next) {
    std::string next;
    if (want.next == "<eof>") {
      EXPECT_FALSE(reader.read_line(next)) << "next read got " << next;
    } else {
      ASSERT_TRUE(reader.read_line(next));
      EXPECT_EQ(next, want.next);
    }
  }

  if (row.kind == 's') {
    // The stop poll reads the same text from a file.
    const fs::path path = fs::path(::testing::TempDir()) /
                          ("pilecap_stop_" + std::to_string(row.number) + ".txt");
    std::ofstream(path, std::ios::binary) << row.contents;
    EXPECT_EQ(read_stop_value(path.string()), ints[0]);
    fs::remove(path);
  }
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) {
  return "line" + std::to_string(info.param.number);
}

INSTANTIATE_TEST_SUITE_P(Gfortran, ReadTable, ::testing::ValuesIn(load_table()), row_name);

// ---------------------------------------------------------------------------------------
// Where errors are reported: file, line, item, text and reason.

struct Located {
  const char* contents;
  int ints;  // number of integer targets
  ReadError::Kind kind;
  int line;
  int item;
  const char* text;
  const char* reason;
  int line_after;  // line() after the failed read
};

void PrintTo(const Located& c, std::ostream* os) {
  *os << '"' << c.contents << "\" read into " << c.ints << " integers";
}

class ErrorLocation : public ::testing::TestWithParam<Located> {};

TEST_P(ErrorLocation, NamesLineItemAndText) {
  const Located& c = GetParam();
  FreeReader reader("data/t.inp", c.contents);
  std::vector<std::int32_t> v(static_cast<std::size_t>(c.ints), -1);
  std::vector<Target> targets;
  for (auto& x : v) targets.emplace_back(&x);
  ASSERT_FALSE(reader.read(targets));
  const ReadError& e = reader.error();
  EXPECT_EQ(e.kind, c.kind);
  EXPECT_EQ(e.file, "data/t.inp");
  EXPECT_EQ(e.line, c.line);
  EXPECT_EQ(e.item, c.item);
  EXPECT_EQ(e.text, c.text);
  EXPECT_EQ(e.reason, c.reason);
  EXPECT_EQ(reader.line(), c.line_after);
}

using K = ReadError::Kind;
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorLocation,
    ::testing::Values(
        // A read that spans lines reports the line of the failing value.
        Located{"1 2\n\n3 2.5 4\n5\n", 4, K::BadValue, 3, 4, "2.5", "NOT AN INTEGER", 3},
        Located{"2*7 0*1\n", 3, K::BadValue, 1, 3, "0*1", "ZERO REPEAT COUNT", 1},
        Located{"1\n+3*5\n", 2, K::BadValue, 2, 2, "+3*5", "BAD REPEAT COUNT", 2},
        Located{"2147483648\n", 1, K::BadValue, 1, 1, "2147483648", "INTEGER OUT OF RANGE", 1},
        Located{"1;2;3\n", 3, K::BadValue, 1, 1, "1;2;3", "NOT AN INTEGER", 1},
        // End of file: the line after the last one, the item being sought.
        Located{"", 1, K::EndOfFile, 1, 1, "END OF FILE FOUND", "", 0},
        Located{"1 2\n", 3, K::EndOfFile, 2, 3, "END OF FILE FOUND", "", 1},
        Located{"1,\n\n   \n", 2, K::EndOfFile, 4, 2, "END OF FILE FOUND", "", 3},
        Located{"", 0, K::EndOfFile, 1, 0, "END OF FILE FOUND", "", 0}));

TEST(FreeReader, ErrorTextIsCutTo80Characters) {
  const std::string token(200, 'x');
  FreeReader reader("t.inp", token + "\n");
  std::int32_t v = 0;
  ASSERT_FALSE(reader.read({&v}));
  EXPECT_EQ(reader.error().text, token.substr(0, 80));
}

TEST(FreeReader, RealsRefuseOverflowWithReason) {
  FreeReader reader("t.inp", "1 1e400\n");
  double a = 0, b = 0;
  ASSERT_FALSE(reader.read({&a, &b}));
  EXPECT_EQ(reader.error().item, 2);
  EXPECT_EQ(reader.error().text, "1e400");
  EXPECT_EQ(reader.error().reason, "NUMBER OUT OF RANGE");
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 0.0);
}

// ---------------------------------------------------------------------------------------
// Reads in sequence: title lines read whole, then values, as the input data file holds them.

TEST(FreeReader, TitleLinesThenValuesInSequence) {
  FreeReader reader("t.inp",
                    "  TITLE ONE  \r\n"
                    "\r\n"
                    "3 2.5\r\n"
                    "\n"
                    "4,\n"
                    "  5 ignored\n"
                    "SECTION TITLE\n");
  std::string title;
  ASSERT_TRUE(reader.read_line(title));
  EXPECT_EQ(title, "  TITLE ONE  ");  // blanks kept, CR dropped
  ASSERT_TRUE(reader.read_line(title));
  EXPECT_EQ(title, "");  // a whole-line read does not skip blank lines
  EXPECT_EQ(reader.line(), 2);

  std::int32_t n = 0;
  double x = 0;
  ASSERT_TRUE(reader.read({&n, &x}));  // mixed kinds in one read
  EXPECT_EQ(n, 3);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(reader.line(), 3);

  std::int32_t a = 0, b = 0;
  ASSERT_TRUE(reader.read({&a, &b}));  // skips line 4, takes 5 and 6
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(reader.line(), 6);

  ASSERT_TRUE(reader.read_line(title));
  EXPECT_EQ(title, "SECTION TITLE");
  EXPECT_TRUE(reader.at_end());
  EXPECT_FALSE(reader.read_line(title));
  EXPECT_EQ(reader.error().kind, ReadError::Kind::EndOfFile);
  EXPECT_EQ(reader.error().line, 8);
  EXPECT_EQ(title, "SECTION TITLE");
}

TEST(FreeReader, TitleAtEndOfOneLineFile) {
  // The run driver reports "LINE 2: TITLE LINE 2 EXPECTED, END OF FILE FOUND".
  FreeReader reader("t.inp", "ONLY TITLE\n");
  std::string title;
  ASSERT_TRUE(reader.read_line(title));
  ASSERT_FALSE(reader.read_line(title));
  EXPECT_EQ(reader.error().line, 2);
  EXPECT_EQ(reader.error().text, "END OF FILE FOUND");
}

TEST(FreeReader, NextReadStartsAfterTheFailingLine) {
  FreeReader reader("t.inp", "1 x 3\n4\n");
  std::int32_t a = 0, b = 0, c = 0;
  ASSERT_FALSE(reader.read({&a, &b, &c}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  ASSERT_TRUE(reader.read({&c}));
  EXPECT_EQ(c, 4);
  EXPECT_EQ(reader.error().kind, ReadError::Kind::None);  // cleared by a good read
}

// ---------------------------------------------------------------------------------------
// Files.

class FreeReaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("pilecap_free_reader_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FreeReaderFiles, OpenReadsRegularFilesOnly) {
  const fs::path file = dir_ / "t.inp";
  std::ofstream(file, std::ios::binary) << "TITLE\r\n12\n";
  auto reader = FreeReader::open(file.string(), "t.inp");
  ASSERT_TRUE(reader.has_value());
  std::string title;
  ASSERT_TRUE(reader->read_line(title));
  EXPECT_EQ(title, "TITLE");
  std::int32_t v = 0;
  ASSERT_TRUE(reader->read({&v}));
  EXPECT_EQ(v, 12);

  EXPECT_FALSE(FreeReader::open((dir_ / "missing.inp").string(), "missing.inp").has_value());
  EXPECT_FALSE(FreeReader::open(dir_.string(), "dir").has_value());
  EXPECT_EQ(read_stop_value(dir_.string()), 0);
}

TEST_F(FreeReaderFiles, LabelNamesTheFileInErrors) {
  const fs::path file = dir_ / "t.inp";
  std::ofstream(file, std::ios::binary) << "x\n";
  auto reader = FreeReader::open(file.string(), "t.inp");
  ASSERT_TRUE(reader.has_value());
  std::int32_t v = 0;
  ASSERT_FALSE(reader->read({&v}));
  EXPECT_EQ(reader->error().file, "t.inp");
}

}  // namespace
}  // namespace pilecap::io
