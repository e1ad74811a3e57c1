// A pile that answers with a number that is not finite, in both analyses: the attempt
// fails as a pile without closure does, the step is halved, and once it can be halved
// no more the case ends in "6 NO CONVERGENCE ON PILES" without a table; no NaN or
// infinity reaches a file, and the files are the same for any thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "plane_rows.h"
#include "support/cap_doubles.h"

namespace pilecap {
namespace {

struct Files {
  std::string stat, log, out, itr;
};

// Solves half the load per step down to a tenth on `threads` threads; the run's files.
template <class Run>
Files solve(Run& g, int threads) {
  auto& sc = g.m->solutionControl;
  sc.StepFactor = 0.5;
  sc.MinStepFactor = 0.1;
  sc.MaxIterations = 50;
  sc.Tolerance = 1e-4;
  g.m->runControl.RequestedThreads = threads;
  g.m->runControl.ThreadsAvailable = 4;
  std::int32_t status = 0;
  g.solve({4e5, 0, 0, 0, 0, 0}, status);
  EXPECT_EQ(status, 0);
  return {g.file("t.stat"), g.file("t.log"), g.file("t.out"), g.file("t.itr")};
}

// A spatial group whose piles' axial law answers `axial` (force and tangent at d).
Files spatial(int threads, std::function<void(double d, double& f, double& k)> axial) {
  doubles::Group g;
  g.piles.axial = std::move(axial);
  return solve(g, threads);
}

// Two plane rows whose axial force is `axial` (u1).
Files plane(int threads, std::function<double(double)> axial) {
  testing::Plane g({{0, 60, 0, 2}, {0, -60, 0, 2}});
  g.rows.axial = std::move(axial);
  return solve(g, threads);
}

TEST(NonFinitePileAnswers, FailThePileInBothAnalyses) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* label;
    std::function<Files(int threads)> run;
  };
  auto nanBeyond = [=](double d, double& f, double& k) { f = std::fabs(d) > 0.05 ? nan : 1e6 * d, k = 1e6; };
  auto infTangent = [=](double d, double& f, double& k) { f = 1e6 * d, k = std::fabs(d) > 0.05 ? inf : 1e6; };
  const Row rows[] = {
      {"spatial force NaN beyond 0.05", [=](int t) { return spatial(t, nanBeyond); }},
      {"spatial tangent infinite beyond 0.05", [=](int t) { return spatial(t, infTangent); }},
      {"plane force NaN beyond 0.05",
       [=](int t) { return plane(t, [=](double u) { return std::fabs(u) > 0.05 ? nan : 1e6 * u; }); }},
      {"plane force infinite from the start", [=](int t) { return plane(t, [=](double) { return -inf; }); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    std::map<int, Files> byThreads;
    for (int threads : {1, 3}) {
      const Files f = r.run(threads);
      EXPECT_EQ(f.stat, "    6 NO CONVERGENCE ON PILES   \n");
      EXPECT_NE(f.log.find("NO CLOSURE ON LATERAL PILE ANALYSIS"), std::string::npos);
      EXPECT_EQ(f.out.find("* TABLE L *"), std::string::npos);
      for (const std::string* text : {&f.log, &f.out, &f.itr})
        for (const char* bad : {"NaN", "nan", "Inf", "inf"}) EXPECT_EQ(text->find(bad), std::string::npos) << bad;
      byThreads[threads] = f;
    }
    EXPECT_EQ(byThreads[1].out, byThreads[3].out);
    EXPECT_EQ(byThreads[1].log, byThreads[3].log);
  }
}

}  // namespace
}  // namespace pilecap
