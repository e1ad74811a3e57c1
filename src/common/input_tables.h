// Records of the input data file's sections, as read by RDINPUT and converted in
// place by CNVUNIT. Working tables (pile arrays, section tables, profiles) are built
// from these by the set-up of the echo; nothing here is indexed by position where a
// name can be given.
//
// Storage is sized by the counts read; every count is checked against the limits
// below when it is read (code 93), so later stages may rely on them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pilecap {

// Capacities of the input: the largest counts a file may give.
namespace limits {
inline constexpr int MaxPiles = 2500;             // piles or pile rows (section 6)
inline constexpr int MaxPileSlots = 2501;         // per-pile tables: the piles and the cap element
inline constexpr int MaxCases = 100;              // load cases, load combinations
inline constexpr int MaxLoads = 100;              // concentrated loads, distributed-load rows per case
inline constexpr int MaxEstimationRows = 25;
inline constexpr int MaxPairs = 100;              // (case, factor) pairs per combination
inline constexpr int MaxDistLoadSets = 2500;
inline constexpr int MaxDistLoadPoints = 100;
inline constexpr int MaxPropertySets = 50;
inline constexpr int MaxSectionsPerSet = 20;
inline constexpr int MaxIncrements = 100;
inline constexpr int MaxCrossSections = 100;
inline constexpr int MaxBars = 100;               // bars, strands per cross section
inline constexpr int MaxInputLayers = 20;
inline constexpr int MaxLayerPoints = 2;
inline constexpr int MaxLayerValues = 10;
inline constexpr int MaxPyRequests = 50;
inline constexpr int MaxPyRequestPoints = 25;
inline constexpr int MaxUserPySets = 50;
inline constexpr int MaxUserPyCurves = 20;
inline constexpr int MaxUserPyPoints = 49;
inline constexpr int MaxListEntries = 2501;       // sections 12 and 13
inline constexpr int MaxUserCurves = 50;          // sections 14 and 15
inline constexpr int MaxUserCurvePoints = 50;
inline constexpr int MaxMomentCurvatureSets = 150;
inline constexpr int MaxMomentCurvatureCurves = 25;
inline constexpr int MaxMomentCurvaturePoints = 199;
inline constexpr int MaxSectionDataEntries = 100;  // section 17
inline constexpr int MaxDepthFactorSets = 100;
inline constexpr int MaxDepthFactorPoints = 50;
inline constexpr int MaxMovementPoints = 25;
inline constexpr int MaxExportValues = 25;
inline constexpr int MaxGeneratedTorqueCurves = 50;
inline constexpr int MaxEmbeddedIncrements = 100;
inline constexpr int NodeQuantities = 25;          // print selections
inline constexpr int MaxExportSteps = 1000;        // depth steps of the curve export (section 20)
// Load steps a step factor or minimum step factor may imply (1 / factor): a smaller factor
// is refused, so that no case steps without end.
inline constexpr int MaxLoadSteps = 10000;
// Values of the flexible cap's equation store (6 per node times the widest front), as the
// plate's mesh divisions imply them: at most 2^29 (4 GiB, most of it in the solver's scratch
// file beyond its memory bound), a mesh of 99 x 99 elements. The estimate is about twice
// what the solver stores; 80 x 80 divisions (about 1 GB of pivot rows) take about a minute
// a case, and the time grows as the fourth power of the divisions.
inline constexpr double MaxPlateStore = 536870912.0;
// The soil criteria divide deflections by the y-multipliers; a smaller one overflows them.
inline constexpr double MinYMultiplier = 1.0e-6;
inline constexpr const char* MinYMultiplierText = "1.0E-6";

// The plate's equation store for a mesh of a x b elements (a along Y): 6 variables per
// node of NPOIN = (2a+1)(b+1) + (a+1)b, times the widest front the numbering admits, 6 per
// node of a corner row, a mid-side row and the next corner row (5a + 3 nodes). Computed
// in double, so that any 32-bit divisions give a comparable value without overflow.
inline double plate_store_values(std::int32_t a, std::int32_t b) {
  const double A = a, B = b;
  const double npoin = (2.0 * A + 1.0) * (B + 1.0) + (A + 1.0) * B;
  return 6.0 * npoin * 6.0 * (5.0 * A + 3.0);
}
}  // namespace limits

// ---- Section 2: pile cap -------------------------------------------------------

struct CapInput {
  bool operator==(const CapInput&) const = default;
  double Length = 0.0;      // along Y
  double Width = 0.0;       // along Z; after the cap set-up the working width
  double Thickness = 0.0;   // along X
  double EqDiameter = 0.0;
  std::int32_t EmbeddedCapOption = 0;  // input option 3
  double InputWidth = 0.0;  // along Z as given (converted), kept by the cap set-up: the flexible cap's mesh
};

struct EmbeddedCap {
  bool operator==(const EmbeddedCap&) const = default;
  std::int32_t LateralMode = 0;  // 0 equivalent lateral load, otherwise a spring
  std::int32_t SoilModel = 0;
  std::int32_t Increments = 0;
};

struct CapSoilModel {
  bool operator==(const CapSoilModel&) const = default;
  double K50 = 0.0;
  double Fult = 0.0;
  double Ymax = 0.0;
};

struct CapModel {
  bool operator==(const CapModel&) const = default;
  std::int32_t CapModelOption = 0;  // input option 4
  double PositionY = 0.0;
  double PositionZ = 0.0;
  std::int32_t DivisionsY = 0;
  std::int32_t DivisionsZ = 0;
  double Modulus = 0.0;
  double Poisson = 0.0;
  std::int32_t CurrentCaseKind = 0;  // estimation kind of the case being run
};

// Reduction factors for closely spaced piles. The per-pile arrays hold one slot per
// pile and one for the cap element (index = pile number - 1); every slot starts at 1.
struct GroupReductionFactors {
  bool operator==(const GroupReductionFactors&) const = default;
  double Movement1 = 0.0;  // lateral movements of reduction modes 3 and 4
  double Movement2 = 0.0;
  std::int32_t ReductionMode = 0;  // input option 8
  std::vector<double> PFactor1, YFactor1, PFactor2, YFactor2;
  std::vector<double> KeptPFactor1, KeptYFactor1;
  // Sizes every array to `slots` entries, all 1.0.
  void reset(int slots);
};

// ---- Section 3: load cases --------------------------------------------------------

// One concentrated load: plane components first, as the file gives them.
struct ConcentratedLoad {
  bool operator==(const ConcentratedLoad&) const = default;
  double Fx = 0.0;  // vertical
  double Fy = 0.0;
  double Mz = 0.0;
  double Fz = 0.0;
  double My = 0.0;
  double Mx = 0.0;
  double X = 0.0;   // point of application
  double Y = 0.0;
  double Z = 0.0;
};

struct DistLoadRow {
  bool operator==(const DistLoadRow&) const = default;
  std::int32_t Unused = 0;
  std::int32_t Axis = 0;  // 1 global, otherwise local pile axes
  std::int32_t FirstPile = 0;
  std::int32_t LastPile = 0;
  std::int32_t PileStep = 0;
  std::int32_t SetY = 0;
  double FactorY = 0.0;
  std::int32_t SetZ = 0;
  double FactorZ = 0.0;
};

// What is prescribed at one degree of freedom of the point of definition.
struct DofPrescription {
  bool operator==(const DofPrescription&) const = default;
  std::int32_t LoadFlag = 0;  // not 0: the load is prescribed; 0: the displacement
  double Displacement = 0.0;  // displacement or rotation
  double Load = 0.0;          // force or moment
};

struct DofPrescriptions {
  bool operator==(const DofPrescriptions&) const = default;
  DofPrescription X, Y, Z, RX, RY, RZ;
};

struct Point3 {
  bool operator==(const Point3&) const = default;
  double X = 0.0, Y = 0.0, Z = 0.0;
};

// The solution and print controls that a load case and a load combination both carry.
struct ItemControls {
  bool operator==(const ItemControls&) const = default;
  std::int32_t Skip = 0;
  double Tolerance = 0.0;
  double PileTolerance = 0.0;
  double StepFactor = 0.0;
  double MinStepFactor = 0.0;
  double AbsLimitTranslation = 0.0;
  double AbsLimitRotation = 0.0;
  std::int32_t AbsTestSwitch = 0;
  std::int32_t RequestedThreads = 0;
  std::int32_t LoadingOption = 0;
  std::int32_t LoadCycles = 0;
  std::int32_t MaxIterations = 0;
  std::int32_t LlpIterations = 0;
  std::int32_t AxialDistSwitch = 0;
  std::int32_t EiUpdateOrder = 0;
  std::int32_t PrintOption = 0;
  std::int32_t PrintEvery = 0;
  std::array<std::int32_t, limits::NodeQuantities> PrintFlags{};
};

struct LoadCase : ItemControls {
  bool operator==(const LoadCase&) const = default;
  std::string Name = std::string(80, ' ');
  std::int32_t CaseType = 0;
  std::int32_t LoadType = 0;
  double ScaleFactor = 0.0;
  std::int32_t EstimationKind = 0;
  std::array<std::int32_t, 2> EstimationTableOptions{};
  std::int32_t GlobalAxialAtHead = 0;
  std::array<std::int32_t, 2> Unused1{};  // first two integers of the controls record
  std::array<std::int32_t, 2> Unused4{};  // fifth and sixth integers of the type record
  std::int32_t Unused6 = 0;               // the one-integer record
  std::int32_t LoadCount = 0;
  std::vector<ConcentratedLoad> Loads;
  std::int32_t DistLoadCount = 0;
  std::vector<DistLoadRow> DistLoads;
  std::int32_t EstimationRowCount = 0;
  std::vector<double> EstimationRows;
  DofPrescriptions Dof;
  Point3 DefinitionPoint;
};

struct LoadCaseTables {
  bool operator==(const LoadCaseTables&) const = default;
  std::vector<LoadCase> Case;  // case c at Case[c - 1]
  std::int32_t Running = 0;     // the case being run (0 before the first)
};

struct EnvelopeControl {
  bool operator==(const EnvelopeControl&) const = default;
  std::int32_t CaseEnvelopes = 0;
  std::int32_t CasePrintOption = 0;
  std::int32_t CasePrintEvery = 0;
  std::int32_t CombEnvelopes = 0;
  std::int32_t CombPrintOption = 0;
  std::int32_t CombPrintEvery = 0;
  std::int32_t FirstCaseFlag = 0;
  std::int32_t CurrentPrintOption = 0;  // the print words of the case being reported
  std::int32_t CurrentPrintEvery = 0;
};

struct CaseListOptions {
  bool operator==(const CaseListOptions&) const = default;
  std::array<std::int32_t, limits::NodeQuantities> Cases{};
  std::array<std::int32_t, limits::NodeQuantities> Combinations{};
};

// ---- Section 4: load combinations ---------------------------------------------------

struct LoadComb : ItemControls {
  bool operator==(const LoadComb&) const = default;
  std::string Name = std::string(80, ' ');
  double BendingRF = 0.0;
  double ShearRF = 0.0;
  std::int32_t FirstPairCount = 0;  // the count of the resistance-factor record; superseded
  std::int32_t PairCount = 0;
  std::vector<std::int32_t> PairCase;
  std::vector<double> PairFactor;
};

struct LoadCombTables {
  bool operator==(const LoadCombTables&) const = default;
  std::vector<LoadComb> Comb;  // combination m at Comb[m - 1]
};

// ---- Section 5: distributed-load sets ------------------------------------------------

struct DistLoadSet {
  bool operator==(const DistLoadSet&) const = default;
  std::int32_t PointCount = 0;
  std::vector<double> Depth;
  std::vector<double> Load;
};

struct DistLoadCurves {
  bool operator==(const DistLoadCurves&) const = default;
  std::int32_t SetCount = 0;
  std::vector<DistLoadSet> Set;  // set s at Set[s - 1]
};

// ---- Section 6: pile arrangement, as read ----------------------------------------------

// One pile (spatial) or pile row (plane) as the file gives it. Fields that the
// record of the analysis type does not carry stay 0.
struct InputPile {
  bool operator==(const InputPile&) const = default;
  std::int32_t ConnZ = 0;
  std::int32_t ConnY = 0;           // spatial
  std::int32_t RowPileCount = 0;    // plane: piles the row stands for
  std::int32_t PileGroup = 0;       // pile property set
  std::int32_t PySet = 0;
  std::int32_t LsCurve = 0;
  std::int32_t TrCurve = 0;         // spatial
  std::int32_t FactorSet = 0;
  std::int32_t Extra8 = 0;          // spatial
  std::int32_t GenLsIndex = 0;
  std::int32_t GenTrIndex = 0;      // spatial
  double SpringZ = 0.0;
  double SpringY = 0.0;             // spatial
  double Spacing = 0.0;             // plane
  double PFactorY = 0.0;            // plane: the row's p-factor
  double YFactorY = 0.0;
  double PFactorZ = 0.0;            // spatial
  double YFactorZ = 0.0;
  double AxialFactor = 0.0;
  double HeadX = 0.0;
  double HeadY = 0.0;
  double HeadZ = 0.0;               // spatial
  double Alpha = 0.0;               // spatial, degrees
  double Beta = 0.0;
  double Theta = 0.0;
  double BatterAngle = 0.0;         // plane, degrees
  double HeadToGround = 0.0;
};

struct InputPiles {
  bool operator==(const InputPiles&) const = default;
  std::int32_t Count = 0;
  std::vector<InputPile> Pile;  // pile i at Pile[i - 1]
};

// ---- Section 7: pile property sets, as read ----------------------------------------------

struct InputPropertySection {
  bool operator==(const InputPropertySection&) const = default;
  double Top = 0.0;
  double Bottom = 0.0;
  std::int32_t CrossSection = 0;
};

struct InputPropertySet {
  bool operator==(const InputPropertySet&) const = default;
  std::int32_t Id = 0;
  std::int32_t SectionCount = 0;
  std::int32_t Increments = 0;
  double Length = 0.0;
  std::int32_t PileType = 0;
  std::vector<InputPropertySection> Section;
};

struct InputPropertySets {
  bool operator==(const InputPropertySets&) const = default;
  std::int32_t Count = 0;
  std::vector<InputPropertySet> Set;
};

// ---- Section 8: cross sections, as read ------------------------------------------------

struct SectionDimensions {
  bool operator==(const SectionDimensions&) const = default;
  double Diameter = 0.0;
  double InnerDiameter = 0.0;
  double Width = 0.0;
  double Depth = 0.0;
  double InnerWidth = 0.0;
  double InnerDepth = 0.0;
  double FlangeThickness = 0.0;
  double WebThickness = 0.0;
};

struct SectionConstants {
  bool operator==(const SectionConstants&) const = default;
  double G = 0.0;
  double Area = 0.0;
  double Iz = 0.0;
  double Iy = 0.0;
  double Unused5 = 0.0;
  double GJ = 0.0;
  double Mn = 0.0;
  double Vn = 0.0;
  double E = 0.0;
  double Unused10 = 0.0;
};

struct BarPosition {
  bool operator==(const BarPosition&) const = default;
  double Y = 0.0, Z = 0.0;
};

struct InputCrossSection {
  bool operator==(const InputCrossSection&) const = default;
  std::int32_t Unused = 0;  // the first two integers share it
  std::int32_t Shape = 0;   // elastic shape code
  std::int32_t Kind = 0;    // 0 elastic, otherwise nonlinear
  std::string Name = std::string(80, ' ');
  // Elastic values; a nonlinear section keeps its eight constants here too
  // (diameter in TopDims, the rest in TopConst). Bottom = top unless tapered.
  SectionDimensions TopDims, BotDims;
  SectionConstants TopConst, BotConst;
  std::int32_t Tapered = 0;
  std::int32_t AiscSubtype = 0;
  std::int32_t AiscUnused = 0;
  double WallThickness = 0.0;
  std::int32_t DiameterLabelFlag = 0;
  std::int32_t AiscUnused2 = 0;
  std::string AiscName = std::string(80, ' ');
  // Nonlinear description.
  std::int32_t SectionType = 0;
  double ExtWidth = 0.0, ExtDepth = 0.0, NlDiameter = 0.0, VoidDiameter = 0.0, Chamfer = 0.0;
  double NlWebThickness = 0.0, NlFlangeThickness = 0.0, CasingDiameter = 0.0,
         CasingThickness = 0.0, SteelDiameter = 0.0;
  double SteelThickness = 0.0, Fc = 0.0, SteelEs = 0.0, SteelFy = 0.0;
  std::array<double, 2> MaterialUnused{};
  std::int32_t SteelKind = 0;
  std::int32_t HFlag = 0;
  std::int32_t NlAiscSubtype = 0;
  std::int32_t MaterialUnusedInt = 0;
  std::array<std::int32_t, 4> BarUnused{};
  std::int32_t BarCount = 0;  // NB
  double BarArea = 0.0, BarDiameter = 0.0, BarLength = 0.0, BarEs = 0.0, BarFy = 0.0;
  std::int32_t BarUnused2 = 0;
  std::array<std::int32_t, 6> AuxInts{};  // record of six integers and four reals
  std::array<double, 4> AuxReals{};
  std::vector<BarPosition> Bars;
  std::array<std::int32_t, 4> StrandUnused{};
  std::int32_t StrandCount = 0;  // NT
  double StrandValue1 = 0.0, StrandValue2 = 0.0, StrandLength = 0.0, StrandFu = 0.0,
         StrandPrestress = 0.0;
  std::vector<BarPosition> Strands;
  std::int32_t ExtraCount = 0;  // NX; its values are dropped
  std::array<std::int32_t, 2> ExtraUnusedInts{};
  std::array<double, 2> ExtraUnusedReals{};
  std::array<std::int32_t, 8> FinalInts{};  // [2] first-axis set, [3] second-axis set, [4] diameter line
  std::array<double, 3> FinalReals{};
  std::int32_t EiSetZ() const { return FinalInts[2]; }
  std::int32_t EiSetY() const { return FinalInts[3]; }
};

struct InputSections {
  bool operator==(const InputSections&) const = default;
  std::int32_t Count = 0;
  std::vector<InputCrossSection> Section;
};

// ---- Section 9: soil layers, as read ----------------------------------------------------

struct SoilPointValues {
  bool operator==(const SoilPointValues&) const = default;
  double UnitWeight = 0.0;
  double Strength = 0.0;
  double FrictionAngle = 0.0;
  double SubgradeModulus = 0.0;
  double RockModulus = 0.0;
  double Strain = 0.0;
  double JOrRqd = 0.0;
  double SideFriction = 0.0;
  double TipResistance = 0.0;
  double Tenth = 0.0;
};

struct InputSoilLayer {
  bool operator==(const InputSoilLayer&) const = default;
  std::int32_t Tag = 0;
  std::int32_t Criterion = 0;
  double Top = 0.0;
  double Bottom = 0.0;
  std::int32_t PointCount = 0;
  std::int32_t ValueCount = 0;
  std::array<SoilPointValues, 2> Point{};  // top, bottom
};

struct InputSoilLayers {
  bool operator==(const InputSoilLayers&) const = default;
  std::int32_t Count = 0;
  std::vector<InputSoilLayer> Layer;
};

// ---- Section 10: p-y curves to print ------------------------------------------------------

struct PyOutputRequest {
  bool operator==(const PyOutputRequest&) const = default;
  std::int32_t Pile = 0;
  double Depth = 0.0;
  std::int32_t PointCount = 0;
  std::vector<double> Deflections;
};

struct PyOutputRequests {
  bool operator==(const PyOutputRequests&) const = default;
  std::int32_t Count = 0;
  std::vector<PyOutputRequest> Request;
};

// ---- Section 11: user p-y curves, as read ---------------------------------------------------

struct CurvePoint {
  bool operator==(const CurvePoint&) const = default;
  double First = 0.0;   // the value the record gives first
  double Second = 0.0;
};

struct InputPyCurve {
  bool operator==(const InputPyCurve&) const = default;
  double Depth = 0.0;
  std::int32_t PointCount = 0;
  std::vector<CurvePoint> Point;  // (p, y)
};

struct InputPySet {
  bool operator==(const InputPySet&) const = default;
  std::int32_t Tag = 0;
  std::int32_t CurveCount = 0;
  std::vector<InputPyCurve> Curve;
};

struct InputPyCurves {
  bool operator==(const InputPyCurves&) const = default;
  std::int32_t Count = 0;
  std::vector<InputPySet> Set;
};

// ---- Sections 14, 15: user load-settlement and torque-rotation curves, as read --------------

struct InputCurve {
  bool operator==(const InputCurve&) const = default;
  std::int32_t Tag = 0;
  std::int32_t PointCount = 0;
  std::vector<CurvePoint> Point;  // (load, displacement) or (torque, rotation)
};

struct InputCurves {
  bool operator==(const InputCurves&) const = default;
  std::int32_t Count = 0;
  std::vector<InputCurve> Curve;
};

// ---- Sections 16, 17: moment-curvature curves, as read -------------------------------------

struct MomentCurvatureCurve {
  bool operator==(const MomentCurvatureCurve&) const = default;
  double AxialLoad = 0.0;
  double Extra = 0.0;         // section 17 only: the further real, not used
  std::int32_t Ignored = 0;   // first integer of the point-count record
  std::int32_t PointCount = 0;
  std::vector<CurvePoint> Point;  // (moment, curvature)
};

struct MomentCurvatureSet {
  bool operator==(const MomentCurvatureSet&) const = default;
  std::int32_t Tag = 0;
  std::int32_t CurveCount = 0;
  std::vector<MomentCurvatureCurve> Curve;
};

struct MomentCurvatureInput {
  bool operator==(const MomentCurvatureInput&) const = default;
  std::int32_t Count = 0;
  std::vector<MomentCurvatureSet> Set;
};

// One entry of section 17: the first axis, and the second in a spatial run.
struct SectionDataEntry {
  bool operator==(const SectionDataEntry&) const = default;
  std::array<MomentCurvatureSet, 2> Axis;
};

struct SectionDataInput {
  bool operator==(const SectionDataInput&) const = default;
  std::int32_t Count = 0;
  std::vector<SectionDataEntry> Entry;
};

// ---- Section 18: p- and y-multipliers by depth ------------------------------------------------

struct DepthFactorSet {
  bool operator==(const DepthFactorSet&) const = default;
  std::int32_t Tag = 0;
  std::int32_t PointCount = 0;
  std::vector<double> Depth, PFactor, YFactor;
};

struct DepthFactorSets {
  bool operator==(const DepthFactorSets&) const = default;
  std::int32_t SetCount = 0;
  std::vector<DepthFactorSet> Set;
  std::int32_t UseFlag = 0;  // input option 18
  std::int32_t Option = 0;   // input option 13
};

// ---- Section 19: soil movement ---------------------------------------------------------------

struct SoilMovement {
  bool operator==(const SoilMovement&) const = default;
  std::int32_t PointCount = 0;
  std::vector<double> Depth, MoveY, MoveZ, InputMoveY, InputMoveZ;
  double LoadFraction = 0.0;
  std::int32_t SectionSwitch = 0;  // input option 19
};

// ---- Section 20: export options ----------------------------------------------------------------

struct CurveExport {
  bool operator==(const CurveExport&) const = default;
  std::int32_t Request = 0;  // input option 20
  std::int32_t Form = 0;     // input option 21
  std::int32_t PointCount = 0;  // points of an exported load-settlement or torque-rotation curve
  std::int32_t Steps = 0;
  std::int32_t DeflectionOption = 0;
  std::int32_t DeflectionCount = 0;
  std::vector<double> Deflections;
  std::int32_t SecondOption = 0;
  std::int32_t SecondCount = 0;
  std::vector<double> SecondValues;
};

// ---- Everything the input data file gives ---------------------------------------------------

struct InputTables {
  bool operator==(const InputTables&) const = default;
  std::array<std::int32_t, 22> Option{};  // the 21 option words as read, Option[n] = option n

  CapInput capInput;
  EmbeddedCap embeddedCap;
  CapSoilModel capSoilModel;
  CapModel capModel;
  GroupReductionFactors groupReductionFactors;

  EnvelopeControl envelopeControl;
  CaseListOptions caseListOptions;
  LoadCaseTables loadCaseTables;
  LoadCombTables loadCombTables;
  DistLoadCurves distLoadCurves;

  InputPiles piles;                  // section 6
  std::int32_t PileCount = 0;        // set by CNVUNIT
  InputPropertySets propertySets;    // section 7
  InputSections sections;            // section 8
  InputSoilLayers soilLayers;        // section 9
  PyOutputRequests pyOutputRequests; // section 10
  InputPyCurves userPy;              // section 11
  std::vector<std::int32_t> LsList;  // section 12: piles whose load-settlement curves are generated
  std::vector<std::int32_t> TrList;  // section 13: the same for torque-rotation curves
  InputCurves userLs;                // section 14
  InputCurves userTr;                // section 15
  MomentCurvatureInput momentCurvature;  // section 16
  SectionDataInput sectionData;          // section 17
  DepthFactorSets depthFactorSets;       // section 18
  SoilMovement soilMovement;             // section 19
  CurveExport curveExport;               // section 20

  std::int32_t LastLineRead = 0;  // the last line of the file the reader consumed
  bool converted = false;         // CNVUNIT has run
};

}  // namespace pilecap
