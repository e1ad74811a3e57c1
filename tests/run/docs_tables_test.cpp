// docs/input.md and the program cannot drift apart: the code tables of the page (load
// types, loading and print options, head connections, soil criteria, elastic shapes with
// their AISC subtypes, nonlinear section types) are read from the page, typed into one small input whose cases are
// all skipped, and the echo must print each row's text for its code; and every whole input
// the page shows runs through the pilecap program to the status the page gives it.
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_dir.h"
#include "support/markdown_table.h"

namespace pilecap::testing {
namespace {

std::string page() { return source_text("docs/input.md"); }

// The body rows of the table whose heading line is `head`.
std::vector<std::vector<std::string>> table(const std::string& head) {
  std::istringstream in(page());
  std::vector<std::vector<std::string>> rows;
  bool inTable = false;
  for (std::string l; std::getline(in, l);) {
    if (!inTable) {
      inTable = l == head;
      continue;
    }
    if (l.empty() || l[0] != '|') break;
    if (l.rfind("|---", 0) == 0) continue;
    rows.push_back(markdown_cells(l));
  }
  EXPECT_FALSE(rows.empty()) << "no table under " << head;
  return rows;
}

// The first text in double quotes of a cell.
std::string quoted(const std::string& cell) {
  const auto a = cell.find('"');
  const auto b = cell.find('"', a + 1);
  if (a == std::string::npos || b == std::string::npos) return {};
  return cell.substr(a + 1, b - a - 1);
}

// The codes a row stands for: its number, or two codes outside the listed ones for "any other".
std::vector<int> codes_of(const std::string& cell, std::vector<int> others) {
  if (cell == "any other") return others;
  return {std::stoi(cell)};
}

struct Section {
  bool nonlinear = false;
  int code = 0;     // elastic shape code or nonlinear type
  int subtype = 0;  // AISC subtype
  int hFlag = 0;
  std::string text;
};

struct Layer {
  int code;
  std::string name;  // empty: no name line
};

struct CaseRow {
  int loadType;
  std::string loadName;
  int loading;
  std::string loadingText;
  int print;
  std::string printText;
};

std::string elastic_record(const Section& s) {
  std::ostringstream o;
  o << "0 0 " << s.code << " 0\n'X'\n24. 0. 0. 0. 0. 0. 0. 0.\n"
    << "0. 100. 5000. 5000. 0. 0. 0. 0. 29.0E6 0. 0\n"
    << s.subtype << " 0 0.5 0 0\n'AISC'\n";
  return o.str();
}

std::string nonlinear_record(const Section& s) {
  std::ostringstream o;
  o << "0 0 0 1\n'N'\n24. 100. 5000. 5000. 0. 0. 0. 29.0E6\n"
    << s.code << " 0. 0. 24. 0. 0. 0. 0. 0. 0. 0.\n"
    << "0. 4000. 29.0E6 60000. 0. 0. 1 " << s.hFlag << " 0 0\n'AISC'\n"
    << "0 0 0 0 0 0. 0. 0. 0. 0. 0\n0 0 0 0 0 0 0. 0. 0. 0.\n"
    << "0 0 0 0 0 0. 0. 0. 0. 0.\n0 0 0 0. 0.\n0 0 0 0 0 0 0 0 0. 0. 0.\n";
  return o.str();
}

// A plane run of one row in the top layer (a soft clay 10 ft deep), all cases skipped so
// that only the input is read, checked and echoed.
std::string codes_input(const std::vector<CaseRow>& cases, const std::vector<int>& connections,
                        const std::vector<Layer>& layers, const std::vector<Section>& sections) {
  std::ostringstream o;
  o << "CODE TABLES\nEVERY CODE OF DOCS/INPUT.MD\nOPTIONS\n1 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    << "PILE CAP\n3.0 4.0 2.0 0.0 0.0 0\nLOAD CASES\n" << cases.size() << " 0 0 0 0\n";
  for (const CaseRow& c : cases) {
    o << "0 0 0 " << c.loading << " 10 100 100\n1.0E-5 1.0E-5 1.0 0.1\nCASE\n"
      << c.loadType << " 0 0 0 0 0 0 0\n" << c.print << " 1 1.0 0 0.0 0.0 0 1 0\n0\n25*0\n0\n0\n0\n";
  }
  o << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOADS\n0\nPILE ARRANGEMENT\n" << connections.size() << "\n";
  for (std::size_t i = 0; i < connections.size(); ++i)
    o << connections[i] << " 3 1 0 1 0 0\n1.0E9 3.0 1. 1. 1.\n0. " << 4.5 * static_cast<double>(i) << " 0. 0.\n";
  o << "PILE PROPERTIES\n1\n1 1\n10 5.0 1\n0.0 5.0 1\n";
  o << "CROSS SECTIONS\n" << sections.size() + 1 << "\n";
  o << elastic_record({});
  for (const Section& s : sections) o << (s.nonlinear ? nonlinear_record(s) : elastic_record(s));
  o << "SOIL LAYERS\n" << layers.size() << "\n";
  double top = 0.0;
  for (const Layer& l : layers) {
    const double bottom = top + (top == 0.0 ? 10.0 : 2.0);
    // An elastic subgrade without a strength keeps its short name.
    const char* strength = l.code == 12 ? "0." : "500.";
    o << "1 " << l.code << "\n" << top << " " << bottom << "\n2 10\n";
    for (int k = 0; k < 2; ++k) o << "110. " << strength << " 30. 100. 1000. 0.01 50. 0. 0. 0.\n";
    top = bottom;
  }
  o << "GENERATED L-S CURVES\n0\nUSER L-S CURVES\n1\n1 3\n0. 0.\n100000. 0.25\n200000. 1.0\n"
    << "NONLINEAR SECTION DATA\n" << sections.size() + 1 << "\n";
  for (std::size_t i = 0; i <= sections.size(); ++i) o << "1 0\n";
  return o.str();
}

TEST_F(RunDir, DocsCodeTablesMatchTheEcho) {
  // Load types with their loading and print options, one skipped case per row.
  const auto loadTypes = table("| code | name |");
  const auto loadings = table("| code | echo | effect |");
  const auto prints = table("| code | echo | results file |");
  std::vector<CaseRow> cases;
  for (std::size_t i = 0; i < loadTypes.size(); ++i) {
    ASSERT_EQ(loadTypes[i].size(), 2u);
    for (int code : codes_of(loadTypes[i][0], {12, -1})) {
      const auto& ld = loadings[cases.size() % loadings.size()];
      const auto& pr = prints[cases.size() % prints.size()];
      cases.push_back({code, loadTypes[i][1], std::stoi(ld[0]), quoted(ld[1]), std::stoi(pr[0]), quoted(pr[1])});
    }
  }
  std::vector<int> connections;
  std::vector<std::string> connectionTexts;
  for (const auto& r : table("| code | echo | head |")) {
    connections.push_back(std::stoi(r[0]));
    connectionTexts.push_back(r[1]);
  }
  std::vector<Layer> layers;
  for (const auto& r : table("| code | name | values read | defaults |")) layers.push_back({std::stoi(r[0]), r[1]});
  std::vector<Section> sections;
  for (const auto& r : table("| code | AISC subtype | text |"))
    for (int sub : r[1].empty() ? std::vector<int>{0} : codes_of(r[1], {7}))
      sections.push_back({false, std::stoi(r[0]), sub, 0, r[2]});
  for (const auto& r : table("| type | text |")) {
    const int hFlag = r[0].find("H flag not 0") != std::string::npos ? 1 : 0;
    sections.push_back({true, std::stoi(r[0]), 0, hFlag, r[1]});
  }

  spit("t.inp", codes_input(cases, connections, layers, sections));
  write_names();
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto echo = lines_of("t.echo");

  // Cases: the load-type name, then the loading and the print-option lines, in case order.
  std::size_t c = 0;
  for (std::size_t i = 0; i < echo.size() && c < cases.size(); ++i) {
    if (echo[i].rfind("     LOAD TYPE    : ", 0) != 0) continue;
    const CaseRow& k = cases[c++];
    SCOPED_TRACE("load type " + std::to_string(k.loadType));
    EXPECT_EQ(trim_blanks(echo[i].substr(20)), k.loadName);
    bool loading = false, print = false;
    for (std::size_t j = i + 1; j < echo.size() && echo[j].rfind("     LOAD TYPE    : ", 0) != 0; ++j) {
      loading = loading || echo[j].find(k.loadingText) != std::string::npos;
      print = print || trim_blanks(echo[j]) == k.printText;
    }
    EXPECT_TRUE(loading) << k.loadingText;
    EXPECT_TRUE(print) << k.printText;
  }
  EXPECT_EQ(c, cases.size());

  // Pile rows: the connection text of TABLE D's first table.
  std::size_t head = 0;
  while (head < echo.size() && echo[head].find("GROUP   CONNECT") == std::string::npos) ++head;
  ASSERT_LT(head + connections.size(), echo.size());
  for (std::size_t i = 0; i < connections.size(); ++i)
    EXPECT_EQ(echo[head + 1 + i].substr(17, 3), connectionTexts[i]) << "connection " << connections[i];

  // Soil layers: the line after "LAYER n" names the criterion.
  std::size_t L = 0;
  for (std::size_t i = 0; i + 1 < echo.size() && L < layers.size(); ++i) {
    if (echo[i].rfind("         LAYER", 0) != 0) continue;
    const Layer& l = layers[L++];
    SCOPED_TRACE("criterion " + std::to_string(l.code));
    EXPECT_EQ(trim_blanks(echo[i + 1]), l.name);
  }
  EXPECT_EQ(L, layers.size());

  // Cross sections after the first (the pile's own): the type text.
  std::vector<std::string> types;
  for (const auto& l : echo)
    if (const auto at = l.find(" CROSS SECTION TYPE  :"); at != std::string::npos)
      types.push_back(trim_blanks(l.substr(at + 22)));
  ASSERT_EQ(types.size(), sections.size() + 1);
  for (std::size_t i = 0; i < sections.size(); ++i)
    EXPECT_EQ(types[i + 1], sections[i].text) << "shape " << sections[i].code << " subtype " << sections[i].subtype;
}

// Every ```inp block of the page is a whole input; the text before it says which status
// the run ends with ("... status N").
TEST_F(RunDir, DocsInputsEndWithTheirStatus) {
  const std::string text = page();
  const std::regex status(R"(status (\d+))");
  std::size_t from = 0, blocks = 0;
  while (true) {
    const auto start = text.find("```inp\n", from);
    if (start == std::string::npos) break;
    const auto end = text.find("```", start + 7);
    ASSERT_NE(end, std::string::npos);
    const std::string before = text.substr(from, start - from);
    int expected = -1;
    for (std::sregex_iterator it(before.begin(), before.end(), status), e; it != e; ++it)
      expected = std::stoi((*it)[1]);
    ++blocks;
    SCOPED_TRACE("input " + std::to_string(blocks));
    ASSERT_GE(expected, 0) << "no \"status N\" before the input";
    const fs::path dir = "doc" + std::to_string(blocks);
    fs::create_directory(dir);
    spit(dir / "doc.inp", text.substr(start + 7, end - start - 7));
    std::string out;
    EXPECT_EQ(run_host(dir / "doc.inp", out), expected) << out;
    EXPECT_NE(out.find("pilecap: status " + std::to_string(expected) + ":"), std::string::npos) << out;
    from = end + 3;
  }
  EXPECT_GE(blocks, 2u);
}

}  // namespace
}  // namespace pilecap::testing
