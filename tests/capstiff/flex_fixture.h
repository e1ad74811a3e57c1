// A model with the channels of a flexibility estimation bound to files in a temporary
// directory, and readers of what the routines write there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/field_writers.h"
#include "common/model.h"
#include "common/run_files.h"
#include "common/unit_labels.h"
#include "support/input_run.h"

namespace pilecap::testing {

inline std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// A WRREAL field.
inline std::string real(int w, int d, double x) { return report_real_text(w, d, x); }

struct FlexFiles {
  std::unique_ptr<Model> m = std::make_unique<Model>();
  TempDir dir;

  // US customary (1) or SI (2), the kip option, spatial (3) or plane (2).
  explicit FlexFiles(std::int32_t unitSystem = 1, std::int32_t kip = 0, std::int32_t analysis = 3) {
    m->UnitSystem = unitSystem;
    m->runStatus.KipOption = kip;
    m->runStatus.AnalysisType = analysis;
    SETUNITS(*m);
    for (int ch : {10, 11, 12, 14, 16, 18, 19}) {
      const std::string name = dir.path("c" + std::to_string(ch));
      m->files.Record[static_cast<std::size_t>(record_of_channel(ch))] = name;
      m->channels[ch].open_write(name);
    }
  }
  std::string path(int ch) const { return m->files.name(record_of_channel(ch)); }
  // The lines of a channel's file so far.
  std::vector<std::string> lines(int ch) {
    m->channels[ch].flush();
    std::ifstream in(path(ch));
    std::vector<std::string> out;
    std::string s;
    while (std::getline(in, s)) out.push_back(s);
    return out;
  }
};

// The numbers among the blank-separated words of a line, after the first `skip` of them.
inline std::vector<double> numbers(const std::string& line, std::size_t skip = 0) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double x = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == '\0') v.push_back(x);
  }
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(skip, v.size())));
  return v;
}

}  // namespace pilecap::testing
