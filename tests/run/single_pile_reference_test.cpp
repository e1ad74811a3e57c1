// The shipped single-pile example (examples/single_pile) against an independent
// nonlinear reference: tools/reference/single_pile_softclay.py solves the same pile
// (Matlock soft clay p-y curves, static and cyclic; the beam-column with its axial load
// by Reese and Matlock's central differences, free head) in pure python, without the
// engine, and its output is checked in as tests/fixtures/references/single_pile_softclay.txt.
// The run goes through the engine's exported entry and is read back from the detail file
// (channel 14: Section A's head lines and node rows, lb and in), so the whole chain is
// under test: input units, the p-y curves, the beam-column with the axial force, the cap
// solution and the printed tables.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_dir.h"
#include "support/detail_file.h"

namespace pilecap::testing {
namespace {

// One solution of the reference: a case on one mesh.
struct Reference {
  int n = 0;
  double head = 0.0;  // head deflection, in
  double maxMoment = 0.0;  // largest |M|, signed, lb-in
  int maxNode = -1;
  double maxDepth = 0.0;  // in
  struct Row {
    int node;
    double depth, y, moment, reaction;
  };
  std::vector<Row> rows;  // every 5 ft

  double largest(double Row::*q) const {
    double m = 0.0;
    for (const Row& r : rows) m = std::max(m, std::fabs(r.*q));
    return m;
  }
};

// (case, n) -> reference, read from the checked-in table.
std::map<std::pair<int, int>, Reference> read_reference() {
  std::map<std::pair<int, int>, Reference> refs;
  std::ifstream in(fs::path(PILECAP_SOURCE_DIR) / "tests/fixtures/references/single_pile_softclay.txt");
  std::string line;
  Reference* cur = nullptr;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    if (tag == "CASE") {
      int c = 0, n = 0;
      s >> c >> n;
      cur = &refs[{c, n}];
      cur->n = n;
    } else if (cur == nullptr) {
      continue;
    } else if (tag == "HEAD") {
      s >> cur->head;
    } else if (tag == "MAXM") {
      s >> cur->maxMoment >> cur->maxNode >> cur->maxDepth;
    } else if (tag == "ROW") {
      Reference::Row r{};
      s >> r.node >> r.depth >> r.y >> r.moment >> r.reaction;
      cur->rows.push_back(r);
    } else {
      continue;
    }
    if (s.fail()) ADD_FAILURE() << "unreadable reference record: " << line;
  }
  return refs;
}

// Detail-file node quantities: deflection y1, moment about z (stored sign) and soil
// reaction in plane 1 (the plane of the lateral load along cap Y).
constexpr int kDeflection = 2, kMoment = 9, kReaction = 15;

// A reference case and the run that gives it: the example as shipped (cases 1 and 2),
// or its cyclic case at 60 kips (reference case 3). At 40 kips no node of case 2 passes
// 3 y50 = 3.6 in, where the cyclic curve leaves the parabola it shares with the static
// one, so the shipped cases alone never reach the cyclic branch; at 60 kips the top
// 10 ft do.
struct Check {
  int refCase;
  int detailCase;  // the load case of the run that the reference case stands for
  std::vector<std::pair<std::string, std::string>> edits;
};

void PrintTo(const Check& c, std::ostream* os) { *os << "reference case " << c.refCase; }

std::string label(const ::testing::TestParamInfo<Check>& i) { return "Case" + std::to_string(i.param.refCase); }

const std::vector<Check>& checks() {
  static const std::vector<Check> c = {
      {1, 1, {}},
      {2, 2, {}},
      {3, 2, {{"\n0. 40000. ", "\n0. 60000. "}}},
  };
  return c;
}

class SinglePileReference : public RunDir, public ::testing::WithParamInterface<Check> {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    const Check& c = GetParam();
    std::string text = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples/single_pile/single_pile.inp");
    for (const auto& [from, to] : c.edits) {
      const auto at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    spit(dir_ / "t.inp", text);
    write_names();
    ASSERT_EQ(run(), 0);
    std::vector<DetailSet> cases;
    for (const DetailSet& s : read_detail(dir_ / "t.detl"))
      if (s.heading.rfind("LOAD CASE :", 0) == 0) cases.push_back(s);
    ASSERT_EQ(cases.size(), 2u);
    ASSERT_EQ(cases[static_cast<std::size_t>(c.detailCase - 1)].piles.size(), 1u);
    pile_ = cases[static_cast<std::size_t>(c.detailCase - 1)].piles[0];
    ASSERT_EQ(pile_.rows.size(), 61u);
    const auto refs = read_reference();
    ASSERT_EQ(refs.count({c.refCase, 60}), 1u);
    ASSERT_EQ(refs.count({c.refCase, 600}), 1u);
    coarse_ = refs.at({c.refCase, 60});
    fine_ = refs.at({c.refCase, 600});
    ASSERT_EQ(coarse_.rows.size(), 13u);
    ASSERT_EQ(fine_.rows.size(), 13u);
  }

  // Table node of the largest |M|, the shallower one on a tie.
  std::size_t max_moment_node() const {
    std::size_t jmax = 0;
    for (std::size_t j = 0; j < pile_.rows.size(); ++j)
      if (std::fabs(pile_.node(kMoment, j)) > std::fabs(pile_.node(kMoment, jmax))) jmax = j;
    return jmax;
  }

  DetailPile pile_;
  Reference coarse_, fine_;
};

// Tolerances. The engine and the reference solve the same difference equations on the
// same mesh (h = 1 ft), so they differ only by where each stops iterating. The reference
// closes to 1e-12 in. The engine closes its secant iteration on the pile when no node
// moves by more than 1e-5 in between two solutions, and its cap iteration on 1e-5 in
// and rad (the example's tolerances); with p ~ y^(1/3) the secant iteration contracts
// slowly, so the error left at closure is a few times the last change. Observed: the
// deflections differ by at most 2.5e-5 in, the moments by 2.8e-5 of the largest moment,
// the soil reactions by 2.6e-4 of the largest reaction. The reactions differ most at the
// deep nodes where y is small: there the slope of the curve, p / (3 y), magnifies a
// deflection difference, and the engine prints the modulus of the previous solution
// times the last deflection.
// A fault in the curves or the beam-column moves the answer by much more: the axial
// load's P-delta term alone is 3.5 % of case 1's head deflection, a spring on the head
// node about as much, the cyclic branch 11 % of case 3's, J = 0 or a wrong eps50 tens
// of per cent.
constexpr double kDeflectionTol = 1e-4;  // in
constexpr double kMomentTol = 1e-4;      // of the case's largest |M|
constexpr double kReactionTol = 5e-4;    // of the case's largest |p|

TEST_P(SinglePileReference, EngineMatchesTheReferenceOnTheExampleMesh) {
  // Head deflection: the pile-top displacement along cap Y, and node 0 of the table.
  EXPECT_NEAR(pile_.head[2], coarse_.head, kDeflectionTol);
  EXPECT_NEAR(pile_.node(kDeflection, 0), coarse_.head, kDeflectionTol);

  // Largest |M| along the pile and its node.
  const double mScale = std::fabs(coarse_.maxMoment);
  const std::size_t jmax = max_moment_node();
  EXPECT_EQ(static_cast<int>(jmax), coarse_.maxNode);
  EXPECT_NEAR(pile_.node(kMoment, jmax), coarse_.maxMoment, kMomentTol * mScale);

  // Node rows every 5 ft.
  const double pScale = coarse_.largest(&Reference::Row::reaction);
  for (const Reference::Row& r : coarse_.rows) {
    SCOPED_TRACE("node " + std::to_string(r.node));
    const auto j = static_cast<std::size_t>(r.node);
    EXPECT_DOUBLE_EQ(pile_.rows.at(j).at(0), r.depth);
    EXPECT_NEAR(pile_.node(kDeflection, j), r.y, kDeflectionTol);
    EXPECT_NEAR(pile_.node(kMoment, j), r.moment, kMomentTol * mScale);
    EXPECT_NEAR(pile_.node(kReaction, j), r.reaction, kReactionTol * pScale);
  }
}

// The reference on a mesh ten times finer (h = 0.1 ft) is close to the continuum answer:
// from n = 600 to n = 1200 its head deflection moves by 0.2 %. Against it the example's
// mesh shows its discretisation error: the head deflection is larger by 3.5 %, 2.6 % and
// 1.9 % (cases 1, 2, 3), the largest moment by 2.6 %, 1.8 % and 1.3 %, the node rows lie
// within 2.8 % of each quantity's largest value. Nearly all of it comes from the head
// node on the ground, which carries no spring: on the example's mesh it stands for half
// a foot of surface soil. The engine is held to 5 % of the fine answer.
TEST_P(SinglePileReference, ExampleMeshIsWithinAFewPercentOfTheFineMesh) {
  constexpr double kMesh = 0.05;
  EXPECT_NEAR(pile_.head[2], fine_.head, kMesh * fine_.head);
  const std::size_t jmax = max_moment_node();
  EXPECT_NEAR(std::fabs(pile_.node(kMoment, jmax)), std::fabs(fine_.maxMoment), kMesh * std::fabs(fine_.maxMoment));
  // The largest moment lies at the same depth to within one increment of the example.
  EXPECT_NEAR(pile_.rows.at(jmax).at(0), fine_.maxDepth, 12.0);

  const double yScale = fine_.largest(&Reference::Row::y);
  const double mScale = fine_.largest(&Reference::Row::moment);
  const double pScale = fine_.largest(&Reference::Row::reaction);
  for (const Reference::Row& r : fine_.rows) {
    SCOPED_TRACE("depth " + std::to_string(r.depth));
    const auto j = static_cast<std::size_t>(std::lround(r.depth / 12.0));
    EXPECT_NEAR(pile_.node(kDeflection, j), r.y, kMesh * yScale);
    EXPECT_NEAR(pile_.node(kMoment, j), r.moment, kMesh * mScale);
    EXPECT_NEAR(pile_.node(kReaction, j), r.reaction, kMesh * pScale);
  }
}

INSTANTIATE_TEST_SUITE_P(Example, SinglePileReference, ::testing::ValuesIn(checks()), label);

}  // namespace
}  // namespace pilecap::testing
