// Working storage of one single-pile evaluation. A caller keeps one workspace per
// thread and hands it to every PILEHEAD / PILEKTAN call of that thread: the arrays have
// the fixed capacity of the node model, so an evaluation allocates nothing, and every
// array an evaluation reads is set by that evaluation first (a workspace reused for
// another pile gives the same results as a fresh one).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pile/tz_curves.h"
#include "soil/kept_curves.h"
#include "soil/warning_sink.h"

namespace pilecap {

struct Model;
struct PileOutcome;

// Node arrays of the beam-column model: nodes -2 .. n+4 (two fictitious nodes and one
// spare slot at each end), 107 entries for n = 100. Node j sits at index node_index(j),
// which is row j+3 when rows are counted from 1.
inline constexpr int NodeSlots = 107;
using NodeArray = std::array<double, NodeSlots>;
// Index of node j (-2 .. n+4) in a node array; node 1, the head, at 3.
constexpr std::size_t node_index(int j) { return static_cast<std::size_t>(j + 2); }
// Pointer to node 1 of a node array: arrays laid out with node j at position j (from 1)
// for the routines that work on real nodes only.
inline double* real_nodes(NodeArray& a) { return a.data() + node_index(1); }
inline const double* real_nodes(const NodeArray& a) { return a.data() + node_index(1); }

// The soil springs along a pile: secant moduli of every real node at given resultant
// deflections. The p-y frame binds the real criteria; tests bind simple soils.
class PySprings {
 public:
  virtual ~PySprings() = default;
  // Node j (1 .. n+1) at index j-1 of every array: rho the resultant deflections, m1, m2
  // the soil movements; out: Es the secant moduli, EsM their products with the movement,
  // pr the soil reactions. A failure stores its code into `status` (only when still 0);
  // warning blocks and the pile state go into `out`. `userCurves` is true for a pile
  // whose springs come from the user's p-y curves. `kept` holds the curves of the
  // current solution (see soil/kept_curves.h); springs that keep nothing ignore it.
  virtual void moduli(Model& m, std::int32_t p, bool userCurves, const double* rho, const double* m1,
                      const double* m2, double* Es, double* EsM, double* pr, std::int32_t& status,
                      PileOutcome& out, KeptCurves& kept) noexcept = 0;
};

// Stiffness terms of one plane's difference equations, rows 2 .. n+1 at node_index(j).
struct PlaneRows {
  NodeArray a1{}, a2{}, a3{}, a4{}, a5{};  // a3 without the spring term
  double h4 = 0.0, tipQ = 0.0;
};

// The elimination of a beam-column system, kept from one solve to the next solves of the
// same pile. Of the forward sweep, the pivots' reciprocals g, the terms e and the
// coefficients A and B depend only on the rows' stiffness terms, the head rows' A and B
// and the springs; only C carries the loads and the head deflections. So a solve whose
// springs, bending stiffness, axial forces, increment and head rows are bit for bit those
// of a kept sweep forms only C (the same expressions) and substitutes back. The key (with
// the number of bending planes) is checked once per solution (the lateral iteration's
// first pass) and the springs at every solve. The set holds the first solve of the last
// solution: its starting springs are the next evaluation's too (later springs carry the
// deflections' rounding, even a linear soil's secant p/y).
struct KeptSweeps {
  struct Plane {
    NodeArray g{}, e{}, A{}, B{};  // rows -2 .. n+1 (A, B) and 2 .. n+1 (g, e)
  };
  struct Set {
    bool valid = false;
    NodeArray Es{};  // the springs of rows 2 .. n+1
    std::array<Plane, 2> planes{};
  };
  bool valid = false;  // the key below describes the sets and the rows
  std::int32_t planes = 0, pile = 0, n = 0;
  double h = 0.0;
  std::array<NodeArray, 2> EI{};  // by plane, nodes -2 .. n+4
  NodeArray P{};
  double head[8] = {};             // A and B of rows 0 and 1, by plane
  std::array<PlaneRows, 2> rows{};  // the rows' stiffness terms: a function of EI, P and h alone
  std::array<Set, 1> sets{};
};

// A pile's starting springs and bending stiffness, kept from one call of the
// laterally loaded pile to the next while every input they are made from is bit for bit
// the same: the copy of those inputs (pile, set, increments, unit system, head depth and
// ground, the layer tops, the pile's node depths and section positions, the property
// depths with the subgrade modulus and strength, the set's sections) is compared at
// every call. Starting springs that wrote a warning are not kept, and the plane analysis,
// whose starting springs come from the springs themselves, keeps the stiffness alone.
struct KeptSetup {
  static constexpr std::size_t kInputBytes = 10 * 1024;
  std::size_t inputBytes = 0;  // 0: nothing kept
  bool springs = false;        // Es0 holds the starting springs
  NodeArray Es0{}, EI1{}, EI2{};
  std::array<std::byte, kInputBytes> inputs{};
};

// The turn of the last evaluated pile's axes (`PILETRM`'s R and its transpose), kept with
// the bits of the three angles it is made from and the angle terms it wrote to the pile's
// slot of the tables.
struct KeptTurn {
  bool valid = false;
  std::int32_t pile = 0;
  double key[3] = {};   // ALPHA, BETA, THETA
  double trig[6] = {};  // cos, sin ALPHA; cos, sin BETA; sin, cos THETA
  std::array<double, 36> R{}, Rt{};
};

struct PileWorkspace {
  // Soil springs used by the lateral analysis (nullptr: the p-y frame of the run).
  PySprings* springs = nullptr;

  // Beam-column arrays.
  NodeArray EI1{}, EI2{}, P{}, Es{}, W1{}, W2{}, Wd1{}, Wd2{}, m1{}, m2{};
  NodeArray y1{}, y2{}, y1old{}, y2old{};
  NodeArray A1{}, B1{}, C1{}, A2{}, B2{}, C2{};
  PlaneRows rows1, rows2;
  NodeArray EsSolved{}, W1Solved{}, W2Solved{};  // springs and loads of the last solve of the solution
  NodeArray EsNew{}, EsM{}, pr{}, rho{};
  NodeArray axDisp{}, axForce{};  // axial displacement and force of the nodes (axial distribution)
  TransferWork transfer;          // t-z tables of the axial distribution
  // Results along the pile.
  NodeArray S1{}, S2{}, M1{}, M2{}, V1{}, V2{}, p1{}, p2{};
  std::array<NodeArray, 25> pack{};  // the 25 node quantities of the printing pass
  // The soil curves of the current beam-column solution.
  KeptCurves kept;
  // The eliminations of the pile's last solution.
  KeptSweeps sweeps;
  // The starting springs and bending stiffness of the last call.
  KeptSetup setup;
  // The turn of the last pile's axes.
  KeptTurn turn;
};

}  // namespace pilecap
