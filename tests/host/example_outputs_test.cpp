// A run of an example by hand (`pilecap run examples/NAME/NAME.inp`) writes its files beside
// the input: git ignores every one of them, so the checkout stays clean.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "run/run_dir.h"

namespace pilecap::testing {
namespace {

using ExampleOutputs = RunDir;

TEST_F(ExampleOutputs, IgnoredByGit) {
  const fs::path src = PILECAP_SOURCE_DIR;
  if (!fs::exists(src / ".git")) GTEST_SKIP() << "the sources are not a git checkout";
  // The whole-run comparison keeps, for each example, every file its run writes (it compares
  // the sets of files too).
  const fs::path expected = src / "tests/fixtures/identical/expected";
  std::string list;
  int examples = 0;
  for (const auto& d : fs::directory_iterator(src / "examples")) {
    const std::string name = d.path().filename().string();
    ASSERT_TRUE(fs::is_directory(expected / name)) << name << " has no expected outputs";
    ++examples;
    for (const auto& f : fs::directory_iterator(expected / name)) {
      const std::string file = f.path().filename().string();
      if (file != "exit-status") list += "examples/" + name + "/" + file + "\n";
    }
  }
  ASSERT_GT(examples, 0);
  spit("written.txt", list);
  // Each name git does not ignore comes back as "::<TAB>name".
  const std::string cmd = "git -C '" + src.string() +
                          "' check-ignore --no-index --verbose --non-matching --stdin < written.txt 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string answer;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p) != nullptr) answer += buf;
  const int rc = pclose(p);
  if (WIFEXITED(rc) && WEXITSTATUS(rc) == 127) GTEST_SKIP() << "git is not installed";
  std::set<std::string> kept;
  std::istringstream in(answer);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("::\t", 0) == 0) kept.insert(line.substr(3));
  EXPECT_TRUE(kept.empty()) << "not ignored by git, first: " << (kept.empty() ? "" : *kept.begin()) << " ("
                            << kept.size() << " in all)";
  // Every name was answered: git read the list.
  EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), std::count(list.begin(), list.end(), '\n'));
}

}  // namespace
}  // namespace pilecap::testing
