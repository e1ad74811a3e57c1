#include "common/unit_labels.h"

#include <string>

#include "common/model.h"

namespace pilecap {

std::string_view UnitLabels::slice(std::size_t pos, std::size_t len) const {
  const std::string_view all = text.view();
  if (pos < 1 || pos > all.size()) return {};
  return all.substr(pos - 1, len);
}

void UnitLabels::put(Field f, std::string_view s) {
  for (std::size_t i = 0; i < f.len && f.pos - 1 + i < kLength; ++i) {
    text.chars[f.pos - 1 + i] = i < s.size() ? s[i] : ' ';
  }
}

void SETUNITS(UnitLabels& u, std::int32_t unitCode, std::int32_t kipOption) {
  using L = UnitLabels;
  u.put(L::kSlash, "/");
  u.put(L::kDash, "-");
  u.put(L::kPower, "**");
  u.put(L::kTwo, "2");
  u.put(L::kThree, "3");
  u.put(L::kBlank2, "  ");
  u.put(L::kFour, "4");
  u.put(L::kRadian, "RAD");
  u.put(L::kDegree, "DEG");
  u.put(L::kCaret, "^");
  u.put(L::kBlank1, " ");
  u.put(L::kTimes, "*");

  if (unitCode == -1) {  // SI: metres, kilonewtons, millimetres for sections
    u.put(L::kSmallLength3, "  M");
    u.put(L::kForce4, "  KN");
    u.put(L::kSmallLength2, " M");
    u.put(L::kForce3, " KN");
    u.put(L::kStress5, " KPA ");
    u.put(L::kLargeLength3, "  M");
    u.put(L::kSectionLength3, " MM");
    u.put(L::kLargeLength2, " M");
    u.put(L::kSectionLength2, "MM");
    u.put(L::kOutForce4, "  KN");
    u.put(L::kOutForce3, " KN");
  } else if (unitCode == 1) {  // US customary: inches, pounds, feet for depths
    const bool kips = kipOption == 1;
    u.put(L::kSmallLength3, " IN");
    u.put(L::kForce4, " LBS");
    u.put(L::kSmallLength2, "IN");
    u.put(L::kForce3, "LBS");
    u.put(L::kStress5, " PSI ");
    u.put(L::kLargeLength3, " FT");
    u.put(L::kSectionLength3, " IN");
    u.put(L::kLargeLength2, "FT");
    u.put(L::kSectionLength2, "IN");
    u.put(L::kOutForce4, kips ? "KIPS" : " LBS");
    u.put(L::kOutForce3, kips ? "KIP" : "LBS");
  } else {  // generic consistent units: L and F
    u.put(L::kSmallLength3, "  L");
    u.put(L::kForce4, "   F");
    u.put(L::kSmallLength2, " L");
    u.put(L::kForce3, "F/L^2");  // cut to the field: "F/L"
    u.put(L::kLargeLength3, "  L");
    u.put(L::kSectionLength3, "  L");
    u.put(L::kLargeLength2, "  L");    // cut to the field: two blanks
    u.put(L::kSectionLength2, "  L");  // cut to the field: two blanks
    // No stress or printed-force name in a generic system: blank, whatever the
    // record held before.
    u.put(L::kStress5, "");
    u.put(L::kOutForce4, "");
    u.put(L::kOutForce3, "");
  }
}

void SETUNITS(Model& m) {
  const std::int32_t code = m.UnitSystem == 2 ? -1 : (m.UnitSystem == 1 ? 1 : 0);
  SETUNITS(m.unitLabels, code, m.runStatus.KipOption);
}

namespace {

struct HeadLines {
  int q;
  const char* line1;
  const char* line2;
};

constexpr HeadLines kSpatial[] = {
    {1, "  DISPL.  ", "   x-DIR  "},  {2, "  DISPL.  ", "   y-DIR  "},  {3, "  DISPL.  ", "   z-DIR  "},
    {4, "  DISPL.  ", "  y-z-DIR "},  {5, "  DISPL.  ", "   X-DIR  "},  {6, "  DISPL.  ", "   Y-DIR  "},
    {7, "  DISPL.  ", "   Z-DIR  "},  {8, "  DISPL.  ", "  Y-Z-DIR "},  {9, "  MOMENT  ", "   z-DIR  "},
    {10, "  MOMENT  ", "   y-DIR  "}, {11, "  MOMENT  ", "  y-z-DIR "}, {12, "   SHEAR  ", "   y-DIR  "},
    {13, "   SHEAR  ", "   z-DIR  "}, {14, "   SHEAR  ", "  y-z-DIR "}, {15, "SOIL REACT", "   y-DIR  "},
    {16, "SOIL REACT", "   z-DIR  "}, {17, "SOIL REACT", "  y-z-DIR "}, {18, " AXIAL F. ", "   x-DIR  "},
    {19, "   TOTAL  ", "  STRESS  "}, {20, "FLEX. RIG.", "   z-DIR  "}, {21, "FLEX. RIG.", "   y-DIR  "},
    {22, "DIST. LOAD", "   y-DIR  "}, {23, "DIST. LOAD", "   z-DIR  "}, {24, " DEM./CAP.", "  MOMENT  "},
    {25, " DEM./CAP.", "   SHEAR  "},
};

constexpr HeadLines kPlane[] = {
    {1, "  DISPL.  ", "   x-DIR  "},  {2, "  DISPL.  ", "   y-DIR  "},  {5, "  DISPL.  ", "   X-DIR  "},
    {6, "  DISPL.  ", "   Y-DIR  "},  {9, "  BENDING ", "  MOMENT  "}, {12, "   SHEAR  ", "   FORCE  "},
    {15, "   SOIL   ", " REACTION "}, {18, "   AXIAL  ", "   FORCE  "}, {19, "   TOTAL  ", "  STRESS  "},
    {20, " FLEXURAL ", " RIGIDITY "}, {22, "DISTRIBUT.", "   LOAD   "}, {24, " DEM./CAP.", "  MOMENT  "},
    {25, " DEM./CAP.", "   SHEAR  "},
};

// The unit line of quantity q, from the labels.
std::string unit_line(int q, const UnitLabels& u) {
  const std::string len(u.SmallLength2());
  const std::string force(u.OutForce3());
  const std::string sq = std::string(u.Power()) + std::string(u.Two());
  if (q <= 8) return "    " + len + "    ";                              // displacement
  if (q <= 11) return "  " + force + std::string(u.Dash()) + len + "  ";  // moment
  if (q <= 14 || q == 18) return "    " + force + "   ";                 // shear, axial force
  if (q <= 17 || q == 22 || q == 23) return "  " + force + std::string(u.Slash()) + len + "  ";  // per length
  if (q == 19) return " " + force + std::string(u.Slash()) + len + sq;     // stress
  if (q == 20 || q == 21) return " " + force + std::string(u.Dash()) + len + sq;  // flexural rigidity
  return "";                                                               // ratios have no unit
}

}  // namespace

void SETHEADS(ColumnHeads& h, const UnitLabels& u, std::int32_t analysisType) {
  for (auto& lines : h.Quantity) {
    for (auto& line : lines) line.assign("");
  }

  h.Depth[0].assign("     x    ");
  h.Depth[1].assign("");
  h.Depth[2].assign("    " + std::string(u.LargeLength2()) + "    ");
  h.DepthRule.assign("**********");

  h.Pile[0].assign(" PILE ");
  h.Pile[1].assign("");
  h.Pile[2].assign(" x(" + std::string(u.SmallLength2()) + ")");
  h.PileRule.assign("******");

  auto fill = [&](const auto& table) {
    for (const HeadLines& row : table) {
      auto& lines = h.Quantity[static_cast<std::size_t>(row.q - 1)];
      lines[0].assign(row.line1);
      lines[1].assign(row.line2);
      lines[2].assign(unit_line(row.q, u));
    }
  };
  if (analysisType == 3) {
    fill(kSpatial);
  } else {
    fill(kPlane);
  }
}

void SETHEADS(Model& m) { SETHEADS(m.columnHeads, m.unitLabels, m.runStatus.AnalysisType); }

}  // namespace pilecap
