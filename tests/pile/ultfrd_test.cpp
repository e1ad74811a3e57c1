// Default side friction and tip resistance against the published methods they follow
// (API alpha for clay, K = 0.8 with delta = phi - 5 deg for driven piles in sand, the
// drilled-shaft beta method, API Nq), computed by hand outside the code.
#include "pile/ultfrd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "soil/soil_fixture.h"

namespace pilecap {
namespace {

using testing::pv;
using testing::soil_model;

struct Out {
  std::int32_t sideFlag = -9, tipFlag = -9, status = 0;
  double sideDriven = -9, sideDrilled = -9, tipDriven = -9, tipDrilled = -9;
};

Out run(const Model& m, std::int32_t criterion, double depth) {
  Out o;
  NullSink sink;
  ULTFRD(m, criterion, depth, o.sideFlag, o.sideDriven, o.sideDrilled, o.tipFlag, o.tipDriven, o.tipDrilled, o.status,
         sink);
  return o;
}

struct Case {
  const char* name;
  std::int32_t unitSystem, criterion;
  double gamma, c, phi;  // input units
  double depth;          // internal units (in or m)
  double scale;          // internal stress -> printed
  double sideDriven, sideDrilled, tipDriven, tipDrilled;
};

TEST(Ultfrd, PublishedMethods) {
  const double psf = 144.0;
  const Case cases[] = {
      {"SI clay c 50", 2, 1, 10, 50, 0, 10.0, 1.0, 35.355, 27.5, 450.0, 450.0},
      {"SI clay c 150", 2, 1, 10, 150, 0, 10.0, 1.0, 67.770, 82.5, 1350.0, 1350.0},
      {"SI sand 30", 2, 4, 10, 0, 30, 10.0, 1.0, 37.331, 72.674, 2000.05, 0.1},
      {"SI sand 32", 2, 4, 10, 0, 32, 10.0, 1.0, 0.8 * 100 * std::tan(32 * M_PI / 180 - 0.087), 72.674,
       100 * (20 + 20 * (57.296 * 32 * M_PI / 180 - 30) / 5), 1530.0},
      {"SI sand 36", 2, 8, 10, 0, 36, 10.0, 1.0, 0.8 * 100 * std::tan(36 * M_PI / 180 - 0.087), 72.674,
       100 * (40 + 10 * (57.296 * 36 * M_PI / 180 - 35) / 5), 3830.0},
      {"SI silt 30 c 20", 2, 7, 10, 20, 30, 10.0, 1.0, 59.691, 83.674, 2180.05, 180.1},
      {"US clay 1000 psf", 1, 1, 60, 1000, 0, 240.0, 1.0, 3.80363, 3.81944, 62.5, 62.5},
      {"US sand 35", 1, 4, 60, 0, 35, 240.0, 1.0, 3.85137, 7.46885, 333.336, 222.2},
      {"US soft clay top", 1, 1, 60, 1000, 0, 0.0, psf, 132.957, 0.55 * 1000, 9000.0, 9000.0},
      {"US soft clay 40 ft", 1, 1, 60, 1000, 0, 480.0, psf, 774.597, 0.55 * 1000, 9000.0, 9000.0},
      {"US weak rock", 1, 9, 60, 800, 0, 240.0, 1.0, 80.0, 80.0, 7200.0, 7200.0},
      {"US elastic subgrade, clay tip", 1, 12, 60, 1000, 0, 240.0, psf, 0.0, 0.0, 9000.0, 9000.0},
      {"US elastic subgrade, no strength", 1, 12, 60, 0, 0, 240.0, psf, 0.0, 0.0, 0.0, 0.0},
      {"US user curves", 1, 5, 60, 0, 0, 240.0, psf, 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double top = 0.0, bottom = c.unitSystem == 2 ? 20.0 : 40.0;
    const auto m = soil_model({{c.criterion, top, bottom, pv(c.gamma, c.c, c.phi), pv(c.gamma, c.c, c.phi)}},
                              c.unitSystem);
    const Out o = run(*m, c.criterion, c.depth);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.sideFlag, 1);
    EXPECT_EQ(o.tipFlag, 1);
    const double tol = 5e-6 * (1.0 + std::fabs(c.sideDriven));
    EXPECT_NEAR(o.sideDriven * c.scale, c.sideDriven, std::max(tol, 5e-3));
    EXPECT_NEAR(o.sideDrilled * c.scale, c.sideDrilled, 5e-3);
    EXPECT_NEAR(o.tipDriven * c.scale, c.tipDriven, 5e-3);
    EXPECT_NEAR(o.tipDrilled * c.scale, c.tipDrilled, 5e-3);
  }
}

TEST(Ultfrd, DrilledShaftTipThresholdInDegrees) {
  // 0.5236 rad is 30.00007 degrees: 30 degrees is still below it.
  struct TipCase {
    std::int32_t unitSystem;
    double deg, tip;
  } cases[] = {{1, 29, 0.1}, {1, 30, 0.1}, {1, 30.001, 222.2}, {2, 30.001, 1530.0}, {1, 36, 555.56}};
  for (const auto& c : cases) {
    const auto m = soil_model({{4, 0, 20, pv(60, 0, c.deg), pv(60, 0, c.deg)}}, c.unitSystem);
    EXPECT_EQ(run(*m, 4, 5.0).tipDrilled, c.tip) << c.deg;
  }
}

TEST(Ultfrd, SandFrictionNeverNegative) {
  // Driven-pile side friction 0.8 gamma z tan(phi - 0.087): at 4.98 degrees and below the
  // reduced angle is taken as 0, above it nothing changes. SI, gamma 10 kN/m3, z 10 m;
  // silt (7) adds its adhesion to the same term.
  struct SandCase {
    std::int32_t criterion;
    double deg, c, side;
  } cases[] = {{4, 0.0, 0, 0.0},
               {4, 0.628, 0, 0.0},  // radians typed for degrees
               {8, 3.0, 0, 0.0},
               {8, 4.98, 0, 0.0},
               {4, 4.99, 0, 80.0 * std::tan(4.99 * M_PI / 180.0 - 0.087)},
               {4, 38.0, 0, 80.0 * std::tan(38.0 * M_PI / 180.0 - 0.087)},
               {7, 0.0, 20, 22.36068}};  // alpha = 0.5 / sqrt(20 / 100) on c alone
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "criterion " << c.criterion << ", " << c.deg << " degrees");
    const auto m = soil_model({{c.criterion, 0, 20, pv(10, c.c, c.deg), pv(10, c.c, c.deg)}}, 2);
    const Out o = run(*m, c.criterion, 10.0);
    EXPECT_EQ(o.status, 0);
    EXPECT_GE(o.sideDriven, 0.0);
    EXPECT_NEAR(o.sideDriven, c.side, 1e-5);
  }
}

TEST(Ultfrd, InputValuesAndThresholds) {
  // Side friction of 0.5e-10 counts as missing, 1e-10 as given; a given tip value
  // leaves both tip defaults 0 with flag 0.
  auto given = [](double side, double tip) {
    SoilPointValues v = pv(60, 1000, 0, 0, 0, 0);
    v.SideFriction = side;
    v.TipResistance = tip;
    return v;
  };
  auto m = soil_model({{1, 0, 40, given(0.5e-10 * 144, 0), given(0.5e-10 * 144, 0)}});
  Out o = run(*m, 1, 120.0);
  EXPECT_EQ(o.sideFlag, 1);
  EXPECT_GT(o.sideDriven, 0.0);
  m = soil_model({{1, 0, 40, given(1e-10 * 144 * 1.0000001, 500), given(1e-10 * 144 * 1.0000001, 500)}});
  o = run(*m, 1, 120.0);
  EXPECT_EQ(o.sideFlag, 0);
  EXPECT_EQ(o.sideDriven, 0.0);
  EXPECT_EQ(o.sideDrilled, 0.0);
  EXPECT_EQ(o.tipFlag, 0);
  EXPECT_EQ(o.tipDriven, 0.0);
  EXPECT_EQ(o.tipDrilled, 0.0);
}

TEST(Ultfrd, AdhesionFactorEdges) {
  // gamma z = c gives psi = 1 and alpha = 0.5, which is not below 0.5: no substitution
  // (1 psi over 0.01 pci x 100 in); a little more strength gives alpha < 0.5 and, with
  // c below 3.47 psi, alpha = 1.
  const auto equal = soil_model({{1, -100.0 / 12, 40, pv(0.01 * 1728, 144.0), pv(0.01 * 1728, 144.0)}});
  EXPECT_DOUBLE_EQ(run(*equal, 1, 0.0).sideDriven, 0.5);
  const auto more = soil_model({{1, -100.0 / 12, 40, pv(0.01 * 1728, 144.0 * 1.01), pv(0.01 * 1728, 144.0 * 1.01)}});
  EXPECT_DOUBLE_EQ(run(*more, 1, 0.0).sideDriven, 1.01);
  // No strength and no unit weight: the ratio 0/0 takes the floor and the value stays finite.
  const auto empty = soil_model({{1, 0, 40, pv(0, 0), pv(0, 0)}});
  Out o = run(*empty, 1, 120.0);
  EXPECT_TRUE(std::isfinite(o.sideDriven));
  EXPECT_EQ(o.sideDriven, 0.0);
  // No unit weight with a strength: psi is infinite, alpha 0, or 1 below 3.47 psi.
  const auto weak = soil_model({{1, 0, 40, pv(0, 2 * 144.0), pv(0, 2 * 144.0)}});
  EXPECT_DOUBLE_EQ(run(*weak, 1, 120.0).sideDriven, 2.0);
  const auto strong = soil_model({{1, 0, 40, pv(0, 10 * 144.0), pv(0, 10 * 144.0)}});
  EXPECT_EQ(run(*strong, 1, 120.0).sideDriven, 0.0);
}

TEST(Ultfrd, LookupFailureEndsTheCall) {
  const auto m = soil_model({{1, 0, 10, pv(60, 1000), pv(60, 1000)}});
  Out o = run(*m, 1, 130.0);
  EXPECT_EQ(o.status, 25);
  EXPECT_EQ(o.sideFlag, -9);   // nothing set after the first lookup failed
  EXPECT_EQ(o.tipFlag, -9);
}

}  // namespace
}  // namespace pilecap
