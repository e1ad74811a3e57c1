#include "io/free_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/file_access.h"

namespace pilecap::io {

namespace {

// Blank, tab and CR separate values like a blank (gfortran does the same with an
// embedded CR); comma and slash are the other separators. ';' is deliberately not one:
// a value holding it is malformed.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t kMaxErrorText = 80;
// Repeat counts above this are refused, as gfortran refuses them.
constexpr std::int64_t kMaxRepeat = 200000000;

std::string clip(std::string_view text) {
  return std::string(text.substr(0, kMaxErrorText));
}

// Integer syntax: optional sign and at least one digit, in int32 range.
// Returns an empty string on success, else the reason.
std::string parse_int(std::string_view t, std::int32_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i == t.size()) return "NOT AN INTEGER";
  std::int64_t value = 0;
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  bool too_big = false;
  for (; i < t.size(); ++i) {
    if (!is_digit(t[i])) return "NOT AN INTEGER";
    if (!too_big) {
      value = value * 10 + (t[i] - '0');
      if (value > limit) too_big = true;
    }
  }
  if (too_big || (!negative && value == limit)) return "INTEGER OUT OF RANGE";
  out = static_cast<std::int32_t>(negative ? -value : value);
  return {};
}

// strtod in the "C" locale whatever the host process has set.
double c_strtod(const char* text) {
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  if (c_locale == static_cast<locale_t>(nullptr)) return std::strtod(text, nullptr);
  return strtod_l(text, nullptr, c_locale);
}

// Fortran real forms: [sign] (digits [. [digits]] | . digits) [exponent], the exponent being
// a letter E, D or Q (either case) with optional sign and digits, or a sign and digits alone
// (1.5+2 is 150). The value is rounded correctly; one that overflows is refused, one that
// underflows becomes zero.
std::string parse_real(std::string_view t, double& out) {
  std::string norm;
  norm.reserve(t.size() + 2);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) norm += t[i++];
  std::size_t digits = 0;
  while (i < t.size() && is_digit(t[i])) { norm += t[i++]; ++digits; }
  if (i < t.size() && t[i] == '.') {
    norm += t[i++];
    while (i < t.size() && is_digit(t[i])) { norm += t[i++]; ++digits; }
  }
  if (digits == 0) return "NOT A NUMBER";
  if (i < t.size()) {
    char c = t[i];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
    if (!letter && c != '+' && c != '-') return "NOT A NUMBER";
    norm += 'e';
    if (letter) ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) norm += t[i++];
    std::size_t exp_digits = 0;
    while (i < t.size() && is_digit(t[i])) { norm += t[i++]; ++exp_digits; }
    if (exp_digits == 0 || i != t.size()) return "NOT A NUMBER";
  }
  double value = c_strtod(norm.c_str());
  if (std::isinf(value)) return "NUMBER OUT OF RANGE";
  out = value;
  return {};
}

}  // namespace

FreeReader::FreeReader(std::string file, std::string contents)
    : file_(std::move(file)), contents_(std::move(contents)) {
  // The file stays in one buffer; lines are found as the reads reach them, so a file of
  // many short lines costs no more than its size.
  total_lines_ = static_cast<std::size_t>(std::count(contents_.begin(), contents_.end(), '\n'));
  if (!contents_.empty() && contents_.back() != '\n') ++total_lines_;
}

std::string_view FreeReader::line_at(std::size_t at, std::size_t& after) const {
  std::size_t end = contents_.find('\n', at);
  if (end == std::string::npos) {
    end = contents_.size();
    after = end;
  } else {
    after = end + 1;
  }
  std::size_t stop = end;
  if (stop > at && contents_[stop - 1] == '\r') --stop;
  return std::string_view(contents_).substr(at, stop - at);
}

std::optional<FreeReader> FreeReader::open(const std::string& path, const std::string& label,
                                           std::string* why) {
  std::string error;
  const int fd = open_regular_read(path, error);
  if (fd < 0) {
    if (why != nullptr) *why = error;
    return std::nullopt;
  }
  struct stat st {};
  std::string contents;
  if (fstat(fd, &st) == 0 && st.st_size > 0) contents.reserve(static_cast<std::size_t>(st.st_size));
  bool failed = false;
  contents += read_at_most(fd, std::string::npos, &failed);
  ::close(fd);
  if (failed) {
    if (why != nullptr) *why = "read failed";
    return std::nullopt;
  }
  return FreeReader(label, std::move(contents));
}

bool FreeReader::at_end() const { return next_ >= total_lines_; }

bool FreeReader::fail(ReadError::Kind kind, int line, int item, std::string text,
                      std::string reason) {
  error_ = ReadError{kind, file_, line, item, std::move(text), std::move(reason)};
  return false;
}

bool FreeReader::read_line(std::string& out) {
  error_ = ReadError{};
  if (at_end()) {
    return fail(ReadError::Kind::EndOfFile, static_cast<int>(total_lines_) + 1, 0,
                "END OF FILE FOUND", {});
  }
  std::size_t after = 0;
  out.assign(line_at(next_pos_, after));
  next_pos_ = after;
  line_no_ = static_cast<int>(++next_);
  return true;
}

bool FreeReader::read(std::span<const Target> targets) {
  error_ = ReadError{};
  const int eof_line = static_cast<int>(total_lines_) + 1;
  if (targets.empty()) {
    if (at_end()) return fail(ReadError::Kind::EndOfFile, eof_line, 0, "END OF FILE FOUND", {});
    std::size_t after = 0;
    line_at(next_pos_, after);
    next_pos_ = after;
    line_no_ = static_cast<int>(++next_);
    return true;
  }
  item_lines_.assign(targets.size(), 0);
  item_texts_.assign(targets.size(), {0, 0});

  std::size_t li = next_;   // line being scanned
  std::size_t after = next_pos_;  // where the line after it starts
  std::string_view line;
  if (li < total_lines_) line = line_at(next_pos_, after);
  std::size_t pos = 0;      // position in that line
  std::size_t item = 0;     // targets done (read or left as null)
  // True right after a value: a comma that follows only separates it. A comma met while
  // false (at the start, or after another comma) stands for a null value.
  bool after_value = false;

  // Everything up to and including line `li` is consumed when the read ends there.
  auto consume_through = [&] {
    next_ = li + 1;
    next_pos_ = after;
    line_no_ = static_cast<int>(li + 1);
  };
  auto bad = [&](std::size_t at_item, std::string_view text, std::string reason) {
    consume_through();
    return fail(ReadError::Kind::BadValue, static_cast<int>(li + 1), static_cast<int>(at_item + 1),
                clip(text), std::move(reason));
  };

  while (item < targets.size()) {
    // Skip blanks; the end of a line acts as a blank, so blank lines are passed over.
    while (true) {
      if (li >= total_lines_) {
        next_ = total_lines_;
        next_pos_ = contents_.size();
        line_no_ = static_cast<int>(total_lines_);
        return fail(ReadError::Kind::EndOfFile, eof_line, static_cast<int>(item + 1),
                    "END OF FILE FOUND", {});
      }
      while (pos < line.size() && is_blank(line[pos])) ++pos;
      if (pos < line.size()) break;
      ++li;
      pos = 0;
      if (li < total_lines_) line = line_at(after, after);
    }
    const char c = line[pos];
    if (c == ',') {
      ++pos;
      if (after_value) {
        after_value = false;
      } else {
        item_lines_[item] = static_cast<int>(li + 1);
        ++item;  // null value
      }
      continue;
    }
    if (c == '/') break;

    std::size_t end = pos;
    while (end < line.size() && !ends_value(line[end])) ++end;
    const std::string_view token(line.data() + pos, end - pos);
    pos = end;
    after_value = true;

    std::string_view value = token;
    std::int64_t repeat = 1;
    if (std::size_t star = token.find('*'); star != std::string_view::npos) {
      const std::string_view count = token.substr(0, star);
      value = token.substr(star + 1);
      if (count.empty()) return bad(item, token, "BAD REPEAT COUNT");
      repeat = 0;
      for (char d : count) {
        if (!is_digit(d)) return bad(item, token, "BAD REPEAT COUNT");
        repeat = repeat * 10 + (d - '0');
        if (repeat > kMaxRepeat) {
          return bad(item, token, "BAD REPEAT COUNT");
        }
      }
      if (repeat == 0) return bad(item, token, "ZERO REPEAT COUNT");
      if (value.empty()) {  // r* : r null values
        const auto nulls = static_cast<std::size_t>(
            std::min<std::int64_t>(repeat, static_cast<std::int64_t>(targets.size() - item)));
        for (std::size_t k = 0; k < nulls; ++k) item_lines_[item + k] = static_cast<int>(li + 1);
        item += nulls;
        continue;
      }
    }

    for (std::int64_t k = 0; k < repeat && item < targets.size(); ++k, ++item) {
      std::string reason;
      if (auto* ip = std::get_if<std::int32_t*>(&targets[item])) {
        std::int32_t v = 0;
        reason = parse_int(value, v);
        if (reason.empty()) **ip = v;
      } else {
        double v = 0.0;
        reason = parse_real(value, v);
        if (reason.empty()) *std::get<double*>(targets[item]) = v;
      }
      if (!reason.empty()) return bad(item, token, std::move(reason));
      item_lines_[item] = static_cast<int>(li + 1);
      item_texts_[item] = {static_cast<std::size_t>(value.data() - contents_.data()), value.size()};
    }
  }
  // Items left unchanged by a '/' stand on the line that ended the read.
  for (int& l : item_lines_)
    if (l == 0) l = static_cast<int>(li + 1);
  consume_through();
  return true;
}

int read_stop_value(const std::string& path) {
  std::string error;
  const int fd = open_regular_read(path, error);
  if (fd < 0) return 0;
  std::string text = read_at_most(fd, kStopRecordBytes);
  ::close(fd);
  return stop_value_of(path, std::move(text));
}

int stop_value_of(const std::string& path, std::string text) {
  FreeReader reader(path, std::move(text));
  std::int32_t value = 0;
  reader.read({&value});  // a failed read leaves 0
  return value;
}

}  // namespace pilecap::io
