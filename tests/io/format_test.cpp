// io::Format against gfortran: the generated table (tests/io/tables/format_table.txt,
// written by tools/gfortran/gen-format_table) and the hand-checked rows of the issue.
#include "io/format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace pilecap::io {
namespace {

Item I(std::int64_t v) { return Item{v}; }
Item R(double v) { return Item{v}; }
Item S(std::string_view v) { return Item{v}; }

struct Write {
  std::string layout;
  std::vector<Item> items;
};

// Runs the writes on one line: every write but the last is non-advancing.
std::vector<std::string> run_writes(const std::vector<Write>& writes) {
  OpenLine line;
  std::vector<std::string> records;
  const auto emit = [&](std::string_view r) { records.emplace_back(r); };
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const Format fmt(writes[i].layout);
    fmt.write(line, writes[i].items, emit, i + 1 == writes.size());
  }
  return records;
}

std::string show(const std::vector<std::string>& records) {
  std::string s;
  for (const auto& r : records) s += "[" + r + "]";
  return s;
}

// ---------------------------------------------------------------- the gfortran table

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Items field: blank-separated; "quoted" strings (inner quotes doubled), doubles
// (with '.', an exponent, nan or inf), else integers. Strings are kept in `store`.
std::vector<Item> parse_items(const std::string& field, std::deque<std::string>& store) {
  std::vector<Item> items;
  std::size_t i = 0;
  while (i < field.size()) {
    if (field[i] == '"') {
      std::string s;
      ++i;
      for (;;) {
        if (i >= field.size()) throw std::runtime_error("unterminated string item");
        if (field[i] == '"') {
          if (i + 1 < field.size() && field[i + 1] == '"') {
            s.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        s.push_back(field[i++]);
      }
      store.push_back(std::move(s));
      items.push_back(S(store.back()));
    } else {
      const std::size_t end = std::min(field.find(' ', i), field.size());
      const std::string tok = field.substr(i, end - i);
      i = end;
      if (tok.find_first_of(".eEnN") != std::string::npos) items.push_back(R(std::strtod(tok.c_str(), nullptr)));
      else items.push_back(I(std::stoll(tok)));
    }
    if (i < field.size()) {
      if (field[i] != ' ') throw std::runtime_error("items must be separated by one blank");
      ++i;
    }
  }
  return items;
}

struct TableRow {
  int line_no;
  std::string text;
  std::vector<Write> writes;
  std::vector<std::string> records;
};

std::vector<TableRow> load_table(std::deque<std::string>& store) {
  const std::string path = std::string(PILECAP_SOURCE_DIR) + "/tests/io/tables/format_table.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<TableRow> rows;
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    if (line.empty() || line[0] == '#') continue;
    TableRow row{line_no, line, {}, {}};
    const auto fields = split_tabs(line);
    std::size_t f = 0;
    while (f < fields.size() && (fields[f].empty() || fields[f][0] != '[')) {
      if (f + 1 >= fields.size()) throw std::runtime_error("line " + std::to_string(line_no) + ": items missing");
      row.writes.push_back(Write{fields[f], parse_items(fields[f + 1], store)});
      f += 2;
    }
    for (; f < fields.size(); ++f) {
      const std::string& r = fields[f];
      if (r.size() < 2 || r.front() != '[' || r.back() != ']')
        throw std::runtime_error("line " + std::to_string(line_no) + ": bad record field");
      row.records.push_back(r.substr(1, r.size() - 2));
    }
    if (row.writes.empty() || row.records.empty())
      throw std::runtime_error("line " + std::to_string(line_no) + ": incomplete row");
    rows.push_back(std::move(row));
  }
  return rows;
}

class FormatTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_ = new std::deque<std::string>();
    rows_ = new std::vector<TableRow>(load_table(*store_));
  }
  static void TearDownTestSuite() {
    delete rows_;
    delete store_;
    rows_ = nullptr;
    store_ = nullptr;
  }
  static std::deque<std::string>* store_;
  static std::vector<TableRow>* rows_;
};
std::deque<std::string>* FormatTable::store_ = nullptr;
std::vector<TableRow>* FormatTable::rows_ = nullptr;

TEST_F(FormatTable, EveryRowMatchesGfortran) {
  ASSERT_FALSE(rows_->empty());
  for (const auto& row : *rows_) {
    std::vector<std::string> got;
    try {
      got = run_writes(row.writes);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "table line " << row.line_no << ": " << row.text << "\n  threw " << e.what();
      continue;
    }
    EXPECT_EQ(show(got), show(row.records)) << "table line " << row.line_no << ": " << row.text;
  }
}

// A layout of one numeric descriptor, "([kP]Iw[.m])" or "([kP]Fw.d)" and the like.
struct OneField {
  int k = 0;
  char kind = 0;
  int w = 0;
  int d = -1;
};

bool parse_one_field(const std::string& layout, OneField& f) {
  std::size_t i = 1;
  const auto num = [&](int& v) {
    const std::size_t start = i;
    while (i < layout.size() && std::isdigit(static_cast<unsigned char>(layout[i]))) ++i;
    if (i == start) return false;
    v = std::stoi(layout.substr(start, i - start));
    return true;
  };
  if (layout.size() < 4 || layout.front() != '(' || layout.back() != ')') return false;
  const std::size_t p = layout.find('P');
  if (p != std::string::npos) {
    f.k = std::stoi(layout.substr(1, p - 1));
    i = p + 1;
  }
  f.kind = layout[i++];
  if (std::string_view("IFEG").find(f.kind) == std::string_view::npos || !num(f.w)) return false;
  if (layout[i] == '.') {
    ++i;
    if (!num(f.d)) return false;
  }
  return i + 1 == layout.size();
}

// The single-field helpers give the same text as a layout of that one descriptor.
TEST_F(FormatTable, SingleFieldHelpersMatchGfortran) {
  int checked = 0;
  for (const auto& row : *rows_) {
    OneField f;
    if (row.writes.size() != 1 || row.writes[0].items.size() != 1 || row.records.size() != 1 ||
        !parse_one_field(row.writes[0].layout, f))
      continue;
    const Item& item = row.writes[0].items[0];
    std::string got;
    if (f.kind == 'I') got = format_int(std::get<std::int64_t>(item), f.w, f.d);
    else if (f.kind == 'F') got = format_fixed(std::get<double>(item), f.w, f.d, f.k);
    else if (f.kind == 'E') got = format_exp(std::get<double>(item), f.w, f.d, f.k);
    else got = format_general(std::get<double>(item), f.w, f.d, f.k);
    EXPECT_EQ(got, row.records[0]) << "table line " << row.line_no << ": " << row.text;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// ---------------------------------------------------------------- the issue's rows

struct IssueRow {
  const char* layout;
  std::vector<Item> items;
  std::vector<std::string> records;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(FormatIssueTable, MatchesHandCheckedRows) {
  const std::vector<IssueRow> rows = {
      {"(I5)", {I(42)}, {"   42"}},
      {"(I5)", {I(-42)}, {"  -42"}},
      {"(I2)", {I(123)}, {"**"}},
      {"(I3)", {I(-100)}, {"***"}},
      {"(I2.2)", {I(5)}, {"05"}},
      {"(I2.2)", {I(0)}, {"00"}},
      {"(I4.2)", {I(7)}, {"  07"}},
      {"(I3.2)", {I(-5)}, {"-05"}},
      {"(I5)", {I(-2147483648LL)}, {"*****"}},
      {"(F10.3)", {R(1.2345)}, {"     1.234"}},
      {"(F10.3)", {R(-0.0001)}, {"    -0.000"}},
      {"(F8.3)", {R(-0.0)}, {"  -0.000"}},
      {"(F6.0)", {R(2.5)}, {"    2."}},
      {"(F6.0)", {R(3.5)}, {"    4."}},
      {"(F10.0)", {R(-0.4)}, {"       -0."}},
      {"(F7.5)", {R(-0.5)}, {"-.50000"}},
      {"(F6.5)", {R(0.5)}, {".50000"}},
      {"(F8.5)", {R(0.5)}, {" 0.50000"}},
      {"(F14.2)", {R(0.125)}, {"          0.12"}},
      {"(F14.2)", {R(0.375)}, {"          0.38"}},
      {"(F5.1)", {R(1e6)}, {"*****"}},
      {"(F3.1)", {R(9.96)}, {"***"}},
      {"(F4.1)", {R(-0.04)}, {"-0.0"}},
      {"(F14.1)", {R(99999.96)}, {"      100000.0"}},
      {"(F10.3)", {R(kNaN)}, {"       NaN"}},
      {"(F10.3)", {R(kInf)}, {"  Infinity"}},
      {"(F10.3)", {R(-kInf)}, {" -Infinity"}},
      {"(F4.1)", {R(kInf)}, {" Inf"}},
      {"(E13.5)", {R(123.456)}, {"  0.12346E+03"}},
      {"(E11.5)", {R(123.456)}, {"0.12346E+03"}},
      {"(E10.5)", {R(123.456)}, {".12346E+03"}},
      {"(E12.4)", {R(0)}, {"  0.0000E+00"}},
      {"(E12.4)", {R(-0.0)}, {" -0.0000E+00"}},
      {"(E12.4)", {R(1e100)}, {"  0.1000+101"}},
      {"(E13.5)", {R(-2.5e-104)}, {" -0.25000-103"}},
      {"(E9.2)", {R(0.000123)}, {" 0.12E-03"}},
      {"(1PE13.5)", {R(123.456)}, {"  1.23456E+02"}},
      {"(1PE12.5)", {R(1e100)}, {" 1.00000+100"}},
      {"(1PE14.5)", {R(-2.5e-104)}, {"  -2.50000-104"}},
      {"(1PE10.3)", {R(0)}, {" 0.000E+00"}},
      {"(1PE10.3)", {R(9.9996)}, {" 1.000E+01"}},
      {"(1PE14.5)", {R(-9.999996e10)}, {"  -1.00000E+11"}},
      {"(1PE14.5)", {R(1.5e-120)}, {"   1.50000-120"}},
      {"(1PE10.5)", {R(-1.5e-120)}, {"**********"}},
      {"(1PE14.5)", {R(kNaN)}, {"           NaN"}},
      {"(1PE14.5)", {R(-kInf)}, {"     -Infinity"}},
      {"(1PE5.1)", {R(kInf)}, {"  Inf"}},
      {"(G12.4)", {R(0)}, {"   0.000    "}},
      {"(G12.4)", {R(10)}, {"   10.00    "}},
      {"(G12.4)", {R(9999.4)}, {"   9999.    "}},
      {"(G12.4)", {R(9999.6)}, {"  0.1000E+05"}},
      {"(G12.4)", {R(0.099996)}, {"  0.1000    "}},
      {"(G12.4)", {R(0.09996)}, {"  0.9996E-01"}},
      {"(G12.4)", {R(-1.5)}, {"  -1.500    "}},
      {"(G12.4)", {R(1e100)}, {"  0.1000+101"}},
      {"(G15.8)", {R(0.3333333333333333)}, {" 0.33333333    "}},
      {"(G15.8)", {R(123456789)}, {" 0.12345679E+09"}},
      {"(1PG12.4)", {R(10)}, {"   10.00    "}},
      {"(1PG12.4)", {R(0.05)}, {"  5.0000E-02"}},
      {"(1PG12.4)", {R(0)}, {"   0.000    "}},
      {"(1PG12.4)", {R(9999.6)}, {"  9.9996E+03"}},
      {"(1PG12.4)", {R(0.09999)}, {"  9.9990E-02"}},
      {"(1PG12.4)", {R(0.099996)}, {"  0.1000    "}},
      {"(1PG12.4)", {R(1e100)}, {"  1.0000+100"}},
      {"(1PG12.5)", {R(99999.5)}, {" 9.99995E+04"}},
      {"(1PG12.5)", {R(0.099999)}, {" 9.99990E-02"}},
      {"(1PG15.8)", {R(123456789)}, {" 1.23456789E+08"}},
      {"(1PG15.8)", {R(99999999.4)}, {"  99999999.    "}},
      {"(A5)", {S("ABC")}, {"  ABC"}},
      {"(A2)", {S("ABCD")}, {"AB"}},
      {"(3X,A,2X,A)", {S("X"), S("Y")}, {"   X  Y"}},
      {"(I3,\"/\",I2)", {I(1), I(123)}, {"  1/**"}},
      {"(5X,\"LENGTH,YY    ( \",A2,\" ) = \",1PG12.4,3X)",
       {S("FT"), R(10)},
       {"     LENGTH,YY    ( FT ) =    10.00    "}},
      {"(5X,\"WIDTH, ZZ    ( \",A2,\" ) = \",1PG12.4,3X)",
       {S(" M"), R(4)},
       {"     WIDTH, ZZ    (  M ) =    4.000    "}},
      {"(1PE10.3,F8.3)", {R(1), R(1)}, {" 1.000E+00  10.000"}},
      {"(1PE10.3,0PF8.3)", {R(1), R(1)}, {" 1.000E+00   1.000"}},
      {"(5X,I6,6X,1P,3(G12.5,2X))",
       {I(7), R(1), R(-0.0025), R(123456)},
       {"          7        1.0000      -2.50000E-03   1.23456E+05"}},
      {"(3I4)", {I(1), I(2), I(3), I(4), I(5)}, {"   1   2   3", "   4   5"}},
      {"(A,2(I3))", {S("x"), I(1), I(2), I(3), I(4)}, {"x  1  2", "  3  4"}},
      {"(7E13.5)", {R(1), R(2)}, {"  0.10000E+01  0.20000E+01"}},
      {"(//)", {}, {"", "", ""}},
      {"(/,12X,A,//)", {S("TITLE")}, {"", "            TITLE", "", ""}},
      {"(15X,\"Date:  \",A,1X,I2.2,\", \",I4,5X,\"Time:  \",I2.2,\":\",I2.2,\":\",I2.2)",
       {S("March"), I(3), I(2016), I(9), I(5), I(7)},
       {"               Date:  March 03, 2016     Time:  09:05:07"}},
  };
  for (const auto& row : rows) {
    std::vector<std::string> got;
    ASSERT_NO_THROW(got = run_writes({Write{row.layout, row.items}})) << row.layout;
    EXPECT_EQ(show(got), show(row.records)) << row.layout;
  }
  // A non-advancing write continued by the next one keeps the X blanks between them.
  EXPECT_EQ(show(run_writes({{"(A,3X)", {S("ab")}}, {"(A)", {S("cd")}}})), "[ab   cd]");
}

// ---------------------------------------------------------------- behaviour beyond the tables

TEST(Format, RejectsMalformedLayouts) {
  for (const char* layout :
       {"", "I5", "(I5", "I5)", "(I5))", "(I5)x", "(Q5)", "(F10)", "(F.3)", "(E10)", "(3)", "('abc)", "(0I3)",
        "(0(I3))", "(I3,,I4)", "(,I3)", "(I3,)", "(2())", "(I2.3)", "(G10.0)", "(E10.3E0)", "(P,F8.3)", "(-X)",
        "(1PP)", "(F400.3)", "(T10,A)", "(5HHELLO)"}) {
    EXPECT_THROW(Format{layout}, std::invalid_argument) << layout;
  }
}

TEST(Format, AcceptsLayoutsWithoutOptionalCommasAndWithBlanks) {
  EXPECT_EQ(Format("( I4, 2X I2 )").to_string({I(1), I(2)}), "   1   2");
  EXPECT_EQ(Format("(1PE10.3F8.3)").to_string({R(1), R(1)}), " 1.000E+00  10.000");
  EXPECT_EQ(Format("(i2,f5.1,' a b ')").to_string({I(1), R(2)}), " 1  2.0 a b ");
  EXPECT_EQ(Format("()").to_string({}), "");
}

TEST(Format, ItemOfTheWrongKindIsAProgrammerError) {
  const std::vector<std::pair<const char*, Item>> cases = {
      {"(I5)", R(1.0)}, {"(I5)", S("1")}, {"(F8.3)", I(1)}, {"(E12.4)", S("x")},
      {"(G12.4)", I(1)}, {"(A)", I(1)},   {"(A5)", R(1.0)},
  };
  for (const auto& [layout, item] : cases) {
    OpenLine line;
    std::vector<std::string> records;
    const std::vector<Item> items = {S("lead"), item};
    const Format fmt(std::string("(A,") + (layout + 1));
    EXPECT_THROW(fmt.write(line, items, [&](std::string_view r) { records.emplace_back(r); }),
                 std::invalid_argument)
        << layout;
    // Nothing half-built is left on the line.
    EXPECT_TRUE(line.text.empty()) << layout;
    EXPECT_FALSE(line.open) << layout;
    EXPECT_TRUE(records.empty()) << layout;
  }
}

TEST(Format, ItemsBeyondALayoutWithoutDataDescriptorsAreAnError) {
  EXPECT_THROW(Format("('x')").to_string({I(1)}), std::invalid_argument);
  EXPECT_THROW(Format("(I3,2('x'))").to_string({I(1), I(2)}), std::invalid_argument);
  EXPECT_EQ(Format("('x')").to_string({}), "x");
}

TEST(Format, ScaleFactorOutOfRangeForEIsAnError) {
  EXPECT_THROW(Format("(E10.0)").to_string({R(1.0)}), std::invalid_argument);
  EXPECT_THROW(Format("(3PE12.1)").to_string({R(1.0)}), std::invalid_argument);
  EXPECT_THROW(Format("(-4PE12.4)").to_string({R(kInf)}), std::invalid_argument);
  EXPECT_THROW(format_exp(1.0, 10, 0), std::invalid_argument);
  EXPECT_THROW(format_general(1e10, 12, 4, 6), std::invalid_argument);
  // The F form of G ignores the scale factor, so no range applies there.
  EXPECT_EQ(format_general(1.0, 12, 4, 6), "   1.000    ");
}

TEST(Format, HelpersRejectInvalidFields) {
  EXPECT_THROW(format_int(1, -1), std::invalid_argument);
  EXPECT_THROW(format_int(1, 2, 3), std::invalid_argument);
  EXPECT_THROW(format_fixed(1.0, 0, 0), std::invalid_argument);
  EXPECT_THROW(format_fixed(1.0, 8, -1), std::invalid_argument);
  EXPECT_THROW(format_fixed(1.0, 1000, 3), std::invalid_argument);
  EXPECT_THROW(format_general(1.0, 12, 0), std::invalid_argument);
  EXPECT_THROW(format_fixed(1.0, 12, 3, 1000), std::invalid_argument);
}

// A negative scale beyond d rounds left of the units digit, ties to even.
TEST(Format, FixedWithScaleBeyondTheDecimals) {
  EXPECT_EQ(format_fixed(1234.5, 8, 1, -3), "     1.2");  // 1.2345
  EXPECT_EQ(format_fixed(1250.0, 8, 1, -3), "     1.2");  // exact tie 1.25 -> even
  EXPECT_EQ(format_fixed(1350.0, 8, 1, -3), "     1.4");  // exact tie 1.35 -> even
  EXPECT_EQ(format_fixed(1250.0000001, 8, 1, -3), "     1.3");
  EXPECT_EQ(format_fixed(-49.0, 8, 0, -2), "     -0.");
  EXPECT_EQ(format_fixed(99999.0, 8, 0, -2), "   1000.");
}

TEST(Format, ParsedOnceWritesTheSameEveryTime) {
  // The scale factor and the group counters start afresh in every write.
  Format fmt("(F6.1,1P,2(E10.2))");
  const std::vector<Item> items = {R(1), R(2), R(3), R(4), R(5), R(6)};
  const std::string first = fmt.to_string(items);
  EXPECT_EQ(first, "   1.0  2.00E+00  3.00E+00\n  4.00E+00  5.00E+00\n  6.00E+00");
  EXPECT_EQ(fmt.to_string(items), first);
  const Format moved = std::move(fmt);
  EXPECT_EQ(moved.to_string(items), first);
}

TEST(Format, NonAdvancingWritesLeaveTheRecordOpen) {
  OpenLine line;
  std::vector<std::string> records;
  const auto emit = [&](std::string_view r) { records.emplace_back(r); };
  Format("(I3,/,A,2X)").write(line, std::vector<Item>{I(1), S("ab")}, emit, false);
  EXPECT_EQ(records, std::vector<std::string>{"  1"});
  EXPECT_TRUE(line.open);
  EXPECT_EQ(line.text, "ab  ");  // gfortran writes X blanks at once in a non-advancing write
  Format("(A)").write(line, std::vector<Item>{S("cd")}, emit, true);
  EXPECT_EQ(records, (std::vector<std::string>{"  1", "ab  cd"}));
  EXPECT_FALSE(line.open);
  EXPECT_TRUE(line.text.empty());
}

// Blanks another writer left pending on an open line appear only if something follows.
TEST(Format, PendingBlanksOfAnOpenLine) {
  const auto continue_line = [](const char* layout, std::vector<Item> items) {
    OpenLine line{"ab", 2, true};
    std::vector<std::string> records;
    Format(layout).write(line, items, [&](std::string_view r) { records.emplace_back(r); });
    return show(records);
  };
  EXPECT_EQ(continue_line("(A)", {S("cd")}), "[ab  cd]");
  EXPECT_EQ(continue_line("()", {}), "[ab]");
  EXPECT_EQ(continue_line("(/,A)", {S("cd")}), "[ab][cd]");
  // A closed line starts afresh, whatever text it still holds.
  OpenLine stale{"old", 3, false};
  std::vector<std::string> records;
  Format("(A)").write(stale, std::vector<Item>{S("new")}, [&](std::string_view r) { records.emplace_back(r); });
  EXPECT_EQ(show(records), "[new]");
}

TEST(Format, ToStringJoinsRecords) {
  EXPECT_EQ(Format("(I2,/,I2)").to_string({I(1), I(2)}), " 1\n 2");
  EXPECT_EQ(Format("(//)").to_string({}), "\n\n");
}

}  // namespace
}  // namespace pilecap::io
