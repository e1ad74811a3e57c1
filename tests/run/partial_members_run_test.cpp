// Members whose results are for part of their load: they print their own tables with the
// partial-load warning, but no envelope takes their values. Each input runs as it is and
// once more with its partial members skipped: the envelopes of the two runs must agree
// (cap, pile-top and node values) but for the line that names the members left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/run_dir.h"

namespace pilecap::testing {
namespace {

using PartialMembers = RunDir;

// The envelopes of `file`: its lines from the first one that holds `from` up to the
// summary of every case and combination (which holds each member's own values), without
// those that start with `drop`.
std::vector<std::string> envelopes(const fs::path& file, const std::string& from, const std::string& drop) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines_of(file)) {
    if (l.find("SUMMARY FOR LOAD CASES AND COMBINATIONS") != std::string::npos) break;
    in = in || l.find(from) != std::string::npos;
    if (in && l.rfind(drop, 0) != 0) out.push_back(l);
  }
  return out;
}

TEST_F(PartialMembers, EnvelopesAsIfTheyHadNotBeenAnalysed) {
  struct Row {
    const char* fixture;
    std::string analysed, skipped;  // the record of the partial member, and the same with its skip flag set
    std::string envelope;           // the heading the comparison starts from
    std::vector<std::string> under;  // the lines under the heading on the results file
    std::string partial;             // the partial member's status line
  };
  const Row rows[] = {
      {"rigid_cap", "1 10 1.0 0 0.0 0.0 0 0 0    case 3", "1 10 1.0 0 0.0 0.0 0 1 0    case 3",
       "     LOAD CASE ENV : 1",
       {"     OVER LOAD CASE 1 (NO RESULTS FROM 2)", "     NOT IN ENVELOPE: LOAD CASE 3 (37.50 %)"},
       "    2 SOLUTION AT    37.50 % OF THE TOTAL LOAD"},
      {"plane_combinations", "0 10 0 0.0 0.0 0 0 0        combination 2", "0 10 0 0.0 0.0 0 1 0        combination 2",
       "     LOAD COMB. ENV : 1", {"     NOT IN ENVELOPE: LOAD COMB. 2 (62.50 %)"},
       "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD"},
      {"flexible_partial", "0 10 0 0.0 0.0 0 0 0        combination 2", "0 10 0 0.0 0.0 0 1 0        combination 2",
       "     LOAD COMB. ENV : 1", {"     NOT IN ENVELOPE: LOAD COMB. 2 (75.00 %)"},
       "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD"},
  };
  for (const Row& r : rows) {
    std::string input = slurp(fs::path(PILECAP_SOURCE_DIR) / "tests/fixtures/failed_members" / (std::string(r.fixture) + ".inp"));
    spit("a.inp", input);
    const auto at = input.find(r.analysed);
    ASSERT_NE(at, std::string::npos) << r.fixture;
    spit("b.inp", input.replace(at, r.analysed.size(), r.skipped));
    std::string said;
    run_host("a.inp", said);
    run_host("b.inp", said);
    EXPECT_NE(slurp("a.stat").find(r.partial), std::string::npos) << r.fixture;
    EXPECT_EQ(slurp("b.stat").find("    2 SOLUTION AT"), std::string::npos) << r.fixture;

    const auto results = lines_of("a.out");
    const auto head = std::find(results.begin(), results.end(), r.envelope);
    ASSERT_LT(head + 2 + static_cast<std::ptrdiff_t>(r.under.size()), results.end()) << r.fixture;
    EXPECT_EQ(std::vector<std::string>(head + 2, head + 2 + static_cast<std::ptrdiff_t>(r.under.size())), r.under)
        << r.fixture;
    for (const char* ext : {".out", ".sum", ".detl"}) {
      const std::string drop = "     NOT IN ENVELOPE: ";
      const auto a = envelopes(std::string("a") + ext, std::string(r.envelope.substr(5)), drop);
      const auto b = envelopes(std::string("b") + ext, std::string(r.envelope.substr(5)), drop);
      ASSERT_GT(a.size(), 10u) << r.fixture << ext;
      EXPECT_EQ(a, b) << r.fixture << ext;
    }
  }
}

}  // namespace
}  // namespace pilecap::testing
