// Small soil models for the soil tests: layers given in US input units (feet, pcf,
// psf, degrees, pci), converted to internal units one step at a time as the input
// conversion does, then built into the profiles.
#pragma once

#include <memory>
#include <vector>

#include "common/model.h"
#include "soil/soil_profiles.h"

namespace pilecap::testing {

struct LayerInput {
  std::int32_t criterion = 1;
  double top = 0.0, bottom = 0.0;  // ft (m in SI)
  SoilPointValues t, b;            // input units
};

inline std::unique_ptr<Model> soil_model(const std::vector<LayerInput>& layers, std::int32_t unitSystem = 1) {
  auto m = std::make_unique<Model>();
  m->UnitSystem = unitSystem;
  m->runConstants.Pi = 3.141592653589793;
  m->runConstants.TolDepth = 1e-6;
  const bool us = unitSystem != 2;
  for (const LayerInput& s : layers) {
    InputSoilLayer l;
    l.Criterion = s.criterion;
    l.PointCount = 2;
    l.ValueCount = 10;
    l.Top = us ? s.top * 12.0 : s.top;
    l.Bottom = us ? s.bottom * 12.0 : s.bottom;
    l.Point = {s.t, s.b};
    for (SoilPointValues& v : l.Point) {
      if (!us) continue;
      v.UnitWeight = v.UnitWeight / 12.0 / 12.0 / 12.0;
      if (s.criterion != 6 && s.criterion != 9) v.Strength = v.Strength / 12.0 / 12.0;
      v.SideFriction = v.SideFriction / 12.0 / 12.0;
      v.TipResistance = v.TipResistance / 12.0 / 12.0;
    }
    m->input.soilLayers.Layer.push_back(l);
  }
  m->input.soilLayers.Count = static_cast<std::int32_t>(layers.size());
  set_up_soil_profiles(*m);
  return m;
}

inline SoilPointValues pv(double gamma, double c, double phi = 0.0, double k = 0.0, double side = 0.0,
                          double tip = 0.0) {
  SoilPointValues v;
  v.UnitWeight = gamma;
  v.Strength = c;
  v.FrictionAngle = phi;
  v.SubgradeModulus = k;
  v.SideFriction = side;
  v.TipResistance = tip;
  return v;
}

// The two-layer profile of the lookup checks: soft clay 0-10 ft over silt 10-25 ft.
inline std::unique_ptr<Model> two_layer_model() {
  return soil_model({{1, 0.0, 10.0, pv(110, 500, 0, 0, 100), pv(110, 800, 0, 0, 200)},
                     {7, 10.0, 25.0, pv(60, 1000, 30, 100, 300), pv(60, 1600, 34, 200, 600)}});
}

}  // namespace pilecap::testing
