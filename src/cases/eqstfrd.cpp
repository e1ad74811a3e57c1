#include "cases/eqstfrd.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cases/pile_summary.h"
#include "common/run_files.h"
#include "common/status_messages.h"

namespace pilecap {

namespace {

// The numbers of one line, blank-separated; false when a token is not a number.
bool numbers(const std::string& line, std::vector<double>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    double v = 0.0;
    if (!read_real_field(std::string_view(line).substr(i, j - i), v)) return false;
    out.push_back(v);
    i = j;
  }
  return true;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \r") - b + 1);
}

}  // namespace

EqstfrdResult EQSTFRD(Model& m, RunFileAccess& files, std::int32_t& status) {
  const int record = record_of_channel(23);
  const std::string path = m.files.name(record);
  auto fail = [&](const std::string& reason) {
    m.fail(status, kStatusRunFile, {"    Names.dat RECORD " + std::to_string(record) + ": " + path, "    " + reason});
    return EqstfrdResult::Failed;
  };
  io::Channel& ch = m.channels[23];
  ch.close();
  if (path.empty() || !ch.open_read(path)) return fail("the equivalent-stiffness file cannot be read back");
  std::vector<std::string> lines;
  std::string text, line;
  while (ch.read_line(line)) {
    text += line;
    text += '\n';
    lines.push_back(line);
  }
  ch.close();
  files.equivalent_stiffness(m, text);

  // A solution that did not reach its matrix leaves the case line alone.
  if (lines.size() < 2 || trimmed(lines[1]) != "* EQV. STIFFNESS MATRIX AT ORIGIN *") return EqstfrdResult::NoMatrix;

  const bool plane = m.runStatus.AnalysisType == 2;
  const std::size_t dofs = plane ? 3 : 6;
  std::size_t at = 2;
  std::vector<double> v;
  // The next line as at least `count` numbers.
  auto next = [&](std::size_t count) -> bool {
    if (at >= lines.size() || !numbers(lines[at], v) || v.size() < count) return false;
    ++at;
    return true;
  };
  auto where = [&](const std::string& what) {
    return what + " (line " + std::to_string(at + 1) + ")";
  };
  for (std::size_t i = 0; i < dofs; ++i)
    if (!next(dofs)) return fail(where("a short or malformed matrix row"));

  PileTables& t = m.pileTables;
  EquivStiffness& e = m.pileAnalysis.equivStiffness;
  for (std::int32_t p = 1; p <= t.PileCount; ++p) {
    const std::size_t s = pile_slot(p);
    const std::int32_t n = t.GroupIncrements[set_slot(t.PileGroupOf[s])];
    const std::string pile = "pile " + std::to_string(p);
    if (at + 2 > lines.size() || trimmed(lines[at]).rfind("* PILE GROUP *", 0) != 0)
      return fail(where("no record of " + pile));
    at += 2;
    if (!next(plane ? 2 : 3)) return fail(where("a short or malformed head line of " + pile));
    e.AxialForce[s] = v[0];
    e.AxialSpring[s] = v[1];
    e.TorsionSpring[s] = plane ? 0.0 : v[2];
    ++at;  // the title of the node lines
    if (!next(1)) return fail(where("a short or malformed increment length of " + pile));
    const double h = v[0];
    for (std::int32_t j = 1; j <= n + 1; ++j) {
      if (!next(plane ? 2 : 3)) return fail(where("a short or malformed node line of " + pile));
      const double modulus = plane ? v[1] : std::max(v[1], v[2]);
      const double length = (j == 1 || j == n + 1) ? 0.5 * h : h;
      e.NodalSpring(j, p) = modulus * length;
    }
  }
  // Records beyond the last pile belong to another set of piles than this run's.
  for (; at < lines.size(); ++at)
    if (!trimmed(lines[at]).empty()) return fail(where("more records than piles"));
  return EqstfrdResult::Ok;
}

}  // namespace pilecap
