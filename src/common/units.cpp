#include "common/units.h"

#include "common/model.h"
#include "io/format.h"

namespace pilecap {

namespace {

constexpr std::int32_t kUs = 1;
constexpr std::int32_t kSi = 2;

bool kips(std::int32_t unitSystem, std::int32_t kipOption) { return unitSystem == kUs && kipOption == 1; }
bool feet(std::int32_t unitSystem) { return unitSystem != kSi; }
bool millimetres(std::int32_t unitSystem) { return unitSystem == kSi; }

}  // namespace

double OUTKIP(std::int32_t unitSystem, std::int32_t kipOption, double x) {
  return kips(unitSystem, kipOption) ? x / 1000.0 : x;
}
double INKIP(std::int32_t unitSystem, std::int32_t kipOption, double x) {
  return kips(unitSystem, kipOption) ? x * 1000.0 : x;
}

// Multiplies or divides by the factor once per power, each step rounded on its own:
// x/1728 and x/12/12/12 differ in the last digit, and the stored values are the
// step-by-step ones.
namespace {
double times(double x, double factor, int power) {
  for (int i = 0; i < power; ++i) x = x * factor;
  return x;
}
double over(double x, double factor, int power) {
  for (int i = 0; i < power; ++i) x = x / factor;
  return x;
}
}  // namespace

double OUTFT(std::int32_t unitSystem, double x) { return feet(unitSystem) ? over(x, 12.0, 1) : x; }
double OUTFT2(std::int32_t unitSystem, double x) { return feet(unitSystem) ? times(x, 12.0, 2) : x; }
double OUTFT3(std::int32_t unitSystem, double x) { return feet(unitSystem) ? times(x, 12.0, 3) : x; }
double INFT(std::int32_t unitSystem, double x) { return feet(unitSystem) ? times(x, 12.0, 1) : x; }
double INFT2(std::int32_t unitSystem, double x) { return feet(unitSystem) ? over(x, 12.0, 2) : x; }
double INFT3(std::int32_t unitSystem, double x) { return feet(unitSystem) ? over(x, 12.0, 3) : x; }

double OUTMM(std::int32_t unitSystem, double x) { return millimetres(unitSystem) ? times(x, 1000.0, 1) : x; }
double OUTMM2(std::int32_t unitSystem, double x) { return millimetres(unitSystem) ? times(x, 1000.0, 2) : x; }
double OUTMM4(std::int32_t unitSystem, double x) { return millimetres(unitSystem) ? times(x, 1000.0, 4) : x; }
double INMM(std::int32_t unitSystem, double x) { return millimetres(unitSystem) ? over(x, 1000.0, 1) : x; }
double INMM2(std::int32_t unitSystem, double x) { return millimetres(unitSystem) ? over(x, 1000.0, 2) : x; }
double INMM4(std::int32_t unitSystem, double x) { return millimetres(unitSystem) ? over(x, 1000.0, 4) : x; }

double OUTKIP(const Model& m, double x) { return OUTKIP(m.UnitSystem, m.runStatus.KipOption, x); }
double INKIP(const Model& m, double x) { return INKIP(m.UnitSystem, m.runStatus.KipOption, x); }
double OUTFT(const Model& m, double x) { return OUTFT(m.UnitSystem, x); }
double OUTFT2(const Model& m, double x) { return OUTFT2(m.UnitSystem, x); }
double OUTFT3(const Model& m, double x) { return OUTFT3(m.UnitSystem, x); }
double INFT(const Model& m, double x) { return INFT(m.UnitSystem, x); }
double INFT2(const Model& m, double x) { return INFT2(m.UnitSystem, x); }
double INFT3(const Model& m, double x) { return INFT3(m.UnitSystem, x); }
double OUTMM(const Model& m, double x) { return OUTMM(m.UnitSystem, x); }
double OUTMM2(const Model& m, double x) { return OUTMM2(m.UnitSystem, x); }
double OUTMM4(const Model& m, double x) { return OUTMM4(m.UnitSystem, x); }
double INMM(const Model& m, double x) { return INMM(m.UnitSystem, x); }
double INMM2(const Model& m, double x) { return INMM2(m.UnitSystem, x); }
double INMM4(const Model& m, double x) { return INMM4(m.UnitSystem, x); }

std::string length_text(const Model& m, double x) {
  std::string v = io::format_fixed(OUTFT(m, x), 40, 2);
  v.erase(0, v.find_first_not_of(' '));
  std::string label(m.unitLabels.LargeLength2());
  label.erase(label.find_last_not_of(' ') + 1);
  label.erase(0, label.find_first_not_of(' '));
  return v + " " + label;
}

}  // namespace pilecap
