// The pile scratch file and the across-pile summary: records 1 to 4 of each pile
// (head values), their read-back, and the seven summary tables (TOPSUM, TOPTAB,
// MINMAXP). The summary takes its values from the text of the scratch records, so
// extremes and ties follow the printed digits. The writer reads each pile's records
// back from the text it hands to the file, in its parallel loop, rather than reading
// the whole file again after it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cases/pile_report.h"

namespace pilecap {

// Records 1 to 4 of pile w.pile (spatial layout).
void write_head_records(const Model& m, const PileWorkSet& w, ReportText& out);

// One pile's eight records as read back.
struct ScratchPile {
  std::int32_t pile = 0;                       // from record 1
  std::array<std::array<double, 7>, 4> head{};  // records 1-4 (records 1 and 3 use 6)
  std::array<std::int32_t, 4> headPile{};
  std::int32_t minPile = 0, maxPile = 0;       // records 5 and 7
  std::array<double, 25> min{}, max{}, minDepth{}, maxDepth{};
  std::string minLabel, maxLabel;              // records 6 and 8, 5 characters
  // The pile's rows of the summary tables when formed beside its read-back
  // (form_summary_rows): table t's rows end at rowEnd[t], t = summary_table(G, I).
  bool rowsFormed = false;
  std::string rows;
  std::array<std::uint32_t, 7> rowEnd{};
};

// The index 0..6 of summary table (G, I): (1, 1), (1, 2), (2, 1), (2, 2), (2, 3),
// (3, 1), (3, 2).
constexpr std::size_t summary_table(std::int32_t g, std::int32_t i) {
  return g <= 2 ? static_cast<std::size_t>(2 * (g - 1) + i - 1) : static_cast<std::size_t>(4 + i);
}

// The pile's row(s) of summary table (G, I), spatial and plane forms (the plane's
// tables of extremes are the spatial ones).
void summary_row(ReportText& out, const ScratchPile& s, std::int32_t g, std::int32_t i, const PrintFlags& flags);
void summary_row2d(ReportText& out, const ScratchPile& s, std::int32_t g, std::int32_t i, const PrintFlags& flags);

// Forms the pile's rows of every summary table with the flags the summary will be
// written with, so that the tables only append them (the writer does it for each pile
// in its parallel loop).
void form_summary_rows(ScratchPile& s, const PrintFlags& flags, bool plane);

// The pile's rows of table (G, I): those formed, or formed now.
void append_summary_row(ReportText& out, const ScratchPile& s, std::int32_t g, std::int32_t i, const PrintFlags& flags,
                        bool plane);

// Parses the scratch text of `pileCount` piles: exactly eight records per pile, every
// field in its columns and readable. On failure returns false with the reason (the
// first failing pile's). The plane's records 1 to 4 hold three and four values.
bool parse_scratch(const std::vector<std::string_view>& lines, std::int32_t pileCount, std::vector<ScratchPile>& out,
                   std::string& reason, bool plane = false);
bool parse_scratch(const std::vector<std::string>& lines, std::int32_t pileCount, std::vector<ScratchPile>& out,
                   std::string& reason, bool plane = false);

// Parses the eight records of pile `pile` (1-based: the file's records 8 (pile - 1) + 1
// onwards), the text of one pile as the writer hands it to the file. False with the
// reason when the text does not hold exactly eight records or a field is unreadable.
bool parse_pile_scratch(std::string_view text, std::int32_t pile, ScratchPile& out, std::string& reason, bool plane);

// One value of a numeric input field as a formatted read takes it: blanks ignored,
// the exponent letter optional before a signed exponent. False when unreadable or
// blank.
bool read_real_field(std::string_view field, double& value);

// Running extremes of one table.
struct RunningExtremes {
  std::vector<double> lo, hi;
  std::vector<std::int32_t> loPile, hiPile;
};
// Folds pile p's m values into the running extremes (reset at p = 1); a tie keeps the earlier pile.
void MINMAXP(std::int32_t p, std::int32_t m, const double* values, RunningExtremes& e);

// Appends row(out, pile) of every pile to `ch` in pile order. The results writer forms
// the piles' rows in its loop: appending them here is no work to share.
template <class Row>
void pile_rows(io::Channel& ch, const std::vector<ScratchPile>& piles, Row row) {
  ReportText text;
  for (const ScratchPile& s : piles) row(text, s);
  emit(ch, text);
}

// The titles of summary table (G, I) on channels 18 and 30.
void toptab_titles(Model& m, std::int32_t g, std::int32_t i);

// One summary table (G, I) on channels 18 and 30.
void TOPTAB(Model& m, std::int32_t g, std::int32_t i, const std::vector<ScratchPile>& piles,
            const PrintFlags& flags);

// One summary table (G, I) of the spatial or the plane form.
using SummaryTable = void (*)(Model& m, std::int32_t g, std::int32_t i, const std::vector<ScratchPile>& piles,
                              const PrintFlags& flags);
// Writes the summary of the piles' records read back through `table`: the global
// displacements and reactions, `localTables` local tables, then the extremes of the
// node values.
void summary_tables(Model& m, const std::vector<ScratchPile>& piles, const PrintFlags& flags,
                    std::int32_t localTables, SummaryTable table);

// The seven tables of the piles' records read back.
void TOPSUM(Model& m, const std::vector<ScratchPile>& piles, const PrintFlags& flags);

// The plane forms: records 1 to 4 with three values per group (four with the stress),
// six summary tables with the stress as the fourth column of the reactions.
void write_head_records2d(const Model& m, const PileWorkSet& w, ReportText& out);
void TOPTAB2D(Model& m, std::int32_t g, std::int32_t i, const std::vector<ScratchPile>& piles,
              const PrintFlags& flags);
void TOPSUM2D(Model& m, const std::vector<ScratchPile>& piles, const PrintFlags& flags);

}  // namespace pilecap
