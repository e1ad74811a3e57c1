// Sections 6 to 9: pile arrangement, pile property sets, cross sections, soil layers.
#include "input/input_sections.h"

namespace pilecap {

namespace {

// The soil criteria divide the deflection by the y-multiplier, so a given one that the run
// keeps must be positive. Modes 1 and 3 replace both directions by estimates; the Z factors
// are kept only in modes 2 and 4 (the Y factors in every other mode as well).
bool given_y_factors(InputReader& r, const InputPile& p, bool spatial, const std::string& w) {
  const std::int32_t mode = r.model().input.groupReductionFactors.ReductionMode;
  if (mode == 1 || mode == 3) return true;
  const std::string least = std::string(" (") + limits::MinYMultiplierText + " OR MORE)";
  if (!(p.YFactorY >= limits::MinYMultiplier))
    return r.refuse(r.line(), 4, w + "Y-MULTIPLIER ALONG Y" + least, real_num(p.YFactorY));
  if (spatial && (mode == 2 || mode == 4) && !(p.YFactorZ >= limits::MinYMultiplier))
    return r.refuse(r.line(), 6, w + "Y-MULTIPLIER ALONG Z" + least, real_num(p.YFactorZ));
  return true;
}

}  // namespace

bool read_pile_arrangement(InputReader& r, InputLines& at) {
  Model& m = r.model();
  InputPiles& piles = m.input.piles;
  const std::int32_t type = m.runStatus.AnalysisType;
  if (type != 2 && type != 3) return true;  // other analysis types read no pile record
  const char* noun = type == 2 ? "PILE ROW " : "PILE ";
  if (!r.count(piles.Count, type == 2 ? "NUMBER OF PILE ROWS" : "NUMBER OF PILES", 0, limits::MaxPiles))
    return false;
  piles.Pile.assign(static_cast<std::size_t>(piles.Count), InputPile{});
  at.pileInts.assign(static_cast<std::size_t>(piles.Count), 0);
  for (int i = 1; i <= piles.Count; ++i) {
    InputPile& p = piles.Pile[static_cast<std::size_t>(i - 1)];
    const std::string w = noun + num(i) + ", ";
    if (type == 2) {
      if (!r.record({&p.ConnZ, &p.RowPileCount, &p.PileGroup, &p.PySet, &p.LsCurve, &p.FactorSet, &p.GenLsIndex},
                    w + "CODES (7 INTEGERS)"))
        return false;
      at.pileInts[static_cast<std::size_t>(i - 1)] = r.line();
      if (!r.record({&p.SpringZ, &p.Spacing, &p.PFactorY, &p.YFactorY, &p.AxialFactor}, w + "FACTORS (5 REALS)"))
        return false;
      if (!given_y_factors(r, p, false, w)) return false;
      if (!r.record({&p.HeadX, &p.HeadY, &p.BatterAngle, &p.HeadToGround}, w + "GEOMETRY (4 REALS)")) return false;
      if (!r.within(p.BatterAngle, -360.0, 360.0, w + "BATTER ANGLE (-360 TO 360 DEGREES)")) return false;
    } else {
      if (!r.record({&p.ConnZ, &p.ConnY, &p.PileGroup, &p.PySet, &p.LsCurve, &p.TrCurve, &p.FactorSet, &p.Extra8,
                     &p.GenLsIndex, &p.GenTrIndex},
                    w + "CODES (10 INTEGERS)"))
        return false;
      at.pileInts[static_cast<std::size_t>(i - 1)] = r.line();
      if (!r.record({&p.SpringZ, &p.SpringY, &p.PFactorY, &p.YFactorY, &p.PFactorZ, &p.YFactorZ, &p.AxialFactor},
                    w + "FACTORS (7 REALS)"))
        return false;
      if (!given_y_factors(r, p, true, w)) return false;
      if (!r.record({&p.HeadX, &p.HeadY, &p.HeadZ, &p.Alpha, &p.Beta, &p.Theta, &p.HeadToGround},
                    w + "GEOMETRY (7 REALS)"))
        return false;
      // Angles are turned into radians by a product that a huge value would overflow.
      if (!r.within(p.Alpha, -360.0, 360.0, w + "ANGLE ALPHA (-360 TO 360 DEGREES)") ||
          !r.within(p.Beta, -360.0, 360.0, w + "ANGLE BETA (-360 TO 360 DEGREES)") ||
          !r.within(p.Theta, -360.0, 360.0, w + "ANGLE THETA (-360 TO 360 DEGREES)"))
        return false;
    }
  }
  return true;
}

bool read_property_sets(InputReader& r, InputLines& at) {
  InputPropertySets& sets = r.model().input.propertySets;
  if (!r.count(sets.Count, "NUMBER OF PILE PROPERTY SETS", 0, limits::MaxPropertySets)) return false;
  sets.Set.assign(static_cast<std::size_t>(sets.Count), InputPropertySet{});
  at.sectionRow.assign(static_cast<std::size_t>(sets.Count), {});
  at.setHead.assign(static_cast<std::size_t>(sets.Count), 0);
  for (int g = 1; g <= sets.Count; ++g) {
    InputPropertySet& s = sets.Set[static_cast<std::size_t>(g - 1)];
    const std::string w = "PILE PROPERTY SET " + num(g) + ", ";
    if (!r.record({&s.Id, &s.SectionCount}, w + "IDENTIFIER AND NUMBER OF SECTIONS")) return false;
    if (!r.check_count(s.SectionCount, w + "NUMBER OF SECTIONS", 0, limits::MaxSectionsPerSet, r.line(), 2))
      return false;
    if (!r.record({&s.Increments, &s.Length, &s.PileType}, w + "INCREMENTS, LENGTH, PILE TYPE")) return false;
    at.setHead[static_cast<std::size_t>(g - 1)] = r.line();
    if (!r.check_count(s.Increments, w + "NUMBER OF INCREMENTS", 1, limits::MaxIncrements, r.line(), 1))
      return false;
    s.Section.assign(static_cast<std::size_t>(s.SectionCount), InputPropertySection{});
    auto& lines = at.sectionRow[static_cast<std::size_t>(g - 1)];
    for (int v = 1; v <= s.SectionCount; ++v) {
      InputPropertySection& row = s.Section[static_cast<std::size_t>(v - 1)];
      if (!r.record({&row.Top, &row.Bottom, &row.CrossSection}, w + "SECTION " + num(v) + " (TOP, BOTTOM, CROSS SECTION)"))
        return false;
      lines.push_back(r.line());
    }
  }
  return true;
}

namespace {

std::vector<io::Target> dims(SectionDimensions& d) {
  return {&d.Diameter, &d.InnerDiameter, &d.Width, &d.Depth, &d.InnerWidth, &d.InnerDepth, &d.FlangeThickness,
          &d.WebThickness};
}

std::vector<io::Target> consts(SectionConstants& c) {
  return {&c.G, &c.Area, &c.Iz, &c.Iy, &c.Unused5, &c.GJ, &c.Mn, &c.Vn, &c.E, &c.Unused10};
}

bool positions(InputReader& r, std::vector<BarPosition>& v, int n, const std::string& w) {
  v.assign(static_cast<std::size_t>(n), BarPosition{});
  for (int j = 1; j <= n; ++j) {
    BarPosition& b = v[static_cast<std::size_t>(j - 1)];
    if (!r.record({&b.Y, &b.Z}, w + num(j) + " (2 REALS)")) return false;
  }
  return true;
}

bool read_elastic(InputReader& r, InputCrossSection& x, const std::string& w) {
  auto t = dims(x.TopDims);
  if (!r.record(std::span<const io::Target>(t.data(), t.size()), w + "TOP DIMENSIONS (8 REALS)")) return false;
  t = consts(x.TopConst);
  t.emplace_back(&x.Tapered);
  if (!r.record(std::span<const io::Target>(t.data(), t.size()), w + "TOP CONSTANTS (10 REALS, 1 INTEGER)"))
    return false;
  if (x.Tapered > 0) {
    t = dims(x.BotDims);
    if (!r.record(std::span<const io::Target>(t.data(), t.size()), w + "BOTTOM DIMENSIONS (8 REALS)")) return false;
    t = consts(x.BotConst);
    if (!r.record(std::span<const io::Target>(t.data(), t.size()), w + "BOTTOM CONSTANTS (10 REALS)")) return false;
  } else {
    x.BotDims = x.TopDims;
    x.BotConst = x.TopConst;
  }
  if (!r.record({&x.AiscSubtype, &x.AiscUnused, &x.WallThickness, &x.DiameterLabelFlag, &x.AiscUnused2},
                w + "AISC RECORD (I, I, R, I, I)"))
    return false;
  return r.char_item(x.AiscName, w + "AISC NAME");
}

bool read_nonlinear(InputReader& r, InputCrossSection& x, const std::string& w) {
  SectionConstants& c = x.TopConst;
  if (!r.record({&x.TopDims.Diameter, &c.Area, &c.Iz, &c.Iy, &c.GJ, &c.Mn, &c.Vn, &c.E},
                w + "CONSTANTS (8 REALS)"))
    return false;
  if (!r.record({&x.SectionType, &x.ExtWidth, &x.ExtDepth, &x.NlDiameter, &x.VoidDiameter, &x.Chamfer,
                 &x.NlWebThickness, &x.NlFlangeThickness, &x.CasingDiameter, &x.CasingThickness, &x.SteelDiameter},
                w + "TYPE AND DIMENSIONS (1 INTEGER, 10 REALS)"))
    return false;
  if (!r.record({&x.SteelThickness, &x.Fc, &x.SteelEs, &x.SteelFy, &x.MaterialUnused[0], &x.MaterialUnused[1],
                 &x.SteelKind, &x.HFlag, &x.NlAiscSubtype, &x.MaterialUnusedInt},
                w + "MATERIAL RECORD (6 REALS, 4 INTEGERS)"))
    return false;
  if (!r.char_item(x.AiscName, w + "AISC NAME")) return false;
  if (!r.record({&x.BarUnused[0], &x.BarUnused[1], &x.BarUnused[2], &x.BarUnused[3], &x.BarCount, &x.BarArea,
                 &x.BarDiameter, &x.BarLength, &x.BarEs, &x.BarFy, &x.BarUnused2},
                w + "BAR RECORD (5 INTEGERS, 5 REALS, 1 INTEGER)"))
    return false;
  if (!r.check_count(x.BarCount, w + "NUMBER OF BARS", 0, limits::MaxBars, r.line(), 5)) return false;
  auto& a = x.AuxInts;
  auto& b = x.AuxReals;
  if (!r.record({&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &b[0], &b[1], &b[2], &b[3]},
                w + "AUXILIARY RECORD (6 INTEGERS, 4 REALS)"))
    return false;
  if (!positions(r, x.Bars, x.BarCount, w + "BAR ")) return false;
  if (!r.record({&x.StrandUnused[0], &x.StrandUnused[1], &x.StrandUnused[2], &x.StrandUnused[3], &x.StrandCount,
                 &x.StrandValue1, &x.StrandValue2, &x.StrandLength, &x.StrandFu, &x.StrandPrestress},
                w + "STRAND RECORD (5 INTEGERS, 5 REALS)"))
    return false;
  if (!r.check_count(x.StrandCount, w + "NUMBER OF STRANDS", 0, limits::MaxBars, r.line(), 5)) return false;
  if (!positions(r, x.Strands, x.StrandCount, w + "STRAND ")) return false;
  if (!r.record({&x.ExtraCount, &x.ExtraUnusedInts[0], &x.ExtraUnusedInts[1], &x.ExtraUnusedReals[0],
                 &x.ExtraUnusedReals[1]},
                w + "EXTRA RECORD (3 INTEGERS, 2 REALS)"))
    return false;
  for (int j = 1; j <= x.ExtraCount; ++j) {  // values the analysis does not use: dropped
    double v = 0.0;
    if (!r.record({&v}, w + "EXTRA VALUE " + num(j))) return false;
  }
  auto& f = x.FinalInts;
  auto& g = x.FinalReals;
  if (!r.record({&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &g[0], &g[1], &g[2]},
                w + "MOMENT-CURVATURE RECORD (8 INTEGERS, 3 REALS)"))
    return false;
  // A nonlinear section is prismatic: its bottom is its top.
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  return true;
}

}  // namespace

bool read_cross_sections(InputReader& r, InputLines& at) {
  InputSections& xs = r.model().input.sections;
  if (!r.count(xs.Count, "NUMBER OF CROSS SECTIONS", 0, limits::MaxCrossSections)) return false;
  at.sectionCountLine = r.line();
  xs.Section.assign(static_cast<std::size_t>(xs.Count), InputCrossSection{});
  at.crossHead.assign(static_cast<std::size_t>(xs.Count), 0);
  at.crossFinal.assign(static_cast<std::size_t>(xs.Count), 0);
  for (int c = 1; c <= xs.Count; ++c) {
    InputCrossSection& x = xs.Section[static_cast<std::size_t>(c - 1)];
    const std::string w = "CROSS SECTION " + num(c) + ", ";
    if (!r.record({&x.Unused, &x.Unused, &x.Shape, &x.Kind}, w + "CODES (4 INTEGERS)")) return false;
    at.crossHead[static_cast<std::size_t>(c - 1)] = r.line();
    if (!r.char_item(x.Name, w + "NAME")) return false;
    if (!(x.Kind == 0 ? read_elastic(r, x, w) : read_nonlinear(r, x, w))) return false;
    at.crossFinal[static_cast<std::size_t>(c - 1)] = r.line();
  }
  return true;
}

bool read_soil_layers(InputReader& r) {
  InputSoilLayers& soil = r.model().input.soilLayers;
  if (!r.count(soil.Count, "NUMBER OF SOIL LAYERS", 0, limits::MaxInputLayers)) return false;
  soil.Layer.assign(static_cast<std::size_t>(soil.Count), InputSoilLayer{});
  for (int i = 1; i <= soil.Count; ++i) {
    InputSoilLayer& l = soil.Layer[static_cast<std::size_t>(i - 1)];
    const std::string w = "SOIL LAYER " + num(i) + ", ";
    if (!r.record({&l.Tag, &l.Criterion}, w + "TAG AND CRITERION")) return false;
    // No soil model stands behind any other code.
    if (l.Criterion < 1 || l.Criterion > 14) {
      const InputSites& sites = r.model().inputSites;
      const std::optional<InputSite> at = sites.find(&l.Criterion);
      const std::string_view typed = sites.typed(&l.Criterion);
      return r.refuse(at ? at->line : r.line(), 2, w + "CRITERION (1 TO 14)",
                      typed.empty() ? num(l.Criterion) : std::string(typed));
    }
    if (!r.record({&l.Top, &l.Bottom}, w + "TOP AND BOTTOM")) return false;
    // Depths grow downwards: a bottom above the top leaves the layer no soil.
    if (l.Bottom < l.Top) {
      const InputSites& sites = r.model().inputSites;
      const std::optional<InputSite> at = sites.find(&l.Bottom);
      return r.refuse(at ? at->line : r.line(), 2,
                      w + "BOTTOM (AT OR BELOW ITS TOP, " + std::string(sites.typed(&l.Top)) + ")",
                      std::string(sites.typed(&l.Bottom)));
    }
    if (!r.record({&l.PointCount, &l.ValueCount}, w + "NUMBER OF POINTS AND OF VALUES")) return false;
    const int line = r.line();
    if (!r.check_count(l.PointCount, w + "NUMBER OF POINTS", 0, limits::MaxLayerPoints, line, 1)) return false;
    if (!r.check_count(l.ValueCount, w + "NUMBER OF VALUES", INT32_MIN, limits::MaxLayerValues, line, 2))
      return false;
    for (int u = 0; u < l.PointCount; ++u) {
      SoilPointValues& p = l.Point[static_cast<std::size_t>(u)];
      const std::vector<io::Target> all{&p.UnitWeight,   &p.Strength, &p.FrictionAngle, &p.SubgradeModulus,
                                        &p.RockModulus,  &p.Strain,   &p.JOrRqd,        &p.SideFriction,
                                        &p.TipResistance, &p.Tenth};
      const std::size_t k = l.ValueCount > 0 ? static_cast<std::size_t>(l.ValueCount) : 0;
      // With no values the record still takes its line.
      if (!r.record(std::span<const io::Target>(all.data(), k), w + (u == 0 ? "TOP VALUES" : "BOTTOM VALUES")))
        return false;
      if (k >= 3 && !r.within(p.FrictionAngle, -360.0, 360.0,
                              w + (u == 0 ? "TOP" : "BOTTOM") + " FRICTION ANGLE (-360 TO 360 DEGREES)"))
        return false;
    }
  }
  return true;
}

}  // namespace pilecap
