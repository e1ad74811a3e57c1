// The equivalent-stiffness file written by the spatial and plane writers and read back:
// every pile's head values and nodal springs come back from the text to its nine
// digits, each node once; a file that stops short or holds a word that is not a number
// ends the run with 95 naming its Names.dat record, and one without a matrix block is a
// point without stiffness.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capsol/stiffness_outcome.h"
#include "cases/eqstfrd.h"
#include "common/field_writers.h"
#include "common/run_files.h"
#include "support/input_run.h"

namespace pilecap {
namespace {

// Two piles of different property sets (3 and 5 increments) with values that take
// every form of the fields: negative, zero, large and small, the larger modulus in
// either direction.
struct EqkFile {
  std::unique_ptr<Model> m = std::make_unique<Model>();
  testing::TempDir dir;
  std::string path = dir.path("t.eqk");
  bool plane;
  const std::int32_t increments[2] = {3, 5};

  explicit EqkFile(bool isPlane) : plane(isPlane) {
    Model& mm = *m;
    mm.runStatus.AnalysisType = plane ? 2 : 3;
    PileTables& t = mm.pileTables;
    t.size_piles(2);
    t.size_sets(2);
    t.PileCount = 2;
    t.PileGroupOf = {1, 2, 0};
    t.GroupIncrements = {increments[0], increments[1]};
    mm.pileAnalysis.size_results(3, 5);
    mm.files.Record[static_cast<std::size_t>(record_of_channel(23))] = path;
    PileRowWork& w = mm.pileAnalysis.pileRowWork;
    for (std::int32_t p = 1; p <= 2; ++p) {
      const std::size_t s = pile_slot(p);
      w.AxialForce[s] = p == 1 ? -3456.78912 : 0.0;
      w.AxialStiffness[s] = 1.23456789e9 * p;
      w.TorsionStiffness[s] = 7.5e-4 * p;
      w.IncrementLength[s] = 12.0 * p + 0.125;
      for (std::int32_t j = 1; j <= increments[p - 1] + 1; ++j) {
        const std::int32_t r = ResultSet::row_of_node(j);
        w.NodeDistance(r, p) = w.IncrementLength[s] * (j - 1);
        w.Modulus1(r, p) = j % 2 == 1 ? 1000.0 * j + 0.5 : 2.5e-7;
        w.Modulus2(r, p) = j % 2 == 1 ? 999.0 : 3.21e11 / j;
      }
    }
  }
  // The file a point leaves: the case line, the cap matrix, then the writer's records.
  void write() {
    io::Channel& ch = m->channels[23];
    ASSERT_TRUE(ch.open_write(path));
    ch.write_line("LOAD CASE :     1");
    ch.write_line("     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    const int n = plane ? 3 : 6;
    for (int i = 1; i <= n; ++i) {
      WRBLNK(ch, 5);
      for (int j = 1; j <= n; ++j) WRREAL(ch, 19, 5, i == j ? -1.5e6 * i : 0.25 * (i - j));
      WREOL(ch);
    }
    if (plane)
      EQSTWR2D(*m);
    else
      EQSTWR(*m);
    ch.close();
  }
  std::string text() const {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void replace(const std::string& t) const { std::ofstream(path, std::ios::trunc) << t; }
  EqstfrdResult read(std::int32_t& status) {
    RunFileAccess files;
    return EQSTFRD(*m, files, status);
  }
};

TEST(EquivalentStiffnessFile, WrittenAndReadBack) {
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "plane" : "spatial");
    EqkFile f(plane);
    f.write();
    EquivStiffness& e = f.m->pileAnalysis.equivStiffness;
    // A node beyond a pile's last keeps what it held: the reader takes n + 1 nodes.
    for (std::int32_t p = 1; p <= 2; ++p) e.NodalSpring(f.increments[p - 1] + 2, p) = -1.0;
    std::int32_t status = 0;
    ASSERT_EQ(f.read(status), EqstfrdResult::Ok) << f.text();
    EXPECT_EQ(status, 0);
    const PileRowWork& w = f.m->pileAnalysis.pileRowWork;
    auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-8 * std::fabs(want)) << want; };
    for (std::int32_t p = 1; p <= 2; ++p) {
      SCOPED_TRACE(p);
      const std::size_t s = pile_slot(p);
      near(e.AxialForce[s], w.AxialForce[s]);
      near(e.AxialSpring[s], w.AxialStiffness[s]);
      near(e.TorsionSpring[s], plane ? 0.0 : w.TorsionStiffness[s]);
      const std::int32_t n = f.increments[p - 1];
      const double h = w.IncrementLength[s];
      for (std::int32_t j = 1; j <= n + 1; ++j) {
        const std::int32_t r = ResultSet::row_of_node(j);
        const double modulus = plane ? w.Modulus1(r, p) : std::max(w.Modulus1(r, p), w.Modulus2(r, p));
        near(e.NodalSpring(j, p), modulus * ((j == 1 || j == n + 1) ? 0.5 * h : h));
      }
      EXPECT_EQ(e.NodalSpring(n + 2, p), -1.0);
    }
  }
}

TEST(EquivalentStiffnessFile, ShortOrMalformedEndsTheRun) {
  // Line numbers of the spatial file: 1 case, 2 title, 3-8 matrix, pile 1 from 9 (its
  // head values at 11, its nodes at 14-17), pile 2 from 18.
  struct Row {
    const char* name;
    std::size_t line;         // 1-based line changed; 0: `replacement` added at the end
    const char* replacement;  // nullptr: the file ends before this line
    const char* reason;
  };
  const Row rows[] = {
      {"matrix cut", 6, nullptr, "a short or malformed matrix row (line 6)"},
      {"matrix row short", 4, "      1.0  2.0", "a short or malformed matrix row (line 4)"},
      {"no second pile", 18, nullptr, "no record of pile 2 (line 18)"},
      {"pile header wrong", 18, "* PILE ROW *     2", "no record of pile 2 (line 18)"},
      {"head not a number", 11, "       1.0x     2.0     3.0", "a short or malformed head line of pile 1 (line 11)"},
      {"increment missing", 13, "", "a short or malformed increment length of pile 1 (line 13)"},
      {"node line cut", 16, nullptr, "a short or malformed node line of pile 1 (line 16)"},
      {"node modulus missing", 15, "      12.125", "a short or malformed node line of pile 1 (line 15)"},
      {"a third pile", 0, "* PILE GROUP *     3", "more records than piles (line 29)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EqkFile f(false);
    f.write();
    std::istringstream in(f.text());
    std::string out, line;
    for (std::size_t k = 1; std::getline(in, line); ++k) {
      if (k == r.line && r.replacement == nullptr) break;
      out += (k == r.line ? std::string(r.replacement) : line) + "\n";
    }
    if (r.line == 0) out += std::string(r.replacement) + "\n";
    f.replace(out);
    std::int32_t status = 0;
    EXPECT_EQ(f.read(status), EqstfrdResult::Failed) << out;
    EXPECT_EQ(status, 95);
    ASSERT_EQ(f.m->error.detail.size(), 2u);
    EXPECT_EQ(f.m->error.detail[0], "    Names.dat RECORD 19: " + f.path);
    EXPECT_EQ(f.m->error.detail[1], std::string("    ") + r.reason);
  }
}

TEST(EquivalentStiffnessFile, CaseLineAloneIsAPointWithoutStiffness) {
  EqkFile f(false);
  f.replace("LOAD CASE :     1\n");
  std::int32_t status = 0;
  EXPECT_EQ(f.read(status), EqstfrdResult::NoMatrix);
  EXPECT_EQ(status, 0);
  // A file that cannot be opened is a failure of its record.
  f.m->files.Record[static_cast<std::size_t>(record_of_channel(23))] = f.dir.path("missing/t.eqk");
  EXPECT_EQ(f.read(status), EqstfrdResult::Failed);
  EXPECT_EQ(status, 95);
  EXPECT_EQ(f.m->error.detail.at(0), "    Names.dat RECORD 19: " + f.dir.path("missing/t.eqk"));
}

}  // namespace
}  // namespace pilecap
