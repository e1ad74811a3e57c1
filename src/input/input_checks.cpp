// Checks that need the whole file: the counts of what the set-up derives from it,
// and every reference from one section into another, in file order.
#include <limits>

#include "input/input_sections.h"

namespace pilecap {

namespace {

std::string range(long long lo, long long hi) {
  if (hi < lo) return "NONE DEFINED";
  return num(lo) + " TO " + num(hi);
}

int at_or(const std::vector<int>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }

// Cross sections whose moment-curvature sets come from section 17.
bool gets_generated_sets(const InputCrossSection& x) { return x.Kind == 1 && x.SectionType != 10; }

bool any_pile(const InputPiles& p, bool (*pred)(const InputPile&)) {
  for (const auto& q : p.Pile)
    if (pred(q)) return true;
  return false;
}

}  // namespace

bool check_derived_counts(InputReader& r, const InputLines& at) {
  Model& m = r.model();
  const InputTables& in = m.input;
  const bool spatial = m.runStatus.AnalysisType == 3;
  long long sets = in.momentCurvature.Count;
  for (const auto& x : in.sections.Section)
    if (gets_generated_sets(x)) sets += spatial ? 2 : 1;
  if (sets > limits::MaxMomentCurvatureSets) {
    r.begin_section(17);
    if (!r.check_count(static_cast<std::int32_t>(sets), "MOMENT-CURVATURE SETS (USER AND FROM NONLINEAR SECTIONS)", 0,
                       limits::MaxMomentCurvatureSets, at.sectionDataCountLine ? at.sectionDataCountLine : at.sectionCountLine))
      return false;
  }
  if (spatial && in.soilLayers.Count >= 1 && any_pile(in.piles, [](const InputPile& p) { return p.TrCurve == 0; })) {
    const auto n = static_cast<long long>(in.TrList.size());
    if (n > limits::MaxGeneratedTorqueCurves) {
      r.begin_section(13);
      return r.check_count(static_cast<std::int32_t>(n), "GENERATED TORQUE-ROTATION CURVES", 0,
                           limits::MaxGeneratedTorqueCurves, at.trCountLine);
    }
  }
  return true;
}

bool check_references(InputReader& r, const InputLines& at) {
  Model& m = r.model();
  const InputTables& in = m.input;
  const bool plane = m.runStatus.AnalysisType == 2;
  const bool spatial = m.runStatus.AnalysisType == 3;
  const long long n = in.piles.Count;

  // Section 3: distributed-load rows.
  r.begin_section(3);
  for (std::size_t c = 0; c < in.loadCaseTables.Case.size(); ++c) {
    const LoadCase& k = in.loadCaseTables.Case[c];
    for (std::size_t l = 0; l < k.DistLoads.size(); ++l) {
      const DistLoadRow& d = k.DistLoads[l];
      const int line = at_or(at.distRow[c], l);
      const std::string w = "LOAD CASE " + num(static_cast<long long>(c) + 1) + ", DISTRIBUTED LOAD " +
                            num(static_cast<long long>(l) + 1) + ", ";
      if (d.FirstPile >= 1) {
        if (d.FirstPile > n) return r.bad_reference(line, 3, w + "FIRST PILE", d.FirstPile, range(1, n));
        if (d.LastPile > n) return r.bad_reference(line, 4, w + "LAST PILE", d.LastPile, range(0, n));
      }
      const long long ns = in.distLoadCurves.SetCount;
      if (d.SetY > ns) return r.bad_reference(line, 6, w + "SET Y", d.SetY, "0 TO " + num(ns));
      if (!plane && d.SetZ > ns) return r.bad_reference(line, 8, w + "SET Z", d.SetZ, "0 TO " + num(ns));
    }
  }

  // Section 4: the cases of each combination.
  r.begin_section(4);
  const long long nc = static_cast<long long>(in.loadCaseTables.Case.size());
  for (std::size_t c = 0; c < in.loadCombTables.Comb.size(); ++c) {
    const LoadComb& k = in.loadCombTables.Comb[c];
    for (std::size_t p = 0; p < k.PairCase.size(); ++p)
      if (k.PairCase[p] < 1 || k.PairCase[p] > nc)
        return r.bad_reference(at_or(at.pair[c], p), 1,
                               "LOAD COMBINATION " + num(static_cast<long long>(c) + 1) + ", PAIR " +
                                   num(static_cast<long long>(p) + 1) + ", LOAD CASE",
                               k.PairCase[p], range(1, nc));
  }

  // Section 6: every pile's property set, p-y set, curves and depth-factor set.
  r.begin_section(6);
  const bool genLs = in.soilLayers.Count >= 1 && any_pile(in.piles, [](const InputPile& p) { return p.LsCurve == 0; });
  const bool genTr = spatial && in.soilLayers.Count >= 1 &&
                     any_pile(in.piles, [](const InputPile& p) { return p.TrCurve == 0; });
  for (std::size_t i = 0; i < in.piles.Pile.size(); ++i) {
    const InputPile& p = in.piles.Pile[i];
    const int line = at.pileInts[i];
    const std::string w = std::string(plane ? "PILE ROW " : "PILE ") + num(static_cast<long long>(i) + 1) + ", ";
    // Item positions of the integer record differ between the plane and the spatial layout.
    const int itFactor = plane ? 6 : 7, itGenLs = plane ? 7 : 9;
    const long long ng = in.propertySets.Count;
    if (p.PileGroup < 1 || p.PileGroup > ng)
      return r.bad_reference(line, 3, w + "PILE PROPERTY SET", p.PileGroup, range(1, ng));
    if (m.runStatus.PySource == 1 && p.PySet > in.userPy.Count)
      return r.bad_reference(line, 4, w + "P-Y CURVE SET", p.PySet, "0 TO " + num(in.userPy.Count));
    auto curve = [&](std::int32_t user, std::int32_t gen, int itUser, int itGen, bool userOn, long long nUser,
                     long long nList, const char* kind) {
      if (user > 0) {
        if (!userOn)
          return r.bad_reference(line, itUser, w + kind + " CURVE", user, std::string("NO USER ") + kind + " CURVES");
        if (user > nUser) return r.bad_reference(line, itUser, w + kind + " CURVE", user, range(1, nUser));
      } else if (user < 0) {
        return r.bad_reference(line, itUser, w + kind + " CURVE", user, "0 OR A USER CURVE");
      } else {
        if (in.soilLayers.Count < 1)
          return r.bad_reference(line, itUser, w + kind + " CURVE", user, "A USER CURVE (NO SOIL LAYERS TO GENERATE ONE)");
        if (gen < 1 || gen > nList)
          return r.bad_reference(line, itGen, w + "GENERATED " + kind + " CURVE", gen, range(1, nList));
      }
      return true;
    };
    if (!curve(p.LsCurve, p.GenLsIndex, 5, itGenLs, m.runControl.AxialCurveInput == 1, in.userLs.Count,
               static_cast<long long>(in.LsList.size()), "L-S"))
      return false;
    if (spatial && !curve(p.TrCurve, p.GenTrIndex, 6, 10, m.runStatus.TorqueCurveInput == 1, in.userTr.Count,
                          static_cast<long long>(in.TrList.size()), "T-R"))
      return false;
    if (in.depthFactorSets.UseFlag == 1 && p.FactorSet > in.depthFactorSets.SetCount)
      return r.bad_reference(line, itFactor, w + "DEPTH-FACTOR SET", p.FactorSet,
                             "0 TO " + num(in.depthFactorSets.SetCount));
  }

  // Section 7: the cross section of every section row.
  r.begin_section(7);
  const long long nx = in.sections.Count;
  for (std::size_t g = 0; g < in.propertySets.Set.size(); ++g) {
    const InputPropertySet& s = in.propertySets.Set[g];
    for (std::size_t v = 0; v < s.Section.size(); ++v)
      if (s.Section[v].CrossSection < 1 || s.Section[v].CrossSection > nx)
        return r.bad_reference(at_or(at.sectionRow[g], v), 3,
                               "PILE PROPERTY SET " + num(static_cast<long long>(g) + 1) + ", SECTION " +
                                   num(static_cast<long long>(v) + 1) + ", CROSS SECTION",
                               s.Section[v].CrossSection, range(1, nx));
  }

  // Section 8: moment-curvature sets named by nonlinear cross sections.
  if (m.generalOptions.MomentCurvatureOption > 0) {
    r.begin_section(8);
    long long total = in.momentCurvature.Count;
    for (const auto& x : in.sections.Section)
      if (gets_generated_sets(x)) total += spatial ? 2 : 1;
    for (std::size_t c = 0; c < in.sections.Section.size(); ++c) {
      const InputCrossSection& x = in.sections.Section[c];
      const std::string w = "CROSS SECTION " + num(static_cast<long long>(c) + 1) + ", ";
      if (gets_generated_sets(x)) {
        if (static_cast<long long>(c) + 1 > in.sectionData.Count)
          return r.bad_reference(at.crossHead[c], 4, w + "NONLINEAR SECTION ENTRY", static_cast<long long>(c) + 1,
                                 range(1, in.sectionData.Count));
      } else if (x.Kind != 0) {
        if (x.EiSetZ() < 0 || x.EiSetZ() > total)
          return r.bad_reference(at.crossFinal[c], 3, w + "MOMENT-CURVATURE SET, AXIS 1", x.EiSetZ(),
                                 "0 TO " + num(total));
        if (spatial && (x.EiSetY() < 0 || x.EiSetY() > total))
          return r.bad_reference(at.crossFinal[c], 4, w + "MOMENT-CURVATURE SET, AXIS 2", x.EiSetY(),
                                 "0 TO " + num(total));
      }
    }
  }

  // Section 10: the pile of each p-y request.
  if (m.runControl.PyContext == 1) {
    r.begin_section(10);
    for (std::size_t i = 0; i < in.pyOutputRequests.Request.size(); ++i) {
      const auto pile = in.pyOutputRequests.Request[i].Pile;
      if (pile < 1 || pile > n)
        return r.bad_reference(at.request[i], 1, "P-Y CURVE TO PRINT " + num(static_cast<long long>(i) + 1) + ", PILE",
                               pile, range(1, n));
    }
  }

  // Sections 12 and 13: the piles whose curves are generated.
  auto list = [&](int section, const std::vector<std::int32_t>& v, const std::vector<int>& lines, const char* name) {
    r.begin_section(section);
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] < 1 || v[i] > n)
        return r.bad_reference(lines[i], 1, std::string(name) + " " + num(static_cast<long long>(i) + 1) + ", PILE",
                               v[i], range(1, n));
    return true;
  };
  if (genLs && !list(12, in.LsList, at.lsList, "GENERATED L-S CURVE")) return false;
  if (genTr && !list(13, in.TrList, at.trList, "GENERATED T-R CURVE")) return false;

  // Curves are generated, and exported, only for driven piles and drilled shafts: a set
  // of another type whose pile asks for one, is listed for one or is exported would get
  // no curve at all.
  const bool exported = in.curveExport.Request == 1;
  if (genLs || genTr || exported) {
    enum : unsigned { kGenerated = 1, kExported = 2 };
    std::vector<unsigned> needs(in.propertySets.Set.size(), 0);
    auto mark = [&](std::int32_t pile, unsigned why) {
      if (pile < 1 || pile > n) return;
      const std::int32_t g = in.piles.Pile[static_cast<std::size_t>(pile - 1)].PileGroup;
      if (g >= 1 && g <= static_cast<std::int32_t>(needs.size())) needs[static_cast<std::size_t>(g - 1)] |= why;
    };
    for (std::size_t i = 0; i < in.piles.Pile.size(); ++i) {
      const InputPile& p = in.piles.Pile[i];
      const auto pile = static_cast<std::int32_t>(i) + 1;
      if ((genLs && p.LsCurve == 0) || (genTr && p.TrCurve == 0)) mark(pile, kGenerated);
      if (exported) mark(pile, kExported);
    }
    if (genLs)
      for (std::int32_t p : in.LsList) mark(p, kGenerated);
    if (genTr)
      for (std::int32_t p : in.TrList) mark(p, kGenerated);
    r.begin_section(7);
    for (std::size_t g = 0; g < needs.size(); ++g) {
      const std::int32_t type = in.propertySets.Set[g].PileType;
      if (needs[g] == 0 || type == 1 || type == 2) continue;
      const char* why = (needs[g] & kGenerated) != 0 ? "FOR A GENERATED CURVE" : "WITH THE CURVE EXPORT";
      return r.refuse(at_or(at.setHead, g), 3,
                      "PILE PROPERTY SET " + num(static_cast<long long>(g) + 1) +
                          ", PILE TYPE (1 DRIVEN PILE OR 2 DRILLED SHAFT " + why + ")",
                      num(type));
    }
    // A generated curve takes the pile's perimeter, tip area and radius from the diameter
    // of its cross sections: without one it would hold no numbers.
    r.begin_section(8);
    for (std::size_t g = 0; g < needs.size(); ++g) {
      if ((needs[g] & kGenerated) == 0) continue;
      for (const auto& row : in.propertySets.Set[g].Section) {
        const auto c = static_cast<std::size_t>(row.CrossSection - 1);
        const InputCrossSection& x = in.sections.Section[c];
        const std::string w = "CROSS SECTION " + num(static_cast<long long>(c) + 1) + ", ";
        const double least = std::numeric_limits<double>::min();
        if (!r.within(x.TopDims.Diameter, least, kMaxInputMagnitude, w + "DIAMETER (GREATER THAN 0 FOR A GENERATED CURVE)"))
          return false;
        if (x.Kind == 0 && x.Tapered > 0 &&
            !r.within(x.BotDims.Diameter, least, kMaxInputMagnitude,
                      w + "BOTTOM DIAMETER (GREATER THAN 0 FOR A GENERATED CURVE)"))
          return false;
      }
    }
  }
  return true;
}

}  // namespace pilecap
