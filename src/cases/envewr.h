// The results writer of the spatial analysis: per pile the detail-file tables, the
// pile-top and node tables of the results file and the pile scratch records, then the
// across-pile summary; for envelopes first their heading and cap table.
#pragma once

#include <cstdint>

#include "cases/pile_report.h"
#include "cases/pile_summary.h"
#include "common/model.h"

namespace pilecap {

// kind: 0 the case just solved, 1 the envelope over load cases, 2 over combinations.
// which: 0 the current results, 1 the minimum envelope, 2 the maximum envelope.
// An envelope covers the members of `PileAnalysisTables::envelopeMembers` that ended with
// results for their full load; its heading names those with results for part of it.
// One that covers none writes its heading, a note and status line 8, no tables.
// A pile scratch file that cannot be written or read back ends the run with 95.
void ENVEWR(Model& m, std::int32_t kind, std::int32_t which, std::int32_t& status);

// What differs between the spatial and the plane writer: the envelope cap table, the
// pile's Section A, its head records on the pile scratch file, its pile-top table and
// the across-pile summary, and whether the head records are the plane's. The rest
// (order, files, threads, node tables) is shared.
struct ResultForms {
  void (*capTable)(Model& m, const ResultSet& rs);
  void (*sectionA)(const Model& m, const PileWorkSet& w, ReportText& out);
  void (*headRecords)(const Model& m, const PileWorkSet& w, ReportText& out);
  void (*pileTop)(const Model& m, const PileWorkSet& w, ReportText& out);
  void (*summary)(Model& m, const std::vector<ScratchPile>& piles, const PrintFlags& flags);
  bool plane;
};
void write_results(Model& m, std::int32_t kind, std::int32_t which, std::int32_t& status, const ResultForms& forms);

// Section A of the detail file for head groups of `values` values (6 spatial, 3 plane):
// the global displacements and forces, the stress, the local displacements and forces
// (head values 1, values + 1, 2 values + 1, 14, 14 + values), then the node table.
void section_a_values(const Model& m, const PileWorkSet& w, ReportText& out, int values);

// The frame of the pile-top table on the results file: the pile's heading and the
// title of the global part, and the title of the local part.
void pile_top_global_title(ReportText& out, std::int32_t pile);
void pile_top_local_title(ReportText& out);

// The "TABLE M" titles of an envelope on the results, summary and case summary files.
void table_m_titles(Model& m);

// The writer's thread count: the rule of the pile loops without its two-thread cap.
// The run's threads-used words are raised by the count the two-thread rule gives.
std::int32_t ENVTHRD(Model& m, std::int32_t piles);

}  // namespace pilecap
