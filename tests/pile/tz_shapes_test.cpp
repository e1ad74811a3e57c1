// Load-transfer curve shapes: the ten points of each shape against their tables, the
// hyperbolic sand curve against hand values of T = z / (z / TMAX + 144 / k), and the
// selection by pile type and soil criterion with its gaps.
#include "pile/tz_shapes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pilecap {
namespace {

struct ShapeRow {
  const char* name;
  void (*fill)(TzColumn&, TzColumn&);  // D = 24, tmax = 2
  TzColumn z, t;
};

TEST(TzShapes, TablesScaledByDiameterAndUltimate) {
  const ShapeRow rows[] = {
      {"TZSHP1", [](TzColumn& T, TzColumn& Z) { TZSHP1(24.0, T, Z, 2.0); },
       {0, 0.024, 0.048, 0.072, 0.12, 0.144, 0.192, 0.288, 0.384, 2.4},
       {0, 0.67, 1.16, 1.44, 1.72, 1.82, 1.9, 1.93, 1.92, 1.9}},
      {"TZSHP2", [](TzColumn& T, TzColumn& Z) { TZSHP2(24.0, T, Z, 2.0); },
       {0, 0.024, 0.048, 0.072, 0.12, 0.144, 0.192, 0.288, 0.384, 2.4},
       {0, 1.02, 1.44, 1.8, 1.85, 1.89, 1.91, 1.85, 1.8, 1.67}},
      {"TZSHP5", [](TzColumn& T, TzColumn& Z) { TZSHP5(24.0, T, Z, 2.0); },
       {0, 0.0384, 0.0744, 0.1368, 0.192, 0.24, 0.48, 0.72, 1.2, 2.4},
       {0, 0.6, 1.0, 1.5, 1.8, 2.0, 1.6, 1.6, 1.6, 1.6}},
      {"TZSHP4 US", [](TzColumn& T, TzColumn& Z) { TZSHP4(T, Z, 2.0, 1); },
       {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0},
       {0, 0.36, 0.76, 1.58, 1.94, 2.0, 1.94, 1.86, 1.86, 1.86}},
      {"TZSHP4 SI", [](TzColumn& T, TzColumn& Z) { TZSHP4(T, Z, 2.0, 2); },
       {0, 0.01 * 0.0254, 0.02 * 0.0254, 0.04 * 0.0254, 0.06 * 0.0254, 0.08 * 0.0254, 0.12 * 0.0254,
        0.16 * 0.0254, 0.5 * 0.0254, 10.0 * 0.0254},
       {0, 0.36, 0.76, 1.58, 1.94, 2.0, 1.94, 1.86, 1.86, 1.86}},
  };
  for (const ShapeRow& r : rows) {
    SCOPED_TRACE(r.name);
    TzColumn T{}, Z{};
    r.fill(T, Z);
    for (int j = 0; j < TzPoints; ++j) {
      EXPECT_DOUBLE_EQ(Z[j], r.z[j]) << "row " << j + 1;
      EXPECT_DOUBLE_EQ(T[j], r.t[j]) << "row " << j + 1;
    }
  }
}

TEST(TzShapes, SandModulusByFrictionAngle) {
  const struct {
    double phi, k;
  } rows[] = {{28, 6000},
              {30, 8666.60009765625},
              {31, 9999.900146484375},
              {31.0001, 10000},
              {32, 10000},
              {34, 12666.60009765625},
              {35, 14000},
              {36, 15333.300048828125},
              {38, 17999.900146484375},
              {38.5, 18000}};
  for (const auto& r : rows) EXPECT_EQ(tzsand_modulus(r.phi), r.k) << r.phi;
}

TEST(TzShapes, SandCurveUsAndSi) {
  const struct {
    const char* name;
    std::int32_t units;
    double tmax, phi;
    TzColumn z, t;
  } rows[] = {
      {"US, 1 psi, 30 deg", 1, 1.0, 30.0,
       {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5},
       {0, 0.375721, 0.546217, 0.706520, 0.783131, 0.828024, 0.878378, 0.905923, 0.967838, 0.993398}},
      {"SI, 10 kPa, 36 deg", 2, 10.0, 36.0,
       {0, 0.000254, 0.000508, 0.001016, 0.001524, 0.002032, 0.003048, 0.004064, 0.0127, 0.0635},
       {0, 4.234163, 5.949296, 7.460262, 8.150245, 8.545418, 8.980865, 9.215665, 9.734872, 9.945825}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TzColumn T{}, Z{};
    double tmax = r.tmax;
    TZSAND(T, Z, tmax, r.phi, r.units);
    EXPECT_EQ(tmax, r.tmax);
    for (int j = 0; j < TzPoints; ++j) {
      EXPECT_NEAR(Z[j], r.z[j], 1e-15) << "row " << j + 1;
      EXPECT_NEAR(T[j], r.t[j], 5e-7 * r.tmax) << "row " << j + 1;
    }
  }
  // No side friction: the curve takes 0.001 and the caller's value becomes 0.001.
  TzColumn T{}, Z{};
  double tmax = 0.0;
  TZSAND(T, Z, tmax, 20.0, 1);
  EXPECT_EQ(tmax, 0.001);
  EXPECT_NEAR(T[9], 9.999904e-4, 1e-10);
}

TEST(TzShapes, SelectionByPileTypeAndCriterion) {
  enum Shape { None, Sand, S1, S2, S4, S5 };
  const struct {
    std::int32_t type, criterion;
    double phi;
    Shape shape;
  } rows[] = {
      {1, 4, 30, Sand}, {1, 7, 30, Sand},  {1, 8, 30, Sand},  {1, 1, 0, S4},    {1, 2, 0, S4},  {1, 3, 0, S4},
      {1, 6, 0, S4},    {1, 9, 0, S4},     {1, 10, 0, S4},    {1, 11, 0, S4},   {1, 13, 0, S4}, {1, 14, 0, S4},
      {1, 5, 30, S5},   {1, 12, 0, S5},    {2, 4, 30, S1},    {2, 7, 30, S1},   {2, 8, 30, S1}, {2, 1, 0, S2},
      {2, 6, 0, S2},    {2, 9, 0, S2},     {2, 10, 0, S2},    {2, 11, 0, S2},   {2, 12, 0, S2}, {2, 13, 0, S2},
      {2, 14, 0, S2},   {2, 5, 1.5, S1},   {2, 5, 0.0, S2},   {2, 5, 1.0, None}, {3, 4, 30, None},
      {0, 1, 0, None},  {1, 15, 0, None},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << r.type << " criterion " << r.criterion << " phi " << r.phi);
    TzColumn T, Z, eT, eZ;
    T.fill(-7.0);
    Z.fill(-7.0);
    eT = T;
    eZ = Z;
    double tmax = 2.0, etmax = 2.0;
    const bool filled = fill_transfer_curve(r.type, r.criterion, 24.0, r.phi, tmax, T, Z, 1);
    switch (r.shape) {
      case None: break;
      case Sand: TZSAND(eT, eZ, etmax, r.phi, 1); break;
      case S1: TZSHP1(24.0, eT, eZ, etmax); break;
      case S2: TZSHP2(24.0, eT, eZ, etmax); break;
      case S4: TZSHP4(eT, eZ, etmax, 1); break;
      case S5: TZSHP5(24.0, eT, eZ, etmax); break;
    }
    EXPECT_EQ(filled, r.shape != None);
    EXPECT_EQ(T, eT);
    EXPECT_EQ(Z, eZ);
  }
}

}  // namespace
}  // namespace pilecap
