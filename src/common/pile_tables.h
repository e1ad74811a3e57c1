// Working tables that the input echo builds from the pile arrangement, the pile
// property sets and the cross sections: the per-pile arrays (the piles, then the cap
// element), the per-set section tables that the property lookups read, and the
// few words the load-case echo leaves for the case loop.
//
// Numbering: piles (rows) are 1..N and the cap element is N+1; property sets and
// their sections are 1-based. The accessors below are the only place where a number
// becomes a storage index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/input_tables.h"

namespace pilecap {

// Storage index of pile (or cap element) p, of property set k, of section s.
// Pile p (1-based; the cap element is pile N+1) -> index.
inline std::size_t pile_slot(std::int32_t p) { return static_cast<std::size_t>(p - 1); }
// Property set k (1-based) -> index.
inline std::size_t set_slot(std::int32_t k) { return static_cast<std::size_t>(k - 1); }
// Section s (1-based) -> index.
inline std::size_t section_slot(std::int32_t s) { return static_cast<std::size_t>(s - 1); }

// Per pile (slots 1..N) and the cap element (slot N+1).
struct PileArrays {
  std::vector<double> HeadX, HeadY, HeadZ;   // head coordinates, internal length, X down
  std::vector<double> Angle1, Angle2, Angle3;  // radians (see the arrangement set-up)
  std::vector<double> SpringZ, SpringY;      // rotational restraint of the head, as read
  std::vector<double> AxialFactor;
  std::vector<double> HeadToGround;          // head down to the ground surface, internal length
  std::vector<std::int32_t> LsCurve, PySet, TrCurve, FactorSet, GenLsIndex, GenTrIndex, Extra8;
};

struct PileFlags {
  std::vector<std::int32_t> ConnZ, ConnY;  // 1 pinned, 2 fixed, 3 elastic restraint
};

struct PileGeometry {
  std::vector<double> Spacing;         // plane: spacing within the row
  std::vector<double> HeadHorizontal;  // plane: head Y
  std::vector<double> Batter;          // radians
  std::vector<double> Rotation;        // spatial: THETA, radians
};

// Sines and cosines of the orientation angles, written by PILETRM for the pile it
// handles.
struct PileAngleTrig {
  std::vector<double> CosAlpha, SinAlpha, CosBeta, SinBeta, SinTheta, CosTheta;
};

// Values of one section of a property set at its top and bottom.
struct PileSectionProps {
  double Top = 0.0, Bottom = 0.0;  // along the pile from its head, internal length
  double EI1Top = 0.0, EI2Top = 0.0, DiamTop = 0.0, AreaTop = 0.0, IzTop = 0.0, IyTop = 0.0, GJTop = 0.0,
         MnTop = 0.0, VnTop = 0.0;
  double EI1Bot = 0.0, EI2Bot = 0.0, DiamBot = 0.0, AreaBot = 0.0, IzBot = 0.0, IyBot = 0.0, GJBot = 0.0,
         MnBot = 0.0, VnBot = 0.0;
  double Dim1 = 0.0, Dim2 = 0.0;  // nothing sets these yet
  std::int32_t Shape = 0;
};

struct PileSectionAux {
  std::int32_t CrossSection = 0;
  std::int32_t Tapered = 0;
  std::int32_t EiIndexZ = 0;  // moment-curvature set, first axis (0 = elastic bending)
  std::int32_t EiIndexY = 0;
  double ETop = 0.0, EBot = 0.0;
};

struct GroupProps {
  std::int32_t SectionCount = 0;
  std::int32_t PileType = 0;       // 1 driven, 2 drilled shaft
  double IncrementLength = 0.0;    // set by the node set-up
};

// The sections of one property set. A set always has room for its sections, so a
// set without sections still reads section 1 (all zero).
struct SectionTable {
  std::array<PileSectionProps, limits::MaxSectionsPerSet> Props{};
  std::array<PileSectionAux, limits::MaxSectionsPerSet> Aux{};
  double LookupEnd = 0.0;  // 1.2 x the pile length: where the lookups by section tops end
};

// The cap element's data kept for the embedded cap.
struct EmbeddedCapElement {
  double CapElementTop = 0.0;       // head X of the cap element
  double CapElementLength = 0.0;    // cap thickness
  double CapElementDiameter = 0.0;  // working cap width
};

// The estimation points of the running case: its row (levels, then the controls of
// a stiffness estimation) and where the point loop stands.
struct EstimationPoints {
  std::array<double, 26> Levels{};  // 1-based: Levels[k] is row value k (1..25)
  std::int32_t RowCount = 0;        // m
  std::int32_t Mode = 0;            // 0 a point under the (scaled) case load, 2 a flexibility DOF point
  std::int32_t CurrentPoint = 0;    // p
  std::int32_t CurrentLoop = 0;     // l
  std::int32_t PointCount = 1;      // N
  std::int32_t PointFileOpen = 0;   // 1 while a DOF point has its point results file (channel 12) open
};

// The exchange between the point loop of a stiffness estimation and the cap solution.
struct StiffnessEstimationState {
  static constexpr std::int32_t HistorySize = 20;
  std::array<double, 21> DeflectionHistory{};  // 1-based, in ascending order of the factor
  std::array<double, 21> FactorHistory{};
  double Computed = 0.0;  // the controlled DOF's cap displacement after the last solution
  double Target = 0.0;
  double Factor = 0.0;
  double OriginDeflection = 0.0, OriginFactor = 0.0;
  double Tolerance = 0.0;  // percent
  std::int32_t HistoryCount = 0;
  std::int32_t ControlledDof = 0;
  // Before a solution: 3 one loop, 2 iterate, 1 last loop; after it: -1 failed,
  // 0 the matrix was written (or a plain solution), 2 outside the tolerance.
  std::int32_t State = 0;
  std::int32_t Enabled = 0;  // 1 while a stiffness point (not the total-load point) runs
  std::int32_t SingleComponent = 0;
};

struct PileTables {
  std::int32_t PileCount = 0;  // N: piles (spatial) or pile rows (plane)
  PileArrays arrays;           // N+1 slots
  PileFlags flags;
  std::vector<double> PileRowCount;
  std::vector<double> PileHeadDepth;
  std::vector<std::int32_t> PileGroupOf;  // property set of each pile
  PileGeometry geometry;
  PileAngleTrig angleTrig;

  // Per property set.
  std::vector<double> GroupPileLength;
  std::vector<std::int32_t> GroupIncrements;
  std::vector<GroupProps> groupProps;
  std::vector<SectionTable> sections;

  EmbeddedCapElement capElement;
  EstimationPoints estimationPoints;
  StiffnessEstimationState stiffnessEstimation;

  // Sizes every per-pile array to n + 1 slots (the piles and the cap element), zeros.
  void size_piles(std::int32_t n);
  // Sizes the per-set tables to `sets` sets, zeros.
  void size_sets(std::int32_t sets);

  std::int32_t cap_element() const { return PileCount + 1; }
};

}  // namespace pilecap
