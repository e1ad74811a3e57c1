// Fortran edit-descriptor interpreter: the layouts of every report go through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pilecap::io {

// One output item of a formatted write.
using Item = std::variant<std::int64_t, double, std::string_view>;

// The state of a record being built on a channel across writes: the text so far and
// the blanks an X descriptor asked for that are written only if something follows
// on the same record.
struct OpenLine {
  std::string text;
  int pending_blanks = 0;
  bool open = false;  // a non-advancing write left this record unfinished
};

// A parsed layout such as "(5X,I6,6X,1P,3(G12.5,2X))". Parse once (a function-local
// static is the usual home), write many times.
class Format {
 public:
  explicit Format(std::string_view layout);  // throws std::invalid_argument on a malformed layout
  ~Format();
  Format(Format&&) noexcept;
  Format& operator=(Format&&) noexcept;

  // Writes the items under this layout. Every finished record is passed to `emit`
  // (without a line terminator). With `advance` false the last record is left in
  // `line` for the next write to continue; with `advance` true it is emitted too.
  // A write that starts on an open `line` continues that record.
  void write(OpenLine& line, std::span<const Item> items,
             const std::function<void(std::string_view)>& emit, bool advance = true) const;

  // Appends the records of one advancing write to `out`, each ended by '\n'.
  void append_records(std::string& out, std::span<const Item> items) const;

  // The records of one advancing write, joined by '\n' (no trailing newline).
  std::string to_string(std::span<const Item> items) const;
  std::string to_string(std::initializer_list<Item> items) const {
    return to_string(std::span<const Item>(items.begin(), items.size()));
  }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Single-field helpers for writers that build a line field by field.
std::string format_int(std::int64_t v, int w, int m = -1);          // Iw / Iw.m
std::string format_fixed(double v, int w, int d, int scale = 0);    // Fw.d (kP scale)
std::string format_exp(double v, int w, int d, int scale = 0);      // Ew.d, 1PEw.d with scale 1
std::string format_general(double v, int w, int d, int scale = 0);  // Gw.d, 1PGw.d

}  // namespace pilecap::io
