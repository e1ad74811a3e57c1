// The flexibility route on real cap solutions: a linear group (four vertical piles of a
// chosen head stiffness at (+-60, +-60) in) solved one DOF at a time at two levels by
// CAPSOLV, each level's records written from its solution, then the stiffness table.
// For a linear group the table must give back the tangent the solution assembled, the
// stiffness reached by the other route.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "capsol/capsolv.h"
#include "capsol/flex_records.h"
#include "capstiff/capstrep.h"
#include "common/matvec6.h"
#include "flex_fixture.h"
#include "pile/piletrm.h"

namespace pilecap {
namespace {

using testing::FlexFiles;

// Piles of a fixed local stiffness (pile axes), lateral-rotational couplings included.
class LinearPiles final : public PileEvaluator {
 public:
  Matrix6 Kl{};
  LinearPiles() {
    const double diag[6] = {1e6, 5e4, 5e4, 1e6, 5e7, 5e7};
    for (int i = 1; i <= 6; ++i) Kl[m6(i, i)] = diag[i - 1];
    Kl[m6(2, 6)] = Kl[m6(6, 2)] = 1e6;
    Kl[m6(3, 5)] = Kl[m6(5, 3)] = -1e6;
  }
  void global(Model& m, std::int32_t p, Matrix6& K) {
    Matrix6 Ot, O, Rt, R, KR;
    PILETRM(m.pileTables, p, Ot, O, Rt, R);
    MATVEC6(KR.data(), Kl.data(), R.data(), 6);
    MATVEC6(K.data(), Rt.data(), KR.data(), 6);
  }
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace&, PileOutcome&) noexcept override {
    Matrix6 K;
    global(m, p, K);
    MATVEC6(F, K.data(), u, 1);
    for (int i = 0; i < 6; ++i) F[i] = -F[i];
  }
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double*, const double*, std::int32_t, std::int32_t,
               PileWorkspace&, PileOutcome&) noexcept override {
    global(m, p, K);
    for (double& v : K) v = -v;
  }
};

TEST(FlexibilityOfASolvedGroup, TableGivesBackTheAssembledStiffness) {
  FlexFiles f;
  Model& m = *f.m;
  m.runConstants.TolDeflection = 1e-14;
  m.pileTables.PileCount = 4;
  m.pileTables.size_piles(4);
  const double Y[4] = {60, 60, -60, -60}, Z[4] = {60, -60, 60, -60};
  for (std::size_t i = 0; i < 4; ++i) {
    m.pileTables.arrays.HeadY[i] = Y[i];
    m.pileTables.arrays.HeadZ[i] = Z[i];
    m.pileTables.arrays.Angle2[i] = std::numbers::pi / 2.0;
  }
  m.input.groupReductionFactors.reset(5);
  m.pileAnalysis.size_results(5, 10);
  m.solutionControl.Tolerance = 1e-12;
  m.solutionControl.StepFactor = 1.0;
  m.solutionControl.MinStepFactor = 0.1;
  m.solutionControl.MaxIterations = 50;
  for (int ch : {25, 26, 30}) m.files.Record[static_cast<std::size_t>(record_of_channel(ch))] = f.dir.path("c" + std::to_string(ch));
  m.files.Record[13] = f.dir.path("t.prog");
  m.files.Record[18] = f.dir.path("t.stop");
  m.files.Record[17] = f.dir.path("t.s13");
  LinearPiles piles;
  CapContext c;
  c.piles = &piles;

  const std::array<double, 6> load = {4e5, 4e4, 2e4, 1e6, -1e6, 2e6};
  const double levels[2] = {0.5, 1.0};
  Matrix6 tangent{};
  for (std::int32_t p = 1; p <= 6; ++p) {
    for (std::int32_t l = 1; l <= 2; ++l) {
      std::array<double, 6> work{};
      work[static_cast<std::size_t>(p - 1)] = levels[l - 1] * load[static_cast<std::size_t>(p - 1)];
      const std::array<double, 6> entry = work;
      std::int32_t status = 0;
      const CapSolution sol = CAPSOLV(m, c, CaseLabel{1, 1}, status, work);
      ASSERT_EQ(status, 0);
      ASSERT_EQ(sol.converged, 1.0);
      tangent = sol.K;
      flex_level_records(m, sol, false, entry.data(), p, l, 6);
    }
  }
  std::int32_t status = 0;
  CAPSTREP(m, 1, 0, 2, 6, levels, status);
  ASSERT_EQ(status, 0);
  // The stiffness on the detail file, both levels: -tangent (the tangent is that of the
  // piles' resisting forces) to the nine digits the records keep.
  const auto lines = f.lines(14);
  std::size_t tables = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("       N:", 0) != 0) continue;
    ++tables;
    for (int r = 1; r <= 6; ++r) {
      const auto row = testing::numbers(lines[i + 1 + static_cast<std::size_t>(r)], 1);
      ASSERT_EQ(row.size(), 6u);
      for (int j = 1; j <= 6; ++j) {
        const double e = -tangent[m6(r, j)];
        const double scale = std::sqrt(std::fabs(tangent[m6(r, r)] * tangent[m6(j, j)]));
        EXPECT_NEAR(row[static_cast<std::size_t>(j - 1)], e, 1e-6 * scale) << r << "," << j;
      }
    }
  }
  EXPECT_EQ(tables, 2u);
}

}  // namespace
}  // namespace pilecap
