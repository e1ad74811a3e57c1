// Small helpers shared by the echo tables C to E: unit texts composed from the
// labels, and line pieces for lines built field by field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/field_writers.h"
#include "common/model.h"

namespace pilecap::echo {

inline io::Channel& out(Model& m) { return m.channels[32]; }

inline void blanks(io::Channel& ch, int n) { WRBLNK(ch, n); }
inline void text(io::Channel& ch, std::string_view s) { ch.append(s); }

inline std::string rjust(std::string_view s, std::size_t w) {
  if (s.size() >= w) return std::string(s);
  return std::string(w - s.size(), ' ') + std::string(s);
}

// Unit texts by meaning.
inline std::string length(const Model& m) { return std::string(m.unitLabels.LargeLength2()); }
inline std::string small_length(const Model& m) { return std::string(m.unitLabels.SmallLength2()); }
inline std::string force(const Model& m) { return std::string(m.unitLabels.OutForce3()); }
inline std::string moment(const Model& m) {
  return std::string(m.unitLabels.OutForce3()) + "-" + std::string(m.unitLabels.SmallLength2());
}
inline std::string slope(const Model& m) { return length(m) + "/" + length(m); }
inline std::string section_length(const Model& m) { return std::string(m.unitLabels.SectionLength2()); }
inline std::string area(const Model& m) { return section_length(m) + "**2"; }
inline std::string inertia(const Model& m) { return section_length(m) + "**4"; }
inline std::string modulus(const Model& m) {
  return std::string(m.unitLabels.OutForce3()) + "/" + std::string(m.unitLabels.SmallLength2()) + "**2";
}
inline std::string torsion(const Model& m) {
  return std::string(m.unitLabels.OutForce3()) + "-" + std::string(m.unitLabels.SmallLength2()) + "**2";
}
inline std::string line_load(const Model& m) {
  return std::string(m.unitLabels.OutForce3()) + "/" + std::string(m.unitLabels.SmallLength2());
}

}  // namespace pilecap::echo
