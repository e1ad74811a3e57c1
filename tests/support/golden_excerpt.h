// Golden excerpts of run files: the lines cut from a file at a table's marker, and the
// expected text kept in tests/fixtures/results/.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "run/run_dir.h"

namespace pilecap::testing {

// The lines of `file` from the n-th (1-based) line equal to `marker`, `count` lines; an
// empty marker cuts from the file's first line.
inline std::vector<std::string> excerpt(const fs::path& file, const std::string& marker, int nth, std::size_t count) {
  const auto lines = lines_of(file);
  int seen = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!marker.empty() && (lines[i] != marker || ++seen != nth)) continue;
    return {lines.begin() + static_cast<std::ptrdiff_t>(i),
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), i + count))};
  }
  return {"(marker not found: " + marker + ")"};
}

inline std::string expected_excerpt(const std::string& name) {
  return slurp(fs::path(PILECAP_SOURCE_DIR) / "tests/fixtures/results" / name);
}

}  // namespace pilecap::testing
