// Unit labels and column headings of the reports (filled by SETUNITS / SETHEADS).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pilecap {

struct Model;

// A blank-padded text of exactly N characters.
template <std::size_t N>
struct FixedText {
  std::array<char, N> chars = [] {
    std::array<char, N> a{};
    a.fill(' ');
    return a;
  }();

  std::string_view view() const { return {chars.data(), N}; }
  operator std::string_view() const { return view(); }
  // Copies the text, cut to N characters or padded with blanks.
  void assign(std::string_view s) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = i < s.size() ? s[i] : ' ';
  }
  bool operator==(const FixedText&) const = default;
};

// The unit texts of the reports: one 52-character text whose named fields are views
// of fixed positions, so a report may also print a run of adjacent fields at once.
// A fresh record is all blanks.
struct UnitLabels {
  static constexpr std::size_t kLength = 52;
  FixedText<kLength> text;

  // Position (1-based) and length of each named field.
  struct Field {
    std::size_t pos;
    std::size_t len;
  };
  static constexpr Field kSmallLength3{1, 3};
  static constexpr Field kForce4{4, 4};
  static constexpr Field kSmallLength2{8, 2};
  static constexpr Field kForce3{10, 3};
  static constexpr Field kSlash{13, 1};
  static constexpr Field kDash{14, 1};
  static constexpr Field kPower{15, 2};
  static constexpr Field kTwo{17, 1};
  static constexpr Field kThree{18, 1};
  static constexpr Field kBlank2{19, 2};
  static constexpr Field kFour{21, 1};
  static constexpr Field kRadian{22, 3};
  static constexpr Field kDegree{25, 3};
  static constexpr Field kCaret{28, 1};
  static constexpr Field kStress5{29, 5};
  static constexpr Field kBlank1{34, 1};
  static constexpr Field kTimes{35, 1};
  static constexpr Field kLargeLength3{36, 3};
  static constexpr Field kSectionLength3{39, 3};
  static constexpr Field kLargeLength2{42, 2};
  static constexpr Field kSectionLength2{44, 2};
  static constexpr Field kOutForce4{46, 4};
  static constexpr Field kOutForce3{50, 3};

  // Characters pos .. pos+len-1 (1-based), clipped to the record.
  std::string_view slice(std::size_t pos, std::size_t len) const;
  std::string_view get(Field f) const { return slice(f.pos, f.len); }
  // Writes the field: the text cut to the field's length or padded with blanks.
  void put(Field f, std::string_view s);

  std::string_view all() const { return text.view(); }
  std::string_view SmallLength3() const { return get(kSmallLength3); }  // internal length, 3 chars
  std::string_view Force4() const { return get(kForce4); }              // input force
  std::string_view SmallLength2() const { return get(kSmallLength2); }
  std::string_view Force3() const { return get(kForce3); }
  std::string_view Slash() const { return get(kSlash); }
  std::string_view Dash() const { return get(kDash); }
  std::string_view Power() const { return get(kPower); }
  std::string_view Two() const { return get(kTwo); }
  std::string_view Three() const { return get(kThree); }
  std::string_view Blank2() const { return get(kBlank2); }
  std::string_view Four() const { return get(kFour); }
  std::string_view Radian() const { return get(kRadian); }
  std::string_view Degree() const { return get(kDegree); }
  std::string_view Caret() const { return get(kCaret); }
  std::string_view Stress5() const { return get(kStress5); }
  std::string_view Blank1() const { return get(kBlank1); }
  std::string_view Times() const { return get(kTimes); }
  std::string_view LargeLength3() const { return get(kLargeLength3); }    // depths, coordinates
  std::string_view SectionLength3() const { return get(kSectionLength3); }  // cross-section data
  std::string_view LargeLength2() const { return get(kLargeLength2); }
  std::string_view SectionLength2() const { return get(kSectionLength2); }
  std::string_view OutForce4() const { return get(kOutForce4); }  // printed force (kips with the option)
  std::string_view OutForce3() const { return get(kOutForce3); }
};

// Three-line column headings of the node tables: the 25 node quantities, the depth
// column and the pile column. Fresh records are all blanks.
struct ColumnHeads {
  static constexpr int kQuantities = 25;
  // Quantity[q-1][line-1], 10 characters each; use quantity() for 1-based access.
  std::array<std::array<FixedText<10>, 3>, kQuantities> Quantity{};
  std::array<FixedText<10>, 3> Depth{};
  FixedText<10> DepthRule;
  std::array<FixedText<6>, 3> Pile{};
  FixedText<6> PileRule;

  // Line `line` (1-3) of node quantity q (1-25).
  std::string_view quantity(int q, int line) const {
    return Quantity.at(static_cast<std::size_t>(q - 1)).at(static_cast<std::size_t>(line - 1));
  }
};

// Fills the labels for the unit code: -1 SI, 1 US customary, 0 (or any other) the
// generic set. The kip option matters only for US customary. Every position of the
// record is written, so the result never depends on earlier contents.
void SETUNITS(UnitLabels& labels, std::int32_t unitCode, std::int32_t kipOption);
// The model's labels from UnitSystem (2 SI, 1 US customary, otherwise generic) and
// RunStatus.KipOption.
void SETUNITS(Model& m);

// Fills the headings from the labels: the spatial set when analysisType is 3, the
// plane set otherwise. Runs after SETUNITS.
void SETHEADS(ColumnHeads& heads, const UnitLabels& labels, std::int32_t analysisType);
void SETHEADS(Model& m);

}  // namespace pilecap
