// Where each value of the input data file stood. The reader notes the line and item
// of every target it fills, and the value's text as typed, so that checks made after
// reading (the unit conversion, the set-up of the tables) can name them as the reader's
// own messages do, with the value in the user's own units.
//
// Notes are taken for every value of the file, lookups only when a value is refused,
// so the notes are kept compact and flat (no allocation per value or per record): a
// record holds its description and the index of its first note, a note its target and
// line, and a value's item is its place in its record. A lookup searches from the
// newest note back: a target filled twice names the line that filled it last.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pilecap {

// No quantity of a real foundation comes near this in any unit system, and a value
// this large can still be squared in the analysis without overflow. Values beyond it,
// as read or after conversion, are refused.
inline constexpr double kMaxInputMagnitude = 1.0e150;

struct InputSite {
  int line = 0;
  int item = 0;
  std::int32_t record = -1;  // index of the record's description
};

class InputSites {
 public:
  // Room for the notes of a file of `bytes` bytes, so that they are taken without
  // moving the lists (more still fit). A value takes at least two bytes unless it is
  // repeated (r*value), a record at least one line; descriptions run to a few dozen
  // characters. Reserved room that is never written costs no memory.
  void reserve(std::size_t bytes) {
    bytes = std::min(bytes, std::size_t{1} << 21);
    targets_.reserve(bytes / 2);
    lines_.reserve(bytes / 2);
    records_.reserve(bytes / 8);
    texts_.reserve(bytes * 2);
    typedAt_.reserve(bytes / 2);
    typed_.reserve(bytes);
  }
  // Starts a record: the notes after it, up to the next record, are its items 1, 2, ...
  void begin_record(std::string_view what) {
    Record r{targets_.size(), texts_.size(), what.size()};
    // A record described as the one before it shares its description.
    if (!records_.empty() && text(records_.back()) == what)
      r.text = records_.back().text;
    else
      texts_.append(what);
    records_.push_back(r);
  }
  // The next item of the current record stood on `line`, typed as `text` (empty for a
  // value the record left unchanged).
  void note(const void* target, int line, std::string_view text = {}) {
    targets_.push_back(target);
    lines_.push_back(line);
    typedAt_.push_back(typed_.size());
    typed_.append(text);
  }
  // The site of a target the reader filled (none when it filled none there).
  std::optional<InputSite> find(const void* target) const {
    for (std::size_t i = targets_.size(); i-- > 0;) {
      if (targets_[i] != target) continue;
      // The record holding note i: the last one that starts at or before it.
      const auto r = std::upper_bound(records_.begin(), records_.end(), i,
                                      [](std::size_t n, const Record& rec) { return n < rec.first; });
      if (r == records_.begin()) return InputSite{lines_[i], 0, -1};
      const Record& rec = *(r - 1);
      return InputSite{lines_[i], static_cast<int>(i - rec.first) + 1,
                       static_cast<std::int32_t>(r - 1 - records_.begin())};
    }
    return std::nullopt;
  }
  // The text of a target's value as typed; empty when the reader filled none there or
  // the record left it unchanged.
  std::string_view typed(const void* target) const {
    for (std::size_t i = targets_.size(); i-- > 0;) {
      if (targets_[i] != target) continue;
      const std::size_t end = i + 1 < typedAt_.size() ? typedAt_[i + 1] : typed_.size();
      return std::string_view(typed_).substr(typedAt_[i], end - typedAt_[i]);
    }
    return {};
  }
  std::string_view what(const InputSite& s) const {
    return s.record >= 0 && static_cast<std::size_t>(s.record) < records_.size()
               ? text(records_[static_cast<std::size_t>(s.record)])
               : std::string_view();
  }

 private:
  struct Record {
    std::size_t first;  // index of its first note
    std::size_t text, length;  // its description in texts_
  };
  std::string_view text(const Record& r) const { return std::string_view(texts_).substr(r.text, r.length); }

  std::vector<const void*> targets_;
  std::vector<int> lines_;
  std::vector<Record> records_;
  std::string texts_;  // the records' descriptions, one after another
  std::vector<std::size_t> typedAt_;  // where each note's text starts in typed_
  std::string typed_;  // the values' texts, one after another
};

}  // namespace pilecap
