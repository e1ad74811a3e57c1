// Gauss-Jordan inversion with full pivoting, and the thread-count rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "capsol/matinv.h"
#include "common/pile_loop.h"


namespace pilecap {
namespace {

// Row-major literal to column-major storage with leading dimension n.
std::vector<double> colmajor(int n, std::initializer_list<double> rows) {
  std::vector<double> a(static_cast<std::size_t>(n * n));
  int idx = 0;
  for (double v : rows) {
    const int i = idx / n, j = idx % n;
    a[static_cast<std::size_t>(i + j * n)] = v;
    ++idx;
  }
  return a;
}

TEST(Matinv, SmallCasesInvertExactlyOrReportSingularity) {
  struct Row {
    const char* label;
    int n;
    std::vector<double> a;
    int flag;
    std::vector<double> inverse;  // empty: not checked
  };
  const Row rows[] = {
      {"diagonal", 3, colmajor(3, {2, 0, 0, 0, 4, 0, 0, 0, 8}), 0, colmajor(3, {0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125})},
      {"swap", 2, colmajor(2, {0, 1, 1, 0}), 0, colmajor(2, {0, 1, 1, 0})},
      {"two swaps", 3, colmajor(3, {0, 0, 1, 0, 2, 0, 4, 0, 0}), 0, colmajor(3, {0, 0, 0.25, 0, 0.5, 0, 1, 0, 0})},
      {"zero row", 3, colmajor(3, {1, 2, 3, 0, 0, 0, 4, 5, 7}), 1, {}},
      {"zero column", 3, colmajor(3, {1, 0, 3, 2, 0, 5, 4, 0, 7}), 1, {}},
      {"rank one", 2, colmajor(2, {1, 2, 2, 4}), 1, {}},
      {"all NaN", 2, colmajor(2, {NAN, NAN, NAN, NAN}), 1, {}},
      {"one NaN", 2, colmajor(2, {1, NAN, 0, 1}), 1, {}},
      {"infinite entry", 2, colmajor(2, {INFINITY, 1, 1, 1}), 1, {}},
      {"exactly singular literals", 3, colmajor(3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 1, {}},
  };
  for (const auto& r : rows) {
    auto a = r.a;
    std::int32_t flag = -1;
    MATINV(a.data(), r.n, r.n, flag);
    EXPECT_EQ(flag, r.flag) << r.label;
    if (!r.inverse.empty()) {
      EXPECT_EQ(a, r.inverse) << r.label;
    }
  }
}

// Only exact zeros count: the same singular matrix scaled by 0.1 passes with a
// round-off "inverse", which is finite.
TEST(Matinv, RoundOffSingularMatrixIsNotFlagged) {
  auto a = colmajor(3, {0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001, 0.7000000000000001, 0.8, 0.9});
  std::int32_t flag = -1;
  MATINV(a.data(), 3, 3, flag);
  EXPECT_EQ(flag, 0);
  for (double v : a) EXPECT_TRUE(std::isfinite(v));
}

TEST(Matinv, IdentityAndEmptyAreLeftAlone) {
  std::vector<double> id(36, 0.0);
  for (int i = 0; i < 6; ++i) id[static_cast<std::size_t>(i * 7)] = 1.0;
  auto a = id;
  std::int32_t flag = -1;
  MATINV(a.data(), 6, 6, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(a, id);
  std::vector<double> b = {3.0};
  MATINV(b.data(), 0, 1, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(b[0], 3.0);
  std::vector<double> big(51 * 51, 1.0);
  MATINV(big.data(), 51, 51, flag);
  EXPECT_EQ(flag, 1);
}

// Random well-conditioned matrices of the callers' sizes, stored inside a larger
// leading dimension: A times its inverse is the identity, and the padding rows are untouched.
TEST(Matinv, InverseTimesMatrixIsIdentity) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n : {3, 6, 12}) {
    const int m = n + 2;
    std::vector<double> a(static_cast<std::size_t>(m * n));
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) a[static_cast<std::size_t>(i + j * m)] = i < n ? u(gen) + (i == j ? 4.0 : 0.0) : 99.0;
    auto inv = a;
    std::int32_t flag = -1;
    MATINV(inv.data(), n, m, flag);
    ASSERT_EQ(flag, 0) << n;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int k = 0; k < n; ++k) s += a[static_cast<std::size_t>(i + k * m)] * inv[static_cast<std::size_t>(k + j * m)];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13) << n << " " << i << " " << j;
      }
      for (int pad = n; pad < m; ++pad) EXPECT_EQ(inv[static_cast<std::size_t>(pad + i * m)], 99.0);
    }
  }
}

TEST(ThreadRule, CountFollowsRequestProcessorsAndItems) {
  struct Row {
    int requested, processors, items;
    bool cap;
    int expect;
  };
  const Row rows[] = {
      {0, 8, 100, false, 6}, {0, 4, 100, false, 2}, {0, 3, 100, false, 2}, {0, 2, 100, false, 1},
      {0, 1, 100, false, 1}, {3, 8, 100, false, 3}, {16, 8, 100, false, 8}, {0, 8, 4, false, 4},
      {0, 8, 100, true, 2},  {1, 8, 100, true, 1},  {0, 8, 0, false, 1},   {-3, 8, 20, false, 6},
      {4, 8, 2, false, 2},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(thread_count(r.requested, r.processors, r.items, r.cap), r.expect)
        << r.requested << " " << r.processors << " " << r.items << " " << r.cap;
  }
}

TEST(ThreadRule, RaisesThreadsUsedWordsOnly) {
  Model m;
  m.runControl.ThreadsUsedPhase = 1;
  m.runControl.ThreadsUsedRun = 3;
  m.runControl.RequestedThreads = 2;
  const int expect = thread_count(2, available_processors(), 100, false);
  EXPECT_EQ(apply_thread_rule(m, 100, false), expect);
  EXPECT_EQ(m.runControl.ThreadsUsedPhase, std::max(1, expect));
  EXPECT_EQ(m.runControl.ThreadsUsedRun, std::max(3, expect));
}

}  // namespace
}  // namespace pilecap
