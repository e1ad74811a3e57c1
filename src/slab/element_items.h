// Helpers the element pass and the load pass share (not part of the plate's public seam).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "slab/element.h"

namespace pilecap {

// y := A x (6 x 6, column by column).
void matvec6(Vec6& y, const Mat6& A, const Vec6& x);
// A B (6 x 6).
Mat6 matmul6(const Mat6& A, const Mat6& B);
// The transpose of A.
Mat6 transpose6(const Mat6& A);

// Item indices grouped by element (1..NELEM), item order kept within an element. Items whose element lies
// outside 1..NELEM (0 included) are left out.
struct ElementBuckets {
  std::vector<std::int32_t> start;  // NELEM + 2 offsets, element e at [start[e], start[e+1])
  std::vector<std::int32_t> items;
  template <class Items>
  ElementBuckets(const Items& list, std::int32_t NELEM) : start(static_cast<std::size_t>(NELEM) + 2, 0) {
    for (const auto& it : list)
      if (it.element >= 1 && it.element <= NELEM) ++start[static_cast<std::size_t>(it.element) + 1];
    for (std::size_t e = 1; e < start.size(); ++e) start[e] += start[e - 1];
    items.resize(static_cast<std::size_t>(start.back()));
    std::vector<std::int32_t> fill(start.begin(), start.end());
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::int32_t e = list[k].element;
      if (e >= 1 && e <= NELEM) items[static_cast<std::size_t>(fill[static_cast<std::size_t>(e)]++)] = static_cast<std::int32_t>(k);
    }
  }
};

// First element (in element order) holding each node and the node's first local position there;
// 0 for nodes in no element. Index by node number (1-based).
struct FirstHolder {
  std::vector<std::int32_t> element;
  std::vector<std::int32_t> local;
  explicit FirstHolder(const PlateModel& model)
      : element(static_cast<std::size_t>(model.control.NPOIN) + 1, 0),
        local(static_cast<std::size_t>(model.control.NPOIN) + 1, 0) {
    for (std::int32_t e = 1; e <= model.control.NELEM; ++e)
      for (std::int32_t i = 1; i <= model.control.NNODE; ++i) {
        const auto n = static_cast<std::size_t>(model.node(e, i));
        if (element[n] == 0) {
          element[n] = e;
          local[n] = i;
        }
      }
  }
};

// Shape functions of the reference side (xi = t, eta = -1) for corner s, corner s+1 and mid-side node
// s+4, with their derivatives along t; the mid-side ones are 0 for 4-node elements.
inline void side_shape(std::int32_t NNODE, double t, double N[3], double dN[3]) {
  if (NNODE > 4) {
    N[0] = -t * (1.0 - t) / 2.0;
    N[1] = t * (1.0 + t) / 2.0;
    N[2] = 1.0 - t * t;
    dN[0] = (2.0 * t - 1.0) / 2.0;
    dN[1] = (2.0 * t + 1.0) / 2.0;
    dN[2] = -2.0 * t;
  } else {
    N[0] = (1.0 - t) / 2.0;
    N[1] = (1.0 + t) / 2.0;
    N[2] = 0.0;
    dN[0] = -0.5;
    dN[1] = 0.5;
    dN[2] = 0.0;
  }
}

// Local node numbers (1-based) of side s: corner s, the next corner, mid-side node s+4.
inline void side_nodes(std::int32_t side, std::int32_t local[3]) {
  local[0] = side;
  local[1] = side == 4 ? 1 : side + 1;
  local[2] = side + 4;
}

// Length factor |dx/dt| of side s of `element` at the side position t, from the element's own corners
// and (NNODE > 4) its mid-side node.
inline double side_length_factor(const PlateModel& model, std::int32_t element, std::int32_t side, double t) {
  double N[3], dN[3];
  side_shape(model.control.NNODE, t, N, dN);
  std::int32_t local[3];
  side_nodes(side, local);
  const int count = model.control.NNODE > 4 ? 3 : 2;
  double dx = 0.0, dy = 0.0;
  for (int m = 0; m < count; ++m) {
    const auto& xy = model.coord[static_cast<std::size_t>(model.node(element, local[m]) - 1)];
    dx += dN[m] * xy[0];
    dy += dN[m] * xy[1];
  }
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace pilecap
