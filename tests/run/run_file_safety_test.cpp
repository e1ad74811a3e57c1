// Run files that would hang a run, feed it without end or let one file overwrite
// another: each case runs the engine (or the host) in a child process with a deadline.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/model.h"
#include "run/run_dir.h"
#include "input/stages.h"
#include "support/child_run.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

constexpr double kDeadline = 20.0;

std::string skipped_run() {
  RunInput setup = minimal_plane();
  setup.in.loadCaseTables.Case[0].Skip = 1;
  return InputBuilder(setup).text();
}

bool has_line(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

class RunFileSafety : public RunDir {
 protected:
  // The whole run through the entry, in a child with a deadline.
  ChildResult run_engine() {
    auto entry = engine_entry();
    return run_in_child([entry] { return static_cast<int>(entry(7)); }, kDeadline);
  }
  // RDNAMES alone, in process, for the detail lines of a refusal made before any file
  // is opened (no runtime log exists to hold them).
  std::vector<std::string> names_refusal(std::int32_t& status) {
    auto m = std::make_unique<Model>();
    status = 0;
    RDNAMES(*m, status);
    return m->error.detail;
  }
};

// Input and stop-request files that are devices or FIFOs: refused at once, before any
// read or blocking open, with the record named in the log.
TEST_F(RunFileSafety, ReadFilesMustBeRegular) {
  struct Row {
    const char* label;
    std::map<int, std::string> names;
    bool fifo;  // make a FIFO named by the changed record
    int status;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"input is /dev/zero", {{5, "/dev/zero"}}, false, 91,
       {"     FILE /dev/zero", "     Names.dat RECORD 5: not a regular file"}},
      {"input is a FIFO", {{5, "in.fifo"}}, true, 91, {"     FILE in.fifo", "     Names.dat RECORD 5: not a regular file"}},
      {"stop file is /dev/zero", {{18, "/dev/zero"}}, false, 95,
       {"     Names.dat RECORD 18: /dev/zero", "     not a regular file"}},
      {"stop file is a FIFO", {{18, "stop.fifo"}}, true, 95,
       {"     Names.dat RECORD 18: stop.fifo", "     not a regular file"}},
  };
  for (const auto& r : rows) {
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_names(r.names);
    spit("t.inp", skipped_run());
    if (r.fifo) {
      ASSERT_EQ(::mkfifo(r.names.begin()->second.c_str(), 0666), 0) << r.label;
    }
    const ChildResult c = run_engine();
    ASSERT_TRUE(c.finished) << r.label << ": the run hung";
    EXPECT_EQ(c.code, r.status) << r.label;
    const auto log = lines_of("t.log");
    for (const auto& l : r.lines) EXPECT_TRUE(has_line(log, l)) << r.label << ": " << l;
  }
}

// A case summary named /dev/full: the write fails (95) and the copy at the end reads
// no more than the run wrote, so the run ends.
TEST_F(RunFileSafety, CaseSummaryOnADeviceEnds) {
  write_names({{26, "/dev/full"}});
  spit("t.inp", skipped_run());
  const ChildResult c = run_engine();
  ASSERT_TRUE(c.finished) << "the run hung";
  EXPECT_EQ(c.code, 95);
  EXPECT_TRUE(has_line(lines_of("t.log"), "     Names.dat RECORD 26: /dev/full"));
}

// Two records, or a record and Names.dat, reaching one file under other names: 95
// before anything is opened for writing, so nothing the run reads is overwritten.
TEST_F(RunFileSafety, OneFileUnderTwoNames) {
  struct Row {
    const char* label;
    std::function<std::map<int, std::string>()> prepare;
    std::string detail;
  };
  const Row rows[] = {
      {"echo through /proc/self/cwd", [] { return std::map<int, std::string>{{6, "/proc/self/cwd/t.inp"}}; },
       "    Names.dat RECORDS 5 AND 6 NAME ONE FILE: t.inp, /proc/self/cwd/t.inp"},
      {"echo through a symbolic link",
       [] {
         fs::create_symlink("t.inp", "echo.lnk");
         return std::map<int, std::string>{{6, "echo.lnk"}};
       },
       "    Names.dat RECORDS 5 AND 6 NAME ONE FILE: t.inp, echo.lnk"},
      {"echo through a hard link",
       [] {
         fs::create_hard_link("t.inp", "echo.hard");
         return std::map<int, std::string>{{6, "echo.hard"}};
       },
       "    Names.dat RECORDS 5 AND 6 NAME ONE FILE: t.inp, echo.hard"},
      {"results and summary, summary not yet created, through a linked directory",
       [] {
         fs::create_directory_symlink(".", "here");
         return std::map<int, std::string>{{7, "r.out"}, {8, "here/r.out"}};
       },
       "    Names.dat RECORDS 7 AND 8 NAME ONE FILE: r.out, here/r.out"},
      {"results and summary through a hard link",
       [] {
         spit("r.out", "old results\n");
         fs::create_hard_link("r.out", "r.sum");
         return std::map<int, std::string>{{7, "r.out"}, {8, "r.sum"}};
       },
       "    Names.dat RECORDS 7 AND 8 NAME ONE FILE: r.out, r.sum"},
      {"a dangling link to the results file",
       [] {
         fs::create_symlink("r.out", "r.lnk");
         return std::map<int, std::string>{{7, "r.out"}, {8, "r.lnk"}};
       },
       "    Names.dat RECORDS 7 AND 8 NAME ONE FILE: r.out, r.lnk"},
      {"plot output is Names.dat", [] { return std::map<int, std::string>{{9, "Names.dat"}}; },
       "    Names.dat AND ITS RECORD 9 NAME ONE FILE: Names.dat"},
      {"log is Names.dat through /proc/self/cwd",
       [] { return std::map<int, std::string>{{10, "/proc/self/cwd/Names.dat"}}; },
       "    Names.dat AND ITS RECORD 10 NAME ONE FILE: Names.dat, /proc/self/cwd/Names.dat"},
  };
  for (const auto& r : rows) {
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    spit("t.inp", skipped_run());
    write_names(r.prepare());
    const std::string names = slurp("Names.dat");
    const ChildResult c = run_engine();
    ASSERT_TRUE(c.finished) << r.label;
    EXPECT_EQ(c.code, 95) << r.label;
    EXPECT_EQ(slurp("t.inp"), skipped_run()) << r.label;
    EXPECT_EQ(slurp("Names.dat"), names) << r.label;
    if (fs::exists("r.out")) {
      EXPECT_EQ(slurp("r.out"), "old results\n") << r.label;
    }
    std::int32_t status = 0;
    const auto detail = names_refusal(status);
    EXPECT_EQ(status, 95) << r.label;
    EXPECT_TRUE(has_line(detail, r.detail)) << r.label << ": " << (detail.empty() ? "" : detail[0]);
  }
}

// The host with a progress file named /dev/zero reads nothing of it and ends with
// the engine's status.
TEST_F(RunFileSafety, HostProgressOnADevice) {
  write_names({{13, "/dev/zero"}});
  spit("t.inp", skipped_run());
  const ChildResult c = run_program({PILECAP_HOST_PATH, "run", "."}, (dir_ / "host.txt").string(), kDeadline);
  ASSERT_TRUE(c.finished) << "the host hung";
  EXPECT_EQ(c.code, 0);
  EXPECT_NE(slurp("host.txt").find("pilecap: status 0: ANALYSIS COMPLETED"), std::string::npos);
}

// A run directory the user cannot write: the engine ends with 95 before its log
// exists, so the host names the file that cannot be written itself. As root the host
// runs as an unprivileged user (root writes anywhere).
TEST_F(RunFileSafety, HostExplainsAMissingLog) {
  write_names();
  spit("t.inp", skipped_run());
  const fs::path report = fs::path("/tmp") / ("pilecap-host-" + std::to_string(::getpid()) + ".txt");
  int user = -1;
  if (::geteuid() == 0) {
    user = 65534;
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  } else {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const ChildResult c = run_program({PILECAP_HOST_PATH, "run", dir_.string()}, report.string(), kDeadline, user);
  fs::permissions(dir_, fs::perms::owner_all);
  const std::string text = slurp(report);
  fs::remove(report);
  ASSERT_TRUE(c.finished) << "the host hung";
  // 126: the unprivileged user cannot reach the program (a checkout under a private directory).
  if (c.code == 126) GTEST_SKIP() << "the unprivileged user cannot run the host here";
  EXPECT_EQ(c.code, 95) << text;
  EXPECT_EQ(text.find("(see t.log)"), std::string::npos) << text;
  EXPECT_NE(text.find("pilecap: Names.dat record 6: t.echo: cannot be written: Permission denied"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("pilecap: the runtime log t.log was not created"), std::string::npos) << text;
}

}  // namespace
}  // namespace pilecap::testing
