#include "soil/soil_profiles.h"

#include <algorithm>

#include "common/model.h"

namespace pilecap {

namespace {

struct Zero {
  bool phi = false, k = false, er = false, j = false, strength = false, strain = false;
};

Zero zeros_of(std::int32_t criterion) {
  switch (criterion) {
    case 1: case 3: return {.phi = true, .k = true, .er = true, .j = true};
    case 2: case 10: return {.phi = true, .er = true, .j = true};
    case 4: case 8: return {.er = true, .j = true, .strength = true, .strain = true};
    case 5: case 11: return {.phi = true, .k = true, .er = true, .j = true, .strength = true, .strain = true};
    case 6: return {.phi = true, .k = true, .er = true, .j = true};
    case 7: return {.er = true, .j = true};
    case 9: return {.phi = true, .k = true};
    case 13: return {.phi = true, .k = true, .er = true};
    case 14: return {.phi = true, .er = true};
    default: return {};
  }
}

}  // namespace

void set_up_soil_profiles(Model& m) {
  const InputSoilLayers& in = m.input.soilLayers;
  SoilTables& s = m.soilTables;
  SoilLayerRecords& layers = s.layers;
  SoilProfiles& prof = s.profiles;
  SoilProfileValues& vals = s.values;
  const std::int32_t count =
      std::clamp(static_cast<std::int32_t>(in.Layer.size()), 0, static_cast<std::int32_t>(limits::MaxLayers));
  layers.LayerCount = count;
  prof.PropertyCount = 2 * count;
  prof.UnitWeightCount = 2 * count;
  const double pi = m.runConstants.Pi;
  for (std::int32_t i = 1; i <= count; ++i) {
    const InputSoilLayer& l = in.Layer[static_cast<std::size_t>(i - 1)];
    const std::size_t li = static_cast<std::size_t>(i - 1);
    layers.LayerCriterion[li] = l.Criterion;
    layers.LayerTop[li] = l.Top;
    layers.LayerBottom[li] = l.Bottom;
    const Zero z = zeros_of(l.Criterion);
    for (std::int32_t u = 1; u <= 2; ++u) {
      const std::int32_t j = 2 * (i - 1) + u;
      const SoilPointValues& v = l.Point[static_cast<std::size_t>(u - 1)];
      const double depth = u == 1 ? l.Top : l.Bottom;
      at(prof.PropertyDepth, j) = depth;
      at(prof.UnitWeightDepth, j) = depth;
      at(prof.UnitWeight, j) = v.UnitWeight;
      at(prof.SideFriction, j) = v.SideFriction;
      at(prof.TipResistance, j) = v.TipResistance;
      at(prof.Strength, j) = z.strength ? 0.0 : v.Strength;
      at(prof.FrictionAngle, j) = z.phi ? 0.0 : v.FrictionAngle * pi / 180.0;
      at(prof.Strain, j) = z.strain ? 0.0 : v.Strain;
      at(prof.JOrRqd, j) = z.j ? 0.0 : v.JOrRqd;
      at(vals.SubgradeModulus, j) = z.k ? 0.0 : v.SubgradeModulus;
      at(vals.RockModulus, j) = z.er ? 0.0 : v.RockModulus;
      if (l.Criterion == 6) at(prof.Strain, j) = 0.0005;
    }
  }
  // The sentinel top of a layer below the profile.
  if (count >= 1) layers.LayerTop[static_cast<std::size_t>(count)] = layers.bottom(count);
}

void set_up_user_py_curves(Model& m) {
  if (m.runStatus.PySource != 1) return;
  const InputPyCurves& in = m.input.userPy;
  UserPyCurves& out = m.soilTables.userPy;
  out.SetCount = in.Count;
  m.runStatus.UserPyCount = in.Count;
  out.Set.assign(in.Set.size(), UserPySet{});
  for (std::size_t s = 0; s < in.Set.size(); ++s) {
    const InputPySet& si = in.Set[s];
    UserPySet& so = out.Set[s];
    so.CurveCount = si.CurveCount;
    so.Curve.assign(si.Curve.size(), UserPyCurve{});
    for (std::size_t c = 0; c < si.Curve.size(); ++c) {
      const InputPyCurve& ci = si.Curve[c];
      UserPyCurve& co = so.Curve[c];
      co.Depth = ci.Depth;
      co.PointCount = ci.PointCount;
      for (const CurvePoint& pt : ci.Point) {
        co.Y.push_back(pt.Second);  // the record gives p first, y second
        co.P.push_back(pt.First);
      }
    }
  }
}

}  // namespace pilecap
