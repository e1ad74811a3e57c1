// The command-line host: naming, refusals, the wait loop and stop forwarding.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "host/host.h"
#include "run/run_dir.h"

namespace pilecap::testing {
namespace {

using Host = RunDir;

TEST_F(Host, NamesAreDerivedFromTheInput) {
  const auto r = host::names_records("bridge.pier.inp");
  ASSERT_EQ(r.size(), 27u);
  EXPECT_EQ(r[0], "PILECAP-HOST");
  EXPECT_EQ(r[1], "");
  EXPECT_EQ(r[3], "");
  EXPECT_EQ(r[4], "bridge.pier.inp");
  const std::pair<int, const char*> expect[] = {
      {6, "bridge.pier.echo"}, {7, "bridge.pier.out"},  {8, "bridge.pier.sum"},  {9, "bridge.pier.plot"},
      {10, "bridge.pier.log"}, {11, "bridge.pier.stat"}, {12, "bridge.pier.detl"}, {13, "bridge.pier.prog"},
      {14, "bridge.pier.gcrv"}, {15, "bridge.pier.s11"}, {17, "bridge.pier.s13"}, {18, "bridge.pier.stop"},
      {19, "bridge.pier.eqk"}, {20, "bridge.pier.kmat"}, {21, "bridge.pier.s25"}, {22, "bridge.pier.itr"},
      {23, "bridge.pier.tzt"}, {24, "bridge.pier.cexp"}, {25, "bridge.pier.etr"}, {26, "bridge.pier.s30"},
      {27, "bridge.pier.mphi"}};
  for (auto [rec, name] : expect) EXPECT_EQ(r[static_cast<std::size_t>(rec - 1)], name) << rec;
}

TEST_F(Host, RefusalsWriteNothing) {
  const std::atomic<int> never{0};
  spit("x.log", "A\nB\n");
  spit("other.inp", "A\nB\n");
  struct Row {
    const char* label;
    std::vector<std::string> args;
    std::string names;  // pre-existing Names.dat ("" = none)
  };
  const Row rows[] = {
      {"no arguments", {}, ""},
      {"unknown command", {"go", "other.inp"}, ""},
      {"extra argument", {"run", "other.inp", "more"}, ""},
      {"missing file", {"run", "nope.inp"}, ""},
      {"input named like an output", {"run", "x.log"}, ""},
      {"foreign Names.dat", {"run", "other.inp"}, "SOMEONE ELSE\n"},
  };
  for (const auto& r : rows) {
    fs::remove("Names.dat");
    if (!r.names.empty()) spit("Names.dat", r.names);
    bool called = false;
    std::ostringstream out, err;
    const int rc = host::host_main(r.args, [&] { called = true; return 0; }, out, err, never);
    EXPECT_EQ(rc, 64) << r.label;
    EXPECT_FALSE(called) << r.label;
    EXPECT_FALSE(err.str().empty()) << r.label;
    if (r.names.empty()) {
      EXPECT_FALSE(fs::exists("Names.dat")) << r.label;
    } else {
      EXPECT_EQ(slurp("Names.dat"), r.names) << r.label;
    }
  }
}

TEST_F(Host, RunWritesNamesShowsProgressAndStatus) {
  const std::atomic<int> never{0};
  fs::create_directory("job");
  spit("job/pier.inp", "A\nB\n");
  spit("job/pier.stop", "1\n");  // a stale request must not stop the new run
  std::string stop_seen;
  auto engine = [&] {
    stop_seen = slurp("pier.stop");
    spit("pier.prog", " - ANALYSIS STARTED\n\n");
    spit("pier.log", " * ERROR IN ANALYSIS *\n");
    return 92;
  };
  std::ostringstream out, err;
  EXPECT_EQ(host::host_main({"run", "job/pier.inp"}, engine, out, err, never), 92);
  EXPECT_EQ(stop_seen, "");
  EXPECT_EQ(host::read_names_records("job/Names.dat"), host::names_records("pier.inp"));
  EXPECT_NE(out.str().find(" - ANALYSIS STARTED"), std::string::npos);
  EXPECT_NE(out.str().find("pilecap: status 92: * ERROR IN ANALYSIS * INPUT DATA FILE ENDS EARLY OR HOLDS A VALUE "
                           "OF THE WRONG FORM (see pier.log)"),
            std::string::npos)
      << out.str();

  // A second run over the host's own Names.dat is allowed; a directory run uses it as it is.
  std::ostringstream out2;
  EXPECT_EQ(host::host_main({"run", "job"}, [] { return 0; }, out2, err, never), 0);
  EXPECT_NE(out2.str().find("pilecap: status 0: ANALYSIS COMPLETED"), std::string::npos);
}

TEST_F(Host, InterruptWritesTheStopRequest) {
  std::atomic<int> interrupted{0};
  spit("t.stop", "");
  host::RunFiles files{"t.prog", "t.stop", "t.log"};
  std::atomic<bool> started{false};
  // The fake engine runs until it reads a stop request, as the real one does.
  auto engine = [&] {
    started = true;
    for (int i = 0; i < 2000; ++i) {
      if (slurp("t.stop").rfind("1", 0) == 0) return 4;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  };
  std::thread presser([&] {
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    interrupted = 1;
  });
  std::ostringstream out;
  EXPECT_EQ(host::wait_for_engine(engine, files, out, interrupted, 5), 4);
  presser.join();
}

}  // namespace
}  // namespace pilecap::testing
