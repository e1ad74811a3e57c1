// The reading layer of the input data file: one record at a time through
// io::FreeReader, each failure turned into the run's status (92 for a read, 93 for a
// count outside its range, 94 for a reference) with file, section, line and item.
// Section code states what it reads; it never parses text itself.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "common/model.h"
#include "io/free_reader.h"

namespace pilecap {

class InputReader {
 public:
  InputReader(Model& m, std::int32_t& status, io::FreeReader& in, std::string file);

  Model& model() { return m_; }
  const std::string& file() const { return file_; }
  bool ok() const { return status_ == 0; }
  std::int32_t& status() { return status_; }
  int line() const { return in_.line(); }

  // The section being read (0 before section 1); error records carry it.
  void begin_section(int section) { section_ = section; }
  int section() const { return section_; }

  // A title line (section titles, never examined): the whole next line as 80 characters.
  bool title_line(std::string& out, const std::string& what);
  // Fixed text: the whole next line, blank or not, cut or padded to 80 characters.
  bool text_line(std::string& out, const std::string& what);
  // One character item (names): quoted keeps its blanks, a doubled quote is one quote;
  // unquoted stops at a blank, comma or slash. Blank lines before it are skipped; the
  // rest of its line is dropped. A null item leaves `out` unchanged.
  bool char_item(std::string& out, const std::string& what);

  // One list-directed record into the targets. Non-finite reals are refused (92).
  bool record(std::span<const io::Target> targets, const std::string& what);
  bool record(std::initializer_list<io::Target> targets, const std::string& what) {
    return record(std::span<const io::Target>(targets.begin(), targets.size()), what);
  }
  // A record of n reals into v (v is resized to n; values not given stay 0).
  bool reals(std::vector<double>& v, int n, const std::string& what);

  // A one-integer count record, checked against lo..hi (93, before anything else is read).
  bool count(std::int32_t& n, const std::string& what, long long lo, long long hi);
  // Checks a count already read on line `line`, item `item`.
  bool check_count(std::int32_t n, const std::string& what, long long lo, long long hi, int line,
                   int item = 1);
  // Refuses a value already read (92): `why` says what was expected.
  bool refuse(int line, int item, const std::string& what, const std::string& found);
  // A reference that names nothing (94).
  bool bad_reference(int line, int item, const std::string& what, long long value,
                     const std::string& allowed);

 private:
  void stamp(int item);

  Model& m_;
  std::int32_t& status_;
  io::FreeReader& in_;
  std::string file_;
  int section_ = 0;
};

// Text of a number for messages ("7", "-3").
std::string num(long long v);
// Text of a real for messages, exact to the last digit ("0.5", "1.0000000000000001e-05").
std::string real_num(double v);

}  // namespace pilecap
