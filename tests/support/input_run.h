// Runs the input stages on a file outside the engine entry, so that tests can look at
// the model they fill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/model.h"

namespace pilecap::testing {

struct InputRun {
  std::unique_ptr<Model> model;
  std::int32_t status = 0;
  std::vector<std::string> log;   // runtime log lines
  std::vector<std::string> echo;  // output echo file lines
};

enum class Stages { Read, Convert, Echo };

// RDINPUT (and CNVUNIT, ECHOINP when asked and the status is 0) on `input`, with the
// runtime log, the echo file and the curve export file in a temporary directory.
InputRun run_input(const std::string& input, Stages upto = Stages::Read);

// A temporary directory removed at the end of its scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

}  // namespace pilecap::testing
