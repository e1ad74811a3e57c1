// The progress file is rewritten in place: whatever the earlier text, the file ends
// holding exactly the last one (a shorter text must not leave the old tail behind).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/run_files.h"

namespace pilecap {
namespace {

namespace fs = std::filesystem;

TEST(ProgressFile, HoldsExactlyTheLastText) {
  char tmpl[] = "/tmp/pilecap-progress-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const std::string path = (dir / "run.prog").string();
  Model m;
  m.files.Record[13] = path;
  auto contents = [&] {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  struct Case {
    const char* before;
    const char* text;
  };
  // Longer, equal and shorter than the text before it, an empty text, and a file
  // that did not exist.
  const Case cases[] = {{nullptr, " STEP 1 ITERATION 1\n\n"},
                        {" STEP 1 ITERATION 1\n\n", " STEP 1 ITERATION 2\n\n"},
                        {" STEP 1 ITERATION 12 OF THE FIRST LOAD STEP\n\n", " STEP 2\n\n"},
                        {" DONE\n", " STEP 10 ITERATION 100\n\n"},
                        {" SOMETHING\n", ""}};
  for (const Case& c : cases) {
    fs::remove(path);
    if (c.before != nullptr) std::ofstream(path, std::ios::binary) << c.before;
    write_progress_text(m, c.text);
    EXPECT_EQ(contents(), c.text) << (c.before != nullptr ? c.before : "(no file)");
  }
  write_progress(m, "CASE 1");
  EXPECT_EQ(contents(), " CASE 1\n\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pilecap
