// The cap as a plate: the mesh rule, the torsion loads, and the exported slab model files against lines
// written by gfortran from the layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "slab/cap_plate.h"

namespace pilecap {
namespace {

TEST(CapPlate, MeshRule) {
  struct Row {
    int a, b, npoin;
  } rows[] = {{1, 1, 8}, {2, 1, 13}, {10, 10, 341}, {20, 20, 1281}};
  for (const Row& r : rows) EXPECT_EQ(cap_mesh_nodes(r.a, r.b), r.npoin) << r.a << "x" << r.b;
  EXPECT_EQ(cap_mesh_element(1, 1), (std::array<std::int32_t, 8>{1, 3, 8, 6, 2, 5, 7, 4}));
  EXPECT_EQ(cap_mesh_element(2, 1), (std::array<std::int32_t, 8>{1, 3, 11, 9, 2, 7, 10, 6}));
  EXPECT_EQ(cap_mesh_element(2, 2), (std::array<std::int32_t, 8>{3, 5, 13, 11, 4, 8, 12, 7}));
  // Mid-side nodes at side midpoints, element areas summing to L x W, centred on (oY, oZ), and
  // counter-clockwise in (Z, Y).
  CapPlate cap;
  cap.L = 10.0;
  cap.W = 8.0;
  cap.oY = 1.5;
  cap.oZ = -0.5;
  cap.a = 3;
  cap.b = 2;
  double area = 0.0, ymin = 1e9, ymax = -1e9, zmin = 1e9, zmax = -1e9;
  for (int e = 1; e <= 6; ++e) {
    const auto q = cap_mesh_element(3, e);
    std::array<std::array<double, 2>, 8> p;
    for (int i = 0; i < 8; ++i) p[static_cast<std::size_t>(i)] = cap_mesh_node(cap, q[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) {
      const auto& s = p[static_cast<std::size_t>(i)];
      const auto& t = p[static_cast<std::size_t>((i + 1) % 4)];
      const auto& mid = p[static_cast<std::size_t>(i + 4)];
      EXPECT_NEAR(mid[0], (s[0] + t[0]) / 2, 1e-12);
      EXPECT_NEAR(mid[1], (s[1] + t[1]) / 2, 1e-12);
      area += s[1] * t[0] - t[1] * s[0];  // shoelace in (Z, Y): positive when counter-clockwise
      ymin = std::min(ymin, s[0]);
      ymax = std::max(ymax, s[0]);
      zmin = std::min(zmin, s[1]);
      zmax = std::max(zmax, s[1]);
    }
  }
  EXPECT_NEAR(area / 2, 80.0, 1e-9);
  EXPECT_NEAR((ymin + ymax) / 2, 1.5, 1e-12);
  EXPECT_NEAR((zmin + zmax) / 2, -0.5, 1e-12);
  EXPECT_NEAR(ymax - ymin, 10.0, 1e-12);
  EXPECT_NEAR(zmax - zmin, 8.0, 1e-12);
}

TEST(CapPlate, TorsionLoadsCarryTheMomentAndNoForce) {
  CapPlate cap;
  cap.L = 120;
  cap.W = 96;
  cap.t = 48;
  EXPECT_EQ(torsion_arm(cap), 48.0);
  cap.t = 100;
  cap.oZ = 10;
  EXPECT_EQ(torsion_arm(cap), 38.0);  // the arm stays on the cap
  const auto p = torsion_points(1e6, 38.0);
  ASSERT_EQ(p.size(), 8u);
  double mx = 0, fy = 0, fz = 0;
  for (const auto& r : p) {
    mx += r[0] * r[3] - r[1] * r[2];
    fy += r[2];
    fz += r[3];
  }
  EXPECT_NEAR(mx, 1e6, 1e-6);
  EXPECT_NEAR(fy, 0.0, 1e-9);
  EXPECT_NEAR(fz, 0.0, 1e-9);
  EXPECT_TRUE(torsion_points(1.0E-10, 38.0).empty());
  EXPECT_EQ(torsion_points(1.1E-10, 38.0).size(), 8u);
}

CapPlate golden_cap() {
  CapPlate cap;
  cap.L = 120.0;
  cap.W = 96.0;
  cap.t = 48.0;
  cap.a = 1;
  cap.b = 1;
  cap.E = 3.6e6;
  cap.nu = 0.2;
  cap.load = {4e5, 4e4, 2e4, 1e6, -1e6, 2e6};
  const double v = std::numbers::pi / 2;  // vertical: no horizontal direction terms
  cap.heads = {{0, 36, 30, 0, v, 0, 1}, {0, 36, -30, 0, v, 0, 0}, {0, -36, 30, 0, v, 0, 0}, {0, -36, -30, 0, v, 0, 1}};
  cap.DT = 0.25;
  cap.DTMIN = 0.01;
  cap.MAXITER = 100;
  cap.tolerance = 1e-4;
  return cap;
}

// Lines written by gfortran from the layouts of the export (see the golden lines).
TEST(CapPlate, SlabModelFilesMatchTheGoldenLines) {
  std::vector<std::string> slab, keys;
  write_slab_model_files(golden_cap(), [&](std::string_view l) { slab.emplace_back(l); },
                         [&](std::string_view l) { keys.emplace_back(l); });
  const std::vector<std::pair<std::size_t, std::string>> expect = {
      {0, " TEST OF VARNO5_FC"},
      {1, "       8       1       1       8       2       0       0       0       0       0       9       0       0"
          "       0       4       1"},
      {2, "    0.2500    0.0000    1.0000    0.0100       100  0.10000E-03"},
      {3, "       1       1       1       1       3       8       6       2       5       7       4"},
      {4, "       1       1      0.0000    -60.0000     48.0000"},
      {5, "       2       2      0.0000      0.0000     48.0000"},
      {11, "       8       8      0.0000     60.0000    -48.0000"},
      {12, "       1  0.36000E+07  0.20000E+00  0.48000E+02"},
      {13, "  0.00000E+00  0.00000E+00  0.00000E+00  0.40000E+06  0.40000E+05  0.20000E+05  0.00000E+00 -0.10000E+07"
           "  0.20000E+07"},
      {14, "  0.00000E+00  0.48000E+02  0.00000E+00  0.00000E+00  0.00000E+00  0.26042E+04  0.00000E+00  0.00000E+00"
           "  0.00000E+00"},
      {15, "  0.00000E+00  0.00000E+00  0.48000E+02  0.00000E+00 -0.26042E+04  0.00000E+00  0.00000E+00  0.00000E+00"
           "  0.00000E+00"},
      {18, "  0.00000E+00  0.33941E+02  0.33941E+02  0.00000E+00 -0.18414E+04  0.18414E+04  0.00000E+00  0.00000E+00"
           "  0.00000E+00"},
      {22, "  0.00000E+00  0.36000E+02  0.30000E+02  0.10000E+01  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"
           "  0.00000E+00"},
      {23, "  0.00000E+00  0.36000E+02 -0.30000E+02  0.10000E+01  0.00000E+00  0.00000E+00  0.10000E+01  0.10000E+01"
           "  0.10000E+01"},
  };
  ASSERT_EQ(slab.size(), 26u);
  for (const auto& [k, line] : expect) EXPECT_EQ(slab[k], line) << "line " << k + 1;
  EXPECT_EQ(keys.front(), " VARNO5_FC");
  EXPECT_EQ(keys[4], " QUAD8  REDUCED_INTEGRATION");
  EXPECT_EQ(keys[5], "*       1       1       1       3       8       6       2       5       7       4");
  EXPECT_EQ(keys[8], "*       1      0.0000    -60.0000     48.0000");
  const auto at = [&](const std::string& s) { return std::find(keys.begin(), keys.end(), s) - keys.begin(); };
  EXPECT_EQ(keys[static_cast<std::size_t>(at(" MATERIAL_DATA") + 1)], "*    ALL  0.36000E+07  0.20000E+00  0.48000E+02");
  EXPECT_EQ(keys[static_cast<std::size_t>(at(" CONCENTRATED_LOAD_DATA") + 1)], "*" + slab[13]);
  EXPECT_EQ(keys[static_cast<std::size_t>(at(" TOTAL_CONCENTRATED_STIFFNESS_DATA") + 1)], "*" + slab[22]);
  EXPECT_EQ(keys[static_cast<std::size_t>(at(" TIME_STEPPING_DATA") + 1)], slab[2]);
  EXPECT_EQ(keys.back(), " END_DATA");
  EXPECT_EQ(keys.size(), 3u + 4u + 10u + 3u + 11u + 6u + 3u + 1u);

  // No torsion: one load record.
  CapPlate plain = golden_cap();
  plain.load[3] = 1.0E-10;
  slab.clear();
  write_slab_model_files(plain, [&](std::string_view l) { slab.emplace_back(l); }, {});
  EXPECT_EQ(slab[1].substr(80, 8), "       1");
  EXPECT_EQ(slab.size(), 18u);
}

}  // namespace
}  // namespace pilecap
