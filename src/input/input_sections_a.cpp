// Sections 1 to 5: options, pile cap, load cases, load combinations, distributed-load sets.
#include <cmath>
#include <optional>
#include <utility>

#include "common/run_files.h"
#include "common/unit_labels.h"
#include "input/input_sections.h"

namespace pilecap {

namespace {

std::string at_case(int c) { return "LOAD CASE " + num(c) + ", "; }
std::string at_comb(int c) { return "LOAD COMBINATION " + num(c) + ", "; }

// The largest divisions d (0 when none) for which the plate's equation store fits, the
// other divisions held: the store grows with both.
std::int32_t largest_fitting(std::int32_t other, bool alongY) {
  std::int32_t lo = 0, hi = static_cast<std::int32_t>(limits::MaxPlateStore);
  while (lo < hi) {
    const std::int32_t mid = lo + (hi - lo + 1) / 2;
    const double v = alongY ? limits::plate_store_values(mid, other) : limits::plate_store_values(other, mid);
    if (v <= limits::MaxPlateStore) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

// The plate's mesh divisions against the capacity of its equation store (93), before any
// table of the mesh exists; divisions below 1 are the plate check's to refuse.
bool plate_fits(InputReader& r, std::int32_t a, std::int32_t b) {
  if (a < 1 || b < 1 || limits::plate_store_values(a, b) <= limits::MaxPlateStore) return true;
  // Name the divisions along Z when they cannot fit even with one division along Y.
  if (largest_fitting(b, true) < 1)
    return r.check_count(b, "CAP MODEL RECORD, DIVISIONS ALONG Z (THE PLATE'S EQUATION STORE)", 1,
                         largest_fitting(1, false), r.line(), 4);
  return r.check_count(a,
                       "CAP MODEL RECORD, DIVISIONS ALONG Y WITH " + num(b) +
                           " ALONG Z (THE PLATE'S EQUATION STORE)",
                       1, largest_fitting(b, true), r.line(), 3);
}

}  // namespace

bool read_options(InputReader& r) {
  Model& m = r.model();
  InputTables& in = m.input;
  auto& o = in.Option;
  std::vector<io::Target> t;
  for (int n = 1; n <= 21; ++n) t.emplace_back(&o[static_cast<std::size_t>(n)]);
  if (!r.record(std::span<const io::Target>(t.data(), t.size()), "OPTIONS (21 INTEGERS)")) return false;

  m.UnitSystem = o[1];
  m.runStatus.AnalysisType = o[2];
  in.capInput.EmbeddedCapOption = o[3];
  in.capModel.CapModelOption = o[4];
  m.runStatus.PySource = o[5];
  m.runControl.AxialCurveInput = o[6];
  m.runStatus.TorqueCurveInput = o[7];
  in.groupReductionFactors.ReductionMode = o[8];
  m.generalOptions.MomentCurvatureOption = o[9];
  m.generalOptions.AxialFactorOption = o[10];
  // Any non-zero value asks for the p-y report; the analysis knows the request as 1.
  m.runControl.PyContext = o[11] != 0 ? 1 : 0;
  in.depthFactorSets.Option = o[13];
  m.runStatus.BatterDepthOption = o[14];
  m.runStatus.CurveGenOption = o[15];
  m.runStatus.CurveExtendOption = o[16];
  m.runStatus.KipOption = o[17];
  in.depthFactorSets.UseFlag = o[18];
  in.soilMovement.SectionSwitch = o[19];
  in.curveExport.Request = o[20];
  in.curveExport.Form = o[21];

  in.groupReductionFactors.Movement1 = 1.0;
  in.groupReductionFactors.Movement2 = 1.0;
  if (o[8] == 3 || o[8] == 4) {
    if (!r.record({&in.groupReductionFactors.Movement1, &in.groupReductionFactors.Movement2},
                  "LATERAL MOVEMENTS OF REDUCTION MODE " + num(o[8])))
      return false;
  }
  in.curveExport.PointCount = 19;
  if (!open_run_channel(m, r.status(), 28, o[21] == 0)) return false;
  SETUNITS(m);
  SETHEADS(m);
  in.capModel.CurrentCaseKind = 1;
  return true;
}

bool read_pile_cap(InputReader& r) {
  Model& m = r.model();
  InputTables& in = m.input;
  CapInput& cap = in.capInput;
  double unused = 0.0;
  std::int32_t flag = 0;
  if (!r.record({&cap.Length, &cap.Width, &cap.Thickness, &cap.EqDiameter, &unused, &flag},
                "PILE CAP RECORD (5 REALS, 1 INTEGER)"))
    return false;
  if (flag == 1) {
    // A block the analysis does not use: read and dropped.
    std::int32_t n = 0;
    if (!r.record({&n}, "NUMBER OF DROPPED CAP BLOCKS")) return false;
    for (int b = 1; b <= n; ++b) {
      std::int32_t k = 0;
      if (!r.record({&k}, "DROPPED CAP BLOCK " + num(b) + ", NUMBER OF VALUES")) return false;
      for (int j = 1; j <= k; ++j) {
        double v = 0.0;
        if (!r.record({&v}, "DROPPED CAP BLOCK " + num(b) + ", VALUE " + num(j))) return false;
      }
    }
  }
  in.embeddedCap.LateralMode = 0;
  if (cap.EmbeddedCapOption >= 2) {
    EmbeddedCap& e = in.embeddedCap;
    CapSoilModel& s = in.capSoilModel;
    if (!r.record({&e.LateralMode, &e.SoilModel, &e.Increments, &s.K50, &s.Fult, &s.Ymax},
                  "EMBEDDED CAP RECORD (3 INTEGERS, 3 REALS)"))
      return false;
    if (e.LateralMode != 0 &&
        !r.check_count(e.Increments, "EMBEDDED CAP INCREMENTS", 1, limits::MaxEmbeddedIncrements,
                       r.line(), 3))
      return false;
  }
  if (in.capModel.CapModelOption > 0) {
    CapModel& c = in.capModel;
    if (!r.record({&c.PositionY, &c.PositionZ, &c.DivisionsY, &c.DivisionsZ, &c.Modulus, &c.Poisson},
                  "CAP MODEL RECORD (2 REALS, 2 INTEGERS, 2 REALS)"))
      return false;
    if (!plate_fits(r, c.DivisionsY, c.DivisionsZ)) return false;
  }
  return true;
}

namespace {

// A record of the 25 node-quantity flags.
bool read_flags(InputReader& r, std::array<std::int32_t, limits::NodeQuantities>& flags, const std::string& what) {
  std::vector<io::Target> t;
  for (auto& f : flags) t.emplace_back(&f);
  return r.record(std::span<const io::Target>(t.data(), t.size()), what);
}

// The control values of a stiffness estimation row that are counts or switches: the controlled
// DOF, the iteration limit and the single-component flag. A fraction there would be cut without a
// word, so it is refused like a real typed for an integer.
bool integer_controls(InputReader& r, const LoadCase& k, const std::string& w) {
  const std::int32_t m = k.EstimationRowCount;
  if (k.EstimationKind < 11 || m <= 12) return true;
  const std::int32_t n = m - 12;
  const std::pair<std::int32_t, const char*> items[] = {
      {n + 2, "CONTROLLED DOF"}, {n + 10, "ITERATIONS"}, {n + 12, "SINGLE-COMPONENT FLAG"}};
  for (const auto& [l, name] : items) {
    const double& v = k.EstimationRows[static_cast<std::size_t>(l - 1)];
    if (v == std::trunc(v)) continue;
    const std::optional<InputSite> site = r.model().inputSites.find(&v);
    return r.refuse(site ? site->line : r.line(), 1,
                    w + "ESTIMATION ROW " + num(l) + ", " + name + " (AN INTEGER)", real_num(v));
  }
  return true;
}

// The controls and tolerances records that open every case and combination; the first
// two integers are not used.
bool read_controls(InputReader& r, ItemControls& k, std::int32_t& unused1, std::int32_t& unused2,
                   const std::string& w) {
  if (!r.record({&unused1, &unused2, &k.RequestedThreads, &k.LoadingOption, &k.LoadCycles, &k.MaxIterations,
                 &k.LlpIterations},
                w + "CONTROLS (7 INTEGERS)"))
    return false;
  return r.record({&k.Tolerance, &k.PileTolerance, &k.StepFactor, &k.MinStepFactor}, w + "TOLERANCES (4 REALS)");
}

}  // namespace

bool read_load_cases(InputReader& r, InputLines& at) {
  Model& m = r.model();
  InputTables& in = m.input;
  EnvelopeControl& env = in.envelopeControl;
  std::int32_t nc = 0, unused = 0;
  if (!r.record({&nc, &env.CaseEnvelopes, &env.CasePrintOption, &env.CasePrintEvery, &unused},
                "LOAD CASES RECORD (5 INTEGERS)"))
    return false;
  if (!r.check_count(nc, "NUMBER OF LOAD CASES", 0, limits::MaxCases, r.line(), 1)) return false;
  if (env.CaseEnvelopes > 0 && !read_flags(r, in.caseListOptions.Cases, "CASE ENVELOPE SELECTION (25 INTEGERS)"))
    return false;
  auto& cases = in.loadCaseTables.Case;
  cases.assign(static_cast<std::size_t>(nc), LoadCase{});
  at.distRow.assign(static_cast<std::size_t>(nc), {});
  for (int c = 1; c <= nc; ++c) {
    LoadCase& k = cases[static_cast<std::size_t>(c - 1)];
    const std::string w = at_case(c);
    if (!read_controls(r, k, k.Unused1[0], k.Unused1[1], w)) return false;
    if (!r.text_line(k.Name, w + "NAME LINE")) return false;
    if (!r.record({&k.LoadType, &k.EstimationKind, &k.EstimationTableOptions[0], &k.EstimationTableOptions[1],
                   &k.Unused4[0], &k.Unused4[1], &k.GlobalAxialAtHead, &k.CaseType},
                  w + "TYPE RECORD (8 INTEGERS)"))
      return false;
    // Only type 1 reads the prescriptions of the point of definition; a larger type
    // would run on data never read.
    if (k.CaseType >= 2) return r.refuse(r.line(), 8, w + "CASE TYPE (0 OR 1)", num(k.CaseType));
    if (!r.record({&k.PrintOption, &k.PrintEvery, &k.ScaleFactor, &k.AbsTestSwitch, &k.AbsLimitTranslation,
                   &k.AbsLimitRotation, &k.AxialDistSwitch, &k.Skip, &k.EiUpdateOrder},
                  w + "PRINT AND CONTROL RECORD (9 VALUES)"))
      return false;
    if (!r.record({&k.Unused6}, w + "UNUSED INTEGER")) return false;
    if (!read_flags(r, k.PrintFlags, w + "PRINT SELECTION (25 INTEGERS)")) return false;
    if (!r.count(k.LoadCount, w + "NUMBER OF CONCENTRATED LOADS", 0, limits::MaxLoads)) return false;
    k.Loads.assign(static_cast<std::size_t>(k.LoadCount), ConcentratedLoad{});
    for (int l = 1; l <= k.LoadCount; ++l) {
      ConcentratedLoad& p = k.Loads[static_cast<std::size_t>(l - 1)];
      if (!r.record({&p.Fx, &p.Fy, &p.Mz, &p.Fz, &p.My, &p.Mx, &p.X, &p.Y, &p.Z},
                    w + "CONCENTRATED LOAD " + num(l) + " (9 REALS)"))
        return false;
    }
    if (!r.count(k.DistLoadCount, w + "NUMBER OF DISTRIBUTED LOADS", 0, limits::MaxLoads)) return false;
    k.DistLoads.assign(static_cast<std::size_t>(k.DistLoadCount), DistLoadRow{});
    auto& rows = at.distRow[static_cast<std::size_t>(c - 1)];
    for (int l = 1; l <= k.DistLoadCount; ++l) {
      DistLoadRow& d = k.DistLoads[static_cast<std::size_t>(l - 1)];
      if (!r.record({&d.Unused, &d.Axis, &d.FirstPile, &d.LastPile, &d.PileStep, &d.SetY, &d.FactorY, &d.SetZ,
                     &d.FactorZ},
                    w + "DISTRIBUTED LOAD " + num(l) + " (6 INTEGERS, REAL, INTEGER, REAL)"))
        return false;
      rows.push_back(r.line());
    }
    if (!r.count(k.EstimationRowCount, w + "NUMBER OF ESTIMATION ROWS", 0, limits::MaxEstimationRows))
      return false;
    k.EstimationRows.assign(static_cast<std::size_t>(k.EstimationRowCount), 0.0);
    for (int l = 1; l <= k.EstimationRowCount; ++l)
      if (!r.record({&k.EstimationRows[static_cast<std::size_t>(l - 1)]}, w + "ESTIMATION ROW " + num(l)))
        return false;
    if (!integer_controls(r, k, w)) return false;
    if (k.CaseType == 1) {
      DofPrescriptions& d = k.Dof;
      if (!r.record({&d.X.LoadFlag, &d.Y.LoadFlag, &d.RZ.LoadFlag, &d.Z.LoadFlag, &d.RY.LoadFlag, &d.RX.LoadFlag},
                    w + "DOF LOAD FLAGS (6 INTEGERS)"))
        return false;
      if (!r.record({&d.X.Displacement, &d.X.Load, &d.Y.Displacement, &d.Y.Load, &d.RZ.Displacement, &d.RZ.Load},
                    w + "X, Y, RZ PRESCRIPTIONS (6 REALS)"))
        return false;
      if (!r.record({&d.Z.Displacement, &d.Z.Load, &d.RY.Displacement, &d.RY.Load, &d.RX.Displacement, &d.RX.Load},
                    w + "Z, RY, RX PRESCRIPTIONS (6 REALS)"))
        return false;
      Point3& p = k.DefinitionPoint;
      if (!r.record({&p.X, &p.Y, &p.Z}, w + "POINT OF DEFINITION (3 REALS)")) return false;
    }
  }
  return true;
}

bool read_load_combinations(InputReader& r, InputLines& at) {
  Model& m = r.model();
  InputTables& in = m.input;
  EnvelopeControl& env = in.envelopeControl;
  std::int32_t nm = 0, unused = 0;
  if (!r.record({&nm, &env.CombEnvelopes, &env.CombPrintOption, &env.CombPrintEvery, &unused},
                "LOAD COMBINATIONS RECORD (5 INTEGERS)"))
    return false;
  if (!r.check_count(nm, "NUMBER OF LOAD COMBINATIONS", 0, limits::MaxCases, r.line(), 1)) return false;
  if (env.CombEnvelopes > 0 &&
      !read_flags(r, in.caseListOptions.Combinations, "COMBINATION ENVELOPE SELECTION (25 INTEGERS)"))
    return false;
  auto& combs = in.loadCombTables.Comb;
  combs.assign(static_cast<std::size_t>(nm), LoadComb{});
  at.pair.assign(static_cast<std::size_t>(nm), {});
  for (int c = 1; c <= nm; ++c) {
    LoadComb& k = combs[static_cast<std::size_t>(c - 1)];
    const std::string w = at_comb(c);
    std::int32_t u1 = 0, u2 = 0, u6 = 0;
    if (!read_controls(r, k, u1, u2, w)) return false;
    if (!r.text_line(k.Name, w + "NAME LINE")) return false;
    if (!r.record({&k.BendingRF, &k.ShearRF, &k.FirstPairCount}, w + "RESISTANCE FACTORS (2 REALS, 1 INTEGER)"))
      return false;
    // The demand-to-capacity ratios divide by these factors.
    if (k.BendingRF <= 0.0)
      return r.refuse(r.line(), 1, w + "BENDING RESISTANCE FACTOR (GREATER THAN 0)", std::to_string(k.BendingRF));
    if (k.ShearRF <= 0.0)
      return r.refuse(r.line(), 2, w + "SHEAR RESISTANCE FACTOR (GREATER THAN 0)", std::to_string(k.ShearRF));
    if (!r.record({&k.PrintOption, &k.PrintEvery, &k.AbsTestSwitch, &k.AbsLimitTranslation, &k.AbsLimitRotation,
                   &k.AxialDistSwitch, &k.Skip, &k.EiUpdateOrder},
                  w + "PRINT AND CONTROL RECORD (8 VALUES)"))
      return false;
    if (!r.record({&u6}, w + "UNUSED INTEGER")) return false;
    if (!read_flags(r, k.PrintFlags, w + "PRINT SELECTION (25 INTEGERS)")) return false;
    // The count of the resistance-factor record is superseded by this one.
    k.PairCount = k.FirstPairCount;
    if (!r.count(k.PairCount, w + "NUMBER OF PAIRS", 0, limits::MaxPairs)) return false;
    k.PairCase.assign(static_cast<std::size_t>(k.PairCount), 0);
    k.PairFactor.assign(static_cast<std::size_t>(k.PairCount), 0.0);
    auto& lines = at.pair[static_cast<std::size_t>(c - 1)];
    for (int p = 1; p <= k.PairCount; ++p) {
      if (!r.record({&k.PairCase[static_cast<std::size_t>(p - 1)], &k.PairFactor[static_cast<std::size_t>(p - 1)]},
                    w + "PAIR " + num(p) + " (CASE, FACTOR)"))
        return false;
      lines.push_back(r.line());
    }
  }
  return true;
}

bool read_dist_load_sets(InputReader& r) {
  DistLoadCurves& d = r.model().input.distLoadCurves;
  if (!r.count(d.SetCount, "NUMBER OF DISTRIBUTED-LOAD SETS", 0, limits::MaxDistLoadSets)) return false;
  d.Set.assign(static_cast<std::size_t>(d.SetCount), DistLoadSet{});
  for (int s = 1; s <= d.SetCount; ++s) {
    DistLoadSet& set = d.Set[static_cast<std::size_t>(s - 1)];
    const std::string w = "DISTRIBUTED-LOAD SET " + num(s) + ", ";
    if (!r.count(set.PointCount, w + "NUMBER OF POINTS", 0, limits::MaxDistLoadPoints)) return false;
    set.Depth.assign(static_cast<std::size_t>(set.PointCount), 0.0);
    set.Load.assign(static_cast<std::size_t>(set.PointCount), 0.0);
    for (int p = 1; p <= set.PointCount; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      if (!r.record({&set.Depth[i], &set.Load[i]}, w + "POINT " + num(p) + " (DEPTH, LOAD)")) return false;
      // A depth above its predecessor would drop the load between them; equal depths
      // make a step.
      if (p > 1 && set.Depth[i] < set.Depth[i - 1])
        return r.refuse(r.line(), 1, w + "POINT " + num(p) + ": DEPTH (NOT LESS THAN THE DEPTH OF POINT " + num(p - 1) + ")",
                        real_num(set.Depth[i]));
    }
  }
  return true;
}

}  // namespace pilecap
