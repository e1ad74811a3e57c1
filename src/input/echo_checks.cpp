// What the set-up of tables C to E cannot hold, refused before any of them is printed.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/status_messages.h"
#include "input/echo_tables.h"

namespace pilecap {

namespace {

std::string real_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// ", LINE n" of the value at `at` as the reader noted it (empty when it read none there).
std::string line_of(const Model& m, const void* at) {
  const std::optional<InputSite> site = m.inputSites.find(at);
  return site ? ", LINE " + std::to_string(site->line) : std::string();
}

// The value is shown as the user typed it (feet, not the inches it became), or as
// `converted` where the reader filled none there.
void refuse(Model& m, std::int32_t& status, int section, const std::string& where, int item, const std::string& what,
            const std::string& converted, const void* at) {
  const std::string file = m.files.name(5);
  const std::string_view typed = m.inputSites.typed(at);
  const std::string found = typed.empty() ? converted : std::string(typed);
  m.fail(status, kStatusInputRead,
         {"    FILE " + file + line_of(m, at) + ", SECTION " + std::to_string(section) + ", " + where + ", ITEM " +
          std::to_string(item) + ": " + what + " EXPECTED, FOUND '" + found + "'"});
  if (const std::optional<InputSite> site = m.inputSites.find(at)) m.error.line = site->line;
  m.error.file = file;
  m.error.section = section;
  m.error.item = item;
  m.error.what = where + ", " + what;
}

// Items of the constants record: area, inertia about z and y, Young's modulus; the
// diameter that stands in for a missing inertia is item 1 of the dimensions (elastic) or
// of the constants (nonlinear).
struct ConstantItems {
  int area, iz, iy, e;
};

// The area, the modulus and the second moments divide the head and node stresses and
// the beam-column's deflections, and the diameter multiplies the bending stress. No real
// pile section comes within fifteen orders of magnitude of these bounds in any unit
// system; beyond them a case's results may pass the largest number a file can show.
// Bounds in internal units.
constexpr double kLeastSectionValue = 1.0e-30;
constexpr double kMostSectionValue = 1.0e30;
constexpr char kSectionRange[] = "1.0E-30 TO 1.0E30 IN INTERNAL UNITS";

bool in_section_range(double v) { return v >= kLeastSectionValue && v <= kMostSectionValue; }

bool check_constants(Model& m, std::int32_t& status, const std::string& where, const ConstantItems& it,
                     const SectionConstants& c, double diameter, bool spatial) {
  if (!(c.Area > 0.0)) {
    refuse(m, status, 8, where, it.area, "AREA (GREATER THAN 0)", real_text(c.Area), &c.Area);
    return false;
  }
  if (!(c.E > 0.0)) {
    refuse(m, status, 8, where, it.e, "YOUNG MODULUS (GREATER THAN 0)", real_text(c.E), &c.E);
    return false;
  }
  if (!(inertia_or_default(c.Iz, diameter) * c.E > 0.0)) {
    refuse(m, status, 8, where, it.iz, "MOMENT OF INERTIA, AXIS 1 (GREATER THAN 0, OR A DIAMETER)", real_text(c.Iz), &c.Iz);
    return false;
  }
  if (spatial && !(inertia_or_default(c.Iy, diameter) * c.E > 0.0)) {
    refuse(m, status, 8, where, it.iy, "MOMENT OF INERTIA, AXIS 2 (GREATER THAN 0, OR A DIAMETER)", real_text(c.Iy), &c.Iy);
    return false;
  }
  if (!in_section_range(c.Area)) {
    refuse(m, status, 8, where, it.area, std::string("AREA (") + kSectionRange + ")", real_text(c.Area), &c.Area);
    return false;
  }
  if (!in_section_range(c.E)) {
    refuse(m, status, 8, where, it.e, std::string("YOUNG MODULUS (") + kSectionRange + ")", real_text(c.E), &c.E);
    return false;
  }
  if (!in_section_range(inertia_or_default(c.Iz, diameter))) {
    refuse(m, status, 8, where, it.iz, std::string("MOMENT OF INERTIA, AXIS 1 (") + kSectionRange + ", OR FROM A DIAMETER)",
           real_text(c.Iz), &c.Iz);
    return false;
  }
  if (spatial && !in_section_range(inertia_or_default(c.Iy, diameter))) {
    refuse(m, status, 8, where, it.iy, std::string("MOMENT OF INERTIA, AXIS 2 (") + kSectionRange + ", OR FROM A DIAMETER)",
           real_text(c.Iy), &c.Iy);
    return false;
  }
  return true;
}

// The diameter may be 0 (no fibre distance) or negative as before, but not beyond the
// bound in magnitude.
bool check_diameter(Model& m, std::int32_t& status, const std::string& where, int item, const double& diameter) {
  if (std::fabs(diameter) <= kMostSectionValue) return true;
  refuse(m, status, 8, where, item, "DIAMETER (AT MOST 1.0E30 IN MAGNITUDE IN INTERNAL UNITS)", real_text(diameter),
         &diameter);
  return false;
}

bool check_section_stiffness(Model& m, std::int32_t& status) {
  const InputTables& in = m.input;
  const bool spatial = m.runStatus.AnalysisType == 3;
  const auto& xs = in.sections.Section;
  std::vector<bool> used(xs.size(), false);
  for (const auto& set : in.propertySets.Set)
    for (const auto& row : set.Section)
      if (row.CrossSection >= 1 && static_cast<std::size_t>(row.CrossSection) <= xs.size())
        used[static_cast<std::size_t>(row.CrossSection - 1)] = true;
  for (std::size_t c = 0; c < xs.size(); ++c) {
    if (!used[c]) continue;
    const InputCrossSection& x = xs[c];
    const std::string where = "CROSS SECTION " + std::to_string(c + 1);
    if (x.Kind == 0) {
      const ConstantItems it{2, 3, 4, 9};
      if (!check_constants(m, status, where + ", TOP CONSTANTS", it, x.TopConst, x.TopDims.Diameter, spatial))
        return false;
      if (x.Tapered > 0 &&
          !check_constants(m, status, where + ", BOTTOM CONSTANTS", it, x.BotConst, x.BotDims.Diameter, spatial))
        return false;
      if (!check_diameter(m, status, where + ", TOP DIMENSIONS", 1, x.TopDims.Diameter)) return false;
      if (x.Tapered > 0 && !check_diameter(m, status, where + ", BOTTOM DIMENSIONS", 1, x.BotDims.Diameter))
        return false;
    } else if (!check_constants(m, status, where + ", CONSTANTS", {2, 3, 4, 8}, x.TopConst, x.TopDims.Diameter,
                                spatial) ||
               !check_diameter(m, status, where + ", CONSTANTS", 1, x.TopDims.Diameter)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool check_setup_input(Model& m, std::int32_t& status) {
  if (status != 0) return false;
  const InputTables& in = m.input;

  // The distributed-load routines know local (0) and global (1) axes only.
  for (std::size_t c = 0; c < in.loadCaseTables.Case.size(); ++c) {
    const auto& rows = in.loadCaseTables.Case[c].DistLoads;
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].Axis != 0 && rows[r].Axis != 1) {
        refuse(m, status, 3, "LOAD CASE " + std::to_string(c + 1) + ", DISTRIBUTED LOAD " + std::to_string(r + 1), 2,
               "AXIS (0 LOCAL OR 1 GLOBAL)", std::to_string(rows[r].Axis), &rows[r].Axis);
        return false;
      }
  }

  // A pile of no length would put every node at its head.
  for (std::size_t g = 0; g < in.propertySets.Set.size(); ++g) {
    const double length = in.propertySets.Set[g].Length;
    if (!(length > 0.0)) {
      refuse(m, status, 7, "PILE PROPERTY SET " + std::to_string(g + 1), 2, "PILE LENGTH (GREATER THAN 0)",
             real_text(length), &in.propertySets.Set[g].Length);
      return false;
    }
  }

  // The beam-column divides by the bending stiffness and the stress by the area: every
  // cross section a pile can reach needs both positive and within bounds, at its top
  // and its bottom.
  if (!check_section_stiffness(m, status)) return false;

  // Every property lookup of a pile reads the sections of its set.
  for (std::size_t i = 0; i < in.piles.Pile.size(); ++i) {
    const std::int32_t g = in.piles.Pile[i].PileGroup;
    if (g >= 1 && static_cast<std::size_t>(g) <= in.propertySets.Set.size() &&
        in.propertySets.Set[static_cast<std::size_t>(g - 1)].SectionCount < 1) {
      const std::string file = m.files.name(5);
      const std::string what = "PILE " + std::to_string(i + 1) + ", PROPERTY SET " + std::to_string(g);
      const void* at = &in.piles.Pile[i].PileGroup;
      m.fail(status, kStatusReference,
             {"    FILE " + file + line_of(m, at) + ", SECTION 6: " + what + " HAS NO SECTIONS"});
      if (const std::optional<InputSite> site = m.inputSites.find(at)) m.error.line = site->line;
      m.error.file = file;
      m.error.section = 6;
      m.error.what = what + " HAS NO SECTIONS";
      return false;
    }
  }
  return true;
}

void echo_tables_c_to_e(Model& m, std::int32_t& status) {
  if (!check_setup_input(m, status)) return;
  echo_load_cases(m);
  echo_pile_arrangement(m);
  echo_pile_properties(m);
}

}  // namespace pilecap
