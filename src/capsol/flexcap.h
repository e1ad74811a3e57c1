// The flexible cap's hand-over: the cap of a case as a plate over the pile heads. Option 2 exports it as
// the two slab model files for another program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "capsol/capsolv.h"
#include "slab/cap_plate.h"

namespace pilecap {

struct Model;

// The cap of the running case or combination under `load` (cap axes, internal units).
CapPlate cap_plate_of(const Model& m, const std::array<double, 6>& load);

// A plate file of the running case or combination: the whole name of Names.dat record `record`
// followed by ".slab.case<n>" or ".slab.comb<n>".
std::string plate_file_name(const Model& m, int record);
// The same for case `n` (`comb` false) or combination `n`.
std::string plate_file_name(const Model& m, int record, bool comb, std::int32_t n);

// Refuses (95, naming both) a plate file of any case or combination that runs which would reach
// Names.dat, a run file or another plate file, or which exists and is not a regular file; then (38,
// naming the field or pile) a cap that cannot be meshed or solved as a plate: divisions below 1, a
// length or width not above 0, a material the plate rejects, the origin or a head outside the mesh,
// all heads at one position.
void check_cap_plate(Model& m, std::int32_t& status);

// Hands the case over. Option 2 writes the slab model file and the keyword file of the case and the
// names file "gslab.dat"; nothing is solved. Option 1 writes the case's plate input file and
// "gslab.dat", runs the plate program on the piles of the run (files of the case: record name +
// ".slab.case<n>") and reports the case like a rigid cap: TABLE L at the displacement of the plate at
// the origin, and the piles' results of the final pass at the plate's displacement. A file that cannot
// be written, or a plate file that would reach another file of the run, ends the run with 95, a torsion that has no room on the cap or a plate data stop with 38,
// a pile failure with its code, a stop request with 4. `load` ends scaled to the last converged
// fraction of a reported case.
CapSolution FLEXCAP(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                    std::array<double, 6>& load);

}  // namespace pilecap
