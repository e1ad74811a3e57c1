// The newer half of the input (flexible cap and its plate files, estimation, the curve
// export, generated curves) under the guarantees of the first: every run below is the host
// in a process of its own with a deadline (a fresh process: a fork of this one would inherit
// its OpenMP threads), so a hang, a crash or a sanitizer report fails the test instead of
// blocking it. Most cases are a shipped example with one value changed.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "run/run_dir.h"
#include "support/child_run.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

// A sanitizer build runs several times slower than a release one: the deadline says only
// that the run ends, the cases below take a second or two.
constexpr double kDeadline = 60.0;

std::string example(const std::string& name) {
  return slurp(fs::path(PILECAP_SOURCE_DIR) / "examples" / name / (name + ".inp"));
}

// `text` with the first `from` replaced by `to` (the test fails when `from` is not there).
std::string changed(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool has_text(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class NewerInputSafety : public RunDir {
 protected:
  void fresh() {
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
  }
  // The host on the run directory as it stands (its Names.dat used as it is); its output in `out`.
  ChildResult run_host_here(std::string& out) {
    const fs::path report = fs::path("/tmp") / ("pilecap-newer-" + std::to_string(::getpid()) + ".txt");
    const ChildResult c = run_program({PILECAP_HOST_PATH, "run", "."}, report.string(), kDeadline);
    out = slurp(report);
    fs::remove(report);
    return c;
  }
  // Runs `input` as t.inp with Names.dat as the host writes it (with `names` changed), after
  // `prepare`; checks that the run ends with `status` and that the log names `detail`.
  void expect_run(const std::string& label, const std::string& input, int status, const std::string& detail,
                  std::map<int, std::string> names = {}, const std::function<void()>& prepare = {}) {
    SCOPED_TRACE(label);
    fresh();
    spit("t.inp", input);
    write_names(names);
    if (prepare) prepare();
    std::string out;
    const ChildResult c = run_host_here(out);
    ASSERT_TRUE(c.finished) << "the run did not end by itself";
    EXPECT_EQ(c.code, status) << out;
    if (!detail.empty()) {
      EXPECT_TRUE(has_text(lines_of("t.log"), detail)) << detail << "\n" << slurp("t.log");
    }
    EXPECT_EQ(slurp("t.inp"), input) << "the input was overwritten";
  }
};

// Values out of range in the newer sections: refused before anything is allocated for them
// (the counts with 93, the step factors with 96, values with 92 at their record), where the
// engine crashed, ran out of memory, stepped without end or printed NaN as a result.
TEST_F(NewerInputSafety, BoundsOfTheNewerSections) {
  struct Row {
    const char* label;
    std::string input;
    int status;
    std::string detail;
  };
  const std::string flex = example("flexible_cap"), cexp = example("curve_export");
  const std::string gen = example("generated_curves"), stiff = example("foundation_stiffness");
  const std::string divisions = "0.0 0.0 6 6 3.6E6 0.2";
  const std::string controls = "1.0E-5 1.0E-5 1.0 0.1";
  const Row rows[] = {
      {"plate divisions 200 x 200", changed(flex, divisions, "0.0 0.0 200 200 3.6E6 0.2"), 93,
       "CAP MODEL RECORD, DIVISIONS ALONG Y WITH 200 ALONG Z (THE PLATE'S EQUATION STORE) = 200"},
      {"plate divisions 1000 x 1000", changed(flex, divisions, "0.0 0.0 1000 1000 3.6E6 0.2"), 93,
       "DIVISIONS ALONG Y WITH 1000 ALONG Z"},
      {"plate divisions 46341 x 46341", changed(flex, divisions, "0.0 0.0 46341 46341 3.6E6 0.2"), 93,
       "CAP MODEL RECORD, DIVISIONS ALONG Y WITH 46341 ALONG Z (THE PLATE'S EQUATION STORE) = 46341"},
      {"plate divisions 100 x 100", changed(flex, divisions, "0.0 0.0 100 100 3.6E6 0.2"), 93,
       "DIVISIONS ALONG Y WITH 100 ALONG Z (THE PLATE'S EQUATION STORE) = 100"},
      {"plate divisions at the 32-bit limit", changed(flex, divisions, "0.0 0.0 2147483647 2147483647 3.6E6 0.2"),
       93, "DIVISIONS ALONG Z (THE PLATE'S EQUATION STORE) = 2147483647"},
      {"plate divisions 2 x 200000", changed(flex, divisions, "0.0 0.0 2 200000 3.6E6 0.2"), 93,
       "DIVISIONS ALONG Y WITH 200000 ALONG Z"},
      {"export steps 2147483646", changed(cexp, "10 0 0 ", "2147483646 0 0 "), 93, "EXPORT STEPS = 2147483646"},
      {"export steps 100000", changed(cexp, "10 0 0 ", "100000 0 0 "), 93, "ALLOWED: 1 TO 1000"},
      {"step factor 1e-300", changed(cexp, controls, "1.0E-5 1.0E-5 1e-300 0.1"), 96,
       "LOAD CASE 1: FACTOR TO APPLY THE LOAD IN INCREMENTS = 1e-300"},
      {"minimum step factor 4.9e-324", changed(gen, controls, "1.0E-5 1.0E-5 1.0 4.9e-324"), 96,
       "(AT LEAST 0.0001: NO MORE THAN 10000 LOAD STEPS)"},
      {"diameter 0 with generated curves", changed(gen, "24. 23. 0.", "0. 23. 0."), 92,
       "DIAMETER (GREATER THAN 0 FOR A GENERATED CURVE) EXPECTED, FOUND '0'"},
      {"negative diameter with generated curves", changed(gen, "24. 23. 0.", "-24. 23. 0."), 92,
       "CROSS SECTION 1, DIAMETER"},
      {"y-multiplier 1e-320 under a flexible cap", changed(flex, "0. 0. 1. 1. 1. 1. 1.", "0. 0. 1. 1e-320 1. 1. 1."),
       92, "Y-MULTIPLIER ALONG Y (1.0E-6 OR MORE) EXPECTED"},
      {"estimation DOF 1.5", changed(stiff, "0                           controlled DOF", "1.5 controlled DOF"), 92,
       "ESTIMATION ROW 5, CONTROLLED DOF (AN INTEGER) EXPECTED, FOUND '1.5'"},
  };
  for (const Row& r : rows) expect_run(r.label, r.input, r.status, r.detail);
  // A minimum step factor of 1E-5 in the second case: refused there, quoted as typed, the first
  // case unchanged.
  const std::string second = changed(changed(gen, controls, "@@"), controls, "1.0E-5 1.0E-5 1.0 1E-5");
  expect_run("minimum step factor 1E-5 in case 2", changed(second, "@@", controls), 96,
             "LOAD CASE 2: MINIMUM FACTOR FOR LOAD INCREMENTS = 1E-5");
}

// An embedded cap in passive mode over a group without piles: the cap's passive term takes its
// level and soil from the piles, so without piles there is none; the run reads no table outside
// its piles (a sanitizer build fails the child otherwise) and ends.
TEST_F(NewerInputSafety, EmbeddedCapWithoutPiles) {
  for (const bool spatial : {true, false}) {
    RunInput s = spatial ? minimal_spatial() : minimal_plane();
    s.in.Option[3] = 1;
    s.in.piles.Pile.clear();
    s.in.piles.Count = 0;
    s.in.LsList.clear();
    s.in.TrList.clear();
    // The engine ends 0; the host exits 65 for the case left without results.
    expect_run(spatial ? "spatial" : "plane", InputBuilder(s).text(), host::kMembersWithoutResults,
               "ANALYSIS COMPLETED");
  }
}

// Every file the plate program writes (its names file gslab.dat, each case's input, report,
// results, log and trace; with option 2 the two slab model files) is checked before the first
// case like the Names.dat records, by identity: one that reaches the input, Names.dat or a run
// file, or that is not a regular file, ends the run with 95 naming both, and nothing is written
// over.
TEST_F(NewerInputSafety, PlateFilesKeepApart) {
  const std::string flex = example("flexible_cap");
  const std::string exported = changed(flex, "1 3 0 1 0 1 1 0", "1 3 0 2 0 1 1 0");
  struct Row {
    const char* label;
    std::string input;
    std::map<int, std::string> names;
    std::function<void()> prepare;
    std::string detail;
  };
  const Row rows[] = {
      {"the input named gslab.dat", flex, {{5, "gslab.dat"}}, [&flex] { spit("gslab.dat", flex); },
       "Names.dat RECORD 5 AND PLATE FILE gslab.dat NAME ONE FILE: gslab.dat"},
      {"the summary named gslab.dat", flex, {{8, "gslab.dat"}}, {},
       "Names.dat RECORD 8 AND PLATE FILE gslab.dat NAME ONE FILE: gslab.dat"},
      {"export: the plot file named gslab.dat", exported, {{9, "gslab.dat"}}, {},
       "Names.dat RECORD 9 AND PLATE FILE gslab.dat NAME ONE FILE: gslab.dat"},
      {"the summary is the plate input through /proc/self/cwd", flex, {{8, "/proc/self/cwd/t.inp.slab.case1"}}, {},
       "Names.dat RECORD 8 AND PLATE FILE t.inp.slab.case1 NAME ONE FILE: /proc/self/cwd/t.inp.slab.case1, "
       "t.inp.slab.case1"},
      {"case 3's plate report links to the input", flex, {},
       [] { fs::create_symlink("t.inp", "t.echo.slab.case3"); },
       "Names.dat RECORD 5 AND PLATE FILE t.echo.slab.case3 NAME ONE FILE: t.inp, t.echo.slab.case3"},
      {"the plate trace links to Names.dat", flex, {},
       [] { fs::create_symlink("Names.dat", "t.itr.slab.case2"); },
       "Names.dat AND PLATE FILE t.itr.slab.case2 NAME ONE FILE: Names.dat, t.itr.slab.case2"},
      {"export: case 1's keyword file links to the summary", exported, {},
       [] { fs::create_symlink("t.sum", "t.plot.slab.case1"); },
       "Names.dat RECORD 8 AND PLATE FILE t.plot.slab.case1 NAME ONE FILE: t.sum, t.plot.slab.case1"},
      {"the plate input of case 1 is a FIFO", flex, {}, [] { ASSERT_EQ(::mkfifo("t.inp.slab.case1", 0666), 0); },
       "PLATE FILE t.inp.slab.case1: not a regular file"},
      {"gslab.dat links to /dev/zero", flex, {}, [] { fs::create_symlink("/dev/zero", "gslab.dat"); },
       "PLATE FILE gslab.dat: not a regular file"},
      {"gslab.dat links to /dev/full", flex, {}, [] { fs::create_symlink("/dev/full", "gslab.dat"); },
       "PLATE FILE gslab.dat: not a regular file"},
      {"case 1's plate report on /dev/full", flex, {}, [] { fs::create_symlink("/dev/full", "t.echo.slab.case1"); },
       "PLATE FILE t.echo.slab.case1: not a regular file"},
      {"case 2's plate results on /dev/full", flex, {}, [] { fs::create_symlink("/dev/full", "t.out.slab.case2"); },
       "PLATE FILE t.out.slab.case2: not a regular file"},
  };
  for (const Row& r : rows) {
    expect_run(r.label, r.input, 95, r.detail, r.names, r.prepare);
    // Refused before the first case: no plate input of any case was written (where the summary
    // is given that name, the run's summary stands there).
    if (r.names.count(8) == 0) {
      EXPECT_FALSE(fs::is_regular_file("t.inp.slab.case1")) << r.label;
    }
    EXPECT_EQ(slurp(r.names.count(5) != 0 ? r.names.at(5) : "t.inp"), r.input) << r.label;
  }
  // Without any of these the same runs end well.
  expect_run("flexible cap", flex, 0, "ANALYSIS COMPLETED");
  expect_run("exported slab model", exported, 0, "ANALYSIS COMPLETED");
}

// Write failures of the files the estimation writes and of the progress file: 95 naming the
// record, where the run ended with 0 and the stiffness matrices were lost.
TEST_F(NewerInputSafety, EstimationFilesThatCannotBeWritten) {
  const std::string stiff = example("foundation_stiffness");
  for (const int record : {20, 19, 13}) {
    expect_run("record " + std::to_string(record) + " on /dev/full", stiff, 95,
               "Names.dat RECORD " + std::to_string(record) + ": /dev/full", {{record, "/dev/full"}});
  }
}

// A stop request ends a flexible-cap run at the plate's first iteration. The engine runs in this
// process (the host would empty the stop file first); the whole run takes a second, so a stop not
// honoured fails on the status, not on a deadline.
TEST_F(NewerInputSafety, PlateRunStops) {
  fresh();
  spit("t.inp", example("flexible_cap"));
  write_names();
  spit("t.stop", "1\n");
  EXPECT_EQ(run(), 4);
  EXPECT_TRUE(has_text(lines_of("t.log"), "ANALYSIS STOPPED BY USER"));
  EXPECT_FALSE(fs::exists("t.out.slab.case2"));
}

// Every status raised by the soil or pile routines says where it stood: the generated curve's
// own line names the pile and both depths; a status without a line of its own gets the case it
// ended, or that none had begun (a case: the "error" run of the identical outputs, "IN LOAD
// CASE 1").
TEST_F(NewerInputSafety, AnalysisStatusesSayWhereTheyStood) {
  struct Row {
    const char* label;
    bool spatial;
    std::function<void(InputTables&)> change;
    int status;
    std::string where;
  };
  auto longer_pile = [](InputTables& in) {
    in.propertySets.Set[0].Length = 50.0;
    in.propertySets.Set[0].Section[0] = {0.0, 50.0, 1};
  };
  const Row rows[] = {
      {"spatial, pile below the soil's curves", true, longer_pile, 23,
       "     GENERATED L-S CURVE 1, PILE 1: TIP AT DEPTH 50.00 FT, DEEPEST LAYER BOTTOM AT 40.00 FT"},
      {"plane, pile below the soil's curves", false, longer_pile, 23,
       "     GENERATED L-S CURVE 1, PILE ROW 1: TIP AT DEPTH 50.00 FT, DEEPEST LAYER BOTTOM AT 40.00 FT"},
  };
  for (const Row& r : rows) {
    RunInput s = r.spatial ? minimal_spatial() : minimal_plane();
    r.change(s.in);
    expect_run(r.label, InputBuilder(s).text(), r.status, r.where);
  }
}

// The host shows why the engine refused a run whose runtime log cannot hold the reason (never
// created, or a device): the refusal's own text and the records, on standard error.
TEST_F(NewerInputSafety, HostShowsARefusalWithoutALog) {
  RunInput s = minimal_plane();
  s.in.loadCaseTables.Case[0].Skip = 1;
  const std::string input = InputBuilder(s).text();
  struct Row {
    const char* label;
    std::map<int, std::string> names;
    std::function<void()> prepare;
    std::string shown;
  };
  const Row rows[] = {
      {"two records, one through a linked directory", {{7, "r.out"}, {8, "here/r.out"}},
       [] { fs::create_directory_symlink(".", "here"); },
       "pilecap: Names.dat records 7 and 8 name one file: r.out, here/r.out"},
      {"an output named Names.dat", {{9, "Names.dat"}}, {}, "pilecap: Names.dat and its record 9 name one file: Names.dat"},
      {"the log on /dev/full", {{10, "/dev/full"}}, {},
       "pilecap: Names.dat record 10: the runtime log /dev/full is not a regular file"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    fresh();
    spit("t.inp", input);
    write_names(r.names);
    if (r.prepare) r.prepare();
    std::string text;
    const ChildResult c = run_host_here(text);
    ASSERT_TRUE(c.finished) << "the host hung";
    EXPECT_EQ(c.code, 95) << text;
    EXPECT_NE(text.find(r.shown), std::string::npos) << text;
    EXPECT_EQ(text.find("(see /dev/full)"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace pilecap::testing
