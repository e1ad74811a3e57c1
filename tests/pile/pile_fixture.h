// A hand-built model of vertical piles in one soil layer, for the single-pile tests:
// US units, one property set of n increments over L with one prismatic section, one
// layer with a constant subgrade modulus k, user curves for the axial and torsional
// responses. Lengths in inches, forces in pounds.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/model.h"
#include "common/unit_labels.h"
#include "pile/outcome.h"
#include "pile/pnodes.h"
#include "pile/workspace.h"

namespace pilecap::testing {

struct PileInput {
  int piles = 1;
  int n = 100;
  double L = 1200.0;       // 100 ft
  double EI = 7.5e10;
  double D = 20.0;
  double I = 2500.0;
  double area = 314.159;
  double k = 50.0;         // pci
  double b = 20.0;         // the width the springs use: Es = k b
  double headToGround = -0.012;  // head 0.001 ft above the ground: every node sprung
  double layerBottom = 1320.0;   // 110 ft
  int conn = 2;
};

// Linear springs Es = k b at every node below the ground surface (0 at or above it).
class LinearSprings final : public PySprings {
 public:
  explicit LinearSprings(double kb) : kb_(kb) {}
  void moduli(Model& m, std::int32_t p, bool, const double* rho, const double*, const double*, double* Es,
              double* EsM, double* pr, std::int32_t&, PileOutcome&, KeptCurves&) noexcept override {
    const std::size_t s = pile_slot(p);
    const std::int32_t n = m.pileTables.GroupIncrements[set_slot(m.pileTables.PileGroupOf[s])];
    const double ground = m.pileTables.PileHeadDepth[s] + m.pileTables.arrays.HeadToGround[s];
    for (std::int32_t j = 1; j <= n + 1; ++j) {
      const double z = m.soilTables.nodes.NodeDepth(j, p) - ground;
      Es[j - 1] = z > 1e-6 ? kb_ : 0.0;
      EsM[j - 1] = 0.0;
      pr[j - 1] = Es[j - 1] * rho[j - 1];
    }
  }

 private:
  double kb_;
};

inline void set_curve(CurveTable& c, std::initializer_list<std::pair<double, double>> pts) {
  c.PointCount = static_cast<std::int32_t>(pts.size());
  int i = 0;
  for (auto [x, y] : pts) {
    c.X[static_cast<std::size_t>(i)] = x;
    c.Y[static_cast<std::size_t>(i)] = y;
    ++i;
  }
}

inline void build_piles(Model& m, const PileInput& s) {
  m.UnitSystem = 1;
  m.runStatus.AnalysisType = 3;
  m.runStatus.CurveExtendOption = 1;
  m.LlpIterLimit = 100;
  m.solutionControl.PileTolerance = 1e-9;
  m.runConstants.Pi = std::numbers::pi;
  m.runConstants.TolLoad = 1e-5;
  m.runConstants.TolDepth = 1e-6;
  m.runConstants.TolDeflection = 1e-14;
  m.pileAnalysis.caseFlags = CaseFlags{};

  PileTables& t = m.pileTables;
  t.PileCount = s.piles;
  t.size_piles(s.piles);
  t.size_sets(1);
  t.GroupIncrements[0] = s.n;
  t.GroupPileLength[0] = s.L;
  t.groupProps[0].SectionCount = 1;
  PileSectionProps& sp = t.sections[0].Props[0];
  sp.Top = 0.0;
  sp.Bottom = s.L;
  sp.EI1Top = sp.EI1Bot = sp.EI2Top = sp.EI2Bot = s.EI;
  sp.DiamTop = sp.DiamBot = s.D;
  sp.AreaTop = sp.AreaBot = s.area;
  sp.IzTop = sp.IzBot = sp.IyTop = sp.IyBot = s.I;
  t.sections[0].LookupEnd = 1.2 * s.L;
  for (int p = 1; p <= s.piles; ++p) {
    const std::size_t i = pile_slot(p);
    t.arrays.Angle2[i] = std::numbers::pi / 2.0;
    t.arrays.AxialFactor[i] = 1.0;
    t.arrays.HeadToGround[i] = s.headToGround;
    t.arrays.LsCurve[i] = 1;
    t.arrays.TrCurve[i] = 1;
    t.PileRowCount[i] = 1.0;
    t.PileGroupOf[i] = 1;
    t.flags.ConnZ[i] = s.conn;
    t.flags.ConnY[i] = s.conn;
  }

  SoilTables& soil = m.soilTables;
  soil.layers.LayerCount = 1;
  soil.layers.LayerTop[0] = 0.0;
  soil.layers.LayerBottom[0] = s.layerBottom;
  soil.layers.LayerCriterion[0] = 12;
  soil.profiles.PropertyCount = 2;
  soil.profiles.UnitWeightCount = 2;
  at(soil.profiles.PropertyDepth, 1) = 0.0;
  at(soil.profiles.PropertyDepth, 2) = s.layerBottom;
  at(soil.profiles.UnitWeightDepth, 1) = 0.0;
  at(soil.profiles.UnitWeightDepth, 2) = s.layerBottom;
  at(soil.values.SubgradeModulus, 1) = s.k;
  at(soil.values.SubgradeModulus, 2) = s.k;
  set_up_pile_nodes(m);

  m.pileAnalysis.size_results(s.piles + 1, s.n);
  CurveTables& ax = m.pileAnalysis.axialCurves;
  ax.UserCount = 1;
  ax.User.assign(1, CurveTable{});
  set_curve(ax.User[0], {{-1.0, -1e6}, {0.0, 0.0}, {1.0, 1e6}});
  CurveTables& tr = m.pileAnalysis.torqueCurves;
  tr.UserCount = 1;
  tr.User.assign(1, CurveTable{});
  set_curve(tr.User[0], {{-0.1, -1e9}, {0.0, 0.0}, {0.1, 1e9}});
}

}  // namespace pilecap::testing

namespace pilecap::testing {

// Makes the fixture's soil readable by the p-y frame (criterion 12, strength 0).
inline void prepare_frame(Model& m) {
  const int slots = m.pileTables.PileCount + 1;
  m.lateralSoil.size(slots);
  m.input.groupReductionFactors.reset(slots);
}

// Turns the fixture's layer into Matlock's soft clay: c = 600 psf, gamma = 50 pcf,
// e50 = 0.01.
inline void use_soft_clay(Model& m) {
  SoilTables& t = m.soilTables;
  t.layers.LayerCriterion[0] = 1;
  for (std::int32_t k = 1; k <= 2; ++k) {
    at(t.profiles.UnitWeight, k) = 50.0 / 1728.0;
    at(t.profiles.Strength, k) = 600.0 / 144.0;
    at(t.profiles.Strain, k) = 0.01;
  }
}

// One pile of n = 50 on that soft clay, static loading, resolved to 1e-10: nonlinear
// springs from one resultant deflection.
inline void soft_clay_piles(Model& m, int piles = 1) {
  PileInput s;
  s.n = 50;
  s.piles = piles;
  build_piles(m, s);
  prepare_frame(m);
  SETUNITS(m);
  m.runControl.LoadingOption = 1;
  m.solutionControl.PileTolerance = 1e-10;
  use_soft_clay(m);
}

}  // namespace pilecap::testing
