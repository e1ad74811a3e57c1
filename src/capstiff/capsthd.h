// The headings of a stiffness-estimation case and the report of each of its points.
#pragma once

#include <array>
#include <cstdint>

#include "common/model.h"

namespace pilecap {

// Title, basis and units of a stiffness-estimation case (results, summary, detail and
// runtime files).
void CAPSTHD(Model& m, std::int32_t basis, std::int32_t analysisType);

// Point p's report: its number and factor, the target line, the load and displacement.
void ORIGREP(Model& m, std::int32_t n, std::int32_t analysisType, std::int32_t p, double factor, double computed,
             double target, const std::array<double, 6>& load, const std::array<double, 6>& D);

// The target and computed deflection line on channel `unit` (nothing on the basis of
// the total applied load); `dof` := the controlled DOF of the row.
void TGTREP(Model& m, int unit, std::int32_t n, std::int32_t analysisType, std::int32_t& dof, double computed,
            double target);

// The column heading of a matrix report on `ch`: "  DOF" and the numbers 1..count.
void dof_heading(io::Channel& ch, int count);

}  // namespace pilecap
