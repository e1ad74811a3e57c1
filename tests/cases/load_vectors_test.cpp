// The load of a combination at the origin (factored sums of the cases' equivalent loads,
// type-1 cases and factor 0 adding nothing, one case counted with each of its pairs) and
// what a load case of type 1 prescribes at its point of definition: the degrees of
// freedom taken by name, the flag choosing load or displacement (any non-zero flag a
// load), the scale factor on loads and displacements only, the plane run's three.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "cases/load_vectors.h"
#include "common/lceqld.h"
#include "common/model.h"

namespace pilecap {
namespace {

using Vec6 = std::array<double, 6>;

ConcentratedLoad force(double Fx, double Fy, double Fz, double X, double Y, double Z) {
  ConcentratedLoad q;
  q.Fx = Fx;
  q.Fy = Fy;
  q.Fz = Fz;
  q.X = X;
  q.Y = Y;
  q.Z = Z;
  return q;
}

// Case 1: Fx = 100 at (0, 1, 2). Case 2, scale 2: Fy = 10 at (5, 0, 0), Fz = 4 at (2, 3, 1).
// Case 3: the same loads as case 1 but of type 1.
std::unique_ptr<Model> three_cases(std::int32_t analysisType) {
  auto m = std::make_unique<Model>();
  m->runStatus.AnalysisType = analysisType;
  auto& cases = m->input.loadCaseTables.Case;
  cases.resize(3);
  cases[0].ScaleFactor = 1.0;
  cases[0].Loads = {force(100, 0, 0, 0, 1, 2)};
  cases[1].ScaleFactor = 2.0;
  cases[1].Loads = {force(0, 10, 0, 5, 0, 0), force(0, 0, 4, 2, 3, 1)};
  cases[2] = cases[0];
  cases[2].CaseType = 1;
  return m;
}

void expect_near6(const Vec6& got, const Vec6& want) {
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * (1.0 + std::fabs(want[k]))) << k;
}

TEST(LoadVectors, CombinationLoads) {
  struct Row {
    const char* name;
    std::vector<std::int32_t> cases;
    std::vector<double> factors;
    Vec6 load;
  };
  const Row rows[] = {
      {"case 1", {1}, {1.0}, {100, 0, 0, 0, 200, -100}},
      {"case 2", {2}, {1.0}, {0, 20, 8, 24, -16, 100}},
      {"factored", {1, 2}, {1.2, 1.6}, {120, 32, 12.8, 38.4, 214.4, 40}},
      {"type 1 adds nothing", {1, 3}, {1.0, 5.0}, {100, 0, 0, 0, 200, -100}},
      {"only type 1", {3}, {1.0}, {0, 0, 0, 0, 0, 0}},
      {"factor 0", {1, 2}, {1.0, 0.0}, {100, 0, 0, 0, 200, -100}},
      {"one case twice", {1, 1}, {1.0, 1.0}, {200, 0, 0, 0, 400, -200}},
      {"no pairs", {}, {}, {0, 0, 0, 0, 0, 0}},
  };
  auto m = three_cases(3);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LoadComb lm;
    lm.PairCase = r.cases;
    lm.PairFactor = r.factors;
    lm.PairCount = static_cast<std::int32_t>(r.cases.size());
    m->input.loadCombTables.Comb = {lm};
    Vec6 load;
    load.fill(7.0);
    LOADRES(*m, 1, load);
    expect_near6(load, r.load);
  }
  // One pair with factor 1.0 is the case's own load, bit for bit.
  m->input.loadCombTables.Comb[0].PairCase = {2};
  m->input.loadCombTables.Comb[0].PairFactor = {1.0};
  Vec6 comb{}, single{};
  LOADRES(*m, 1, comb);
  LCEQLD(*m, 2, single);
  EXPECT_EQ(comb, single);
}

TEST(LoadVectors, PlaneCombinationLoad) {
  auto m = three_cases(2);
  ConcentratedLoad q;  // (Fx, Fy, M) = (100, 10, 50) at (X, Y) = (2, 3)
  q.Fx = 100;
  q.Fy = 10;
  q.Mz = 50;
  q.X = 2;
  q.Y = 3;
  m->input.loadCaseTables.Case[0].Loads = {q};
  LoadComb lm;
  lm.PairCase = {1};
  lm.PairFactor = {1.0};
  m->input.loadCombTables.Comb = {lm};
  Vec6 load{};
  LOADRES(*m, 1, load);
  expect_near6(load, {100, 10, 0, 0, 0, -230});
}

// Scale 2, point (1, 2, 3); flags of X, Y, RZ, Z, RY, RX (the file's order) 1, 0, 1, 0, 0, 1.
std::unique_ptr<Model> point_case(std::int32_t analysisType) {
  auto m = std::make_unique<Model>();
  m->runStatus.AnalysisType = analysisType;
  LoadCase c;
  c.CaseType = 1;
  c.ScaleFactor = 2.0;
  c.DefinitionPoint = {1.0, 2.0, 3.0};
  c.Dof.X = {1, 0.1, 100};
  c.Dof.Y = {0, 0.2, 200};
  c.Dof.RZ = {1, 0.003, 300};
  c.Dof.Z = {0, 0.4, 400};
  c.Dof.RY = {0, 0.005, 500};
  c.Dof.RX = {1, 0.006, 600};
  m->input.loadCaseTables.Case = {c};
  return m;
}

struct DofRow {
  const char* name;
  std::int32_t analysisType;
  std::function<void(LoadCase&)> change;
  Vec6 load, loads, displacements;
  std::array<std::int32_t, 6> flags;
  std::array<double, 3> point;
};

TEST(LoadVectors, PrescribedDofs) {
  const DofRow rows[] = {
      {"spatial", 3, [](LoadCase&) {},
       {200, 0, 0, 1200, 600, 200}, {200, 0, 0, 1200, 0, 600}, {0, 0.4, 0.8, 0, 0.01, 0}, {1, 0, 0, 1, 0, 1}, {1, 2, 3}},
      {"flag 2 is a load", 3, [](LoadCase& c) { c.Dof.RX.LoadFlag = 2; c.Dof.X.LoadFlag = -1; },
       {200, 0, 0, 1200, 600, 200}, {200, 0, 0, 1200, 0, 600}, {0, 0.4, 0.8, 0, 0.01, 0}, {1, 0, 0, 1, 0, 1}, {1, 2, 3}},
      {"all displacements", 3, [](LoadCase& c) { for (auto* d : {&c.Dof.X, &c.Dof.Y, &c.Dof.Z, &c.Dof.RX, &c.Dof.RY, &c.Dof.RZ}) d->LoadFlag = 0; },
       {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0.2, 0.4, 0.8, 0.012, 0.01, 0.006}, {0, 0, 0, 0, 0, 0}, {1, 2, 3}},
      {"type 0", 3, [](LoadCase& c) { c.CaseType = 0; },
       {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0}},
      {"plane", 2, [](LoadCase&) {},
       {200, 0, 0, 0, 0, 200}, {200, 0, 600, 0, 0, 0}, {0, 0.4, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1}, {1, 2, 0}},
  };
  for (const DofRow& r : rows) {
    SCOPED_TRACE(r.name);
    auto m = point_case(r.analysisType);
    r.change(m->input.loadCaseTables.Case[0]);
    Vec6 load;
    load.fill(9.0);
    PrescribedDofs d;
    d.Loads.fill(9.0);
    d.Displacements.fill(9.0);
    d.Point.fill(9.0);
    d.Flags.fill(9);
    DOFLOADS(*m, 1, load, d);
    expect_near6(load, r.load);
    expect_near6(d.Loads, r.loads);
    expect_near6(d.Displacements, r.displacements);
    EXPECT_EQ(d.Flags, r.flags);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(d.Point[k], r.point[k]);
  }
}

}  // namespace
}  // namespace pilecap
