// The records a flexibility point leaves for each load level: the flexibility scratch
// file (channel 11) gets the level's flexibility column, the point results scratch file
// (channel 12) its load, displacements and flexibility column. The stiffness table and
// the point tables read them back from their text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/channel.h"

namespace pilecap {

struct Model;
struct CapSolution;

// Loads below this magnitude are not divided by: the record carries the displacements.
inline constexpr double kFlexLoadFloor = 1.0e-14;

// One record: the level number and the values, (5X,I5,2X,1P,7(G18.8,3X)).
std::string flex_record_text(std::int32_t level, std::span<const double> values);
void write_flex_record(io::Channel& ch, std::int32_t level, std::span<const double> values);

// A solved level l of DOF point p: (l, F, d) on channel 12, then (l, d / F) on 12 and on
// 11, or (l, d) on both when |F| is below the floor; `dof` values of d.
void write_flex_level(Model& m, std::int32_t level, std::int32_t dof, double F, const double* d);

// A level without a solution: (-l and dof + 1 zeros), (-l and dof zeros) on channel 12,
// then the unit column of p at level l on channel 11.
void write_flex_failure(Model& m, std::int32_t level, std::int32_t p, std::int32_t dof);

// The records of level l of DOF point p that a solution leaves: the failure form when it
// has no result (`failed`: its status line is written already), otherwise the level's
// displacement over the load it carries, R times the level's load component entry[p-1]
// (R the last converged fraction), and the status line "ANALYSIS COMPLETED" or, short of
// the full load, "SOLUTION AT" with the percentage.
void flex_level_records(Model& m, const CapSolution& sol, bool failed, const double* entry, std::int32_t p,
                        std::int32_t level, std::int32_t dof);

// In a flexibility DOF point (estimation mode 2): the records of its current level as
// above, true; otherwise nothing, false.
bool flex_point_records(Model& m, const CapSolution& sol, bool failed, const double* entry, std::int32_t dof);

// The unit column of DOF p, the marker of a column not estimated, as level l on channel 11.
void write_unit_column(Model& m, std::int32_t level, std::int32_t p, std::int32_t dof);

}  // namespace pilecap
