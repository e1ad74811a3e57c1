// Runs a piece of a test in a child process with a deadline, so that a regression
// that hangs (a read that never ends, an open that blocks) fails the test instead of
// blocking CTest, and a runaway allocation shows in the child's peak memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pilecap::testing {

struct ChildResult {
  bool finished = false;  // false: killed at the deadline or by a signal
  int code = -1;          // exit code when finished
  long peakKb = 0;        // the child's peak resident memory
};

// `fn` runs in a forked child; its return value (0-255) is the exit code.
ChildResult run_in_child(const std::function<int()>& fn, double seconds);

// Runs `argv` (a program and its arguments) in a child with standard output and error
// going to `outFile`; with `asUser` >= 0 the child drops to that user id (root only).
ChildResult run_program(const std::vector<std::string>& argv, const std::string& outFile, double seconds,
                        int asUser = -1);

}  // namespace pilecap::testing
