// ENVCLR zeroes the running envelopes of piles 1..N (head arrays and every node row)
// at the start of the cases and of the combinations, and leaves the slots after the
// piles as they were.
#include <gtest/gtest.h>

#include <cmath>

#include "cases/caseloop.h"
#include "common/model.h"

namespace pilecap {
namespace {

TEST(Envclr, ZeroesThePilesAndKeepsTheSlotsAfterThem) {
  constexpr std::int32_t kPiles = 3;
  Model m;
  m.pileTables.PileCount = kPiles;
  m.pileAnalysis.size_results(kPiles + 1, 2);
  for (ResultSet* r : {&m.pileAnalysis.MinEnvelope, &m.pileAnalysis.MaxEnvelope}) {
    r->CapLoad.fill(5.0);
    for (std::int32_t p = 1; p <= r->slots; ++p) {
      for (std::int32_t a = 1; a <= HeadArrays; ++a) r->Head(a, p) = 7.0 * p + a;
      for (std::int32_t q = 1; q <= limits::NodeQuantities; ++q)
        for (std::int32_t row = 1; row <= r->rows; ++row) r->Node(q, row, p) = 11.0 * p + q + 0.5 * row;
    }
  }
  ENVCLR(m);
  for (const ResultSet* r : {&m.pileAnalysis.MinEnvelope, &m.pileAnalysis.MaxEnvelope}) {
    EXPECT_EQ(r->CapLoad[0], 0.0);
    for (std::int32_t p = 1; p <= r->slots; ++p) {
      const bool cleared = p <= kPiles;
      for (std::int32_t a = 1; a <= HeadArrays; ++a)
        ASSERT_EQ(r->Head(a, p), cleared ? 0.0 : 7.0 * p + a) << "pile " << p << " head " << a;
      for (std::int32_t q = 1; q <= limits::NodeQuantities; ++q)
        for (std::int32_t row = 1; row <= r->rows; ++row)
          ASSERT_EQ(r->Node(q, row, p), cleared ? 0.0 : 11.0 * p + q + 0.5 * row) << "pile " << p << " q " << q;
    }
  }
}

TEST(Envclr, KeepsANegativeZeroAfterThePiles) {
  // The slots after the piles are copied unless every bit of them is zero: -0 is kept.
  Model m;
  m.pileTables.PileCount = 1;
  m.pileAnalysis.size_results(2, 2);
  ResultSet& r = m.pileAnalysis.MaxEnvelope;
  r.Node(3, 1, 2) = -0.0;
  r.Head(4, 2) = -0.0;
  ENVCLR(m);
  EXPECT_TRUE(std::signbit(r.Node(3, 1, 2)));
  EXPECT_TRUE(std::signbit(r.Head(4, 2)));
}

}  // namespace
}  // namespace pilecap
