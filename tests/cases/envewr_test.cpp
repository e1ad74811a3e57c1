// The results writer of the spatial analysis on a hand-filled two-pile model (n = 4,
// h = 1 ft, US units): scratch records, detail tables, summary tables and their
// extremes, the envelope heading, thread invariance and a damaged scratch file.
// Expected texts are built from the layouts; the number texts are the gfortran ones.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cases/envewr.h"
#include "cases/envewr2d.h"
#include "cases/pile_report.h"
#include "cases/pile_summary.h"
#include "common/unit_labels.h"
#include "run/runmain.h"
#include "support/input_run.h"

namespace pilecap {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) out.push_back(line);
  return out;
}

// The fields of one block of the hand-checked heading table: name -> the texts between
// its bars ("pile": the three label lines and the rule; "q01".."q25": three lines;
// "depth": three lines and the rule).
std::map<std::string, std::vector<std::string>> golden_heads(const std::string& block) {
  std::ifstream in(PILECAP_SOURCE_DIR "/tests/common/unit_heads_golden.txt");
  std::map<std::string, std::vector<std::string>> out;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0) {
      inside = line == "== " + block;
      continue;
    }
    if (!inside || line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t at = line.find('|');
    const std::string name = line.substr(0, at);
    while (at != std::string::npos) {
      const std::size_t next = line.find('|', at + 1);
      if (next == std::string::npos) break;
      fields.push_back(line.substr(at + 1, next - at - 1));
      at = next;
    }
    out[name] = fields;
  }
  return out;
}

struct Writer {
  std::unique_ptr<Model> m = std::make_unique<Model>();
  testing::TempDir dir;
  static constexpr int kChannels[] = {14, 16, 18, 19, 30};

  explicit Writer(int piles = 2, int threads = 1) {
    Model& mm = *m;
    mm.UnitSystem = 1;
    mm.runStatus.AnalysisType = 3;
    SETUNITS(mm);
    SETHEADS(mm);
    mm.pileTables.PileCount = piles;
    mm.pileTables.size_piles(piles);
    mm.pileTables.size_sets(1);
    mm.pileTables.GroupIncrements[0] = 4;
    mm.pileTables.groupProps[0].IncrementLength = 12.0;
    mm.pileTables.PileGroupOf.assign(static_cast<std::size_t>(piles + 1), 1);
    for (int p = 1; p <= piles; ++p) mm.pileTables.arrays.LsCurve[pile_slot(p)] = 1;
    mm.pileAnalysis.size_results(piles + 1, 4);
    mm.runControl.RequestedThreads = threads;
    mm.runControl.ProcessorsForTest = 8;
    mm.runControl.AxialDistSwitch = 1;
    mm.files.Record[17] = dir.path("scratch");
    for (int c : kChannels) mm.channels[c].open_write(dir.path("ch" + std::to_string(c)));
    mm.input.loadCaseTables.Case.resize(1);
    mm.input.loadCaseTables.Running = 1;
    mm.input.loadCaseTables.Case[0].PrintFlags.fill(1);
    mm.input.caseListOptions.Cases.fill(1);
  }
  std::string file(int c) {
    m->channels[c].flush();
    return slurp(dir.path("ch" + std::to_string(c)));
  }
  std::string scratch() { return slurp(dir.path("scratch")); }
  ResultSet& cur() { return m->pileAnalysis.CaseResults; }
};

// The gfortran texts of the format checks.
constexpr const char* kG95833 = "  95833.    ";
constexpr const char* kG112500 = " 1.12500E+05";
constexpr const char* kG99999 = " 9.99995E+04";
constexpr const char* kG0 = "  0.0000    ";
constexpr const char* kG1234 = "  1.2346    ";
constexpr const char* kG1em105 = " 1.00000-105";

TEST(PileScratch, HeadRecordsInG125AndTheirReadBack) {
  Writer w(1);
  const double v[6] = {95833.33, 112500.0, 99999.5, 0.0, 1.234561, 1e-105};
  for (int k = 0; k < 6; ++k) w.cur().Head(k + 1, 1) = v[k];
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto rec = lines_of(w.scratch());
  ASSERT_EQ(rec.size(), 8u);
  const std::string expected = std::string("     ") + "     1" + "      " + kG95833 + "  " + kG112500 + "  " + kG99999 +
                               "  " + kG0 + "  " + kG1234 + "  " + kG1em105;
  EXPECT_EQ(rec[0], expected);
  // Record 6: the depth label and 25 depths of 0 (every quantity constant).
  std::string depths = "     x(FT) ";
  for (int q = 0; q < 25; ++q) depths += std::string("   ") + "     0.0000";
  EXPECT_EQ(rec[5], depths);

  std::vector<ScratchPile> piles;
  std::string reason;
  ASSERT_TRUE(parse_scratch(rec, 1, piles, reason)) << reason;
  const double back[6] = {95833.0, 112500.0, 99999.5, 0.0, 1.2346, 1e-105};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(piles[0].head[0][static_cast<std::size_t>(k)], back[k]) << k;
  EXPECT_EQ(piles[0].minLabel, "x(FT)");
}

TEST(PileScratch, FieldsAsAFormattedReadTakesThem) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"  95833.    ", true, 95833.0}, {" 1.12500E+05", true, 112500.0}, {" 0.10000-104", true, 1e-105},
      {"-0.95833E+05", true, -95833.0}, {"     9.0000", true, 9.0},     {" 1.00000-105", true, 1e-105},
      {"            ", false, 0.0},    {" 1.0E       ", false, 0.0},    {"  1.2x      ", false, 0.0},
      {"  -         ", false, 0.0},    {" 1.0+", false, 0.0},           {"***********", false, 0.0},
  };
  for (const Case& c : cases) {
    double v = -7.0;
    EXPECT_EQ(read_real_field(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(PileScratch, ShortOrDamagedFileEndsTheRunWith95) {
  for (int damage = 0; damage < 3; ++damage) {
    Writer w(2);
    std::int32_t status = 0;
    ENVEWR(*w.m, 0, 0, status);
    ASSERT_EQ(status, 0);
    auto rec = lines_of(w.scratch());
    ASSERT_EQ(rec.size(), 16u);
    if (damage == 0) rec.pop_back();                       // a record short
    if (damage == 1) rec[12].replace(20, 6, "ABCDEF");     // a value of pile 2 unreadable
    if (damage == 2) std::swap(rec[0], rec[8]);            // piles out of order
    std::vector<ScratchPile> piles;
    std::string reason;
    EXPECT_FALSE(parse_scratch(rec, 2, piles, reason)) << damage;
    EXPECT_FALSE(reason.empty());
  }
  // Through the writer: a pile whose records do not read back (a depth too wide for
  // its column) ends the run with 95, names the file and the record, and leaves the
  // summary unwritten; the scratch file still holds every record.
  Writer w(2);
  w.m->pileTables.groupProps[0].IncrementLength = 3.6e6;  // the tip 1.2e6 ft down
  for (int j = 0; j <= 4; ++j) w.cur().Node(2, ResultSet::row_of_node(j + 1), 2) = 5.0 - j;
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  EXPECT_EQ(status, 95);
  ASSERT_EQ(w.m->error.detail.size(), 2u);
  EXPECT_NE(w.m->error.detail[0].find("RECORD 17"), std::string::npos);
  EXPECT_NE(w.m->error.detail[1].find("RECORD 14: DEPTH UNREADABLE"), std::string::npos) << w.m->error.detail[1];
  EXPECT_EQ(lines_of(w.scratch()).size(), 16u);
  EXPECT_EQ(w.file(18).find("THE GLOBAL STRUCTURAL COORDINATE SYSTEM"), std::string::npos);
}

TEST(PileSummary, ExtremesFollowThePrintedTextAndTiesKeepTheLowerPile) {
  Writer w(3);
  // Column 1: 1.234561 and 1.234564 print alike, so pile 1 holds both extremes of
  // piles 1 and 2; pile 3 is smaller.
  w.cur().Head(1, 1) = 1.234561;
  w.cur().Head(1, 2) = 1.234564;
  w.cur().Head(1, 3) = -2.0;
  w.cur().Head(7, 2) = 95833.33;  // FOR. X
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto sum = lines_of(w.file(18));
  std::vector<std::string> piles;
  for (std::size_t k = 0; k < sum.size(); ++k)
    if (sum[k].rfind("       Pile N. ", 0) == 0) piles.push_back(sum[k]);
  ASSERT_GE(piles.size(), 4u);
  // Displacements: minimum of column 1 at pile 3, maximum at pile 1 (the tie);
  // the other columns are all 0 and keep pile 1.
  const std::string one = "     1       ";
  EXPECT_EQ(piles[0], std::string("       Pile N.     ") + "     3       " + one + one + one + one + "     1");
  EXPECT_EQ(piles[1], std::string("       Pile N.     ") + one + one + one + one + one + "     1");
  // Reactions: FOR. X maximum at pile 2.
  EXPECT_EQ(piles[3], std::string("       Pile N.     ") + "     2       " + one + one + one + one + "     1");
  const std::string all = w.file(18);
  EXPECT_NE(all.find("   9.5833E+04"), std::string::npos);
  // The case summary file has the titles and extreme rows but no pile rows.
  const std::string cs = w.file(30);
  EXPECT_NE(cs.find("* PILE TOP DISPLACEMENTS, GLOBAL *"), std::string::npos);
  EXPECT_NE(cs.find("* PILE TOP REACTIONS, LOCAL *"), std::string::npos);
  EXPECT_EQ(cs.find("STRESS,"), std::string::npos);
  for (const auto& line : lines_of(cs)) EXPECT_NE(line.rfind("          ", 0) == 0 && line.size() > 10 && line[10] != ' ', true) << line;
}

TEST(PileReport, DepthTableNodesForEachInterval) {
  struct Case {
    int every;
    std::vector<int> nodes;
  } cases[] = {{0, {0}}, {1, {0, 1, 2, 3, 4}}, {3, {0, 3}}, {9, {0, 4}}, {-2, {0}}};
  Writer w(1);
  PileWorkSet ws;
  form_work_set(*w.m, w.cur(), 1, ws);
  PrintFlags none{};
  for (const Case& c : cases) {
    ReportText t;
    DEPTHTAB(*w.m, none, c.every, ws, t);
    std::vector<std::string> expect;
    for (int j : c.nodes) expect.push_back(" " + std::string(12 - 6, ' ') + std::to_string(j) + ".0000");
    EXPECT_EQ(lines_of(t.text), expect) << c.every;
  }
}

TEST(PileReport, SelectionRules) {
  auto kept = [](PrintFlags f) {
    std::vector<int> q;
    for (int i = 0; i < 25; ++i)
      if (f[static_cast<std::size_t>(i)] > 0) q.push_back(i + 1);
    return q;
  };
  struct Case {
    int axial, sw, type, comb;
    std::vector<int> expect;
  } cases[] = {
      // A load case never keeps the ratios; a user curve drops the axial quantities.
      {1, 1, 3, 0, {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23}},
      {-1, 1, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
      {-1, 0, 3, 0, {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23}},
      {-1, 1, 2, 2, {1, 2, 5, 6, 9, 12, 15, 18, 19, 20, 22, 24, 25}},
      {1, 1, 3, 1, {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25}},
      // Plane, load case, user curve: all three clearings at once.
      {1, 1, 2, 0, {2, 9, 12, 15, 19, 20, 22}},
  };
  for (const Case& c : cases) {
    PrintFlags f;
    f.fill(1);
    prtsel_clear(f, c.axial, c.sw, c.type, c.comb);
    EXPECT_EQ(kept(f), c.expect) << c.axial << c.sw << c.type << c.comb;
  }
}

// The source of the flags: the running case's or combination's own flags for the
// current results, the envelope flags of the cases or of the combinations otherwise;
// the ratios only once a combination runs.
TEST(PileReport, SelectionTakesTheFlagsOfTheSetOfResults) {
  Writer w(1);
  auto flags_of = [](std::initializer_list<int> qs) {
    PrintFlags f{};
    for (int q : qs) f[static_cast<std::size_t>(q - 1)] = 1;
    return f;
  };
  InputTables& in = w.m->input;
  in.loadCaseTables.Case[0].PrintFlags = flags_of({2, 9, 24});
  in.caseListOptions.Cases = flags_of({3, 10, 25});
  in.loadCombTables.Comb.resize(1);
  in.loadCombTables.Comb[0].PrintFlags = flags_of({12, 25});
  in.caseListOptions.Combinations = flags_of({4, 11, 24});
  struct Case {
    int mode, comb;
    PrintFlags expect;
  } cases[] = {
      {0, 0, flags_of({2, 9})}, {1, 0, flags_of({3, 10})}, {0, 1, flags_of({12, 25})}, {1, 1, flags_of({4, 11, 24})}};
  for (const Case& c : cases) {
    w.m->pileAnalysis.caseFlags.CurrentComb = c.comb;
    EXPECT_EQ(PRTSEL(*w.m, c.mode, 1, 1, 3), c.expect) << c.mode << " " << c.comb;
  }
}

// One pile: every MINIMUM and MAXIMUM row of the summary repeats the pile's row, and
// every pile number is 1; so do the Min. and Max. rows of the extremes along the pile.
TEST(PileSummary, OnePileIsItsOwnMinimumAndMaximum) {
  Writer w(1);
  for (int k = 1; k <= 25; ++k) w.cur().Head(k, 1) = (k % 2 ? 1.0 : -1.0) * (1.5 * k + 0.25) * std::pow(10.0, k % 7 - 3);
  for (int q = 1; q <= 25; ++q)
    for (int j = 0; j <= 4; ++j) w.cur().Node(q, ResultSet::row_of_node(j + 1), 1) = std::sin(q + 0.7 * j) * std::pow(10.0, q % 5);
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto sum = lines_of(w.file(18));
  auto ones = [](const std::string& line, std::size_t columns) {
    std::istringstream s(line.substr(line.find("Pile N.") + 7));
    std::string t;
    std::size_t n = 0;
    while (s >> t) n += t == "1" ? 1 : 100;
    return n == columns;
  };
  int tables = 0, along = 0;
  for (std::size_t k = 3; k + 1 < sum.size(); ++k) {
    if (sum[k].rfind("       MINIMUM  ", 0) == 0) {
      ASSERT_LT(k + 3, sum.size());
      ++tables;
      const std::string row = sum[k - 2];
      ASSERT_EQ(row.rfind("          1     ", 0), 0u) << row;
      EXPECT_EQ(sum[k].substr(16), row.substr(16));
      EXPECT_EQ(sum[k + 2].rfind("       MAXIMUM  ", 0), 0u);
      EXPECT_EQ(sum[k + 2].substr(16), row.substr(16));
      const std::size_t columns = (row.size() - 16) / 13;
      EXPECT_TRUE(ones(sum[k + 1], columns)) << sum[k + 1];
      EXPECT_TRUE(ones(sum[k + 3], columns)) << sum[k + 3];
    }
    if (sum[k].rfind("      Min.", 0) == 0 || sum[k].rfind("      Max.", 0) == 0) {
      ++along;
      const std::string row = sum[k - 3];
      ASSERT_EQ(row.rfind("        1 ", 0), 0u) << row;
      EXPECT_EQ(sum[k].substr(10), row.substr(10));
      EXPECT_TRUE(ones(sum[k + 1], 17)) << sum[k + 1];
    }
  }
  EXPECT_EQ(tables, 5);
  EXPECT_EQ(along, 2);
}

// The depths of the extremes along a pile (n = 4, 1 ft apart): a constant quantity has
// both at the head, a tie keeps the shallower node.
TEST(PileScratch, DepthsOfTheExtremesAlongThePile) {
  Writer w(1);
  struct Case {
    int q;
    std::vector<double> nodes;
    double min, minDepth, max, maxDepth;
  } cases[] = {
      {20, {7.5e10, 7.5e10, 7.5e10, 7.5e10, 7.5e10}, 7.5e10, 0, 7.5e10, 0},
      {2, {5, 4, 3, 2, 1}, 1, 4, 5, 0},
      {9, {0, 3, 1, 3, -2}, -2, 4, 3, 1},
      {15, {2, -1, 5, -1, 0}, -1, 1, 5, 2},
      {1, {0, 0, 0, 0, 0}, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    for (int j = 0; j <= 4; ++j) w.cur().Node(c.q, ResultSet::row_of_node(j + 1), 1) = c.nodes[static_cast<std::size_t>(j)];
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  std::vector<ScratchPile> piles;
  std::string reason;
  ASSERT_TRUE(parse_scratch(lines_of(w.scratch()), 1, piles, reason)) << reason;
  const ScratchPile& p = piles[0];
  for (const Case& c : cases) {
    const std::size_t i = static_cast<std::size_t>(c.q - 1);
    EXPECT_DOUBLE_EQ(p.min[i], c.min) << c.q;
    EXPECT_DOUBLE_EQ(p.minDepth[i], c.minDepth) << c.q;
    EXPECT_DOUBLE_EQ(p.max[i], c.max) << c.q;
    EXPECT_DOUBLE_EQ(p.maxDepth[i], c.maxDepth) << c.q;
  }
}

TEST(ResultsWriter, SectionAAndTheTablesOfEveryPileInPileOrder) {
  Writer w(2);
  w.m->input.envelopeControl.CurrentPrintOption = 2;
  w.m->input.envelopeControl.CurrentPrintEvery = 3;
  // Table node 2 of pile 2 (the pile routines' node 3): deflection y (q 2) 0.15165161467922578, moment (q 9) -422439.753.
  w.cur().Node(2, ResultSet::row_of_node(3), 2) = 0.15165161467922578;
  w.cur().Node(9, ResultSet::row_of_node(3), 2) = -422439.753;
  w.cur().Node(2, ResultSet::row_of_node(5), 2) = 1e-60;
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto d = lines_of(w.file(14));
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < d.size(); ++k)
    if (d[k].rfind("* PILE GROUP *", 0) == 0) starts.push_back(k);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(d[starts[0]], "* PILE GROUP *     1");
  EXPECT_EQ(d[starts[1]], "* PILE GROUP *     2");
  const std::size_t s = starts[1];
  EXPECT_EQ(d[s + 1], "       * PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_EQ(d[s + 5], "        * EFFECTS FOR LATERALLY LOADED PILE *   ");
  // Selection row: user curves drop 1, 5, 6, 7, 8, 18; a load case drops 24, 25.
  EXPECT_EQ(d[s + 6], "        25    0    1    1    1    0    0    0    0    1    1    1    1    1    1    1    1    1"
                      "    0    1    1    1    1    1    0    0");
  // Node 2 (depth 24 in): depth, q 2 and q 3, then q 4 and q 9 .. in G16.8.
  const std::string node2 = d[s + 9];
  EXPECT_EQ(node2.substr(0, 6 + 16 * 2), std::string(6, ' ') + "   24.000000    " + "  0.15165161    ");
  EXPECT_EQ(node2.substr(6 + 16 * 4, 16), "  -422439.75    ");
  // 1e-60 prints as 0 on the detail file.
  EXPECT_EQ(d[s + 11].substr(6 + 16, 16), "   0.0000000    ");

  const std::string out = w.file(16);
  const auto first = out.find("       * PILE GROUP *     1");
  const auto second = out.find("       * PILE GROUP *     2");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // Print every 3 nodes of n = 4: the head and node 3.
  const auto o = lines_of(out.substr(second));
  std::size_t rows = 0;
  for (const auto& l : o)
    if (l.rfind("       0.0000", 0) == 0 || l.rfind("       3.0000", 0) == 0) ++rows;
  EXPECT_EQ(rows, 2u);
  // Channel 13: eight records per pile in pile order.
  const auto rec = lines_of(w.scratch());
  ASSERT_EQ(rec.size(), 16u);
  EXPECT_EQ(rec[8].substr(0, 11), "          2");
}

TEST(ResultsWriter, PrintOptionZeroWritesNothingPerPileOnTheResultsFile) {
  Writer w(2);
  w.m->input.envelopeControl.CurrentPrintOption = 0;
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(w.file(16), "");
  EXPECT_EQ(lines_of(w.scratch()).size(), 16u);
  EXPECT_NE(w.file(18).find("  MAXIMUM  "), std::string::npos);
}

TEST(ResultsWriter, EnvelopeHeadingAndCapTable) {
  Writer w(1);
  w.m->input.envelopeControl.CasePrintOption = 1;
  w.m->pileAnalysis.MaxEnvelope.CapLoad = {1000.0, 0, 0, 0, 0, 0};
  w.m->pileAnalysis.envelopeMembers = {{1}, {1}, {}, true};
  std::int32_t status = 0;
  ENVEWR(*w.m, 1, 2, status);
  ASSERT_EQ(status, 0);
  const auto st = lines_of(w.file(19));
  ASSERT_EQ(st.size(), 3u);
  EXPECT_EQ(st[0], "LOAD CASE ENV : 2");
  EXPECT_EQ(st[1], "      MAXIMUM ENVELOPE");
  EXPECT_EQ(st[2], "    1 CALCULATED AND PRINTED");
  const std::string out = w.file(16);
  EXPECT_NE(out.find("     LOAD CASE ENV : 2\n     CASE NAME     : MAXIMUM ENVELOPE\n"), std::string::npos);
  // VERT. LOAD: 8 blanks, then 1000 lb as a real of width 18 with 5 digits.
  EXPECT_NE(out.find("\n        " + std::string(11, ' ') + "1000.00"), std::string::npos);
  const auto d = lines_of(w.file(14));
  EXPECT_EQ(d[0], "LOAD CASE ENV : 2");
  EXPECT_EQ(d[1], "     * TABLE L *   COMPUTATION ON PILE CAP");
}

// An envelope covers the members that ended with results for their full load: when all
// analysed ones did it prints as before; when some ended without results, one line under
// its heading names those it covers; members with results for part of their load are
// named on a line of their own; when none is left, its heading, a note and status line 8,
// and no tables at all.
TEST(ResultsWriter, EnvelopeOverTheMembersThatEndedWithResults) {
  struct Row {
    const char* label;
    std::int32_t type, kind;
    std::vector<std::int32_t> analysed, withResults;
    std::vector<EnvelopeMembers::Partial> partial;
    std::vector<std::string> under;  // the lines under the heading
    bool tables;
  };
  const std::string none = "     NO LOAD COMBINATION ENDED WITH RESULTS";
  const Row rows[] = {
      {"every case", 3, 1, {1, 2, 4}, {1, 2, 4}, {}, {}, true},
      {"some cases", 3, 1, {1, 2, 3, 4, 5, 7}, {1, 3, 4, 5}, {}, {"     OVER LOAD CASES 1, 3-5 (NO RESULTS FROM 2, 7)"},
       true},
      {"plane, one combination left", 2, 2, {1, 2}, {2}, {}, {"     OVER LOAD COMBINATION 2 (NO RESULTS FROM 1)"}, true},
      {"two in a row", 3, 2, {1, 2, 3}, {1, 2}, {}, {"     OVER LOAD COMBINATIONS 1, 2 (NO RESULTS FROM 3)"}, true},
      {"no combination", 3, 2, {1}, {}, {}, {none + ": THE ENVELOPE HAS NO VALUES"}, false},
      {"plane, no case", 2, 1, {}, {}, {}, {"     NO LOAD CASE ENDED WITH RESULTS: THE ENVELOPE HAS NO VALUES"}, false},
      {"a case short of its load", 3, 1, {1, 2, 3}, {1, 3}, {{2, 0.6875}}, {"     NOT IN ENVELOPE: LOAD CASE 2 (68.75 %)"},
       true},
      {"plane, short and failed combinations", 2, 2, {1, 2, 3, 4}, {2}, {{1, 0.6875}, {3, 0.825}},
       {"     OVER LOAD COMBINATION 2 (NO RESULTS FROM 4)", "     NOT IN ENVELOPE: LOAD COMB. 1 (68.75 %), 3 (82.50 %)"},
       true},
      {"every combination short", 3, 2, {1, 2}, {}, {{1, 0.375}, {2, 0.99999}},
       {none + " FOR ITS FULL LOAD: THE ENVELOPE HAS NO VALUES",
        "     NOT IN ENVELOPE: LOAD COMB. 1 (37.50 %), 2 (100.00 %)"},
       false},
  };
  for (const Row& r : rows) {
    for (std::int32_t which : {1, 2}) {
      Writer w(2);
      w.m->runStatus.AnalysisType = r.type;
      w.m->input.envelopeControl.CasePrintOption = 1;
      w.m->input.envelopeControl.CombPrintOption = 1;
      w.m->pileAnalysis.envelopeMembers = {r.analysed, r.withResults, r.partial, true};
      std::int32_t status = 0;
      (r.type == 2 ? ENVEWR2D : ENVEWR)(*w.m, r.kind, which, status);
      ASSERT_EQ(status, 0) << r.label;
      const std::string word = r.kind == 1 ? "CASE" : "COMB.";
      const std::string head = "     LOAD " + word + " ENV : " + std::to_string(which);
      for (int c : {16, 18}) {
        const auto lines = lines_of(w.file(c));
        ASSERT_GE(lines.size(), 5 + r.under.size()) << r.label << c;
        EXPECT_EQ(lines[3], head) << r.label << c;
        for (std::size_t i = 0; i < r.under.size(); ++i) EXPECT_EQ(lines[5 + i], r.under[i]) << r.label << c;
        const std::size_t next = 5 + r.under.size();
        if (next < lines.size()) {
          EXPECT_EQ(lines[next], "") << r.label << c;
        }
        EXPECT_EQ(w.file(c).find("TABLE L") != std::string::npos, r.tables) << r.label << c;
        if (c == 16) {
          EXPECT_EQ(w.file(c).find("* PILE GROUP *") != std::string::npos, r.tables) << r.label;
        }
      }
      // The note without its margin and its tail.
      const std::string note = r.under.empty() ? "" : r.under[0].substr(5, r.under[0].find(':') - 5);
      const auto st = lines_of(w.file(19));
      ASSERT_EQ(st.size(), 3u) << r.label;
      EXPECT_EQ(st[2], r.tables ? "    1 CALCULATED AND PRINTED" : "    8 " + note) << r.label;
      const auto d = lines_of(w.file(14));
      ASSERT_GE(d.size(), 2u) << r.label;
      EXPECT_EQ(d[1], r.tables ? "     * TABLE L *   COMPUTATION ON PILE CAP" : r.under[0].substr(5)) << r.label;
      if (!r.tables) {
        EXPECT_EQ(d.size(), 2u) << r.label;
      }
      EXPECT_EQ(w.file(30).empty(), !r.tables) << r.label;
      EXPECT_EQ(std::ifstream(w.dir.path("scratch")).good(), r.tables) << r.label;
    }
  }
}

TEST(ResultsWriter, SameBytesForOneTwoAndEightThreads) {
  std::vector<std::string> ref;
  for (int threads : {1, 2, 8}) {
    Writer w(150, threads);
    w.m->input.envelopeControl.CurrentPrintOption = 2;
    w.m->input.envelopeControl.CurrentPrintEvery = 1;
    for (int p = 1; p <= 150; ++p)
      for (int q = 1; q <= 25; ++q)
        for (int j = 0; j <= 4; ++j) w.cur().Node(q, ResultSet::row_of_node(j + 1), p) = std::sin(p * 0.7 + q * 1.3 + j);
    std::int32_t status = 0;
    ENVEWR(*w.m, 0, 0, status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> files{w.scratch()};
    for (int c : {14, 16, 18, 30}) files.push_back(w.file(c));
    if (ref.empty()) ref = files;
    else EXPECT_EQ(files, ref) << threads;
    EXPECT_LE(w.m->runControl.ThreadsUsedRun, 2);
  }
}

// The rows a pile forms beside its read-back are those the tables would form from its
// values, table by table, in both forms and with a partial selection of quantities.
TEST(PileSummary, RowsFormedInTheLoopAreTheTablesRows) {
  Writer w(1);
  for (int k = 1; k <= 25; ++k) w.cur().Head(k, 1) = 1.5 * k - 7.0;
  for (int q = 1; q <= 25; ++q)
    for (int j = 1; j <= 5; ++j) w.cur().Node(q, ResultSet::row_of_node(j), 1) = (q % 3 - 1) * j * 0.37;
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  PrintFlags some{};
  for (std::size_t q = 0; q < some.size(); q += 3) some[q] = 1;
  for (bool plane : {false, true}) {
    std::vector<ScratchPile> piles;
    std::string reason;
    ASSERT_TRUE(parse_scratch(lines_of(w.scratch()), 1, piles, reason)) << reason;
    ScratchPile formed = piles[0];
    form_summary_rows(formed, some, plane);
    for (auto [g, i] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}}) {
      if (plane && g == 2 && i == 3) continue;
      ReportText fresh, kept;
      append_summary_row(fresh, piles[0], g, i, some, plane);
      append_summary_row(kept, formed, g, i, some, plane);
      EXPECT_FALSE(fresh.text.empty());
      EXPECT_EQ(kept.text, fresh.text) << plane << " " << g << "," << i;
    }
  }
}

// All 25 node quantities selected: the channel 30 heading and the "Min." rows run past
// 300 characters, and the end report's copy puts them on the summary file whole. Pile 1
// holds q at every node, pile 2 -q, so every minimum is -q at pile 2.
TEST(PileSummary, FullWidthRowsReachTheSummaryFileWhole) {
  Writer w(2);
  for (int q = 1; q <= 25; ++q)
    for (int j = 1; j <= 5; ++j) {
      w.cur().Node(q, ResultSet::row_of_node(j), 1) = q;
      w.cur().Node(q, ResultSet::row_of_node(j), 2) = -q;
    }
  std::int32_t status = 0;
  ENVEWR(*w.m, 0, 0, status);
  ASSERT_EQ(status, 0);
  std::vector<ScratchPile> piles;
  std::string reason;
  ASSERT_TRUE(parse_scratch(lines_of(w.scratch()), 2, piles, reason)) << reason;
  w.file(30);
  const std::size_t before = lines_of(w.file(30)).size();
  PrintFlags all;
  all.fill(1);
  TOPTAB(*w.m, 3, 1, piles, all);

  // Written from the layouts: the pile column (blanks 3 and a 6-character label in 8
  // columns; the label's first line, then blanks, then its rule), then each quantity in
  // 12 columns, its three heading lines and the depth rule, line end. The headings are
  // those of the hand-checked table of the US spatial run.
  const auto heads = golden_heads("US spatial");
  ASSERT_EQ(heads.size(), 28u) << "heading table not found";
  std::vector<std::string> expect(1, " ");
  for (int r = 1; r <= 4; ++r) {
    std::string l = "   ";
    const std::vector<std::string>& pile = heads.at("pile");
    l += " " + (r == 4 ? pile[3] : pile[r == 1 ? 0 : 1]) + " ";
    for (int q = 1; q <= 25; ++q) {
      const std::string key = q < 10 ? "q0" + std::to_string(q) : "q" + std::to_string(q);
      l += " " + (r == 4 ? heads.at("depth")[3] : heads.at(key)[static_cast<std::size_t>(r - 1)]) + " ";
    }
    expect.push_back(l + " ");
  }

  std::string mins = "      Min.", pileRow = "   Pile N.  ";
  for (int q = 1; q <= 25; ++q) {
    const std::string v = q < 10 ? "-" + std::to_string(q) + ".0000" : "-" + std::to_string(q) + ".000";
    mins += std::string(12 - v.size(), ' ') + v;
    pileRow += "     2      ";
  }
  expect.push_back(mins + " ");
  expect.push_back(pileRow + " ");
  const auto cs = lines_of(w.file(30));
  ASSERT_EQ(cs.size(), before + expect.size());
  for (std::size_t k = 0; k < expect.size(); ++k) EXPECT_EQ(cs[before + k], expect[k]) << k;
  EXPECT_GT(expect[1].size(), 300u);
  EXPECT_GT(mins.size(), 300u);

  // The end report appends the case summary file to the summary file; each line keeps
  // its text up to its last non-blank character and ends with one blank.
  w.m->files.Record[8] = w.dir.path("ch18");
  w.m->files.Record[26] = w.dir.path("ch30");
  ENDREP(*w.m, status);
  const std::string sum = slurp(w.dir.path("ch18"));
  for (std::size_t k = 1; k < expect.size(); ++k) {
    std::string l = expect[k];
    l.erase(l.find_last_not_of(' ') + 1);
    EXPECT_NE(sum.find("\n" + l + " \n"), std::string::npos) << "line " << k << " of " << l.size() << " characters";
  }
}

}  // namespace
}  // namespace pilecap
