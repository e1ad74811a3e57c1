#include "common/units.h"

#include "common/model.h"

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

// Each factor is its own statement so that no compiler setting can merge them into
// one constant (x/1728 and x/12/12/12 differ in the last digit).
double OUTFT(std::int32_t unitSystem, double x) {
  return feet(unitSystem) ? x / 12.0 : x;
}
double OUTFT2(std::int32_t unitSystem, double x) {
  if (!feet(unitSystem)) return x;
  double y = x * 12.0;
  y = y * 12.0;
  return y;
}
double OUTFT3(std::int32_t unitSystem, double x) {
  if (!feet(unitSystem)) return x;
  double y = x * 12.0;
  y = y * 12.0;
  y = y * 12.0;
  return y;
}
double INFT(std::int32_t unitSystem, double x) {
  return feet(unitSystem) ? x * 12.0 : x;
}
double INFT2(std::int32_t unitSystem, double x) {
  if (!feet(unitSystem)) return x;
  double y = x / 12.0;
  y = y / 12.0;
  return y;
}
double INFT3(std::int32_t unitSystem, double x) {
  if (!feet(unitSystem)) return x;
  double y = x / 12.0;
  y = y / 12.0;
  y = y / 12.0;
  return y;
}

double OUTMM(std::int32_t unitSystem, double x) {
  return millimetres(unitSystem) ? x * 1000.0 : x;
}
double OUTMM2(std::int32_t unitSystem, double x) {
  if (!millimetres(unitSystem)) return x;
  double y = x * 1000.0;
  y = y * 1000.0;
  return y;
}
double OUTMM4(std::int32_t unitSystem, double x) {
  if (!millimetres(unitSystem)) return x;
  double y = x * 1000.0;
  y = y * 1000.0;
  y = y * 1000.0;
  y = y * 1000.0;
  return y;
}
double INMM(std::int32_t unitSystem, double x) {
  return millimetres(unitSystem) ? x / 1000.0 : x;
}
double INMM2(std::int32_t unitSystem, double x) {
  if (!millimetres(unitSystem)) return x;
  double y = x / 1000.0;
  y = y / 1000.0;
  return y;
}
double INMM4(std::int32_t unitSystem, double x) {
  if (!millimetres(unitSystem)) return x;
  double y = x / 1000.0;
  y = y / 1000.0;
  y = y / 1000.0;
  y = y / 1000.0;
  return y;
}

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

}  // namespace pilecap
