#include "common/matvec6.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace pilecap {
namespace {

using Mat = std::array<double, 36>;

double& at(Mat& a, int r, int c) { return a[static_cast<std::size_t>(r - 1 + 6 * (c - 1))]; }

Mat identity() {
  Mat a{};
  for (int i = 1; i <= 6; ++i) at(a, i, i) = 1.0;
  return a;
}

// A full matrix with distinct, non-representable entries so that any change of
// operation order or storage convention shows.
Mat dense() {
  Mat a{};
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) at(a, r, c) = 0.1 * r - 0.37 * c + 0.013 * r * c;
  return a;
}

std::vector<double> batch(int n) {
  std::vector<double> x(static_cast<std::size_t>(6 * n));
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 1.0 / (1.0 + static_cast<double>(i)) - 0.3;
  return x;
}

TEST(Matvec6, IdentityLeavesEveryVector) {
  const Mat a = identity();
  const auto x = batch(3);
  std::vector<double> y(x.size(), -7.0);
  MATVEC6(y.data(), a.data(), x.data(), 3);
  EXPECT_EQ(y, x);
}

TEST(Matvec6, SingleEntryRow2Column5) {
  Mat a{};
  a[25] = 1.0;  // position 26 counted from 1: row 2, column 5
  const auto x = batch(2);
  std::vector<double> y(x.size(), -7.0);
  MATVEC6(y.data(), a.data(), x.data(), 2);
  for (int k = 0; k < 2; ++k) {
    for (int r = 0; r < 6; ++r) {
      const double want = r == 1 ? x[static_cast<std::size_t>(6 * k + 4)] : 0.0;
      EXPECT_EQ(y[static_cast<std::size_t>(6 * k + r)], want) << "vector " << k << " row " << r;
    }
  }
}

TEST(Matvec6, NonPositiveCountLeavesOutputUntouched) {
  const Mat a = dense();
  const auto x = batch(1);
  for (std::int32_t n : {0, -1}) {
    std::vector<double> y(6, -7.0);
    MATVEC6(y.data(), a.data(), x.data(), n);
    EXPECT_EQ(y, std::vector<double>(6, -7.0)) << "n = " << n;
  }
}

TEST(Matvec6, InPlaceEqualsSeparateOutputBitForBit) {
  const Mat a = dense();
  const auto x = batch(4);
  std::vector<double> separate(x.size());
  MATVEC6(separate.data(), a.data(), x.data(), 4);
  std::vector<double> inplace = x;
  MATVEC6(inplace.data(), a.data(), inplace.data(), 4);
  EXPECT_EQ(0, std::memcmp(separate.data(), inplace.data(), separate.size() * sizeof(double)));
}

TEST(Matvec6, BatchOfColumnsGivesMatrixProduct) {
  // Small integers: every product and sum is exact, so the reference is a plain
  // matrix product whatever its order.
  Mat a{}, b{};
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 6; ++c) {
      at(a, r, c) = 10 * r + c;
      at(b, r, c) = r - 2 * c;
    }
  }
  Mat ab{};
  MATVEC6(ab.data(), a.data(), b.data(), 6);
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 6; ++c) {
      double s = 0.0;
      for (int k = 1; k <= 6; ++k) s += (10.0 * r + k) * (k - 2.0 * c);
      EXPECT_EQ(at(ab, r, c), s) << r << "," << c;
    }
  }
}

// Rounding of each product and the summing order are visible in the last bits.
TEST(Matvec6, ProductsRoundedSeparatelyAndSummedFromFirstColumn) {
  struct Case {
    const char* name;
    std::array<double, 6> row1;
    std::array<double, 6> x;
    double y1;
  };
  const Case cases[] = {
      // A fused multiply-add would give 9.020562075079397e-19.
      {"no contraction", {0.1, -0.01, 0, 0, 0, 0}, {0.1, 1, 0, 0, 0, 0}, 1.734723475976807e-18},
      // Summing from the last column would give 1.
      {"first column first", {1, 1e16, -1e16, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, 0.0},
  };
  for (const Case& c : cases) {
    Mat a{};
    for (int col = 1; col <= 6; ++col) at(a, 1, col) = c.row1[static_cast<std::size_t>(col - 1)];
    std::array<double, 6> y{};
    MATVEC6(y.data(), a.data(), c.x.data(), 1);
    EXPECT_EQ(y[0], c.y1) << c.name;
  }
}

TEST(Matvec6, SpanFormStopsAtTheShorterArray) {
  const Mat a = identity();
  const auto x = batch(3);
  std::vector<double> y(12, -7.0);  // room for two vectors only
  MATVEC6(std::span<double>(y), a, std::span<const double>(x), 3);
  EXPECT_EQ(std::vector<double>(y.begin(), y.end()), std::vector<double>(x.begin(), x.begin() + 12));
}

}  // namespace
}  // namespace pilecap
