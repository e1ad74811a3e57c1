// The plate program on files: the names file of the hand-over, and a run that reads its model from the
// file named there and writes its report, results and log to the files named there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "slab/slab_lines.h"
#include "slab/slabdrv.h"

namespace pilecap {

// The five names of the hand-over, in the order of the names file.
struct PlateNames {
  std::string keywords;  // line 1: the keyword file (not used by the plate program)
  std::string model;     // line 2: the model file it reads
  std::string report;    // line 3
  std::string results;   // line 4
  std::string log;       // line 5
};

// Writes the names file: each name whole, padded with blanks to 75 characters when shorter. False when
// the file cannot be written.
bool WRSLNAM(const std::string& path, const PlateNames& names);

// Reads the names file back, each name without its trailing blanks; nothing when the file cannot be
// read or holds fewer than five lines.
std::optional<PlateNames> read_plate_names(const std::string& path);

// Runs the plate program on the names file `names_file`: the model from its file, the report, results
// and log written to theirs (each rewritten), the iteration trace to `trace_name` (none when empty), the
// runtime-log lines to `console`. A names file, model file or output file that cannot be opened or
// written gives the `model` outcome naming it.
SlabRun SLABDRV_files(const std::string& names_file, const std::string& trace_name, PileSprings* piles,
                      std::int32_t pile_count, const SlabLineSink& console, const SlabDriverHooks& hooks = {});

}  // namespace pilecap
