// The curve export file (channel 28): after the case loop, for every pile in pile
// order, its pile data (PILEPLOT), its nodal p-y springs (PYPLOT), its axial
// load-transfer springs (LSPLOT) and, in the spatial analysis of type 3, its torsional
// springs (TRPLOT), each block built whole before it is written.
#pragma once

#include <array>
#include <cstdint>

#include "common/export_block.h"
#include "common/lateral_soil.h"

namespace pilecap {

struct Model;

// One p-y curve of the export: points 1..npts in ascending deflection.
struct ExportPyCurve {
  std::array<double, limits::MaxCurvePairs> Y{}, P{};
};

// The sum of two p-y curves of npts points: the curve whose last deflection is the
// smaller supplies the deflections (equal: b), the other is read there by linear
// interpolation (its first segment extended below its second point). A curve of
// zeros is absent: the result is the other one. With one point the two add.
ExportPyCurve sum_py_curves(const ExportPyCurve& a, const ExportPyCurve& b, std::int32_t npts);

// The blocks of pile i, into `out`.
void PILEPLOT(const Model& m, std::int32_t i, ExportBlock& out);
// Runs the p-y criteria in export mode (store flag 1, PyContext not 0); a criterion's
// failure code goes to `status` when that is still 0 and the block is written whole.
void PYPLOT(Model& m, std::int32_t i, std::int32_t& status, ExportBlock& out);

// The export of a run: the file header, then every pile's blocks, on channel 28.
// Nothing is tested between the writers; the run's status keeps its first code.
void export_curves(Model& m, std::int32_t& status);

}  // namespace pilecap
