// The shared frame of the p-y criteria: the per-call context, the per-node values and
// the node loop that every criterion runs through. Internal to the soil folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "soil/pysoil.h"

namespace pilecap {

struct Model;

namespace pyframe {

// Everything a call derives once from the run records.
struct Call {
  Model& m;
  PyPileEnv& env;
  std::int32_t k = 0, p = 0, q = 0, n = 0;
  std::int32_t ctx = 0;          // PyContext
  bool analysis = true;          // PyContext 0
  bool reportFlag = false;       // PyReportFlag not 0
  std::int32_t store = 0;        // export store flag
  std::int32_t loading = 0, unitSystem = 0, analysisType = 0;
  std::int32_t capOption = 0;
  double capWidth = 0.0, capThickness = 0.0;
  double pi = 0.0;
  double headDepth = 0.0, headToGround = 0.0, ground = 0.0;  // ground: absolute depth
  bool movement = false;         // analysis with soil movement
  bool useDepthFactors = false;  // DepthFactorSets.UseFlag 1
  double rfp = 1.0, rfy = 1.0;   // of p in the analysis, of q otherwise
  std::span<const double> y, m1, m2;
  std::span<double> Es, EsM, pr;

  Call(Model& model, PyPileEnv& e) : m(model), env(e) {}
};

// Builds the context of a call for pile p (reduction factors of `rfPile`).
void derive(Call& c, std::int32_t k, std::int32_t p, std::int32_t rfPile);

// Reduction factors of pile slot q (1 when the arrays do not reach it).
void reduction_factors(const Model& m, std::int32_t q, double& rfp, double& rfy);

// Writes a free-format (list-directed) record of one double, as Fortran does.
std::string list_directed(double x);

// Status 98: a needed default that no rule gives.
void no_default(Call& c, std::int32_t L, const char* parameter, std::int32_t& status);

// The criterion of one layer (PYSOIL's dispatch).
void run_layer(Call& c, std::int32_t L, std::int32_t& status);

}  // namespace pyframe
}  // namespace pilecap
