// The plate solver's scratch file: made in the temporary directory, else in the run directory (the
// working directory), with room for every row the store writes; with neither a `file` outcome names
// both places and the size, and a write that fails in a solve names the file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "slab/plate_fixture.h"
#include "slab/slabdrv.h"

namespace pilecap {
namespace {

namespace fs = std::filesystem;

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A directory tree of its own: `tmp` (a directory), `file` (a regular file), `run` (the working
// directory during the test); TMPDIR as each test sets it.
class ScratchStore : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    if (const char* t = std::getenv("TMPDIR")) tmpdir_ = t;
    char tmpl[] = "/tmp/pilecap-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    fs::create_directory(root_ / "tmp");
    fs::create_directory(root_ / "run");
    std::ofstream(root_ / "file") << "not a directory\n";
    fs::current_path(root_ / "run");
    plate_ = slabtest::held_plate(8, 6, 8, 6, {3.0e3, 0.2, 0.5});
    ASSERT_TRUE(plate_.ok);
    prescribed_.assign(6 * plate_.m.restraints.size(), 0.0);
  }
  void TearDown() override {
    fs::current_path(before_);
    if (tmpdir_) ::setenv("TMPDIR", tmpdir_->c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  SlabOutcome solve(FrontalWorkspace& ws, std::vector<double>& x, FrontalStats* stats = nullptr) {
    const std::size_t ntotv = 6 * static_cast<std::size_t>(plate_.m.control.NPOIN);
    x.assign(ntotv, 9.0);
    std::vector<double> reactions(ntotv);
    return SLABFRNT(plate_.m, prescribed_, x, plate_.ER, reactions, plate_.EK, {}, stats, &ws);
  }
  // Entries of a directory (the scratch file is removed from it as soon as it is made).
  static std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path before_, root_;
  std::optional<std::string> tmpdir_;
  slabtest::HeldPlate plate_;
  std::vector<double> prescribed_;
};

constexpr std::size_t kSmallBound = 4096;  // bytes kept in memory: most rows go to the file

TEST_F(ScratchStore, TemporaryDirectoryElseTheRunDirectory) {
  FrontalWorkspace in_memory;
  std::vector<double> expected;
  ASSERT_TRUE(solve(in_memory, expected).ok());
  EXPECT_TRUE(in_memory.scratch_name().empty());
  const std::size_t need = scratch_bytes_needed(plate_.m, kSmallBound);
  ASSERT_GT(need, 0u);
  EXPECT_EQ(scratch_bytes_needed(plate_.m, in_memory.memory_bound), 0u);

  struct Row {
    const char* tmpdir;  // under the test's root
    const char* place;   // where the file is made
  } rows[] = {{"tmp", "tmp"}, {"missing", "run"}, {"file", "run"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tmpdir);
    ::setenv("TMPDIR", (root_ / r.tmpdir).c_str(), 1);
    FrontalWorkspace ws;
    ws.memory_bound = kSmallBound;
    FrontalStats stats;
    std::vector<double> x;
    const SlabOutcome o = solve(ws, x, &stats);
    ASSERT_TRUE(o.ok()) << o.message;
    EXPECT_TRUE(same_bits(x, expected));
    EXPECT_EQ(stats.spilled_bytes, need);  // all of it within the room made before the solve
    EXPECT_EQ(fs::path(ws.scratch_name()).parent_path(), root_ / r.place);
    EXPECT_EQ(entries(root_ / r.place), 0u);
    // A second solve keeps its file.
    const std::string made = ws.scratch_name();
    ASSERT_TRUE(solve(ws, x).ok());
    EXPECT_EQ(ws.scratch_name(), made);
    EXPECT_TRUE(same_bits(x, expected));
  }
}

TEST_F(ScratchStore, NeitherPlaceStopsBeforeTheSolve) {
  ::setenv("TMPDIR", (root_ / "file").c_str(), 1);
  fs::create_directory(root_ / "gone");
  fs::current_path(root_ / "gone");
  fs::remove(root_ / "gone");  // a working directory that no longer exists takes no file
  FrontalWorkspace ws;
  ws.memory_bound = kSmallBound;
  std::vector<double> x;
  const SlabOutcome o = solve(ws, x);
  fs::current_path(root_ / "run");
  EXPECT_EQ(o.kind, SlabOutcomeKind::file);
  const std::string need = std::to_string(scratch_bytes_needed(plate_.m, kSmallBound));
  for (const std::string& part : {"scratch file of " + need + " bytes", "temporary directory " + (root_ / "file").string(),
                                  std::string("run directory")})
    EXPECT_NE(o.message.find(part), std::string::npos) << part << " in: " << o.message;
  EXPECT_EQ(x, std::vector<double>(x.size(), 9.0));  // nothing solved
}

// The driver makes its file before the first step: a mesh whose rows pass the 128 MiB kept in memory
// and nowhere to put them end the run as a file error with no step attempted.
TEST_F(ScratchStore, DriverStopsBeforeTheFirstStep) {
  ::setenv("TMPDIR", (root_ / "missing").c_str(), 1);
  fs::create_directory(root_ / "gone");
  fs::current_path(root_ / "gone");
  fs::remove(root_ / "gone");
  SlabRun run;
  run.model = slabtest::rect_mesh(45, 45, 45, 45, 8, {3.0e3, 0.2, 0.5});
  run.model.control.DT = 1.0;
  run.model.control.DTMIN = 0.1;
  run.model.control.MAXITER = 10;
  run.gauss = SLABGAUS(2);
  ASSERT_GT(scratch_bytes_needed(run.model, FrontalWorkspace().memory_bound), 0u);
  int attempts = 0;
  SlabDriverHooks hooks;
  hooks.attempt = [&](double) { ++attempts; };
  run_plate_steps(run, nullptr, {}, hooks);
  fs::current_path(root_ / "run");
  EXPECT_TRUE(run.file_error);
  EXPECT_EQ(run.outcome.kind, SlabOutcomeKind::file);
  EXPECT_NE(run.outcome.message.find("temporary directory " + (root_ / "missing").string()), std::string::npos)
      << run.outcome.message;
  EXPECT_EQ(attempts, 0);
}

TEST_F(ScratchStore, WriteErrorInASolveNamesTheFile) {
  ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
  FrontalWorkspace ws;
  ws.memory_bound = kSmallBound;
  std::vector<double> expected, x;
  ASSERT_TRUE(solve(ws, expected).ok());
  ASSERT_FALSE(ws.scratch_name().empty());
  // Files may not grow past 1 KB now: the next solve's first spill fails (EFBIG, not a signal).
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const SlabOutcome o = solve(ws, x);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(o.kind, SlabOutcomeKind::file);
  EXPECT_NE(o.message.find(ws.scratch_name() + " "), std::string::npos) << o.message;
  EXPECT_NE(o.message.find("written"), std::string::npos) << o.message;
  // The workspace solves again once the file can be written.
  ASSERT_TRUE(solve(ws, x).ok());
  EXPECT_TRUE(same_bits(x, expected));
}

}  // namespace
}  // namespace pilecap
