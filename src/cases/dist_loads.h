// Distributed loads along the piles: the load profiles the lateral pile analyses read,
// built from the distributed-load rows of a load case or of the cases of a combination,
// and the loads along the pile axis that global rows carry to the heads (with the case's
// switch on), which join the cap load.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

struct Model;
struct DistLoadCurves;

// Clears the profiles, the head axial loads and the distributed-load flag, then applies
// the rows of case k scaled by its scale factor.
void DLCASE(Model& m, std::int32_t k);
// The same for combination k: the rows of every pair's case, scaled by the case's scale
// factor times the pair's factor.
void DLCOMB(Model& m, std::int32_t k);
// Clears the profiles and the head axial loads (the flag stays).
void DLRESET(Model& m);
// Adds the rows of case k with the factor c to the profiles (and, for global rows with
// the case's switch at 1, to the head axial loads, setting the flag).
void DLAPPLY(Model& m, std::int32_t k, double c);
// Adds the head axial loads, as forces along each pile's axis at its head, to `load` at
// the origin (degree-of-freedom order; a plane run fills 1, 2 and 6). Nothing while the
// flag is 0.
void DLRESULT(const Model& m, std::array<double, 6>& load);

// The piles a row loads: first to last (last 0: first alone) in either order, by the
// magnitude of the increment (0: the two ends only); piles from 1 up. Calls f(p).
template <class F>
void for_each_loaded_pile(std::int32_t first, std::int32_t last, std::int32_t increment, F&& f) {
  if (last == 0) last = first;
  const std::int32_t low = first < last ? first : last;
  const std::int32_t high = first < last ? last : first;
  std::int32_t step = increment < 0 ? -increment : increment;
  if (step == 0) step = high - low;
  if (step == 0) step = 1;
  for (std::int32_t p = low; p <= high && p > 0; p += step) {
    f(p);
    if (high - p < step) break;  // no overflow past the top
  }
}

// The intensity of load curve `set` at the distance s from the head: 0 for a set below 1
// or with fewer than two points and outside the curve; an end point's intensity within
// 1.0E-8 (single precision) of its depth; linear between points otherwise.
double dist_load_at(const DistLoadCurves& curves, std::int32_t set, double s);

}  // namespace pilecap
