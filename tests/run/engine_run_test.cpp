// End-to-end runs of the engine in temporary directories: the files a run writes,
// stop requests, and every failure a user can provoke.
#include <sys/stat.h>

#include <algorithm>

#include "run/run_dir.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

const std::string kRule = "     " + std::string(73, '-');
const std::string kTitle1 = "PILE GROUP, SMALLEST VALID INPUT";

// The smallest valid input: a plane run of one case, one pile row, one layer. Its
// case is skipped (a plane run cannot analyse a case yet), so the run ends with 0.
std::string valid_input() {
  RunInput setup = minimal_plane();
  setup.in.loadCaseTables.Case[0].Skip = 1;
  setup.title1 = kTitle1;
  setup.title2 = "SECOND TITLE";
  return InputBuilder(setup).text();
}

std::vector<std::string> prefix(const std::vector<std::string>& v, std::size_t n) {
  return std::vector<std::string>(v.begin(), v.begin() + static_cast<long>(std::min(n, v.size())));
}

std::vector<std::string> masked(std::vector<std::string> lines) {
  for (auto& l : lines) {
    if (l.rfind("               Date:  ", 0) == 0) l = "<DATE>";
    if (l.rfind("     Execution Time    :", 0) == 0) l = "<TIME>";
    if (l.rfind("     Number Processors :", 0) == 0) l = "<PROCS>";
    if (l.rfind("     Path to file locations      : ", 0) == 0) l = "<PATH>";
  }
  return lines;
}

std::vector<std::string> date_block() { return {kRule, std::string(26, ' ') + "Time and Date of Analysis", kRule, "", "<DATE>"}; }

std::vector<std::string> name_block() {
  return {"<PATH>",
          "     Name of input data file     : t.inp",
          "     Name of output echo file    : t.echo",
          "     Name of output results file : t.out",
          "     Name of output summary file : t.sum",
          "     Name of plot output file    : t.plot",
          "     Name of runtime file        : t.log",
          "",
          ""};
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const std::string kSummaryHeading =
    std::string(17, ' ') + "*****" + std::string(5, ' ') + "SUMMARY FOR LOAD CASES AND COMBINATIONS " +
    std::string(5, ' ') + "*****";

// Names, sizes and modification times of everything in the directory.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot() {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> s;
  for (auto& e : fs::directory_iterator(".")) {
    s[e.path().filename().string()] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
  }
  return s;
}

using EngineRun = RunDir;

TEST_F(EngineRun, OtherRequestsReturnOneAndTouchNothing) {
  for (bool with_names : {false, true}) {
    if (with_names) {
      write_names();
      spit("t.inp", valid_input());
    }
    const auto before = snapshot();
    for (int request : {0, 6, 8, -7, 70}) EXPECT_EQ(run(request), 1) << request;
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(EngineRun, CompleteRunWritesHeadersAndEndReport) {
  write_names();
  const std::string input = valid_input();
  spit("t.inp", input);
  const int fds = open_descriptors();
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(open_descriptors(), fds);

  const std::string title80 = kTitle1 + std::string(80 - kTitle1.size(), ' ');
  const auto head = concat(
      {date_block(), {"", std::string(12, ' ') + title80, "", "", "     READING * TITLE AND VERSION"}});
  const auto log = masked(lines_of("t.log"));
  EXPECT_EQ(prefix(log, head.size()), head);
  const std::vector<std::string> tail = {"     ", "     ANALYSIS COMPLETED", "<TIME>", "<PROCS>"};
  ASSERT_GE(log.size(), head.size() + tail.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()), tail);
  // The reading lines, then the case loop's lines for the skipped case.
  const std::string name80 = "CASE ONE" + std::string(72, ' ');
  const std::vector<std::string> caseLog = {"", "", "", "     COMPUTATION IS PROCEEDING......", "", "", "",
                                            "     LOAD CASE :     1", "     CASE NAME : " + name80,
                                            "     NOTE: LOAD CASE WILL NOT BE ANALYZED"};
  ASSERT_GE(log.size(), head.size() + caseLog.size() + tail.size());
  const auto caseStart = log.end() - 4 - static_cast<long>(caseLog.size());
  for (auto it = log.begin() + static_cast<long>(head.size()); it != caseStart; ++it) {
    EXPECT_EQ(it->rfind("     READING ", 0), 0u) << *it;
  }
  EXPECT_EQ(std::vector<std::string>(caseStart, log.end() - 4), caseLog);
  const auto report = concat({name_block(), date_block()});
  const std::vector<std::string> results = {
      "", "", "", "", "                 *****     COMPUTATION RESULTS     *****", "", "", "", "     " + title80,
      "", "", "", "", "                 *****     LOAD CASES RESULTS      *****", "", "", "",
      "     LOAD CASE :     1", "     CASE NAME : " + name80, "     LOAD TYPE : Dead, DL" + std::string(24, ' '),
      "     NOTE: LOAD CASE WILL NOT BE ANALYZED"};
  EXPECT_EQ(masked(lines_of("t.out")), concat({report, results}));
  EXPECT_EQ(prefix(masked(lines_of("t.echo")), report.size()), report);
  EXPECT_EQ(masked(lines_of("t.detl")), concat({report, {"", "** COMPUTATION RESULTS **", title80,
                                                         "LOAD CASES RESULTS ", "LOAD CASE :     1"}}));
  // The case summary (channel 30) holds the case-results heading only; the summary
  // file copies it with trailing blanks cut and one blank added.
  EXPECT_EQ(masked(lines_of("t.sum")),
            concat({date_block(), results,
                    {"", "", "", "", kSummaryHeading, "  ", "  ",
                     "                 *****     LOAD CASES RESULTS      ***** "}}));

  // The location is the input's absolute directory with its trailing separator.
  const auto out = lines_of("t.out");
  EXPECT_EQ(out.at(0), "     Path to file locations      : " + fs::current_path().string() + "/");

  EXPECT_EQ(slurp("t.prog"), "- ANALYSIS FOR LOAD CASE   1/  1 STARTED\n\n\n");
  EXPECT_TRUE(fs::exists("t.stop"));
  EXPECT_EQ(fs::file_size("t.stop"), 0u);
  EXPECT_EQ(slurp("t.inp"), input);
}

TEST_F(EngineRun, StopRequestBeforeTheInputIsRead) {
  write_names();
  spit("t.inp", "ONE LINE ONLY\n");
  spit("t.stop", "1\n");
  ASSERT_EQ(run(), 4);
  const auto log = masked(lines_of("t.log"));
  EXPECT_EQ(log, (std::vector<std::string>{"     ", "      *** ANALYSIS STOPPED BY USER ***", "<TIME>", "<PROCS>"}));
  EXPECT_EQ(lines_of("t.out"), (std::vector<std::string>{"      ", "      *** ANALYSIS STOPPED BY USER ***"}));
  EXPECT_EQ(lines_of("t.sum"), (std::vector<std::string>{"      ", "      *** ANALYSIS STOPPED BY USER ***", "", "",
                                                          "", "", kSummaryHeading}));
  for (const char* f : {"t.echo", "t.out", "t.sum", "t.plot", "t.log", "t.stat", "t.detl", "t.prog", "t.gcrv",
                        "t.stop", "t.itr", "t.tzt", "t.etr", "t.s30", "t.mphi"}) {
    EXPECT_TRUE(fs::exists(f)) << f;
  }
}

TEST_F(EngineRun, StopFileContents) {
  struct Row {
    const char* text;  // nullptr: no stop file
    int status;
  };
  const Row rows[] = {{"1", 4},   {" 1", 4},  {"01", 4}, {"+1", 4}, {"1 0", 4}, {"1,2", 4}, {"1\r\n", 4},
                      {"0", 0},   {"2", 0},   {"1.0", 0}, {"x", 0},  {"", 0},    {"/", 0},   {",1", 0},
                      {nullptr, 0}};
  for (const auto& r : rows) {
    write_names();
    spit("t.inp", valid_input());
    fs::remove("t.stop");
    if (r.text) spit("t.stop", r.text);
    EXPECT_EQ(run(), r.status) << (r.text ? r.text : "(missing)");
  }
}

TEST_F(EngineRun, ExistingFilesAreReplacedOnlyWhenWritten) {
  write_names();
  spit("t.inp", valid_input());
  spit("t.etr", "TRACE BYTES OF AN EARLIER RUN\n");
  std::string earlier;
  for (int i = 0; i < 200; ++i) earlier += "RESULTS OF AN EARLIER RUN\n";
  spit("t.out", earlier);
  spit("t.s30", "A CASE SUMMARY OF AN EARLIER RUN\n");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(slurp("t.etr"), "TRACE BYTES OF AN EARLIER RUN\n");
  EXPECT_EQ(slurp("t.out").find("EARLIER RUN"), std::string::npos);
  // The case summary holds only this run's heading.
  EXPECT_EQ(slurp("t.sum").find("EARLIER RUN"), std::string::npos);
  EXPECT_EQ(lines_of("t.sum").back(), "                 *****     LOAD CASES RESULTS      ***** ");
}

class EngineErrors : public RunDir {};

TEST_F(EngineErrors, MissingOrShortNamesFile) {
  EXPECT_EQ(run(), 90);
  EXPECT_TRUE(fs::is_empty("."));
  write_names({}, "\n", 26);
  spit("t.inp", valid_input());
  EXPECT_EQ(run(), 90);
  EXPECT_FALSE(fs::exists("t.log"));
}

TEST_F(EngineErrors, InputFileProblems) {
  struct Row {
    const char* label;
    std::function<void()> prepare;
    int status;
    std::vector<std::string> tail;
  };
  const Row rows[] = {
      {"missing", [] {}, 91, {"     INPUT DATA FILE IS MISSING OR UNREADABLE", "     FILE t.inp"}},
      {"directory", [] { fs::create_directory("t.inp"); }, 91,
       {"     INPUT DATA FILE IS MISSING OR UNREADABLE", "     FILE t.inp"}},
      {"empty", [] { spit("t.inp", ""); }, 92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE 1: TITLE LINE 1 EXPECTED, END OF FILE FOUND"}},
      {"one line", [] { spit("t.inp", "ONLY\n"); }, 92,
       {"     INPUT DATA FILE ENDS EARLY OR HOLDS", "     A VALUE OF THE WRONG FORM",
        "     FILE t.inp, LINE 2: TITLE LINE 2 EXPECTED, END OF FILE FOUND"}},
  };
  for (const auto& r : rows) {
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_names();
    r.prepare();
    const int fds = open_descriptors();
    EXPECT_EQ(run(), r.status) << r.label;
    EXPECT_EQ(open_descriptors(), fds) << r.label;
    auto log = masked(lines_of("t.log"));
    ASSERT_GE(log.size(), r.tail.size() + 2) << r.label;
    auto it = std::find(log.begin(), log.end(), "     * ERROR IN ANALYSIS *");
    ASSERT_NE(it, log.end()) << r.label;
    std::vector<std::string> after(it + 1, it + 1 + static_cast<long>(r.tail.size()));
    EXPECT_EQ(after, r.tail) << r.label;
    EXPECT_EQ(log.back(), "<PROCS>");
  }
}

TEST_F(EngineErrors, RunFilesThatCannotBeWritten) {
  struct Row {
    const char* label;
    std::map<int, std::string> names;
    std::string expect;  // a line the log must hold
  };
  const Row rows[] = {
      {"missing directory", {{7, "no/such/dir/t.out"}}, "     Names.dat RECORD 7: no/such/dir/t.out"},
      {"device full", {{7, "/dev/full"}}, "     Names.dat RECORD 7: /dev/full"},
      {"echo is the input", {{6, "t.inp"}}, "     Names.dat RECORDS 5 AND 6 NAME ONE FILE: t.inp"},
      // One file under other spellings of its name.
      {"echo is ./t.inp", {{6, "./t.inp"}}, "     Names.dat RECORDS 5 AND 6 NAME ONE FILE: ./t.inp"},
      {"results by absolute path", {{7, (dir_ / "t.inp").string()}},
       "     Names.dat RECORDS 5 AND 7 NAME ONE FILE: " + (dir_ / "t.inp").string()},
      {"summary through sub/..", {{8, "sub/../t.inp"}}, "     Names.dat RECORDS 5 AND 8 NAME ONE FILE: sub/../t.inp"},
      {"two outputs", {{7, "r.txt"}, {9, "./sub/../r.txt"}},
       "     Names.dat RECORDS 7 AND 9 NAME ONE FILE: ./sub/../r.txt"},
  };
  for (const auto& r : rows) {
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    fs::create_directory("sub");
    write_names(r.names);
    spit("t.inp", valid_input());
    const int fds = open_descriptors();
    EXPECT_EQ(run(), 95) << r.label;
    EXPECT_EQ(open_descriptors(), fds) << r.label;
    EXPECT_EQ(slurp("t.inp"), valid_input()) << r.label;
    if (r.expect.find("NAME ONE FILE") != std::string::npos) {
      // Refused before anything is opened: no file of the run exists.
      std::vector<std::string> left;
      for (auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename().string());
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, (std::vector<std::string>{"Names.dat", "sub", "t.inp"})) << r.label;
    }
    if (fs::exists("t.log")) {
      const auto log = lines_of("t.log");
      EXPECT_NE(std::find(log.begin(), log.end(), r.expect), log.end()) << r.label;
    }
  }
}

// Nothing of one analysis leaks into the next in the same process: a nonlinear analysis
// (the single-pile example in soft clay) repeated after a run that failed on its input
// writes the same files.
TEST_F(EngineRun, RepeatedRunsGiveIdenticalFiles) {
  write_names();
  const fs::path example = fs::path(PILECAP_SOURCE_DIR) / "examples" / "single_pile" / "single_pile.inp";
  const char* files[] = {"t.log", "t.out", "t.echo", "t.sum", "t.detl", "t.stat", "t.plot", "t.prog"};
  auto lines = [](const char* f) {
    std::vector<std::string> out;
    for (auto& l : masked(lines_of(f))) {
      if (l.find(" processing :") == std::string::npos) out.push_back(l);  // timing lines
    }
    return out;
  };
  fs::copy_file(example, "t.inp", fs::copy_options::overwrite_existing);
  ASSERT_EQ(run(), 0);
  std::map<std::string, std::vector<std::string>> first;
  for (const char* f : files) first[f] = lines(f);
  ASSERT_NE(std::find(first["t.stat"].begin(), first["t.stat"].end(), "    1 ANALYSIS COMPLETED"),
            first["t.stat"].end())
      << "the example's cases must be analysed";

  spit("t.inp", "A\nB\n");
  ASSERT_EQ(run(), 92);

  fs::copy_file(example, "t.inp", fs::copy_options::overwrite_existing);
  ASSERT_EQ(run(), 0);
  for (const char* f : files) EXPECT_EQ(lines(f), first[f]) << f;
}

TEST_F(EngineRun, CrlfNamesFileAndOverlongRecords) {
  write_names({}, "\r\n");
  std::string crlf;
  for (char c : valid_input()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  spit("t.inp", crlf);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(fs::exists("t.log"));

  // A record of 300 characters names the file of its first 256.
  fs::create_directory("sub");
  const std::string longname = "sub/" + std::string(240, 'p') + ".out" + std::string(52, 'z');
  ASSERT_EQ(longname.size(), 300u);
  write_names({{7, longname}});
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(fs::exists(longname.substr(0, 256)));
}

}  // namespace
}  // namespace pilecap::testing

