#include "common/field_writers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace pilecap {
namespace {

namespace fs = std::filesystem;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RealCase {
  bool buffer;  // BFREAL's lower bound
  int w, d;
  double x;
  const char* text;
};

// Expected fields come from a separate program applying the number rule with
// gfortran's F and 1PE edit descriptors; NaN and infinities as gfortran prints them.
const RealCase kRealCases[] = {
    {false, 14, 5, 0.0, "       0.00000"},
    {false, 14, 5, 1e-60, "       0.00000"},
    {false, 14, 5, -1e-60, "       0.00000"},
    {false, 14, 5, -0.0, "       0.00000"},
    {false, 14, 5, 1.5e-120, "       0.00000"},
    {false, 14, 5, -0.0123, "    -0.0123000"},
    {false, 14, 5, 2.5e-4, "   2.50000E-04"},
    {false, 14, 5, 1e5, "   1.00000E+05"},
    {false, 14, 5, 99999.4, "       99999.4"},
    {false, 14, 5, 99999.96, "      100000.0"},
    {false, 14, 5, 123.456, "       123.456"},
    {false, 14, 5, 1.5, "       1.50000"},
    {false, 14, 5, 0.5, "       0.50000"},
    {false, 14, 5, 0.05, "     0.0500000"},
    {false, 14, 5, 0.1, "     0.1000000"},  // log10 exactly -1: d+2 decimals
    {false, 14, 5, 0.2, "       0.20000"},
    {false, 14, 5, 0.11, "       0.11000"},
    {false, 14, 5, 0.01, "   1.00000E-02"},  // log10 exactly -2: beyond d+2 decimals
    {false, 14, 5, 0.0100001, "     0.0100001"},
    {false, 14, 5, 0.005, "   5.00000E-03"},
    {false, 14, 5, 123456.0, "   1.23456E+05"},
    {false, 14, 5, -1.5e120, "  -1.50000+120"},
    {false, 14, 5, -9.999996e10, "  -1.00000E+11"},
    {false, 14, 2, 0.05, "      5.00E-02"},
    {false, 12, 4, -1234.5678, "     -1234.6"},
    {false, 8, 3, 12345.678, "********"},
    {false, 6, 5, 0.5, "******"},  // the leading 0 is never dropped
    {false, 7, 5, -0.5, "*******"},
    // Single-precision bounds: lo = 0.10000000149, hi = 99999997952.
    {false, 10, 2, 0.100000001, "  1.00E-01"},
    {false, 20, 11, 99999998000.0, "   9.99999980000E+10"},
    {false, 14, 3, 0.5, "         0.500"},
    {true, 14, 3, 0.5, "     5.000E-01"},
    {true, 14, 4, 0.1, "    1.0000E-01"},
    {true, 14, 4, 0.5, "        0.5000"},
    {true, 14, 5, 0.01, "   1.00000E-02"},
    {true, 14, 5, 0.0123, "     0.0123000"},
    // Not-a-number and infinities: right-justified when they fit, else asterisks.
    {false, 14, 5, kNaN, "           NaN"},
    {false, 3, 1, kNaN, "NaN"},
    {false, 2, 1, kNaN, "**"},
    {false, 8, 1, kInf, "Infinity"},
    {false, 7, 1, kInf, "    Inf"},
    {false, 3, 1, kInf, "Inf"},
    {false, 2, 1, kInf, "**"},
    {false, 9, 1, -kInf, "-Infinity"},
    {false, 8, 1, -kInf, "    -Inf"},
    {false, 4, 1, -kInf, "-Inf"},
    {false, 3, 1, -kInf, "***"},
    {true, 14, 5, kNaN, "           NaN"},
};

TEST(FieldWriters, NumberRuleTable) {
  for (const RealCase& c : kRealCases) {
    EXPECT_EQ(report_real_text(c.w, c.d, c.x, c.buffer), c.text)
        << (c.buffer ? "BFREAL " : "WRREAL ") << c.w << "," << c.d << " x=" << c.x;
  }
}

// The wide sweep: magnitudes from below 1e-50 to the double range, both signs,
// neighbours of the single-precision bounds and of powers of ten, several widths and
// digit counts, fields written by gfortran (tools/gfortran/gen-wrreal_table).
TEST(FieldWriters, NumberRuleMatchesGfortranSweep) {
  std::ifstream in(PILECAP_SOURCE_DIR "/tests/io/tables/wrreal_table.txt");
  ASSERT_TRUE(in) << "tests/io/tables/wrreal_table.txt missing";
  std::string line;
  int rows = 0, failures = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string kind, xs, field;
    int w = 0, d = 0;
    ASSERT_TRUE(std::getline(row, kind, '\t') && (row >> w >> d) && row.get() == '\t' &&
                std::getline(row, xs, '\t') && std::getline(row, field))
        << "malformed row: " << line;
    ASSERT_TRUE(field.size() >= 2 && field.front() == '[' && field.back() == ']') << line;
    const double x = std::strtod(xs.c_str(), nullptr);
    const std::string want = field.substr(1, field.size() - 2);
    const std::string got = report_real_text(w, d, x, kind == "B");
    ++rows;
    if (got != want && ++failures <= 20) ADD_FAILURE() << line << " -> [" << got << "]";
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(rows, 0);
}

// A channel on a temporary file, read back after closing.
class ChannelFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() /
            ("pilecap_fw_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    ASSERT_TRUE(ch_.open_write(path_.string()));
  }
  void TearDown() override {
    ch_.close();
    fs::remove(path_);
  }
  std::string contents() {
    ch_.close();
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path path_;
  io::Channel ch_;
};

TEST_F(ChannelFile, FieldsBuildOneLineEndedByABlank) {
  WRINT(ch_, 5, 42);
  WRREAL(ch_, 14, 5, 123.456);
  WRBLNK(ch_, 3);
  WRA10(ch_, "DISPL.");       // padded to 10
  WRA6(ch_, "ABCDEFGHIJ");    // cut to 6
  WRA1(ch_, "XYZ");
  WRA2(ch_, "XYZ");
  WRA3(ch_, "XYZ");
  WRTRIM(ch_, std::string("AB") + std::string(254, ' '));
  WREOL(ch_);
  EXPECT_EQ(contents(),
            "   42       123.456   "
            " DISPL.     "
            " ABCDEF "
            "XXYXYZAB \n");
}

TEST_F(ChannelFile, EdgeCountsWriteNothing) {
  WRBLNK(ch_, 0);
  WRBLNK(ch_, -3);
  WRTRIM(ch_, std::string(256, ' '));
  WRTRIM(ch_, "");
  WRINT(ch_, 0, 7);
  WRREAL(ch_, 0, 5, 1.0);
  WRA1(ch_, "Q");
  WREOL(ch_);
  EXPECT_EQ(contents(), "Q \n");
}

TEST_F(ChannelFile, IntegerOverflowGivesAsterisks) {
  WRINT(ch_, 3, 1234);
  WRINT(ch_, 3, -99);
  WRINT(ch_, 2, -100);
  WREOL(ch_);
  EXPECT_EQ(contents(), "***-99** \n");
}

TEST_F(ChannelFile, EolWithoutOpenLineWritesOneBlank) {
  WREOL(ch_);
  WRINT(ch_, 2, 1);
  WREOL(ch_);
  WREOL(ch_);
  EXPECT_EQ(contents(), " \n 1 \n \n");
}

TEST_F(ChannelFile, WholeLineWriteContinuesAnOpenLine) {
  WRINT(ch_, 3, 7);
  ch_.write_line("END");
  EXPECT_EQ(contents(), "  7END\n");
}

TEST(FieldWriters, ClosedChannelDropsWrites) {
  io::Channel closed;
  WRREAL(closed, 14, 5, 1.0);
  WREOL(closed);
  EXPECT_FALSE(closed.is_open());
  EXPECT_FALSE(closed.line_open());
}

TEST(FieldWriters, BufferBuildersPlaceAndAdvance) {
  std::string line(30, '.');
  std::int32_t col = 1;
  BFREAL(line, 10, 3, 12.5, col);
  EXPECT_EQ(col, 11);
  BFBLNK(line, 2, col);
  EXPECT_EQ(col, 13);
  BFREAL(line, 12, 4, 0.1, col);
  EXPECT_EQ(col, 25);
  BFBLNK(line, 0, col);
  BFBLNK(line, -1, col);
  EXPECT_EQ(col, 25);
  EXPECT_EQ(line, "     12.50    1.0000E-01......");
}

TEST(FieldWriters, BufferBuildersClipAtTheBufferEnd) {
  // Only the characters inside the buffer are placed; the column still advances.
  std::string line(8, '.');
  std::int32_t col = 5;
  BFREAL(line, 6, 3, 1.5, col);  // " 1.500" would reach column 10
  EXPECT_EQ(line, ".... 1.5");
  EXPECT_EQ(col, 11);
  BFBLNK(line, 4, col);  // wholly outside
  EXPECT_EQ(line, ".... 1.5");
  EXPECT_EQ(col, 15);
  col = 7;
  BFBLNK(line, 100, col);
  EXPECT_EQ(line, ".... 1  ");
  EXPECT_EQ(col, 107);

  std::string empty;
  col = 1;
  BFREAL(empty, 14, 5, 1.0, col);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(col, 15);
}

}  // namespace
}  // namespace pilecap
