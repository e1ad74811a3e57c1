// The flexible cap's plate model held in memory: control record, mesh, materials, restraints and the
// load and spring items, plus the outcome record every plate pass returns and the line sinks the passes
// write their report and trace lines to.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pilecap {

using Vec6 = std::array<double, 6>;
using Mat6 = std::array<double, 36>;  // column by column: entry (i, j) at j*6 + i (0-based)

// Control record of the plate program. Counts of the item lists are kept here as the input file gives
// them; `sync_counts` sets them from the lists of a model built in memory.
struct SlabControl {
  std::int32_t NPOIN = 0;
  std::int32_t NELEM = 0;
  std::int32_t NMATS = 0;
  std::int32_t NNODE = 8;
  std::int32_t NGAUS = 2;
  std::int32_t NVFIX = 0;
  std::int32_t NNLOD = 0;
  std::int32_t NNSTI = 0;
  std::int32_t NDLOD = 0;
  std::int32_t NDSTI = 0;
  std::int32_t NCLOD = 0;
  std::int32_t NCSTI = 0;
  std::int32_t edge_load_count = 0;
  std::int32_t edge_stiffness_count = 0;
  std::int32_t NCTSTI = 0;
  std::int32_t pile_flag = 0;  // > 0: the pile springs act
  std::int32_t NDOFN = 6;
  std::int32_t NDIME = 2;
  std::int32_t NSTRE = 8;
  std::int32_t NPROP = 3;
  std::int32_t NTYPE = 0;
  std::int32_t NCASE = 1;
  std::int32_t resolution = 1;
  std::int32_t NEVAB = 48;
  std::int32_t MFRON = 60;
  double DT = 0.0;
  double TINI = 0.0;
  double TEND = 1.0;
  double DTMIN = 0.0;
  std::int32_t MAXITER = 0;
  double tolerance = 1.0E-4;
  std::int32_t STEP = 1;
  double TCUR = 1.0;
  double DTCUR = 0.0;
  std::int32_t ITER = 0;
};

struct SlabMaterial {
  double E = 0.0;
  double nu = 0.0;
  double t = 0.0;
};

struct SlabRestraint {
  std::int32_t node = 0;
  std::array<std::int32_t, 6> code{};  // 1: prescribed, any other value: free
  Vec6 value{};
};

struct NodalItem {  // nodal load or nodal stiffness
  std::int32_t node = 0;
  Vec6 values{};
};

struct ElementItem {  // distributed load or stiffness, per unit area
  std::int32_t element = 0;
  Vec6 values{};
};

struct PointItem {  // concentrated load or stiffness; element 0 = located in no element
  std::int32_t element = 0;
  double xi = 0.0;
  double eta = 0.0;
  Vec6 values{};
  double x = 0.0;  // global position as given, kept after location
  double y = 0.0;
};

struct EdgeItem {  // edge load or stiffness along side `side` (1-4) on degree of freedom `dof` (1-6)
  std::int32_t element = 0;
  std::int32_t side = 0;
  std::int32_t dof = 0;
  std::array<double, 3> values{};  // at corner s, corner s+1, mid-side node s+4
};

struct PileHead {  // item k is the head of pile k; element 0 = in no element
  std::int32_t element = 0;
  double xi = 0.0;
  double eta = 0.0;
  double x = 0.0;  // global position as given, kept after location
  double y = 0.0;
};

// Arrays are 0-based here; node and element numbers stored in them are 1-based as in the input.
struct PlateModel {
  SlabControl control;
  std::vector<std::array<double, 2>> coord;  // NPOIN (x, y)
  std::vector<std::int32_t> lnods;           // NNODE per element, element by element
  std::vector<std::int32_t> matno;           // NELEM
  std::vector<SlabMaterial> props;           // NMATS
  std::vector<std::int32_t> node_labels;     // NPOIN (optional for the passes)
  std::vector<std::int32_t> element_labels;  // NELEM (optional for the passes)
  std::vector<SlabRestraint> restraints;
  std::vector<NodalItem> nodal_loads;
  std::vector<NodalItem> nodal_stiffnesses;
  std::vector<ElementItem> distributed_loads;
  std::vector<ElementItem> distributed_stiffnesses;
  std::vector<PointItem> concentrated_loads;
  std::vector<PointItem> concentrated_stiffnesses;
  std::vector<EdgeItem> edge_loads;
  std::vector<EdgeItem> edge_stiffnesses;
  std::vector<PileHead> pile_heads;

  std::int32_t node(std::int32_t element, std::int32_t local) const {  // both 1-based
    return lnods[static_cast<std::size_t>(element - 1) * static_cast<std::size_t>(control.NNODE) +
                 static_cast<std::size_t>(local - 1)];
  }
};

// Sets NPOIN, NELEM, NMATS, NEVAB and the item counts of the control record from the lists.
void sync_counts(PlateModel& model);

// `file`: a file of the plate's own (the solver's scratch file) cannot be made, written or read.
enum class SlabOutcomeKind { ok, jacobian, pivot, material, pile, model, file };
enum class SlabPass { stiffness, distributed_load, solver };

// What a plate pass returns instead of ending the process. The caller maps it to the run's status.
struct SlabOutcome {
  SlabOutcomeKind kind = SlabOutcomeKind::ok;
  SlabPass pass = SlabPass::stiffness;
  std::int32_t element = 0;     // jacobian: the element
  std::int32_t variable = 0;    // pivot: the global variable, 1-based
  double pivot = 0.0;           // pivot: its value
  std::int32_t material = 0;    // material: the material, 1-based
  std::string field;            // material: "E", "nu" or "t"
  std::int32_t pile = 0;        // pile: the first failing pile, 1-based
  std::int32_t status = 0;      // pile: its status word
  std::int32_t pile_state = 0;  // pile: its pile state
  std::string message;          // model, material and file: what is wrong, in words

  bool ok() const { return kind == SlabOutcomeKind::ok; }
};

// Where the passes write their lines: the plate report (halt lines) and the iteration trace.
// An empty function drops the lines.
struct SlabSinks {
  std::function<void(std::string_view)> report;
  std::function<void(std::string_view)> trace;
};

// Structure of the mesh: NNODE 4, 8 or 9, NGAUS 1-3, array sizes matching the counts, node numbers in
// 1..NPOIN and material numbers in 1..NMATS. Every pass checks this before it indexes anything.
SlabOutcome validate_mesh(const PlateModel& model);

// E > 0, t > 0 and -1 < nu <= 0.5 for every material; the first offender is named.
SlabOutcome validate_material(const PlateModel& model);

// Items that point outside the model: elements outside 1..NELEM (0 allowed for point items), sides
// outside 1-4, degrees of freedom outside 1-6, nodes outside 1..NPOIN (restraints included), nodal items
// on a node that no element holds, point items with local coordinates outside the element. The passes
// skip such items rather than index with them; this is the check for the input pass.
SlabOutcome validate_items(const PlateModel& model);

}  // namespace pilecap
