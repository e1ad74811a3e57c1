// The curve export of the "export" fixture against the file an independent gfortran
// program writes from closed forms (tools/gfortran/export_fixture.f90): its blocks on
// the echoed model, and the whole file through the engine in both forms, with and
// without an analysed case.
#include <gtest/gtest.h>

#include <algorithm>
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

using CurveExportRun = RunDir;

// The fixture with one analysed load case (the minimal spatial run's).
RunInput export_fixture_with_case(int form) {
  RunInput s = export_fixture(form);
  s.in.loadCaseTables.Case = minimal_spatial().in.loadCaseTables.Case;
  return s;
}

TEST_F(CurveExportRun, WholeFileInBothFormsWithAndWithoutACase) {
  write_names();
  const auto golden = lines_of(kGolden);
  ASSERT_EQ(golden.size(), 263u);
  for (const int form : {0, 1}) {
    for (const bool withCase : {false, true}) {
      SCOPED_TRACE(std::string(form == 0 ? "formatted" : "unformatted") + (withCase ? ", one case" : ", no case"));
      InputBuilder(withCase ? export_fixture_with_case(form) : export_fixture(form)).write("t.inp");
      ASSERT_EQ(run(), 0) << slurp("t.log");
      if (form == 0) {
        const auto got = lines_of("t.cexp");
        ASSERT_EQ(got.size(), golden.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], golden[i]) << "record " << i + 1;
      } else {
        expect_same_records(golden, slurp("t.cexp"));
      }
    }
  }
}

// In export mode no criterion prints: the echo is the one of the same run without the
// export, and the plot file stays empty (the elastic layer would print a heading per
// station).
TEST_F(CurveExportRun, NothingReachesTheEchoOrThePlotFile) {
  write_names();
  std::vector<std::string> echo[2];
  for (const int request : {0, 1}) {
    RunInput s = export_fixture();
    s.in.Option[20] = request;
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    echo[request] = lines_of("t.echo");
    EXPECT_EQ(slurp("t.plot"), "");
  }
  // The date line (three lines under its heading) is the one that may differ.
  for (auto& e : echo) {
    const auto at = std::find_if(e.begin(), e.end(), [](const std::string& l) {
      return l.find("Time and Date of Analysis") != std::string::npos;
    });
    ASSERT_LE(at + 4, e.end());
    *(at + 3) = "(date)";
  }
  ASSERT_EQ(echo[0].size(), echo[1].size());
  for (std::size_t i = 0; i < echo[0].size(); ++i) EXPECT_EQ(echo[1][i], echo[0][i]) << "line " << i + 1;
}

// The blocks of a formatted export file, walked with their own counts: each block's
// header (pile, station count, kind) and its records (the header included).
struct FileBlock {
  std::vector<int> header;
  std::vector<std::string> lines;
};
std::vector<FileBlock> blocks_of(const std::vector<std::string>& lines, bool spatial) {
  const auto r = items_of(lines);
  std::vector<FileBlock> out;
  std::size_t i = 1;
  while (i < r.size()) {
    const std::size_t start = i;
    const std::vector<int> h = {std::stoi(r[i][0]), std::stoi(r[i][1]), std::stoi(r[i][2])};
    ++i;
    if (h[2] == 0) {
      i += (spatial ? 5 : 4) + 2 * static_cast<std::size_t>(h[1]);
    } else {
      for (int j = 0; j < h[1] && i < r.size(); ++j) {
        i += 2;  // station and curve header or flag
        i += static_cast<std::size_t>(std::stoi(r[i - 1][1]));
      }
    }
    const std::size_t end = std::min(i, lines.size());
    out.push_back({h, std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start),
                                               lines.begin() + static_cast<std::ptrdiff_t>(end))});
  }
  return out;
}

std::vector<std::vector<int>> block_headers(const std::vector<std::string>& lines, bool spatial) {
  std::vector<std::vector<int>> out;
  for (const FileBlock& b : blocks_of(lines, spatial)) out.push_back(b.header);
  return out;
}

// Pile 1 (40 ft) ends in a vuggy limestone layer of no strength and no tip resistance:
// its load-settlement tip check fails with 33 (the torque-rotation one with 35). Pile 2
// (20 ft) ends in the elastic layer above and is exported whole.
TEST_F(CurveExportRun, FailingTipDropsItsBlocksAlone) {
  write_names();
  RunInput s = export_fixture();
  InputTables& in = s.in;
  InputPile second = in.piles.Pile[0];
  second.PileGroup = 2;
  second.HeadY = 10.0;
  in.piles.Pile.push_back(second);
  in.piles.Count = 2;
  InputPropertySet set = in.propertySets.Set[0];
  set.Id = 2;
  set.Increments = 20;
  set.Length = 20.0;
  set.Section[0] = {0.0, 20.0, 1};
  in.propertySets.Set.push_back(set);
  in.propertySets.Count = 2;
  in.soilLayers.Layer[0].Bottom = 30.0;
  InputSoilLayer rock = in.soilLayers.Layer[0];
  rock.Tag = 2;
  rock.Criterion = 6;
  rock.Top = 30.0;
  rock.Bottom = 50.0;
  for (SoilPointValues& v : rock.Point) {
    v.SideFriction = 0.0;
    v.TipResistance = 0.0;
    v.Strength = 0.0;
  }
  in.soilLayers.Layer.push_back(rock);
  in.soilLayers.Count = 2;
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 33) << slurp("t.log");

  const auto lines = lines_of("t.cexp");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(items_of(lines)[0], (std::vector<std::string>{"2", "3", "1"}));
  const std::vector<std::vector<int>> blocks = {{1, 4, 0}, {1, 5, 1}, {2, 4, 0}, {2, 5, 1}, {2, 5, 2}, {2, 5, 3}};
  EXPECT_EQ(block_headers(lines, true), blocks);
  // Each failed check wrote its warning; the end report names the run's code.
  const std::string log = slurp("t.log");
  EXPECT_NE(log.find("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"), std::string::npos);
  EXPECT_NE(log.find("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"), std::string::npos);
}

// Identical piles export alike whatever their place in the pile order: every block of
// piles 2 and 3 equals pile 1's apart from the pile number (and the head line, which
// holds each pile's own position). Spatial: three piles, nothing analysed; plane: three
// rows with an analysed case.
TEST_F(CurveExportRun, IdenticalPilesExportAlike) {
  write_names();
  for (const bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "plane, one case" : "spatial");
    RunInput s = export_fixture();
    if (plane) {
      RunInput p = minimal_plane();
      p.in.Option[20] = 1;
      p.in.curveExport = s.in.curveExport;
      s = p;
    }
    InputTables& in = s.in;
    for (const double y : {6.0, -6.0}) {
      InputPile other = in.piles.Pile[0];
      other.HeadY = y;
      in.piles.Pile.push_back(other);
    }
    in.piles.Count = 3;
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto lines = lines_of("t.cexp");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(items_of(lines)[0], (std::vector<std::string>{"3", plane ? "2" : "3", "1"}));
    const auto blocks = blocks_of(lines, !plane);
    const std::size_t per = plane ? 3 : 4;
    ASSERT_EQ(blocks.size(), 3 * per);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      SCOPED_TRACE("block " + std::to_string(b + 1));
      const std::size_t pile = b / per, kind = b % per;
      EXPECT_EQ(blocks[b].header[0], static_cast<int>(pile + 1));
      EXPECT_EQ(blocks[b].header[2], static_cast<int>(kind));
      std::vector<std::string> mine = blocks[b].lines, first = blocks[kind].lines;
      mine[0].replace(0, 10, 10, '#');
      first[0].replace(0, 10, 10, '#');
      if (kind == 0) {
        // Length, head, then the direction lines: two values a line in a plane run.
        EXPECT_EQ(items_of({mine[2]})[0].size(), plane ? 2u : 3u);
        mine[2] = first[2] = "(head)";
      }
      EXPECT_EQ(mine, first);
    }
  }
}

}  // namespace
}  // namespace pilecap::testing
