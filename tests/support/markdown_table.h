// Reads the project's own pages (docs/*.md, README.md) for tests that hold the pages to
// what the program does: a page's text and the cells of a Markdown table row.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pilecap::testing {

// A file of the source tree, given relative to its root.
inline std::string source_text(const std::string& relative) {
  std::ifstream in(std::string(PILECAP_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string trim_blanks(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The cells of a table row "| a | b |", trimmed.
inline std::vector<std::string> markdown_cells(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = line.find('|');
  while (at != std::string::npos) {
    const std::size_t next = line.find('|', at + 1);
    if (next == std::string::npos) break;
    out.push_back(trim_blanks(line.substr(at + 1, next - at - 1)));
    at = next;
  }
  return out;
}

}  // namespace pilecap::testing
