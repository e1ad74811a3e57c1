// The pile cap as a plate: the mesh over the cap, the case load and its torsion as point loads, the pile
// heads, written as the plate program's input file (and read back as the same model), and the two slab
// model files exported for another program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "slab/plate_model.h"

namespace pilecap {

// What the hand-over knows of the cap and the case, in internal units (cap axes: X vertical, Y, Z).
struct CapPlate {
  double L = 0.0;   // cap length along Y
  double W = 0.0;   // cap width along Z (the input width)
  double t = 0.0;   // thickness along X
  double oY = 0.0;  // centre of the cap
  double oZ = 0.0;
  std::int32_t a = 0;  // divisions along Y
  std::int32_t b = 0;  // divisions along Z
  double E = 0.0;
  double nu = 0.0;
  Vec6 load{};  // working load at the origin
  struct Head {
    double X = 0.0, Y = 0.0, Z = 0.0;
    double theta1 = 0.0, theta2 = 0.0, theta3 = 0.0;  // orientation angles (radians)
    std::int32_t connection = 0;                      // head connection code; 1 = pinned
  };
  std::vector<Head> heads;  // pile k = head k
  double DT = 1.0;
  double DTMIN = 0.0;
  std::int32_t MAXITER = 0;
  double tolerance = 1.0E-4;
};

// Mesh counts: NPOIN = (2a+1)(b+1) + (a+1)b, NELEM = a b.
std::int32_t cap_mesh_nodes(std::int32_t a, std::int32_t b);

// Node n (1-based) of the mesh as cap (Y, Z): rows of decreasing Z, Y increasing within a row.
std::array<double, 2> cap_mesh_node(const CapPlate& cap, std::int32_t n);

// The eight nodes of element e (1-based): corners, then mid-sides; counter-clockwise in (Z, Y).
std::array<std::int32_t, 8> cap_mesh_element(std::int32_t a, std::int32_t e);

// Arm of the torsion point loads: min(t, L/2 - |oY|, W/2 - |oZ|) (not above 0: no room on the cap).
double torsion_arm(const CapPlate& cap);

// Torsion F4 as eight tangential point loads at the arm d: (Y, Z, FY, FZ) each, f = F4 / (8 d), so that
// their moment about X is F4 and their forces sum to 0. Empty when |F4| <= 1e-10.
std::vector<std::array<double, 4>> torsion_points(double F4, double d);

// The plate model of the case in the plate frame (x = cap Z, y = cap Y, z = -cap X): the mesh, one
// material, the case load at the origin (C^T of the load without the torsion), the torsion loads, the
// pile heads with the pile flag on. Point items carry their positions (not yet located).
PlateModel cap_plate_model(const CapPlate& cap);

// Writes `model` as a plate input file: the title, free-format integer records and every real in
// 1PE24.16, so that reading the file back gives the same model bit for bit.
void write_plate_input(const PlateModel& model, std::string_view title,
                       const std::function<void(std::string_view)>& line);

// The two slab model files of the export: the fixed-format slab file and the keyword file.
void write_slab_model_files(const CapPlate& cap, const std::function<void(std::string_view)>& slab,
                            const std::function<void(std::string_view)>& keywords);

}  // namespace pilecap
