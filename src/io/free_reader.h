// List-directed (free-format) reading of text files, as Fortran reads them, with
// every failure reported as a structured error instead of ending the process.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pilecap::io {

struct ReadError {
  enum class Kind { None, EndOfFile, BadValue, Io };
  Kind kind = Kind::None;
  std::string file;   // file name as the caller gave it
  int line = 0;       // 1-based line number where the failing item stands (or where the file ended)
  int item = 0;       // 1-based item number within the read (0: the record as a whole)
  std::string text;   // the offending text, or a short description ("END OF FILE FOUND")
  std::string reason; // what is wrong with `text` ("NOT AN INTEGER", ...); empty at end of file
};

// A target of one list-directed read.
using Target = std::variant<std::int32_t*, double*>;

class FreeReader {
 public:
  // Reads from text already in memory; `file` names it in errors.
  FreeReader(std::string file, std::string contents);
  // Reads the whole file; returns nullopt when it cannot be opened or read (a directory,
  // no permission, missing, not a regular file); `why` (when given) then says why.
  static std::optional<FreeReader> open(const std::string& path, const std::string& label,
                                        std::string* why = nullptr);

  // One list-directed read: starts on the next unread line, takes as many lines as the
  // targets need, and leaves the rest of the last line unread (the next read starts on
  // a new line). Blanks, commas and tabs separate; r*value repeats; r* and empty
  // values leave targets unchanged; '/' ends the read leaving the rest unchanged;
  // blank lines are skipped while values are still wanted. Zero targets consume one line.
  // Returns false and sets error() on end of file or a malformed value; targets
  // before the failing item keep what was read.
  // Integers take integer syntax in int32 range; reals take Fortran forms (1.5D2, 1.5+2,
  // .5, 5.). Unlike gfortran, NaN/Inf texts, values that overflow to infinity, a lone
  // point and ';' are errors; underflow gives 0. A zero repeat count is an error.
  // After an error the line holding the failing item counts as consumed. At end of file
  // the error's line is the number of lines in the file + 1 and its item is the value
  // being sought (0 for a read of no values).
  bool read(std::span<const Target> targets);
  bool read(std::initializer_list<Target> targets) {
    return read(std::span<const Target>(targets.begin(), targets.size()));
  }

  // Reads the next line whole (an A-format read of a title or name line), trailing CR
  // dropped. Returns false at end of file (error() then says so, line = lines + 1).
  bool read_line(std::string& out);

  // The 1-based number of the last line consumed (0 before the first read).
  int line() const { return line_no_; }
  bool at_end() const;
  const ReadError& error() const { return error_; }
  // Bytes of the whole text.
  std::size_t size() const { return contents_.size(); }
  // After a successful read: the 1-based line on which target k (0-based) stood.
  int item_line(std::size_t k) const { return k < item_lines_.size() ? item_lines_[k] : line_no_; }
  // After a successful read: the text of target k's value as it stood in the file
  // (empty for a null value or one a '/' left unchanged).
  std::string_view item_text(std::size_t k) const {
    if (k >= item_texts_.size()) return {};
    return std::string_view(contents_).substr(item_texts_[k].first, item_texts_[k].second);
  }

 private:
  std::string file_;
  std::string contents_;        // the whole file
  std::size_t total_lines_ = 0;
  std::size_t next_ = 0;        // index of the next unread line
  std::size_t next_pos_ = 0;    // where it starts in contents_
  int line_no_ = 0;
  std::vector<int> item_lines_;
  std::vector<std::pair<std::size_t, std::size_t>> item_texts_;  // offset and length in contents_
  ReadError error_;

  std::string_view line_at(std::size_t at, std::size_t& after) const;

  bool fail(ReadError::Kind kind, int line, int item, std::string text, std::string reason);
};

// The stop-request poll: the first value of `path` read as one integer, list-directed.
// 0 when the file is missing or unreadable, holds no value (empty, "/", a leading null)
// or its first value is not an integer. The caller stops the run on 1 only.
int read_stop_value(const std::string& path);

// A short read of a regular file: a device or FIFO named as the stop file must not hold
// the run, and the value stands at its start.
inline constexpr std::size_t kStopRecordBytes = 256;

// The stop value of `text`, the first kStopRecordBytes (or fewer) bytes of the file
// `path`, by the same rule.
int stop_value_of(const std::string& path, std::string text);

}  // namespace pilecap::io
