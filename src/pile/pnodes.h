// Node depths of one pile and the node range of every soil layer in it: node 1 at the
// head, node n+1 at the tip, n increments of the property set's increment length. A
// pile that reaches below the deepest layer writes a fatal block through `sink`
// (for channel 16, then 10) and stores 3 (PNODES) or 13 (PNODES2D) in `status` when
// that is still 0 (a status already set is never cleared); `detail`, when given and
// still empty, receives the line for the run's end report: the pile, its tip depth and
// the bottom of the deepest layer, in the user's units. The tables of pile p are the
// only ones written, so piles may be set up on several threads at once; the increment
// lengths and the LayerTop sentinel come from set_up_pile_nodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "soil/warning_sink.h"

namespace pilecap {

struct Model;

// Head depth from HeadX (PNODES) or from PileHeadDepth (PNODES2D).
void PNODES(Model& m, std::int32_t p, std::int32_t& status, WarningSink& sink,
            std::vector<std::string>* detail = nullptr);
void PNODES2D(Model& m, std::int32_t p, std::int32_t& status, WarningSink& sink,
              std::vector<std::string>* detail = nullptr);

// Once per run, before any pile loop: sizes the node tables for the piles and the cap
// element and stores the increment length of every property set.
void set_up_pile_nodes(Model& m);

}  // namespace pilecap
