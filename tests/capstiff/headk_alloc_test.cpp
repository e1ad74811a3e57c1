// The head model allocates nothing per pile (its trace aside): the global operator new
// of this binary counts what is allocated meanwhile.
#include <gtest/gtest.h>

#include "../pile/pile_fixture.h"
#include "capstiff/headk.h"
#include "support/counting_new.h"

namespace pilecap {
namespace {

TEST(HeadkAllocations, NoneOncePrepared) {
  Model m;
  testing::PileInput s;
  s.piles = 6;
  testing::build_piles(m, s);
  EquivStiffness& e = m.pileAnalysis.equivStiffness;
  for (int p = 1; p <= s.piles; ++p) {
    e.AxialSpring[pile_slot(p)] = e.TorsionSpring[pile_slot(p)] = 1e6;
    for (int j = 1; j <= s.n + 1; ++j) e.NodalSpring(j, p) = 12000.0;
  }
  std::array<double, 36> H{};
  g_news = 0;
  g_counting = true;
  for (int p = 1; p <= s.piles; ++p) HEADK(m, p, 1, H, nullptr);
  g_counting = false;
  EXPECT_EQ(g_news.load(), 0);
  EXPECT_EQ(H[0], 1e6);
  EXPECT_GT(H[7], 0.0);
}

}  // namespace
}  // namespace pilecap
