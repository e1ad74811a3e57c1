// Excerpts of the input echo for the soil-table tests: a run of the builder's fixture
// through the echo, and the lines of one table cut at the table markers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {

using Lines = std::vector<std::string>;

// The excerpt of one table: from the line holding `from` up to (not including) the
// next table marker, without trailing empty lines.
inline Lines cut(const Lines& lines, const std::string& from) {
  Lines out;
  bool in = false;
  for (const auto& l : lines) {
    const bool marker = l.find("* TABLE ") != std::string::npos || l.find("* DATA TO PRINT") != std::string::npos;
    if (in && marker) break;
    if (!in && l.find(from) != std::string::npos) in = true;
    if (in) out.push_back(l);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The echo ran through the soil tables: status 0.
inline ::testing::AssertionResult echoed(const InputRun& r) {
  if (r.status == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << r.status << (r.log.empty() ? "" : ": " + r.log.back());
}

// The builder's file for `setup` read, converted and echoed in a temporary directory.
inline InputRun echo_of(const RunInput& setup) {
  TempDir dir;
  const std::string path = dir.path("t.inp");
  InputBuilder(setup).write(path);
  return run_input(path, Stages::Echo);
}

}  // namespace pilecap::testing
