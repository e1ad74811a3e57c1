// Where each value of the input data file stood. The reader notes the line and item
// of every target it fills, so that checks made after reading (the unit conversion,
// the set-up of the tables) can name them as the reader's own messages do.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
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
  // Starts a record and returns its index for note().
  std::int32_t begin_record(const std::string& what) {
    records_.push_back(what);
    return static_cast<std::int32_t>(records_.size() - 1);
  }
  void note(const void* target, int line, int item, std::int32_t record) {
    sites_[target] = InputSite{line, item, record};
  }
  // The site of a target the reader filled (nullptr when it filled none there).
  const InputSite* find(const void* target) const {
    const auto it = sites_.find(target);
    return it == sites_.end() ? nullptr : &it->second;
  }
  const std::string& what(const InputSite& s) const {
    static const std::string none;
    return s.record >= 0 && static_cast<std::size_t>(s.record) < records_.size()
               ? records_[static_cast<std::size_t>(s.record)]
               : none;
  }

 private:
  std::unordered_map<const void*, InputSite> sites_;
  std::vector<std::string> records_;
};

}  // namespace pilecap
