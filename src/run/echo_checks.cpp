// What the set-up of tables C to E cannot hold, refused before any of them is printed.
#include <cstdio>
#include <string>

#include "common/status_messages.h"
#include "run/echo_tables.h"

namespace pilecap {

namespace {

std::string real_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

void refuse(Model& m, std::int32_t& status, int section, const std::string& where, int item, const std::string& what,
            const std::string& found) {
  const std::string file = m.files.name(5);
  m.fail(status, kStatusInputRead,
         {"    FILE " + file + ", SECTION " + std::to_string(section) + ", " + where + ", ITEM " + std::to_string(item) +
          ": " + what + " EXPECTED, FOUND '" + found + "'"});
  m.error.file = file;
  m.error.section = section;
  m.error.item = item;
  m.error.what = where + ", " + what;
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
               "AXIS (0 LOCAL OR 1 GLOBAL)", std::to_string(rows[r].Axis));
        return false;
      }
  }

  // A pile of no length would put every node at its head.
  for (std::size_t g = 0; g < in.propertySets.Set.size(); ++g) {
    const double length = in.propertySets.Set[g].Length;
    if (!(length > 0.0)) {
      refuse(m, status, 7, "PILE PROPERTY SET " + std::to_string(g + 1), 2, "PILE LENGTH (GREATER THAN 0)",
             real_text(length));
      return false;
    }
  }

  // Every property lookup of a pile reads the sections of its set.
  for (std::size_t i = 0; i < in.piles.Pile.size(); ++i) {
    const std::int32_t g = in.piles.Pile[i].PileGroup;
    if (g >= 1 && static_cast<std::size_t>(g) <= in.propertySets.Set.size() &&
        in.propertySets.Set[static_cast<std::size_t>(g - 1)].SectionCount < 1) {
      const std::string file = m.files.name(5);
      const std::string what = "PILE " + std::to_string(i + 1) + ", PROPERTY SET " + std::to_string(g);
      m.fail(status, kStatusReference, {"    FILE " + file + ", SECTION 6: " + what + " HAS NO SECTIONS"});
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
