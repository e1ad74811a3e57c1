#include "support/input_builder.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace pilecap::testing {

std::string real_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

namespace {

std::string rtrim(const std::string& s) {
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : rtrim(s)) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out + "'";
}

// Collects the records of one file.
class Writer {
 public:
  explicit Writer(const RunInput& s) : s_(s) {}
  std::vector<Record> out;

  long long cnt(const std::string& key, long long actual) const {
    auto it = s_.count.find(key);
    return it == s_.count.end() ? actual : it->second;
  }

  void title(int section, const std::string& text) { out.push_back({section, num(section) + ".title", {text}, true}); }
  void text(int section, const std::string& key, const std::string& line) {
    out.push_back({section, key, {rtrim(line)}, true});
  }

  // Items of one value record.
  struct Items {
    std::vector<std::string> v;
    Items& i(long long x) {
      v.push_back(std::to_string(x));
      return *this;
    }
    Items& r(double x) {
      v.push_back(real_text(x));
      return *this;
    }
    Items& t(const std::string& x) {
      v.push_back(x);
      return *this;
    }
  };
  void rec(int section, const std::string& key, Items items) { out.push_back({section, key, std::move(items.v), false}); }

  static std::string num(long long x) { return std::to_string(x); }

 private:
  const RunInput& s_;
};

using Items = Writer::Items;

template <class A>
Items ints(const A& a) {
  Items it;
  for (auto x : a) it.i(x);
  return it;
}

void build(const RunInput& s, Writer& w) {
  const InputTables& in = s.in;
  const auto& o = in.Option;
  const auto N = Writer::num;

  // Section 1.
  w.title(1, "SECTION 1 OPTIONS");
  {
    Items it;
    for (int n = 1; n <= 21; ++n) it.i(o[static_cast<std::size_t>(n)]);
    w.rec(1, "1.options", it);
    if (o[8] == 3 || o[8] == 4)
      w.rec(1, "1.movements", Items{}.r(in.groupReductionFactors.Movement1).r(in.groupReductionFactors.Movement2));
  }

  // Section 2.
  w.title(2, "SECTION 2 PILE CAP");
  {
    const CapInput& c = in.capInput;
    w.rec(2, "2.cap", Items{}.r(c.Length).r(c.Width).r(c.Thickness).r(c.EqDiameter).r(s.capUnused).i(s.capFlag));
    if (s.capFlag == 1) {
      w.rec(2, "2.blocks", Items{}.i(w.cnt("2.blocks", static_cast<long long>(s.droppedCapBlock.size()))));
      for (std::size_t b = 0; b < s.droppedCapBlock.size(); ++b) {
        const std::string k = "2.block" + N(static_cast<long long>(b) + 1);
        w.rec(2, k + ".M", Items{}.i(static_cast<long long>(s.droppedCapBlock[b].size())));
        for (std::size_t j = 0; j < s.droppedCapBlock[b].size(); ++j)
          w.rec(2, k + ".v" + N(static_cast<long long>(j) + 1), Items{}.r(s.droppedCapBlock[b][j]));
      }
    }
    if (o[3] >= 2) {
      const EmbeddedCap& e = in.embeddedCap;
      const CapSoilModel& m = in.capSoilModel;
      w.rec(2, "2.embedded",
            Items{}.i(e.LateralMode).i(e.SoilModel).i(w.cnt("2.increments", e.Increments)).r(m.K50).r(m.Fult).r(m.Ymax));
    }
    if (o[4] > 0) {
      const CapModel& m = in.capModel;
      w.rec(2, "2.capmodel",
            Items{}.r(m.PositionY).r(m.PositionZ).i(m.DivisionsY).i(m.DivisionsZ).r(m.Modulus).r(m.Poisson));
    }
  }

  // Section 3.
  w.title(3, "SECTION 3 LOAD CASES");
  {
    const auto& cases = in.loadCaseTables.Case;
    const EnvelopeControl& e = in.envelopeControl;
    w.rec(3, "3.head",
          Items{}.i(w.cnt("3.NC", static_cast<long long>(cases.size()))).i(e.CaseEnvelopes).i(e.CasePrintOption).i(e.CasePrintEvery).i(0));
    if (e.CaseEnvelopes > 0) w.rec(3, "3.env", ints(in.caseListOptions.Cases));
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const LoadCase& k = cases[c];
      const std::string p = "3.case" + N(static_cast<long long>(c) + 1) + ".";
      w.rec(3, p + "controls",
            Items{}.i(k.Unused1[0]).i(k.Unused1[1]).i(k.RequestedThreads).i(k.LoadingOption).i(k.LoadCycles).i(k.MaxIterations).i(k.LlpIterations));
      w.rec(3, p + "tol", Items{}.r(k.Tolerance).r(k.PileTolerance).r(k.StepFactor).r(k.MinStepFactor));
      w.text(3, p + "name", k.Name);
      w.rec(3, p + "type",
            Items{}.i(k.LoadType).i(k.EstimationKind).i(k.EstimationTableOptions[0]).i(k.EstimationTableOptions[1])
                .i(k.Unused4[0]).i(k.Unused4[1]).i(k.GlobalAxialAtHead).i(k.CaseType));
      w.rec(3, p + "print",
            Items{}.i(k.PrintOption).i(k.PrintEvery).r(k.ScaleFactor).i(k.AbsTestSwitch).r(k.AbsLimitTranslation)
                .r(k.AbsLimitRotation).i(k.AxialDistSwitch).i(k.Skip).i(k.EiUpdateOrder));
      w.rec(3, p + "unused", Items{}.i(k.Unused6));
      w.rec(3, p + "flags", ints(k.PrintFlags));
      w.rec(3, p + "NL", Items{}.i(w.cnt(p + "NL", static_cast<long long>(k.Loads.size()))));
      for (std::size_t l = 0; l < k.Loads.size(); ++l) {
        const ConcentratedLoad& q = k.Loads[l];
        w.rec(3, p + "load" + N(static_cast<long long>(l) + 1),
              Items{}.r(q.Fx).r(q.Fy).r(q.Mz).r(q.Fz).r(q.My).r(q.Mx).r(q.X).r(q.Y).r(q.Z));
      }
      w.rec(3, p + "ND", Items{}.i(w.cnt(p + "ND", static_cast<long long>(k.DistLoads.size()))));
      for (std::size_t l = 0; l < k.DistLoads.size(); ++l) {
        const DistLoadRow& d = k.DistLoads[l];
        w.rec(3, p + "dist" + N(static_cast<long long>(l) + 1),
              Items{}.i(d.Unused).i(d.Axis).i(d.FirstPile).i(d.LastPile).i(d.PileStep).i(d.SetY).r(d.FactorY).i(d.SetZ).r(d.FactorZ));
      }
      w.rec(3, p + "NE", Items{}.i(w.cnt(p + "NE", static_cast<long long>(k.EstimationRows.size()))));
      for (std::size_t l = 0; l < k.EstimationRows.size(); ++l)
        w.rec(3, p + "est" + N(static_cast<long long>(l) + 1), Items{}.r(k.EstimationRows[l]));
      if (k.CaseType == 1) {
        const DofPrescriptions& d = k.Dof;
        w.rec(3, p + "dofflags", Items{}.i(d.X.LoadFlag).i(d.Y.LoadFlag).i(d.RZ.LoadFlag).i(d.Z.LoadFlag).i(d.RY.LoadFlag).i(d.RX.LoadFlag));
        w.rec(3, p + "dof1", Items{}.r(d.X.Displacement).r(d.X.Load).r(d.Y.Displacement).r(d.Y.Load).r(d.RZ.Displacement).r(d.RZ.Load));
        w.rec(3, p + "dof2", Items{}.r(d.Z.Displacement).r(d.Z.Load).r(d.RY.Displacement).r(d.RY.Load).r(d.RX.Displacement).r(d.RX.Load));
        w.rec(3, p + "defpoint", Items{}.r(k.DefinitionPoint.X).r(k.DefinitionPoint.Y).r(k.DefinitionPoint.Z));
      }
    }
  }

  // Section 4.
  w.title(4, "SECTION 4 LOAD COMBINATIONS");
  {
    const auto& combs = in.loadCombTables.Comb;
    const EnvelopeControl& e = in.envelopeControl;
    w.rec(4, "4.head",
          Items{}.i(w.cnt("4.NM", static_cast<long long>(combs.size()))).i(e.CombEnvelopes).i(e.CombPrintOption).i(e.CombPrintEvery).i(0));
    if (e.CombEnvelopes > 0) w.rec(4, "4.env", ints(in.caseListOptions.Combinations));
    for (std::size_t c = 0; c < combs.size(); ++c) {
      const LoadComb& k = combs[c];
      const std::string p = "4.comb" + N(static_cast<long long>(c) + 1) + ".";
      w.rec(4, p + "controls",
            Items{}.i(0).i(0).i(k.RequestedThreads).i(k.LoadingOption).i(k.LoadCycles).i(k.MaxIterations).i(k.LlpIterations));
      w.rec(4, p + "tol", Items{}.r(k.Tolerance).r(k.PileTolerance).r(k.StepFactor).r(k.MinStepFactor));
      w.text(4, p + "name", k.Name);
      w.rec(4, p + "rf", Items{}.r(k.BendingRF).r(k.ShearRF).i(k.FirstPairCount));
      w.rec(4, p + "print",
            Items{}.i(k.PrintOption).i(k.PrintEvery).i(k.AbsTestSwitch).r(k.AbsLimitTranslation).r(k.AbsLimitRotation)
                .i(k.AxialDistSwitch).i(k.Skip).i(k.EiUpdateOrder));
      w.rec(4, p + "unused", Items{}.i(0));
      w.rec(4, p + "flags", ints(k.PrintFlags));
      w.rec(4, p + "pairs", Items{}.i(w.cnt(p + "pairs", static_cast<long long>(k.PairCase.size()))));
      for (std::size_t j = 0; j < k.PairCase.size(); ++j)
        w.rec(4, p + "pair" + N(static_cast<long long>(j) + 1), Items{}.i(k.PairCase[j]).r(k.PairFactor[j]));
    }
  }

  // Section 5.
  w.title(5, "SECTION 5 DISTRIBUTED LOADS");
  {
    const auto& sets = in.distLoadCurves.Set;
    w.rec(5, "5.NS", Items{}.i(w.cnt("5.NS", static_cast<long long>(sets.size()))));
    for (std::size_t k = 0; k < sets.size(); ++k) {
      const std::string p = "5.set" + N(static_cast<long long>(k) + 1) + ".";
      w.rec(5, p + "NP", Items{}.i(w.cnt(p + "NP", static_cast<long long>(sets[k].Depth.size()))));
      for (std::size_t j = 0; j < sets[k].Depth.size(); ++j)
        w.rec(5, p + "pt" + N(static_cast<long long>(j) + 1), Items{}.r(sets[k].Depth[j]).r(sets[k].Load[j]));
    }
  }

  // Section 6.
  w.title(6, "SECTION 6 PILE ARRANGEMENT");
  if (o[2] == 2 || o[2] == 3) {
    const auto& piles = in.piles.Pile;
    w.rec(6, "6.N", Items{}.i(w.cnt("6.N", static_cast<long long>(piles.size()))));
    for (std::size_t i = 0; i < piles.size(); ++i) {
      const InputPile& p = piles[i];
      const std::string k = "6.pile" + N(static_cast<long long>(i) + 1) + ".";
      if (o[2] == 2) {
        w.rec(6, k + "ints", Items{}.i(p.ConnZ).i(p.RowPileCount).i(p.PileGroup).i(p.PySet).i(p.LsCurve).i(p.FactorSet).i(p.GenLsIndex));
        w.rec(6, k + "factors", Items{}.r(p.SpringZ).r(p.Spacing).r(p.PFactorY).r(p.YFactorY).r(p.AxialFactor));
        w.rec(6, k + "geometry", Items{}.r(p.HeadX).r(p.HeadY).r(p.BatterAngle).r(p.HeadToGround));
      } else {
        w.rec(6, k + "ints",
              Items{}.i(p.ConnZ).i(p.ConnY).i(p.PileGroup).i(p.PySet).i(p.LsCurve).i(p.TrCurve).i(p.FactorSet).i(p.Extra8).i(p.GenLsIndex).i(p.GenTrIndex));
        w.rec(6, k + "factors",
              Items{}.r(p.SpringZ).r(p.SpringY).r(p.PFactorY).r(p.YFactorY).r(p.PFactorZ).r(p.YFactorZ).r(p.AxialFactor));
        w.rec(6, k + "geometry", Items{}.r(p.HeadX).r(p.HeadY).r(p.HeadZ).r(p.Alpha).r(p.Beta).r(p.Theta).r(p.HeadToGround));
      }
    }
  }

  // Section 7.
  w.title(7, "SECTION 7 PILE PROPERTIES");
  {
    const auto& sets = in.propertySets.Set;
    w.rec(7, "7.NG", Items{}.i(w.cnt("7.NG", static_cast<long long>(sets.size()))));
    for (std::size_t g = 0; g < sets.size(); ++g) {
      const InputPropertySet& s7 = sets[g];
      const std::string k = "7.set" + N(static_cast<long long>(g) + 1) + ".";
      w.rec(7, k + "head", Items{}.i(s7.Id).i(w.cnt(k + "NS", static_cast<long long>(s7.Section.size()))));
      w.rec(7, k + "pile", Items{}.i(s7.Increments).r(s7.Length).i(s7.PileType));
      for (std::size_t v = 0; v < s7.Section.size(); ++v)
        w.rec(7, k + "row" + N(static_cast<long long>(v) + 1),
              Items{}.r(s7.Section[v].Top).r(s7.Section[v].Bottom).i(s7.Section[v].CrossSection));
    }
  }

  // Section 8.
  w.title(8, "SECTION 8 CROSS SECTIONS");
  const long long crossCount = w.cnt("8.NC", static_cast<long long>(in.sections.Section.size()));
  {
    const auto& xs = in.sections.Section;
    w.rec(8, "8.NC", Items{}.i(crossCount));
    auto dims = [](const SectionDimensions& d) {
      return Items{}.r(d.Diameter).r(d.InnerDiameter).r(d.Width).r(d.Depth).r(d.InnerWidth).r(d.InnerDepth).r(d.FlangeThickness).r(d.WebThickness);
    };
    auto consts = [](const SectionConstants& c) {
      return Items{}.r(c.G).r(c.Area).r(c.Iz).r(c.Iy).r(c.Unused5).r(c.GJ).r(c.Mn).r(c.Vn).r(c.E).r(c.Unused10);
    };
    for (std::size_t c = 0; c < xs.size(); ++c) {
      const InputCrossSection& x = xs[c];
      const std::string k = "8.x" + N(static_cast<long long>(c) + 1) + ".";
      w.rec(8, k + "codes", Items{}.i(x.Unused).i(x.Unused).i(x.Shape).i(x.Kind));
      w.rec(8, k + "name", Items{}.t(quoted(x.Name)));
      if (x.Kind == 0) {
        w.rec(8, k + "topdims", dims(x.TopDims));
        w.rec(8, k + "topconst", consts(x.TopConst).i(x.Tapered));
        if (x.Tapered > 0) {
          w.rec(8, k + "botdims", dims(x.BotDims));
          w.rec(8, k + "botconst", consts(x.BotConst));
        }
        w.rec(8, k + "aisc", Items{}.i(x.AiscSubtype).i(x.AiscUnused).r(x.WallThickness).i(x.DiameterLabelFlag).i(x.AiscUnused2));
        w.rec(8, k + "aiscname", Items{}.t(quoted(x.AiscName)));
      } else {
        const SectionConstants& t = x.TopConst;
        w.rec(8, k + "const", Items{}.r(x.TopDims.Diameter).r(t.Area).r(t.Iz).r(t.Iy).r(t.GJ).r(t.Mn).r(t.Vn).r(t.E));
        w.rec(8, k + "type",
              Items{}.i(x.SectionType).r(x.ExtWidth).r(x.ExtDepth).r(x.NlDiameter).r(x.VoidDiameter).r(x.Chamfer)
                  .r(x.NlWebThickness).r(x.NlFlangeThickness).r(x.CasingDiameter).r(x.CasingThickness).r(x.SteelDiameter));
        w.rec(8, k + "material",
              Items{}.r(x.SteelThickness).r(x.Fc).r(x.SteelEs).r(x.SteelFy).r(x.MaterialUnused[0]).r(x.MaterialUnused[1])
                  .i(x.SteelKind).i(x.HFlag).i(x.NlAiscSubtype).i(x.MaterialUnusedInt));
        w.rec(8, k + "aiscname", Items{}.t(quoted(x.AiscName)));
        w.rec(8, k + "bars",
              ints(x.BarUnused).i(w.cnt(k + "NB", static_cast<long long>(x.Bars.size()))).r(x.BarArea).r(x.BarDiameter)
                  .r(x.BarLength).r(x.BarEs).r(x.BarFy).i(x.BarUnused2));
        Items aux = ints(x.AuxInts);
        for (double v : x.AuxReals) aux.r(v);
        w.rec(8, k + "aux", aux);
        for (std::size_t j = 0; j < x.Bars.size(); ++j)
          w.rec(8, k + "bar" + N(static_cast<long long>(j) + 1), Items{}.r(x.Bars[j].Y).r(x.Bars[j].Z));
        w.rec(8, k + "strands",
              ints(x.StrandUnused).i(w.cnt(k + "NT", static_cast<long long>(x.Strands.size()))).r(x.StrandValue1)
                  .r(x.StrandValue2).r(x.StrandLength).r(x.StrandFu).r(x.StrandPrestress));
        for (std::size_t j = 0; j < x.Strands.size(); ++j)
          w.rec(8, k + "strand" + N(static_cast<long long>(j) + 1), Items{}.r(x.Strands[j].Y).r(x.Strands[j].Z));
        w.rec(8, k + "extra",
              Items{}.i(x.ExtraCount).i(x.ExtraUnusedInts[0]).i(x.ExtraUnusedInts[1]).r(x.ExtraUnusedReals[0]).r(x.ExtraUnusedReals[1]));
        for (int j = 1; j <= x.ExtraCount; ++j) w.rec(8, k + "extra" + N(j), Items{}.r(0.25 * j));
        Items fin = ints(x.FinalInts);
        for (double v : x.FinalReals) fin.r(v);
        w.rec(8, k + "final", fin);
      }
    }
  }

  // Section 9.
  w.title(9, "SECTION 9 SOIL LAYERS");
  {
    const auto& layers = in.soilLayers.Layer;
    w.rec(9, "9.n", Items{}.i(w.cnt("9.n", static_cast<long long>(layers.size()))));
    std::size_t noValue = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const InputSoilLayer& l = layers[i];
      const std::string k = "9.layer" + N(static_cast<long long>(i) + 1) + ".";
      w.rec(9, k + "codes", Items{}.i(l.Tag).i(l.Criterion));
      w.rec(9, k + "depths", Items{}.r(l.Top).r(l.Bottom));
      const long long mm = w.cnt(k + "m", l.PointCount), kk = w.cnt(k + "k", l.ValueCount);
      w.rec(9, k + "counts", Items{}.i(mm).i(kk));
      for (long long u = 0; u < mm && u < 2; ++u) {
        const SoilPointValues& p = l.Point[static_cast<std::size_t>(u)];
        const double all[10] = {p.UnitWeight, p.Strength,     p.FrictionAngle, p.SubgradeModulus, p.RockModulus,
                                p.Strain,     p.JOrRqd,       p.SideFriction,  p.TipResistance,   p.Tenth};
        const std::string key = k + (u == 0 ? "top" : "bottom");
        if (kk <= 0) {
          const std::string t = noValue < s.noValueLines.size() ? s.noValueLines[noValue] : std::string();
          ++noValue;
          w.text(9, key, t);
        } else {
          Items it;
          for (long long j = 0; j < kk && j < 10; ++j) it.r(all[j]);
          w.rec(9, key, it);
        }
      }
    }
  }

  auto curve_points = [&](int sec, const std::string& k, const std::vector<CurvePoint>& pts) {
    for (std::size_t j = 0; j < pts.size(); ++j)
      w.rec(sec, k + "pt" + N(static_cast<long long>(j) + 1), Items{}.r(pts[j].First).r(pts[j].Second));
  };

  // Section 10.
  if (o[11] != 0) {
    w.title(10, "SECTION 10 P-Y CURVES TO PRINT");
    const auto& q = in.pyOutputRequests.Request;
    w.rec(10, "10.n", Items{}.i(w.cnt("10.n", static_cast<long long>(q.size()))));
    for (std::size_t i = 0; i < q.size(); ++i) {
      const std::string k = "10.req" + N(static_cast<long long>(i) + 1) + ".";
      w.rec(10, k + "pile", Items{}.i(q[i].Pile).r(q[i].Depth));
      const long long m = w.cnt(k + "m", static_cast<long long>(q[i].Deflections.size()));
      w.rec(10, k + "m", Items{}.i(m));
      if (m > 0) {
        Items it;
        for (double d : q[i].Deflections) it.r(d);
        w.rec(10, k + "defl", it);
      }
    }
  }

  // Section 11.
  if (o[5] == 1) {
    w.title(11, "SECTION 11 USER P-Y CURVES");
    const auto& sets = in.userPy.Set;
    w.rec(11, "11.S", Items{}.i(w.cnt("11.S", static_cast<long long>(sets.size()))));
    for (std::size_t si = 0; si < sets.size(); ++si) {
      const std::string k = "11.set" + N(static_cast<long long>(si) + 1) + ".";
      w.rec(11, k + "head", Items{}.i(sets[si].Tag).i(w.cnt(k + "C", static_cast<long long>(sets[si].Curve.size()))));
      for (std::size_t c = 0; c < sets[si].Curve.size(); ++c) {
        const InputPyCurve& cv = sets[si].Curve[c];
        const std::string kc = k + "curve" + N(static_cast<long long>(c) + 1) + ".";
        w.rec(11, kc + "depth", Items{}.r(cv.Depth));
        w.rec(11, kc + "m", Items{}.i(w.cnt(kc + "m", static_cast<long long>(cv.Point.size()))));
        curve_points(11, kc, cv.Point);
      }
    }
  }

  auto list = [&](int sec, const std::vector<std::int32_t>& v) {
    w.title(sec, "SECTION " + N(sec) + " GENERATED CURVE LIST");
    w.rec(sec, N(sec) + ".n", Items{}.i(w.cnt(N(sec) + ".n", static_cast<long long>(v.size()))));
    for (std::size_t i = 0; i < v.size(); ++i) w.rec(sec, N(sec) + ".entry" + N(static_cast<long long>(i) + 1), Items{}.i(v[i]));
  };
  list(12, in.LsList);
  if (o[2] == 3) list(13, in.TrList);

  auto user_curves = [&](int sec, const InputCurves& cs) {
    w.title(sec, "SECTION " + N(sec) + " USER CURVES");
    w.rec(sec, N(sec) + ".C", Items{}.i(w.cnt(N(sec) + ".C", static_cast<long long>(cs.Curve.size()))));
    for (std::size_t c = 0; c < cs.Curve.size(); ++c) {
      const std::string k = N(sec) + ".curve" + N(static_cast<long long>(c) + 1) + ".";
      w.rec(sec, k + "head", Items{}.i(cs.Curve[c].Tag).i(w.cnt(k + "m", static_cast<long long>(cs.Curve[c].Point.size()))));
      curve_points(sec, k, cs.Curve[c].Point);
    }
  };
  if (o[6] == 1) user_curves(14, in.userLs);
  if (o[7] == 1) user_curves(15, in.userTr);

  auto mc_block = [&](int sec, const std::string& k, const MomentCurvatureSet& set, bool extra) {
    w.rec(sec, k + "head", Items{}.i(set.Tag).i(w.cnt(k + "C", static_cast<long long>(set.Curve.size()))));
    for (std::size_t c = 0; c < set.Curve.size(); ++c) {
      const MomentCurvatureCurve& cv = set.Curve[c];
      const std::string kc = k + "curve" + N(static_cast<long long>(c) + 1) + ".";
      w.rec(sec, kc + "axial", Items{}.r(cv.AxialLoad));
      if (extra) w.rec(sec, kc + "extra", Items{}.r(cv.Extra));
      w.rec(sec, kc + "m", Items{}.i(cv.Ignored).i(w.cnt(kc + "m", static_cast<long long>(cv.Point.size()))));
      curve_points(sec, kc, cv.Point);
    }
  };
  if (o[9] > 0) {
    w.title(16, "SECTION 16 MOMENT-CURVATURE SETS");
    const auto& sets = in.momentCurvature.Set;
    w.rec(16, "16.S", Items{}.i(w.cnt("16.S", static_cast<long long>(sets.size()))));
    for (std::size_t si = 0; si < sets.size(); ++si) mc_block(16, "16.set" + N(static_cast<long long>(si) + 1) + ".", sets[si], false);
  }
  if (crossCount >= 1) {
    w.title(17, "SECTION 17 NONLINEAR SECTION DATA");
    const auto& e = in.sectionData.Entry;
    const std::size_t n = s.sectionDataEntries ? static_cast<std::size_t>(*s.sectionDataEntries) : e.size();
    w.rec(17, "17.N", Items{}.i(w.cnt("17.N", static_cast<long long>(n))));
    for (std::size_t i = 0; i < n && i < e.size(); ++i) {
      const std::string k = "17.entry" + N(static_cast<long long>(i) + 1) + ".";
      mc_block(17, k + "axis1.", e[i].Axis[0], true);
      if (o[2] == 3) mc_block(17, k + "axis2.", e[i].Axis[1], true);
    }
  }

  if (o[18] == 1) {
    w.title(18, "SECTION 18 DEPTH FACTORS");
    const auto& sets = in.depthFactorSets.Set;
    w.rec(18, "18.S", Items{}.i(w.cnt("18.S", static_cast<long long>(sets.size()))));
    for (std::size_t si = 0; si < sets.size(); ++si) {
      const std::string k = "18.set" + N(static_cast<long long>(si) + 1) + ".";
      w.rec(18, k + "head", Items{}.i(sets[si].Tag).i(w.cnt(k + "m", static_cast<long long>(sets[si].Depth.size()))));
      for (std::size_t j = 0; j < sets[si].Depth.size(); ++j)
        w.rec(18, k + "pt" + N(static_cast<long long>(j) + 1),
              Items{}.r(sets[si].Depth[j]).r(sets[si].PFactor[j]).r(sets[si].YFactor[j]));
    }
  }
  if (o[19] == 1) {
    w.title(19, "SECTION 19 SOIL MOVEMENT");
    const SoilMovement& sm = in.soilMovement;
    w.rec(19, "19.n", Items{}.i(w.cnt("19.n", static_cast<long long>(sm.Depth.size()))));
    for (std::size_t j = 0; j < sm.Depth.size(); ++j)
      w.rec(19, "19.pt" + N(static_cast<long long>(j) + 1), Items{}.r(sm.Depth[j]).r(sm.MoveY[j]).r(sm.MoveZ[j]));
  }
  if (o[20] == 1) {
    w.title(20, "SECTION 20 EXPORT OPTIONS");
    const CurveExport& e = in.curveExport;
    w.rec(20, "20.options", Items{}.i(e.Steps).i(e.DeflectionOption).i(e.SecondOption));
    auto values = [&](const std::string& k, const std::vector<double>& v) {
      w.rec(20, "20." + k, Items{}.i(w.cnt("20." + k, static_cast<long long>(v.size()))));
      for (std::size_t j = 0; j < v.size(); ++j) w.rec(20, "20." + k + N(static_cast<long long>(j) + 1), Items{}.r(v[j]));
    };
    if (e.DeflectionOption == 1) values("defl", e.Deflections);
    if (e.SecondOption == 1) values("second", e.SecondValues);
  }
}

}  // namespace

std::vector<Record> InputBuilder::records() const {
  Writer w(input_);
  build(input_, w);
  return std::move(w.out);
}

std::string InputBuilder::text(LineMap* map) const {
  LineMap lm;
  std::vector<std::string> lines{input_.title1, input_.title2};
  for (const Record& rec : records()) {
    if (rec.text) {
      lines.push_back(rec.items.empty() ? std::string() : rec.items[0]);
      const int ln = static_cast<int>(lines.size());
      lm.recordLine[rec.key] = ln;
      lm.itemLine[rec.key] = {ln};
      if (rec.key == std::to_string(rec.section) + ".title") {
        lm.titleLine[rec.section] = ln;
        lm.titleText[rec.section] = rec.items[0];
      }
      continue;
    }
    RecordVariation v;
    if (auto it = var_.perRecord.find(rec.key); it != var_.perRecord.end())
      v = it->second;
    else if (auto all = var_.perRecord.find("*"); all != var_.perRecord.end())
      v = all->second;
    std::vector<std::string> items = rec.items;
    for (const auto& r : var_.replace)
      if (r.key == rec.key && r.index >= 1 && r.index <= static_cast<int>(items.size()))
        items[static_cast<std::size_t>(r.index - 1)] = r.text;
    // Group equal neighbours as r*value; each group remembers the items it stands for.
    struct Group {
      std::string text;
      int count;
    };
    std::vector<Group> groups;
    for (const auto& it : items) {
      if (v.repeats && !groups.empty() && groups.back().text == it)
        ++groups.back().count;
      else
        groups.push_back({it, 1});
    }
    if (v.blankBefore) lines.emplace_back();
    std::vector<int> itemLines;
    std::string cur;
    bool open = false;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const std::string t = groups[g].count > 1 ? std::to_string(groups[g].count) + "*" + groups[g].text : groups[g].text;
      if (v.split && open) {
        lines.push_back(cur);
        cur.clear();
        open = false;
      }
      if (open) cur += v.separator;
      cur += t;
      open = true;
      const int ln = static_cast<int>(lines.size()) + 1;
      for (int c = 0; c < groups[g].count; ++c) itemLines.push_back(ln);
    }
    if (!v.trailing.empty()) cur += " " + v.trailing;
    lines.push_back(cur);
    lm.recordLine[rec.key] = itemLines.empty() ? static_cast<int>(lines.size()) : itemLines.front();
    lm.itemLine[rec.key] = itemLines;
  }
  lm.last = static_cast<int>(lines.size());
  for (const auto& j : var_.junkAfterEnd) lines.push_back(j);
  if (var_.truncateAfter && *var_.truncateAfter < static_cast<int>(lines.size()))
    lines.resize(static_cast<std::size_t>(*var_.truncateAfter));
  lm.lines = static_cast<int>(lines.size());
  const std::string eol = var_.crlf ? "\r\n" : "\n";
  std::string out;
  for (const auto& l : lines) out += l + eol;
  if (map) *map = lm;
  return out;
}

LineMap InputBuilder::write(const std::string& path) const {
  LineMap lm;
  const std::string t = text(&lm);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << t;
  return lm;
}

std::string name80(const std::string& s) {
  std::string n = s;
  n.resize(80, ' ');
  return n;
}

void set_controls(ItemControls& k, int maxIterations, int llpIterations, double tolerance, double stepFactor,
                  double minStepFactor, int printOption) {
  k.LoadingOption = 1;
  k.MaxIterations = maxIterations;
  k.LlpIterations = llpIterations;
  k.Tolerance = tolerance;
  k.PileTolerance = tolerance;
  k.StepFactor = stepFactor;
  k.MinStepFactor = minStepFactor;
  k.PrintOption = printOption;
  k.PrintEvery = 1;
}

// ---- The minimal runs -----------------------------------------------------------------

RunInput minimal_plane() {
  RunInput s;
  InputTables& in = s.in;
  in.Option[1] = 1;
  in.Option[2] = 2;
  in.capInput = {3.0, 4.0, 2.0, 0.0, 0};

  LoadCase c;
  c.Name = name80("CASE ONE");
  set_controls(c, 100, 100, 1e-5, 1.0, 0.1, 1);
  c.ScaleFactor = 1.0;
  ConcentratedLoad q;
  q.Fx = 100000.0;
  q.Fy = 10000.0;
  c.Loads.push_back(q);
  c.LoadCount = 1;
  in.loadCaseTables.Case.push_back(c);

  InputPile p;
  p.ConnZ = 2;
  p.RowPileCount = 3;
  p.PileGroup = 1;
  p.GenLsIndex = 1;
  p.Spacing = 3.0;
  p.PFactorY = 1.0;
  p.YFactorY = 1.0;
  p.AxialFactor = 1.0;
  in.piles.Pile.push_back(p);
  in.piles.Count = 1;

  InputPropertySet g;
  g.Id = 1;
  g.Increments = 20;
  g.Length = 30.0;
  g.PileType = 1;
  g.Section.push_back({0.0, 30.0, 1});
  g.SectionCount = 1;
  in.propertySets.Set.push_back(g);
  in.propertySets.Count = 1;

  InputCrossSection x;
  x.Name = "PIPE 24";
  x.Name.resize(80, ' ');
  x.TopDims.Diameter = 24.0;
  x.TopConst.Area = 100.0;
  x.TopConst.Iz = 5000.0;
  x.TopConst.Iy = 5000.0;
  x.TopConst.E = 29000000.0;
  x.TopConst.GJ = 5.7106e10;  // a pipe of 0.5 in wall: the generated torque-rotation curve needs it
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  x.WallThickness = 0.5;
  x.AiscName = "NONE";
  x.AiscName.resize(80, ' ');
  in.sections.Section.push_back(x);
  in.sections.Count = 1;

  InputSoilLayer l;
  l.Tag = 1;
  l.Criterion = 4;
  l.Top = 0.0;
  l.Bottom = 40.0;
  l.PointCount = 2;
  l.ValueCount = 3;
  l.Point[0].UnitWeight = 120.0;
  l.Point[0].FrictionAngle = 35.0;
  l.Point[1].UnitWeight = 120.0;
  l.Point[1].FrictionAngle = 35.0;
  in.soilLayers.Layer.push_back(l);
  in.soilLayers.Count = 1;

  in.LsList = {1};
  SectionDataEntry e;
  e.Axis[0].Tag = 1;
  in.sectionData.Entry.push_back(e);
  in.sectionData.Count = 1;
  return s;
}

RunInput minimal_spatial() {
  RunInput s = minimal_plane();
  InputTables& in = s.in;
  in.Option[2] = 3;
  InputPile& p = in.piles.Pile[0];
  p.RowPileCount = 0;
  p.Spacing = 0.0;
  p.ConnY = 2;
  p.GenTrIndex = 1;
  p.PFactorZ = 1.0;
  p.YFactorZ = 1.0;
  p.Beta = 90.0;
  in.TrList = {1};
  in.sectionData.Entry[0].Axis[1].Tag = 1;
  return s;
}

InputCurve user_curve(int tag, std::vector<CurvePoint> points) {
  InputCurve c;
  c.Tag = tag;
  c.PointCount = static_cast<std::int32_t>(points.size());
  c.Point = std::move(points);
  return c;
}

InputCurve linear_curve(int tag, double load, double disp) {
  return user_curve(tag, {{-load, -disp}, {0.0, 0.0}, {load, disp}});
}

void make_linear_pile(InputTables& in, int increments, double lengthFt, double soilBottomFt, double lastCurveFt) {
  InputPropertySet& g = in.propertySets.Set[0];
  g.Increments = increments;
  g.Length = lengthFt;
  g.Section[0] = {0.0, lengthFt, 1};
  InputCrossSection& x = in.sections.Section[0];
  x.TopDims.Diameter = 20.0;
  x.TopConst.Iz = x.TopConst.Iy = 2500.0;
  x.TopConst.E = 3.0e7;
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  in.soilLayers.Layer[0].Bottom = soilBottomFt;
  InputPySet set;
  set.Tag = 1;
  set.CurveCount = 2;
  for (double depth : {0.0, lastCurveFt}) {
    InputPyCurve c;
    c.Depth = depth;
    c.PointCount = 2;
    c.Point = {{0.0, 0.0}, {10000.0, 10.0}};
    set.Curve.push_back(c);
  }
  in.userPy.Count = 1;
  in.userPy.Set = {set};
  in.userLs.Count = 1;
  in.userLs.Curve = {linear_curve(1, 1e7, 10.0)};
  in.userTr.Count = 1;
  in.userTr.Curve = {linear_curve(1, 1e6, 1.0)};
}

RunInput with_user_curves(bool spatial) {
  RunInput s = spatial ? minimal_spatial() : minimal_plane();
  InputTables& in = s.in;
  in.Option[6] = 1;
  in.userLs.Curve.push_back({1, 3, {{-1e6, -1.0}, {0.0, 0.0}, {1e6, 1.0}}});
  in.piles.Pile[0].LsCurve = 1;
  if (spatial) {
    in.Option[7] = 1;
    in.userTr.Curve.push_back({1, 3, {{-1e9, -0.1}, {0.0, 0.0}, {1e9, 0.1}}});
    in.piles.Pile[0].TrCurve = 1;
  }
  return s;
}

}  // namespace pilecap::testing
