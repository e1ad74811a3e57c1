// Small models for the p-y frame tests: piles of one property set with a constant
// diameter, nodes at equal spacing from the head, layers with constant soil values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/model.h"

namespace pilecap::pytest {

struct LayerInput {
  std::int32_t code = 1;
  double top = 0.0, bottom = 0.0;  // internal length
  double gamma = 0.0;              // internal (pci)
  double c = 0.0;                  // psi
  double phi = 0.0;                // radians
  double e50 = 0.0, k = 0.0, J = 0.0;
};

// US internal units from the units values are usually quoted in.
inline constexpr double kPi = 3.141592653589793;
inline double psf(double v) { return v / 144.0; }
inline double pcf(double v) { return v / 12.0 / 12.0 / 12.0; }
inline double deg(double v) { return v * kPi / 180.0; }

// A layer of criterion `code` with constant values; J and e50 as the rock (9) and the
// other criteria take them by default.
inline LayerInput layer_input(std::int32_t code, double top, double bottom, double c, double gamma, double phi = 0.0,
                            double k = 0.0) {
  LayerInput l;
  l.code = code;
  l.top = top;
  l.bottom = bottom;
  l.c = c;
  l.gamma = gamma;
  l.phi = phi;
  l.k = k;
  l.J = code == 9 ? 50.0 : 0.5;
  l.e50 = code == 9 ? 0.0005 : 0.0;
  return l;
}

struct PileInput {
  std::int32_t piles = 1;
  std::int32_t n = 30;   // increments
  double h = 12.0;       // increment length
  double D = 24.0;
  double headDepth = 0.0, headToGround = 0.0;
};

std::unique_ptr<Model> make_model(const PileInput& ps, const std::vector<LayerInput>& layers, std::int32_t unitSystem = 1);

// Node arrays for PYSOIL (n+1 entries, all deflections y0) and PYUSER (107 entries).
struct NodeArrays {
  std::vector<double> y, Es, m1, m2, EsM, pr;
  explicit NodeArrays(std::size_t size, double y0 = 0.0)
      : y(size, y0), Es(size, -7.0), m1(size, 0.0), m2(size, 0.0), EsM(size, 0.0), pr(size, 0.0) {}
};

}  // namespace pilecap::pytest
