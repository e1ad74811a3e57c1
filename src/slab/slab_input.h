// The plate program's input pass: the plate input file read into a `PlateModel` with its echo, the
// count and mesh diagnoses, and the location of point items in the mesh.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "io/free_reader.h"
#include "slab/element.h"
#include "slab/plate_model.h"

namespace pilecap {

// The plate program's own outputs. An empty function drops the lines; `console` is the run's runtime
// log (flushed per line by whoever binds it).
struct PlateStreams {
  std::function<void(std::string_view)> report;   // plate report
  std::function<void(std::string_view)> results;  // plate results file
  std::function<void(std::string_view)> log;      // plate log
  std::function<void(std::string_view)> trace;    // iteration trace
  std::function<void(std::string_view)> console;  // runtime log

  SlabSinks sinks() const { return SlabSinks{report, trace}; }
};

// Inverse map of (x, y) in element e (1-based): Newton from the centre; true with (xi, eta) when it
// converges within the element.
bool locate_in_element(const PlateModel& model, std::int32_t e, double x, double y, double& xi, double& eta,
                       SlabWork& work);

// Locates (x, y) in the mesh: the first element in element order whose inverse map converges to a
// point within the element (a tolerance of 1e-8 beyond the sides, clamped back onto them). Returns the
// element, 0 when none holds the point.
std::int32_t PNTLOC(const PlateModel& model, double x, double y, double& xi, double& eta, SlabWork& work);

// Diagnosis numbers of the input pass. 1-12 and 25-26 are found on the counts, 13-24 and 27-31 on the
// data; the last group is reported with its counts.
constexpr int kSlabDiagnoses = 31;

// Reads the title, the control and stepping records and the model, echoing it on the plate report,
// locating the point items and checking counts and data. `pile_count` bounds NCTSTI when the pile flag
// is on (a negative value: no bound). On a diagnosis or a read failure the listing of the rest of the
// file follows on the report and the `model` outcome names the first diagnosis or the read failure.
SlabOutcome SLABINP(io::FreeReader& in, PlateModel& model, SlabGauss& gauss, std::int32_t pile_count,
                    const PlateStreams& out);

}  // namespace pilecap
