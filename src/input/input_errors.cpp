#include "input/input_errors.h"

#include "common/status_messages.h"

namespace pilecap {

void input_read_error(Model& m, std::int32_t& status, const io::ReadError& e, const std::string& what) {
  if (status != 0) return;
  const std::string file = e.file.empty() ? m.files.name(5) : e.file;
  std::string where = "    FILE " + file + ", LINE " + std::to_string(e.line);
  std::string line;
  if (e.kind == io::ReadError::Kind::EndOfFile) {
    line = where + ": " + what + " EXPECTED, END OF FILE FOUND";
  } else {
    if (e.item > 0) where += ", ITEM " + std::to_string(e.item);
    line = where + ": " + what + " EXPECTED, FOUND '" + e.text + "'";
  }
  m.fail(status, kStatusInputRead, {line});
  m.error.file = file;
  m.error.line = e.line;
  m.error.item = e.item;
  m.error.what = what;
}

void input_count_error(Model& m, std::int32_t& status, const std::string& file, int line,
                       const std::string& count, long long value, long long lo, long long hi) {
  if (status != 0) return;
  m.fail(status, kStatusCapacity,
         {"    FILE " + file + ", LINE " + std::to_string(line) + ": " + count + " = " + std::to_string(value),
          "    ALLOWED: " + std::to_string(lo) + " TO " + std::to_string(hi)});
  m.error.file = file;
  m.error.line = line;
  m.error.what = count;
}

void input_reference_error(Model& m, std::int32_t& status, const std::string& file, int line,
                           const std::string& what, long long value, const std::string& allowed) {
  if (status != 0) return;
  m.fail(status, kStatusReference,
         {"    FILE " + file + ", LINE " + std::to_string(line) + ": " + what + " = " + std::to_string(value),
          "    ALLOWED: " + allowed});
  m.error.file = file;
  m.error.line = line;
  m.error.what = what;
}

}  // namespace pilecap
