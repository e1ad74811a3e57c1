// The p-y curve report: the input's requests for printed p-y curves (a pile and a depth
// each) are checked, and each request prints either its message or, through a pile of
// one node at the requested depth, the curve of the layer's criterion in report mode.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pilecap {

struct Model;

// Request statuses: 0 to be generated; 1 generated at the cap level; 2 at the cap
// level but not generated (only one cap-level curve is printed); 3 at or above the
// ground surface; 4 below the tip; 5 above the top of the cap; 6 above the pile head.
enum PyRequestStatus : std::int32_t {
  kPyRequestGenerate = 0,
  kPyRequestCapLevel = 1,
  kPyRequestCapSecond = 2,
  kPyRequestAboveGround = 3,
  kPyRequestBelowTip = 4,
  kPyRequestAboveCap = 5,
  kPyRequestAbovePile = 6,
};

// The status of every request, in input order. Later checks overwrite earlier ones.
std::vector<std::int32_t> py_request_statuses(const Model& m);

// The title of a criterion code (code 11 spelled as the report has always spelled it).
std::string_view py_criterion_title(std::int32_t code);

// Layer whose criterion titles a curve at depth d: the first layer holding d (a depth on
// a boundary belongs to the upper layer); in a gap between layers the first layer whose
// bottom lies below d; 0 when d lies at or below the last bottom.
std::int32_t py_curve_layer(const Model& m, double d);

// The one-node pile shared by the printed and the exported curves.
// Sets LayerCount to the input layer count and PyReportFlag 1, and sizes the per-pile
// soil records when nothing has.
void begin_single_node_curves(Model& m);
// Makes pile q a pile of one node at depth d: node 1 at d (node 2 and the along-axis
// positions moved with it), node range 1..1 in the first layer whose bottom lies below
// d, no node in the others (the layers below also get a last node of 1).
void place_single_node(Model& m, std::int32_t q, double d);
// Runs PYSOIL on that node with its own status word; a failure keeps its detail lines
// for the end report, and its code goes to `status` when that is still 0.
void single_node_curve(Model& m, std::int32_t q, std::int32_t& status);

// Prints the requested curves on channels 32 and 17. Leaves LayerCount set to the input
// layer count, PyReportFlag 1, the current curve and points count, and the reported
// piles' nodes 1-2 and layer node ranges altered (the analysis rebuilds them).
void PYREPORT(Model& m, std::int32_t& status);

}  // namespace pilecap
