// Conversion routines against values computed independently in IEEE double
// arithmetic, one operation at a time. EXPECT_EQ on doubles is deliberate: the
// printed digits of the reports depend on the last bit.
#include "common/units.h"

#include <gtest/gtest.h>

#include "common/model.h"

namespace pilecap {
namespace {

using Conv = double (*)(const Model&, double);

struct ConvCase {
  const char* name;
  Conv fn;
  std::int32_t unitSystem;
  std::int32_t kipOption;
  double x;
  double expected;
};

constexpr std::int32_t kUs = 1, kSi = 2, kOpen = 3;

const ConvCase kCases[] = {
    // US customary: the feet family converts, the millimetre family does not.
    {"US INFT", INFT, kUs, 0, 10.0, 120.0},
    {"US INFT3 120", INFT3, kUs, 0, 120.0, 0.06944444444444445},
    {"US INFT3 100 step by step", INFT3, kUs, 0, 100.0, 0.05787037037037038},
    {"US INFT2", INFT2, kUs, 0, 1000.0, 6.944444444444444},
    {"US OUTFT", OUTFT, kUs, 0, 120.0, 10.0},
    {"US OUTFT2", OUTFT2, kUs, 0, 6.944444444444444, 1000.0},
    {"US OUTFT3", OUTFT3, kUs, 0, 0.06944444444444445, 120.0},
    {"US INMM unchanged", INMM, kUs, 0, 24.0, 24.0},
    {"US OUTMM4 unchanged", OUTMM4, kUs, 0, 3.0, 3.0},
    // SI: the millimetre family converts, the feet family does not.
    {"SI INMM", INMM, kSi, 0, 600.0, 0.6},
    {"SI INMM2", INMM2, kSi, 0, 250000.0, 0.25},
    {"SI INMM4", INMM4, kSi, 0, 1e10, 0.01},
    {"SI OUTMM", OUTMM, kSi, 0, 0.6, 600.0},
    {"SI OUTMM2", OUTMM2, kSi, 0, 0.25, 250000.0},
    {"SI OUTMM4", OUTMM4, kSi, 0, 0.01, 1e10},
    {"SI INFT unchanged", INFT, kSi, 0, 3.5, 3.5},
    {"SI INFT3 unchanged", INFT3, kSi, 0, 18.0, 18.0},
    {"SI OUTFT2 unchanged", OUTFT2, kSi, 0, 7.0, 7.0},
    // The generic system (OPEN) converts lengths like US customary.
    {"OPEN INFT", INFT, kOpen, 0, 10.0, 120.0},
    {"OPEN OUTFT", OUTFT, kOpen, 0, 120.0, 10.0},
    {"OPEN INMM unchanged", INMM, kOpen, 0, 600.0, 600.0},
    {"OPEN OUTKIP with kip option", OUTKIP, kOpen, 1, 5000.0, 5000.0},
    {"OPEN INKIP with kip option", INKIP, kOpen, 1, 5.0, 5.0},
    // Kips only for US customary with the option on.
    {"US kips OUTKIP", OUTKIP, kUs, 1, 5000.0, 5.0},
    {"US kips INKIP", INKIP, kUs, 1, 5.0, 5000.0},
    {"US no kips OUTKIP", OUTKIP, kUs, 0, 5000.0, 5000.0},
    {"SI kip option OUTKIP", OUTKIP, kSi, 1, 5000.0, 5000.0},
    {"SI kip option INKIP", INKIP, kSi, 1, 5.0, 5.0},
};

TEST(Units, ConversionTable) {
  for (const ConvCase& c : kCases) {
    Model m{};
    m.UnitSystem = c.unitSystem;
    m.runStatus.KipOption = c.kipOption;
    EXPECT_EQ(c.fn(m, c.x), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pilecap
