// The plate program on files: the names file written and read back, a case run from its files, and
// files that cannot be opened named in the outcome.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "slab/cap_plate.h"
#include "slab/plate_files.h"

namespace pilecap {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> read_lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct Dir {
  fs::path path = fs::temp_directory_path() / ("pilecap_platefiles_" + std::to_string(::getpid()));
  Dir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Dir() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

TEST(PlateFiles, NamesFilePadsShortNamesAndKeepsLongOnes) {
  Dir dir;
  const std::string longer = dir / (std::string(90, 'x') + ".slab.case1");
  const PlateNames names{"keys", dir / "model.slab.case1", longer, "results", "log"};
  ASSERT_TRUE(WRSLNAM(dir / "gslab.dat", names));
  const auto lines = read_lines(dir.path / "gslab.dat");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "keys" + std::string(71, ' '));
  EXPECT_EQ(lines[2], longer);
  const auto back = read_plate_names(dir / "gslab.dat");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->keywords, "keys");
  EXPECT_EQ(back->model, names.model);
  EXPECT_EQ(back->report, longer);
  EXPECT_EQ(back->log, "log");
  std::ofstream(dir / "short.dat") << "a\nb\n";
  EXPECT_FALSE(read_plate_names(dir / "short.dat").has_value());
  EXPECT_FALSE(read_plate_names(dir / "missing.dat").has_value());
}

TEST(PlateFiles, CaseRunsFromItsFiles) {
  Dir dir;
  CapPlate cap;
  cap.L = cap.W = 120.0;
  cap.t = 48.0;
  cap.a = cap.b = 2;
  cap.E = 3.6e6;
  cap.nu = 0.2;
  cap.load = {4e5, 0, 0, 0, 1e6, 2e6};
  for (auto [y, z] : {std::pair{60.0, 60.0}, {60.0, -60.0}, {-60.0, 60.0}, {-60.0, -60.0}})
    cap.heads.push_back({0.0, y, z, 0, 0, 0, 1});
  cap.DT = 0.5;
  cap.DTMIN = 0.01;
  cap.MAXITER = 20;
  {
    std::ofstream model(dir / "run.inp.slab.case1");
    write_plate_input(cap_plate_model(cap), " CASE 1", [&](std::string_view l) { model << l << '\n'; });
  }
  const PlateNames names{dir / "run.plt.slab.case1", dir / "run.inp.slab.case1", dir / "run.ech.slab.case1",
                         dir / "run.res.slab.case1", dir / "run.sum.slab.case1"};
  ASSERT_TRUE(WRSLNAM(dir / "gslab.dat", names));
  Mat6 K{};
  K[0] = 1e6;
  K[7] = K[14] = 1.3e5;
  LinearPileSprings piles({K});
  std::vector<std::string> console;
  const SlabRun run = SLABDRV_files(dir / "gslab.dat", dir / "run.trace.slab.case1", &piles, 4,
                                    [&](std::string_view l) { console.emplace_back(l); });
  ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
  EXPECT_EQ(run.STEP, 3);
  const auto report = read_lines(names.report);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.front(), " CASE 1");
  const auto results = read_lines(names.results);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front(), "STEP_DATA");
  EXPECT_EQ(results.back(), "END_STEP_DATA");
  EXPECT_FALSE(read_lines(names.log).empty());
  EXPECT_FALSE(read_lines(dir / "run.trace.slab.case1").empty());
  EXPECT_FALSE(console.empty());
  EXPECT_FALSE(fs::exists(names.keywords));  // the plate program does not use line 1

  // A missing model file and an output file in a missing folder are named.
  ASSERT_TRUE(WRSLNAM(dir / "gslab.dat", {"", dir / "none.inp", names.report, names.results, names.log}));
  SlabRun missing = SLABDRV_files(dir / "gslab.dat", "", &piles, 4, {});
  EXPECT_EQ(missing.outcome.kind, SlabOutcomeKind::model);
  EXPECT_NE(missing.outcome.message.find("none.inp"), std::string::npos);
  ASSERT_TRUE(WRSLNAM(dir / "gslab.dat", {"", names.model, dir / "no/such/report", names.results, names.log}));
  missing = SLABDRV_files(dir / "gslab.dat", "", &piles, 4, {});
  EXPECT_EQ(missing.outcome.kind, SlabOutcomeKind::model);
  EXPECT_NE(missing.outcome.message.find("no/such/report"), std::string::npos);
}

}  // namespace
}  // namespace pilecap
