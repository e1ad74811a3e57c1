// The shipped examples run end to end through the pilecap host: each ends with status 0,
// every analysed case is reported complete, and for every analysed case the pile-head
// forces on the detail file balance the load on the cap (support/detail_file.h), to the
// cases' convergence tolerance of 1e-5.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_dir.h"
#include "support/detail_file.h"

namespace pilecap::testing {
namespace {

struct Head {
  double x, y, z;  // ft, cap axes
};

struct Example {
  const char* name;
  int cases;  // analysed load cases
  std::vector<Head> heads;
};

std::vector<Head> battered_heads() {
  std::vector<Head> h;
  for (double y : {4.0, 0.0, -4.0})
    for (double z : {4.0, 0.0, -4.0}) h.push_back({0.0, y, z});
  return h;
}

std::vector<Example> examples() {
  return {
      {"single_pile", 2, {{0.0, 0.0, 0.0}}},
      {"group_2x2", 4, {{0.0, 2.25, 2.25}, {0.0, 2.25, -2.25}, {0.0, -2.25, 2.25}, {0.0, -2.25, -2.25}}},
      {"battered_3x3", 3, battered_heads()},
      {"generated_curves", 2, {{0.0, 3.0, 3.0}, {0.0, 3.0, -3.0}, {0.0, -3.0, 3.0}, {0.0, -3.0, -3.0}}},
  };
}

// Runs the pilecap host on an input; returns its exit status (-1 when it did not exit).
int run_host(const fs::path& input, std::string& out) {
  const std::string cmd = std::string(PILECAP_HOST_PATH) + " run " + input.string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) out += buf.data();
  const int rc = pclose(p);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class Examples : public RunDir, public ::testing::WithParamInterface<Example> {};

TEST_P(Examples, RunsCompleteAndPileHeadsBalanceTheCapLoad) {
  const Example& ex = GetParam();
  const std::string name = ex.name;
  fs::copy_file(fs::path(PILECAP_SOURCE_DIR) / "examples" / name / (name + ".inp"), dir_ / (name + ".inp"));

  std::string out;
  ASSERT_EQ(run_host(dir_ / (name + ".inp"), out), 0) << out;
  EXPECT_NE(out.find("pilecap: status 0: ANALYSIS COMPLETED"), std::string::npos) << out;

  // Status file: each analysed case's block reports its analysis complete.
  const auto stat = lines_of(dir_ / (name + ".stat"));
  int cases = 0, completed = 0;
  bool inCase = false;
  for (const std::string& l : stat) {
    if (l.rfind("LOAD CASE :", 0) == 0) {
      ++cases;
      inCase = true;
    } else if (l.rfind("LOAD CASE", 0) == 0 || l.rfind("LOAD COMB", 0) == 0) {
      inCase = false;
    } else if (inCase && l == "    1 ANALYSIS COMPLETED") {
      ++completed;
      inCase = false;
    }
  }
  EXPECT_EQ(cases, ex.cases);
  EXPECT_EQ(completed, ex.cases);

  // Detail file: cap load of TABLE L against the sum over the piles, per analysed case.
  std::vector<HeadAt> heads;
  for (const Head& h : ex.heads) heads.push_back({12.0 * h.x, 12.0 * h.y, 12.0 * h.z});
  int checked = 0;
  for (const DetailSet& s : read_detail(dir_ / (name + ".detl"))) {
    if (s.heading.rfind("LOAD CASE :", 0) != 0) continue;
    expect_cap_balance(s, heads, 1e-5, name + " " + s.heading);
    ++checked;
  }
  EXPECT_EQ(checked, ex.cases);
}

// The battered group, its cases asking for 1 and then 4 threads: the result, detail,
// summary, case summary and pile scratch files are the same bytes (the header lines
// with the date and time and the run directory aside).
using ExamplesThreads = RunDir;

TEST_F(ExamplesThreads, BatteredGroupGivesTheSameFilesForOneAndFourThreads) {
  const std::string text = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples/battered_3x3/battered_3x3.inp");
  const std::string caseRecord = "0 0 0 1 100 100 100";
  std::map<std::string, std::string> first;
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::string t = text;
    int records = 0;
    for (auto at = t.find(caseRecord); at != std::string::npos; at = t.find(caseRecord, at + 1)) {
      t[at + 4] = static_cast<char>('0' + threads);
      ++records;
    }
    ASSERT_EQ(records, 3);
    const fs::path sub = dir_ / ("t" + std::to_string(threads));
    fs::create_directory(sub);
    spit(sub / "battered_3x3.inp", t);
    std::string out;
    ASSERT_EQ(run_host(sub / "battered_3x3.inp", out), 0) << out;
    for (const char* ext : {".out", ".detl", ".sum", ".s30", ".s13"}) {
      std::string kept;
      for (const std::string& l : lines_of(sub / (std::string("battered_3x3") + ext)))
        if (l.find("Time:") == std::string::npos && l.find("Path to file locations") == std::string::npos) kept += l + "\n";
      ASSERT_FALSE(kept.empty()) << ext;
      if (threads == 1)
        first[ext] = kept;
      else
        EXPECT_TRUE(kept == first[ext]) << ext << " differs between 1 and 4 threads";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples, ::testing::ValuesIn(examples()),
                         [](const ::testing::TestParamInfo<Example>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pilecap::testing
