// The curve export of the "export" fixture against the file an independent gfortran
// program writes from closed forms (tools/gfortran/export_fixture.f90).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cases/curve_export.h"
#include "io/format.h"
#include "run/run_dir.h"
#include "support/export_fixture.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

const fs::path kGolden = fs::path(PILECAP_SOURCE_DIR) / "tests" / "fixtures" / "export" / "export.txt";

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// Decodes unformatted records (4-byte little-endian length before and after) against
// the formatted lines that hold the same items: a token with a point (or asterisks) is
// a 64-bit real, any other a 32-bit integer. Each real must print as its token does
// (G15.8 under 1P, F10.4 for a station abscissa); failures are reported per record.
void expect_same_records(const std::vector<std::string>& lines, const std::string& bytes) {
  std::size_t at = 0;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    SCOPED_TRACE("record " + std::to_string(r + 1) + ": " + lines[r]);
    ASSERT_LE(at + 4, bytes.size());
    std::uint32_t len = 0;
    std::memcpy(&len, bytes.data() + at, 4);
    const std::size_t body = at + 4;
    ASSERT_LE(body + len + 4, bytes.size());
    std::uint32_t tail = 0;
    std::memcpy(&tail, bytes.data() + body + len, 4);
    EXPECT_EQ(tail, len);
    std::istringstream in(lines[r]);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    const bool station = tokens.size() == 2 && tokens[1].find('.') != std::string::npos && lines[r].size() == 20;
    std::size_t off = body;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const std::string& t = tokens[k];
      if (t.find_first_of(".*") == std::string::npos) {
        std::int32_t v = 0;
        ASSERT_LE(off + 4, body + len);
        std::memcpy(&v, bytes.data() + off, 4);
        off += 4;
        EXPECT_EQ(std::to_string(v), t) << "item " << k + 1;
      } else {
        double v = 0.0;
        ASSERT_LE(off + 8, body + len);
        std::memcpy(&v, bytes.data() + off, 8);
        off += 8;
        std::string s = station ? io::format_fixed(v, 10, 4) : io::format_general(v, 15, 8, 1);
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        EXPECT_EQ(s, t) << "item " << k + 1;
      }
    }
    EXPECT_EQ(off, body + len);
    at = body + len + 4;
  }
  EXPECT_EQ(at, bytes.size());
}

// The pile-data and p-y blocks of the echoed model, line for line.
TEST(CurveExportFixture, PileDataAndPyBlocks) {
  TempDir dir;
  const std::string path = dir.path("t.inp");
  InputBuilder(export_fixture()).write(path);
  InputRun r = run_input(path, Stages::Echo);
  ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  Model& m = *r.model;
  m.lateralSoil.curveExport.StoreFlag = 1;
  m.runControl.PyContext = 1;
  ExportBlock b(true);
  PILEPLOT(m, 1, b);
  std::int32_t status = 0;
  PYPLOT(m, 1, status, b);
  EXPECT_EQ(status, 0);
  const auto golden = lines_of(kGolden);
  const auto got = split_lines(b.text());
  ASSERT_EQ(got.size(), 14u + 36u);
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], golden[i + 1]) << "record " << i + 2;

  // The unformatted form of the same blocks holds the same values.
  ExportBlock u(false);
  PILEPLOT(m, 1, u);
  PYPLOT(m, 1, status, u);
  std::string framed;
  std::size_t start = 0;
  for (std::size_t end : u.record_ends()) {
    const auto n = static_cast<std::uint32_t>(end - start);
    framed.append(reinterpret_cast<const char*>(&n), 4);
    framed.append(reinterpret_cast<const char*>(u.bytes().data()) + start, end - start);
    framed.append(reinterpret_cast<const char*>(&n), 4);
    start = end;
  }
  expect_same_records(got, framed);
}

}  // namespace
}  // namespace pilecap::testing
