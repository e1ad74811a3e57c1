// The command-line host: naming, refusals, the wait loop and stop forwarding; the
// pilecap program itself for what reaches the terminal, its exit codes and Ctrl-C.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "host/host.h"
#include "pilecap/pilecap.h"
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

// A run whose files fail the engine's checks is not started, and the host writes none of
// its own files first: neither Names.dat beside an input nor the stop-request file, which
// would empty the input or Names.dat when a record reaches it.
TEST_F(Host, NothingWrittenBeforeTheRunFilesPass) {
  const std::atomic<int> never{0};
  const std::string input = "A\nB\n";
  // Names.dat as the host writes it for t.inp, with records changed.
  auto names_with = [](std::map<int, std::string> changed, std::size_t count = 27) {
    auto r = host::names_records("t.inp");
    for (const auto& [rec, name] : changed) r[static_cast<std::size_t>(rec - 1)] = name;
    r.resize(count);
    std::string text;
    for (const auto& l : r) text += l + "\n";
    return text;
  };
  struct Row {
    const char* label;
    std::string target;  // "." runs the directory, else the input
    std::string input;
    std::string names;  // Names.dat before the run ("" = none)
    std::function<void()> prepare;
    int status;
    std::string said;
  };
  const Row rows[] = {
      {"stop request names the input", ".", input, names_with({{18, "t.inp"}}), {}, 95,
       "pilecap: Names.dat records 5 and 18 name one file: t.inp\n"},
      {"stop request names Names.dat", ".", input, names_with({{18, "Names.dat  "}}), {}, 95,
       "pilecap: Names.dat and its record 18 name one file: Names.dat\n"},
      {"stop request is a link to the input", ".", input, names_with({}),
       [] { fs::create_symlink("t.inp", "t.stop"); }, 95,
       "pilecap: Names.dat records 5 and 18 name one file: t.inp, t.stop\n"},
      {"input run, its stop request a link to the input", "t.inp", input, "",
       [] { fs::create_symlink("t.inp", "t.stop"); }, 95,
       "pilecap: Names.dat records 5 and 18 name one file: t.inp, t.stop\n"},
      {"input run, its stop request a link to an earlier Names.dat", "t.inp", input, names_with({{5, "old.inp"}}),
       [] { fs::create_symlink("Names.dat", "t.stop"); }, 95,
       "pilecap: Names.dat and its record 18 name one file: Names.dat, t.stop\n"},
      {"input run, Names.dat a link to an input that looks like one", "t.inp", "PILECAP-HOST\nB\n", "",
       [] { fs::create_hard_link("t.inp", "Names.dat"); }, 95,
       "pilecap: Names.dat and its record 5 name one file: Names.dat, t.inp\n"},
      {"input is a FIFO", ".", input, names_with({{5, "in.fifo"}}), [] { ASSERT_EQ(::mkfifo("in.fifo", 0600), 0); },
       91, "pilecap: Names.dat record 5: the input file in.fifo is not a regular file\n"},
      {"Names.dat of 20 records", ".", input, names_with({}, 20), {}, 90,
       "pilecap: Names.dat holds 20 records, 27 are needed\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    spit("t.inp", r.input);
    if (!r.names.empty()) spit("Names.dat", r.names);
    if (r.prepare) r.prepare();
    const bool stopThere = fs::is_regular_file("t.stop");
    if (!stopThere) spit("t.stop", "1\n");
    const std::string namesBefore = slurp("Names.dat"), stopBefore = slurp("t.stop");
    bool called = false;
    std::ostringstream out, err;
    const int rc = host::host_main({"run", r.target}, [&] { called = true; return 0; }, out, err, never);
    EXPECT_EQ(rc, r.status);
    EXPECT_FALSE(called);
    EXPECT_EQ(slurp("t.inp"), r.input);
    EXPECT_EQ(slurp("Names.dat"), namesBefore);
    EXPECT_EQ(slurp("t.stop"), stopBefore);
    EXPECT_EQ(fs::exists("Names.dat"), !namesBefore.empty());
    EXPECT_EQ(err.str(), r.said);
    EXPECT_EQ(out.str().rfind("pilecap: status " + std::to_string(r.status) + ": * ERROR IN ANALYSIS *", 0), 0u)
        << out.str();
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

// Starts the pilecap program with `args`, its standard output and error going to the
// files `out` and `err` (one file when they are the same name). Returns its process id.
pid_t spawn_host(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
  std::vector<std::string> argv_s{PILECAP_HOST_PATH};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err == out) {
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Waits up to `seconds` for the process; its exit code, or -1 when it did not exit by
// itself (it is then killed).
int wait_exit(pid_t pid, int seconds = 60) {
  int st = 0;
  for (int i = 0; i < seconds * 100; ++i) {
    const pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &st, 0);
  return -1;
}

int run_host(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
  const pid_t pid = spawn_host(args, out, err);
  return pid > 0 ? wait_exit(pid) : -1;
}

TEST_F(Host, ProgramShowsTheInputErrorOnStandardError) {
  spit("bad.inp", "A\nB\n");  // the title lines and nothing else
  ASSERT_EQ(run_host({"run", "bad.inp"}, "out.txt", "err.txt"), 92);
  const std::string detail = "pilecap: FILE bad.inp, LINE 3: SECTION 1 TITLE LINE EXPECTED, END OF FILE FOUND\n";
  EXPECT_EQ(slurp("err.txt"), detail);
  const std::string out = slurp("out.txt");
  EXPECT_NE(out.find("pilecap: status 92: * ERROR IN ANALYSIS *"), std::string::npos) << out;
  EXPECT_EQ(out.find("LINE 3"), std::string::npos) << out;

  // On one terminal the detail comes before the status line.
  ASSERT_EQ(run_host({"run", "bad.inp"}, "both.txt", "both.txt"), 92);
  const std::string both = slurp("both.txt");
  const auto at = both.find(detail);
  ASSERT_NE(at, std::string::npos) << both;
  EXPECT_LT(at, both.find("pilecap: status 92")) << both;

}

// A batch of runs tells a run with a case that has no results from a complete one by the
// exit code alone: the minimal example with a second case under a load its piles cannot carry.
TEST_F(Host, ProgramExitsWith65WhenACaseHasNoResults) {
  std::string text = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples/minimal/minimal.inp");
  const auto count = text.find("1 0 0 0 0                   one case");
  const auto from = text.find("0 0 0 1 100 100 100"), to = text.find("no estimation rows\n");
  ASSERT_TRUE(count != std::string::npos && from != std::string::npos && to != std::string::npos);
  std::string second = text.substr(from, to + 19 - from);
  second.replace(second.find("100000. 10000."), 14, "1.0E8 10000.");
  text.insert(to + 19, second);
  text[count] = '2';
  spit("two.inp", text);
  ASSERT_EQ(run_host({"run", "two.inp"}, "out.txt", "err.txt"), 65);
  EXPECT_EQ(slurp("err.txt"), "pilecap: load case 2: 3 NO CONVERGENCE ON PILE CAP\n");
  const std::string out = slurp("out.txt");
  const std::string last = "\npilecap: status 0: ANALYSIS COMPLETED (1 OF 2 MEMBERS WITHOUT FULL RESULTS)\n";
  EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last.size())), last) << out;
}

TEST_F(Host, ProgramHelpAndUsageErrors) {
  struct Row {
    std::vector<std::string> args;
    int code;
    bool usageOnOut;
  };
  const Row rows[] = {
      {{"--help"}, 0, true}, {{"-h"}, 0, true},           {{}, 64, false},
      {{"help"}, 64, false}, {{"--help", "x"}, 64, false}, {{"run"}, 64, false},
  };
  for (const Row& r : rows) {
    std::string label;
    for (const auto& a : r.args) label += a + " ";
    EXPECT_EQ(run_host(r.args, "out.txt", "err.txt"), r.code) << label;
    const std::string out = slurp("out.txt"), err = slurp("err.txt");
    const std::string& usage = r.usageOnOut ? out : err;
    EXPECT_EQ(usage.rfind("usage: pilecap run FILE|DIR\n", 0), 0u) << label;
    EXPECT_TRUE((r.usageOnOut ? err : out).empty()) << label;
  }
}

// --help names every file a run writes, the exit codes and the version; --version the
// version alone; both on standard output with exit 0. README.md shows the help text as
// the program prints it.
TEST_F(Host, ProgramHelpAndVersion) {
  ASSERT_EQ(run_host({"--help"}, "out.txt", "err.txt"), 0);
  const std::string help = slurp("out.txt");
  EXPECT_TRUE(slurp("err.txt").empty());
  const auto names = host::names_records("B.inp");
  for (std::size_t r = 5; r < names.size(); ++r) EXPECT_NE(help.find("  " + names[r] + " "), std::string::npos) << names[r];
  for (const char* code : {"\n  0 ", "\n  1-99 ", "\n  64 ", "\n  65 ", "\n  130 "}) EXPECT_NE(help.find(code), std::string::npos) << code;
  EXPECT_NE(help.find("docs/outputs.md"), std::string::npos);
  EXPECT_EQ(help.substr(help.size() - std::string("\npilecap " PILECAP_VERSION "\n").size()),
            "\npilecap " PILECAP_VERSION "\n");

  ASSERT_EQ(run_host({"--version"}, "out.txt", "err.txt"), 0);
  EXPECT_EQ(slurp("out.txt"), "pilecap " PILECAP_VERSION "\n");
  EXPECT_TRUE(slurp("err.txt").empty());

  const std::string readme = slurp(fs::path(PILECAP_SOURCE_DIR) / "README.md");
  EXPECT_NE(readme.find("```\n" + help + "```\n"), std::string::npos) << "README.md does not show the help text";
}

// The first Ctrl-C asks the engine to stop through the stop file; a second one ends the
// program at once, even while the engine is still busy (here it waits on an input file
// that is a named pipe nobody writes to).
TEST_F(Host, ProgramEndsAtOnceOnTheSecondInterrupt) {
  fs::create_directory("job");
  // An engine held up for as long as the test needs: the echo of the 2x2 example (some
  // 10 kB, written before the first case and its stop poll) goes into a FIFO of one
  // page whose reader never reads, so the run blocks in its echo.
  fs::copy_file(fs::path(PILECAP_SOURCE_DIR) / "examples/group_2x2/group_2x2.inp", "job/t.inp");
  ASSERT_EQ(mkfifo("job/t.echo", 0600), 0);
  const int held = ::open("job/t.echo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(held, 0);
  ::fcntl(held, F_SETPIPE_SZ, 4096);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{held};
  auto names = host::names_records("t.inp");
  std::string text;
  for (const auto& r : names) text += r + "\n";
  spit("job/Names.dat", text);
  spit("job/t.stop", "0\n");
  const pid_t pid = spawn_host({"run", "job"}, "out.txt", "err.txt");
  ASSERT_GT(pid, 0);
  struct Reaper {  // a program left blocked by a failed check is ended
    pid_t pid;
    bool done = false;
    ~Reaper() {
      if (!done) wait_exit(pid, 0);
    }
  } reaper{pid};
  auto wait_for = [](const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };
  // The host empties the stop file just before it starts the engine: its handler is in place.
  ASSERT_TRUE(wait_for([] { return slurp("job/t.stop").empty(); }));
  kill(pid, SIGINT);
  const bool forwarded = wait_for([] { return slurp("job/t.stop") == "1\n"; });
  EXPECT_TRUE(forwarded);
  int st = 0;
  EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0) << "the first Ctrl-C must not end the program";
  kill(pid, SIGINT);
  reaper.done = true;
  EXPECT_EQ(wait_exit(pid, 10), 130);
}

}  // namespace
}  // namespace pilecap::testing
