// The last stage of a cap solution, spatial or plane: warnings, status line, cap tables,
// cap envelopes and the printing pass of a solved case (the case loop writes its pile
// tables). One sequence for both analyses; what they print differently is data.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "capsol/capsolv.h"
#include "common/model.h"
#include "io/channel.h"
#include "io/format.h"

namespace pilecap {

// A printed unit label, by name (resolved against the run's unit labels when written).
// Mark: the next degree of freedom's marker of a case of type 1 ("*" where prescribed).
enum class UnitLabel : std::uint8_t { F4, F3, Dash, L2, Rad, D2, Mark };

// A line layout and the unit labels it is written with.
struct LabelledFormat {
  io::Format format;
  std::vector<UnitLabel> labels;
};

// The groups of a layout, in order (formats move, they do not copy).
template <class... G>
std::vector<LabelledFormat> label_groups(G&&... g) {
  std::vector<LabelledFormat> v;
  v.reserve(sizeof...(g));
  (v.push_back(std::forward<G>(g)), ...);
  return v;
}

// One kind of pile warning counted by the axial or torsional analyses.
struct WarningKind {
  std::int32_t RunStatus::*count;
  const char* line1;
  const char* line2;
  const char* line3;
  const char* curve;    // the curve the limit belongs to, after line 3
  const char* reached;  // the runtime log's text when the curve's end value is kept
};

// What the spatial and the plane cap outcomes print differently, as data: the one
// outcome sequence (cap_outcome) and its TABLE L writer take everything from here.
struct CapOutcomeForms {
  int dofs;                            // cap values: 6 or 3
  bool plane;                          // the plane's reduction-factor and passive tables
  bool stepsProgress;                  // the progress file's "STEP ... COMPLETED" text
  std::vector<WarningKind> warnings;
  bool keptEndWarning;                 // the log names a kept curve end with the end option
  bool tableOnSummary;                 // the TABLE L and TABLE M headings on the case summary
  double pointLoadSign;                // the origin load of a case of type 1 from the point force
  bool (*transfer)(const double* D, double* load, const double* P, double* dispP, double* loadP,
                   const double* given, const std::int32_t* flags);
  // The point tables of a case of type 1: the coordinates' heading (as many coordinates as
  // labels), then the groups of three loads and displacements on the results file [0] and
  // the summary file [1].
  LabelledFormat pointCoordinates;
  std::vector<LabelledFormat> pointLoads[2], pointDisplacements[2];
  int lineBlanks, lineWidth;           // a line of three cap values: blanks, then WRREAL(width, 5)
  std::vector<LabelledFormat> loadGroups, displacementGroups;  // three values each
  LabelledFormat summaryLoads, summaryDisplacements;          // the case summary's headings
  io::Format iterations;               // the results file's iteration count
  bool convergedIterations;            // count the last converged step's iterations
  void (*envelope)(Model& m, const std::array<double, 6>& load, const std::array<double, 6>& D);
  void (*force)(Model& m, CapContext& c, double* F, const double* D, std::int32_t& status);
  bool endMarker;                      // the title's first four characters take the end marker
};

const CapOutcomeForms& spatial_outcome_forms();
const CapOutcomeForms& plane_outcome_forms();

// Reports the solution `sol` left by the load steps; `load` is scaled to the last
// converged fraction of `entry`. A warning scratch file that cannot be read back
// ends the run with 95. Without `printingPass` the piles hold their results at the solution already
// (a flexible cap's final pass) and are not evaluated again. `pod`: the prescriptions of a case of
// type 1 (null otherwise), whose point tables follow the heading of TABLE L.
void cap_outcome(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                 std::array<double, 6>& load, const std::array<double, 6>& entry, CapSolution& sol,
                 const CapOutcomeForms& forms, bool printingPass = true, const PrescribedDofs* pod = nullptr);

// The spatial outcome.
inline void capsolv_outcome(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                            std::array<double, 6>& load, const std::array<double, 6>& entry, CapSolution& sol,
                            bool printingPass = true, const PrescribedDofs* pod = nullptr) {
  cap_outcome(m, c, label, status, load, entry, sol, spatial_outcome_forms(), printingPass, pod);
}

// Pieces the results writers and the estimation points share.
// The cap's load and displacement (n values each) on the detail file.
void detail_table(Model& m, const double* load, const double* D, int n);
// "ANALYSIS COMPLETED", or the partial-solution status line and, with `warning`, its
// warning on the results and summary files.
void completion_line(Model& m, double R, bool warning = true);
// The status line of a solution without results (piles, singular tangent, first step, a plate
// out of balance); true when one was written.
bool failure_status_line(Model& m, const CapSolution& sol);

}  // namespace pilecap
