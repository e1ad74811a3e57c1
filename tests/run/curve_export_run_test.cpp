// The curve export of the "export" fixture against the file an independent gfortran
// program writes from closed forms (tools/gfortran/export_fixture.f90).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases/curve_export.h"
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
}

}  // namespace
}  // namespace pilecap::testing
