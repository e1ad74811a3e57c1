#include "common/load_type_names.h"

#include <array>
#include <string_view>

namespace pilecap {

void LDTYPNM(std::int32_t code, std::string& name) {
  static constexpr std::array<std::string_view, 12> kNames{
      "Dead, DL",   "Live, LL",   "Seismic, EQ",   "Impact, IM", "Wind, WN", "Water, WT",
      "Ice, IC",    "Soils, Hsl", "Roof Live, Lr", "Rain, Rn",   "Snow, Sn", "Temperature, Tm"};
  const auto u = static_cast<std::uint32_t>(code);
  const std::string_view n = u < kNames.size() ? kNames[u] : std::string_view("Special, Sp");
  name.assign(n);
  name.resize(32, ' ');
}

std::string LDTYPNM(std::int32_t code) {
  std::string s;
  LDTYPNM(code, s);
  return s;
}

}  // namespace pilecap
