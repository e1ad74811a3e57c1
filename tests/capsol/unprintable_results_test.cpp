// A converged case whose piles store a result that is not finite in the printing pass
// (a stress past the largest double, say) ends without results: its status line is
// the failure of piles, the runtime log and the results file carry the non-closure
// warning, nothing prints Infinity or NaN, the envelopes keep only finite values, and
// the next case starts outside the printing pass. Stored finite values report as
// before.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pile/result_store.h"
#include "plane_rows.h"
#include "support/cap_doubles.h"

namespace pilecap {
namespace {

// Passes every call on, and in the printing pass stores `stress` as the head stress of
// pile `bad` (every other pile stores 1.0).
class StoringPiles final : public PileEvaluator {
 public:
  StoringPiles(PileEvaluator& inner, std::int32_t bad, double stress) : inner_(inner), bad_(bad), stress_(stress) {}
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
            PileOutcome& out) noexcept override {
    inner_.head(m, p, F, u, ws, out);
    if (m.runStatus.SolutionPass == 1) store(m, p);
  }
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
               std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept override {
    inner_.tangent(m, p, K, u, dn, it, f, ws, out);
  }
  void row(Model& m, std::int32_t p, double* f, const double* u, const Matrix3& T, PileWorkspace& ws,
           PileOutcome& out) noexcept override {
    inner_.row(m, p, f, u, T, ws, out);
    if (m.runStatus.SolutionPass == 1) store(m, p);
  }

 private:
  void store(Model& m, std::int32_t p) {
    const double sigma = p == bad_ ? stress_ : 1.0;
    if (m.runStatus.AnalysisType == 2) {
      HDSTOR2D(m, p, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, sigma);
    } else {
      const double zero[6] = {};
      HDSTOR(m, p, sigma, zero, zero, zero, zero);
    }
  }
  PileEvaluator& inner_;
  std::int32_t bad_;
  double stress_;
};

struct Outcome {
  std::string stat, log, out, sum;
  bool reported = false;
  std::int32_t pass = -1;
  bool envelopesFinite = true;
};

template <class Run>
Outcome solve(Run& g, PileEvaluator& inner, double stress) {
  StoringPiles piles(inner, 2, stress);
  g.c.piles = &piles;
  g.m->input.envelopeControl.FirstCaseFlag = 2;  // an earlier case is in the envelopes
  std::int32_t status = 0;
  const CapSolution sol = g.solve({4e5, 1e4, 0, 0, 0, 0}, status);
  EXPECT_EQ(status, 0);
  Outcome o{g.file("t.stat"), g.file("t.log"), g.file("t.out"), g.file("t.sum"), sol.reported,
            g.m->runStatus.SolutionPass};
  const auto& a = g.m->pileAnalysis;
  for (const ResultSet* r : {&a.MinEnvelope, &a.MaxEnvelope})
    for (double v : r->HeadStore) o.envelopesFinite = o.envelopesFinite && std::isfinite(v);
  return o;
}

TEST(UnprintableResults, EndTheCaseWithoutResults) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const bool plane : {false, true}) {
    for (const double stress : {inf, -inf, nan, 1.0}) {
      SCOPED_TRACE(std::string(plane ? "plane" : "spatial") + ", stress " + std::to_string(stress));
      Outcome o;
      if (plane) {
        testing::Plane g({{0, 60, 0, 2}, {0, -60, 0, 2}});
        o = solve(g, g.rows, stress);
      } else {
        doubles::Group g;
        o = solve(g, g.piles, stress);
      }
      const bool finite = std::isfinite(stress);
      EXPECT_EQ(o.reported, finite);
      EXPECT_EQ(o.stat, finite ? "    1 ANALYSIS COMPLETED\n" : "    6 NO CONVERGENCE ON PILES   \n");
      EXPECT_EQ(o.log.find("NO CLOSURE ON LATERAL PILE ANALYSIS") != std::string::npos, !finite);
      EXPECT_EQ(o.out.find("NO CLOSURE ON LATERAL PILE ANALYSIS") != std::string::npos, !finite);
      if (!finite) {
        EXPECT_EQ(o.pass, 0);
      }
      EXPECT_TRUE(o.envelopesFinite);
      for (const std::string* text : {&o.log, &o.out, &o.sum})
        for (const char* bad : {"NaN", "Inf"}) EXPECT_EQ(text->find(bad), std::string::npos) << bad;
    }
  }
}

}  // namespace
}  // namespace pilecap
