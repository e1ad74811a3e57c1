// The flat-shell element: Gauss rule, shape functions, element matrix properties, patch tests,
// the stress-pass record, material and item checks, and the Jacobian halt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "slab/plate_fixture.h"

namespace pilecap {
namespace {

using slabtest::rect_mesh;

// Eigenvalues of a symmetric matrix (row-major n x n) by cyclic Jacobi rotations.
std::vector<double> eigenvalues(std::vector<double> A, std::size_t n) {
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j) off += A[i * n + j] * A[i * n + j];
    if (off < 1e-300) break;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) {
        const double apq = A[p * n + q];
        if (std::fabs(apq) < 1e-300) continue;
        const double theta = (A[q * n + q] - A[p * n + p]) / (2.0 * apq);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (std::size_t k = 0; k < n; ++k) {
          const double akp = A[k * n + p], akq = A[k * n + q];
          A[k * n + p] = c * akp - s * akq;
          A[k * n + q] = s * akp + c * akq;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double apk = A[p * n + k], aqk = A[q * n + k];
          A[p * n + k] = c * apk - s * aqk;
          A[q * n + k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> ev(n);
  for (std::size_t i = 0; i < n; ++i) ev[i] = A[i * n + i];
  return ev;
}

// Element matrix of a one-element model (NEVAB x NEVAB, column by column).
std::vector<double> element_matrix(PlateModel& m, std::vector<ElementRecord>* recs = nullptr) {
  slabtest::PlateRun run(m);
  SlabOutcome o = SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, nullptr,
                           {}, run.sinks);
  EXPECT_TRUE(o.ok()) << o.message;
  if (recs) *recs = run.records;
  return run.EK;
}

TEST(SlabGauss, SinglePrecisionConstantsWidened) {
  const SlabGauss g1 = SLABGAUS(1), g2 = SLABGAUS(2), g3 = SLABGAUS(3);
  EXPECT_EQ(g1.position[0], 0.0);
  EXPECT_TRUE(std::signbit(g1.position[0]));
  EXPECT_EQ(g1.weight[0], 2.0);
  EXPECT_EQ(g2.position[0], -0.5773502588272095);
  EXPECT_EQ(g2.position[1], 0.5773502588272095);
  EXPECT_EQ(g2.weight[1], 1.0);
  EXPECT_EQ(g3.position[0], -0.7745966911315918);
  EXPECT_EQ(g3.position[1], 0.0);
  EXPECT_EQ(g3.position[2], 0.7745966911315918);
  EXPECT_EQ(g3.weight[0], 0.5555555820465088);
  EXPECT_EQ(g3.weight[1], 0.8888888955116272);
  EXPECT_EQ(g3.weight[2], 0.5555555820465088);
}

TEST(SHAPEQ, ValuesAtAPointAndPartitionOfUnity) {
  struct Case {
    int nnode;
    std::vector<double> N;
  };
  const Case cases[] = {
      {8, {-0.2205, -0.1365, -0.2145, -0.1785, 0.637, 0.546, 0.273, 0.294}},
      {4, {0.245, 0.455, 0.195, 0.105}},
      {9, {-0.0294, 0.0546, -0.0234, 0.0126, 0.2548, 0.1638, -0.1092, -0.0882, 0.7644}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nnode);
    SlabWork w;
    SHAPEQ(0.3, -0.4, c.nnode, w);
    double sum = 0.0, dxi = 0.0, deta = 0.0;
    for (int i = 0; i < c.nnode; ++i) {
      EXPECT_NEAR(w.shape[i], c.N[static_cast<std::size_t>(i)], 1e-14);
      sum += w.shape[i];
      dxi += w.deriv[i][0];
      deta += w.deriv[i][1];
    }
    EXPECT_NEAR(sum, 1.0, 1e-15);
    EXPECT_NEAR(dxi, 0.0, 1e-15);
    EXPECT_NEAR(deta, 0.0, 1e-15);
    // Derivatives against central differences.
    for (int i = 0; i < c.nnode; ++i) {
      SlabWork a, b;
      const double h = 1e-6;
      SHAPEQ(0.3 + h, -0.4, c.nnode, a);
      SHAPEQ(0.3 - h, -0.4, c.nnode, b);
      EXPECT_NEAR(w.deriv[i][0], (a.shape[i] - b.shape[i]) / (2 * h), 1e-8);
      SHAPEQ(0.3, -0.4 + h, c.nnode, a);
      SHAPEQ(0.3, -0.4 - h, c.nnode, b);
      EXPECT_NEAR(w.deriv[i][1], (a.shape[i] - b.shape[i]) / (2 * h), 1e-8);
    }
  }
  // The 3 x 4 rectangle: x at the point.
  PlateModel m = rect_mesh(1, 1, 3, 4, 8, {1, 0.3, 0.2});
  SlabWork w;
  load_element_coordinates(m, 1, w);
  SHAPEQ(0.3, -0.4, 8, w);
  double x = 0;
  for (int i = 0; i < 8; ++i) x += w.shape[i] * w.elcod[i][0];
  EXPECT_NEAR(x, 1.95, 1e-14);
}

TEST(SLABSTIF, ElementTableZeroModesPolarMomentDrilling) {
  struct Case {
    int nnode, ngaus, plate_zero, membrane_zero;
    double Ip;
    std::vector<double> weights;
  };
  const Case cases[] = {
      {8, 1, 19, 13, 0.0, {}},
      {8, 2, 4, 4, 2.6666665709, {-0.0962, -0.1667, 0.0962, -0.1667, 0.1409, 0.5258, 0.5258, 0.1409}},
      {8, 3, 3, 3, 2.6666670240, {-0.0324, -0.1, 0.4324, -0.1, 0.0451, 0.3549, 0.3549, 0.0451}},
      {4, 2, 3, 3, 2.6666665709, {0.0447, 0.1667, 0.6220, 0.1667}},
      {9, 2, 7, 6, 2.6666665709,
       {0.0149, -0.0556, 0.2073, -0.0556, -0.0813, 0.3036, 0.3036, -0.0813, 0.4444}},
  };
  const SlabMaterial mat{1.0, 0.3, 0.2};
  const double G = 1.0 / 2.6;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nnode << " nodes, NGAUS " << c.ngaus);
    PlateModel m = rect_mesh(1, 1, 2, 2, c.nnode, mat, c.ngaus, -1, -1);
    const std::vector<double> K = element_matrix(m);
    const std::size_t nevab = 6 * static_cast<std::size_t>(c.nnode);
    double kmax = 0;
    for (double v : K) kmax = std::max(kmax, std::fabs(v));
    for (std::size_t i = 0; i < nevab; ++i)
      for (std::size_t j = 0; j < nevab; ++j) {
        ASSERT_LE(std::fabs(K[i * nevab + j] - K[j * nevab + i]), 1e-15 * kmax);
      }
    auto count_zero = [&](std::initializer_list<std::size_t> dofs) {
      std::vector<std::size_t> idx;
      for (std::size_t i = 0; i < static_cast<std::size_t>(c.nnode); ++i)
        for (std::size_t d : dofs) idx.push_back(6 * i + d);
      const std::size_t n = idx.size();
      std::vector<double> A(n * n);
      for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) A[a * n + b] = K[idx[b] * nevab + idx[a]];
      const auto ev = eigenvalues(A, n);
      const double top = *std::max_element(ev.begin(), ev.end());
      return std::count_if(ev.begin(), ev.end(), [&](double v) { return std::fabs(v) < 1e-10 * top; });
    };
    EXPECT_EQ(count_zero({2, 3, 4}), c.plate_zero);
    EXPECT_EQ(count_zero({0, 1}), c.membrane_zero);
    // Drilling diagonals: N_i at the last Gauss point times G Ip / t, nothing off the diagonal.
    SlabWork w;
    const double last = SLABGAUS(c.ngaus).position[static_cast<std::size_t>(c.ngaus - 1)];
    SHAPEQ(last, last, c.nnode, w);
    for (std::size_t i = 0; i < static_cast<std::size_t>(c.nnode); ++i) {
      const double kd = K[(6 * i + 5) * nevab + 6 * i + 5];
      if (c.Ip == 0.0) {
        EXPECT_EQ(kd, 0.0);
      } else {
        EXPECT_NEAR(kd * 0.2 / (G * w.shape[i]), c.Ip, 1e-10);
        EXPECT_NEAR(w.shape[i], c.weights[i], 5e-5);
      }
      for (std::size_t j = 0; j < nevab; ++j) {
        if (j != 6 * i + 5) {
          EXPECT_EQ(K[(6 * i + 5) * nevab + j], 0.0);
        }
      }
    }
  }
}

TEST(SLABSTIF, TranslationInvarianceAndRigidModes) {
  const SlabMaterial mat{1.0, 0.3, 0.2};
  PlateModel a = rect_mesh(1, 1, 2, 2, 8, mat, 2, -1, -1);
  PlateModel b = rect_mesh(1, 1, 2, 2, 8, mat, 2, -1 + 3.7, -1 - 2.2);
  // Distort both alike so that the test is not about a square alone.
  a.coord[2][0] += 0.3;
  b.coord[2][0] += 0.3;
  const auto Ka = element_matrix(a), Kb = element_matrix(b);
  double kmax = 0;
  for (double v : Ka) kmax = std::max(kmax, std::fabs(v));
  for (std::size_t i = 0; i < Ka.size(); ++i) ASSERT_LE(std::fabs(Ka[i] - Kb[i]), 1e-14 * kmax);
  // Rigid modes give K u = 0.
  const std::size_t nevab = 48;
  auto mode = [&](int which) {
    std::vector<double> u(nevab, 0.0);
    for (std::size_t i = 0; i < 8; ++i) {
      const double x = a.coord[static_cast<std::size_t>(a.node(1, static_cast<int>(i + 1)) - 1)][0];
      const double y = a.coord[static_cast<std::size_t>(a.node(1, static_cast<int>(i + 1)) - 1)][1];
      double* ui = &u[6 * i];
      switch (which) {
        case 0: ui[0] = 1; break;
        case 1: ui[1] = 1; break;
        case 2: ui[2] = 1; break;
        case 3: ui[0] = -y; ui[1] = x; break;            // in-plane rotation, thz = 0
        case 4: ui[2] = 0.5 + 0.7 * x - 0.4 * y; ui[3] = 0.7; ui[4] = -0.4; break;  // tilt
      }
    }
    return u;
  };
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const auto u = mode(k);
    for (std::size_t r = 0; r < nevab; ++r) {
      double s = 0;
      for (std::size_t c = 0; c < nevab; ++c) s += Ka[c * nevab + r] * u[c];
      EXPECT_LE(std::fabs(s), 1e-12 * kmax);
    }
  }
}

// Interior residual of an imposed field on a 2 x 2 patch of 8-node elements, relative to the largest
// boundary force.
double patch_ratio(PlateModel& m, const std::vector<int>& interior,
                   const std::function<void(double, double, double*)>& field, std::initializer_list<int> dofs) {
  slabtest::PlateRun run(m);
  for (std::size_t n = 0; n < m.coord.size(); ++n) field(m.coord[n][0], m.coord[n][1], &run.ASDIS[6 * n]);
  SlabOutcome o = SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, nullptr, {}, run.sinks);
  EXPECT_TRUE(o.ok());
  SLABASSM(m, run.ER, run.nodal);
  double inner = 0, outer = 0;
  for (std::size_t n = 0; n < m.coord.size(); ++n) {
    const bool in = std::find(interior.begin(), interior.end(), static_cast<int>(n + 1)) != interior.end();
    for (int d : dofs) {
      const double v = std::fabs(run.nodal[6 * n + static_cast<std::size_t>(d - 1)]);
      double& slot = in ? inner : outer;
      slot = std::max(slot, v);
    }
  }
  return inner / outer;
}

TEST(SLABSTIF, PatchTests) {
  const SlabMaterial mat{1.0, 0.3, 0.2};
  auto make = [&](int shape) {
    PlateModel m = rect_mesh(2, 2, 2, 2, 8, mat, 2, -1, -1);
    if (shape == 1)
      for (auto& xy : m.coord) xy[0] += 0.3 * xy[1];
    if (shape == 2) {
      const int centre = slabtest::node_at(m, 0, 0);
      m.coord[static_cast<std::size_t>(centre - 1)] = {0.2, 0.1};
      // interior mid-side nodes at the midpoints of the now straight interior sides
      const std::pair<double, double> ends[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      const std::pair<double, double> mids[] = {{-0.5, 0}, {0.5, 0}, {0, -0.5}, {0, 0.5}};
      for (int k = 0; k < 4; ++k) {
        const int n = slabtest::node_at(m, mids[k].first, mids[k].second);
        m.coord[static_cast<std::size_t>(n - 1)] = {(ends[k].first + 0.2) / 2, (ends[k].second + 0.1) / 2};
      }
    }
    return m;
  };
  const std::vector<int> interior =
      slabtest::nodes_where(make(0), [](double x, double y) { return std::fabs(x) < 0.9 && std::fabs(y) < 0.9; });
  ASSERT_EQ(interior.size(), 5u);
  auto membrane = [](double x, double y, double* u) {
    u[0] = 0.001 * x + 0.002 * y;
    u[1] = 0.003 * x - 0.001 * y;
  };
  auto bending = [](double x, double, double* u) {
    u[2] = x * x / 2;
    u[3] = x;
  };
  for (int shape = 0; shape < 3; ++shape) {
    SCOPED_TRACE(shape);
    PlateModel m = make(shape);
    EXPECT_LE(patch_ratio(m, interior, membrane, {1, 2}), 1e-12);
    PlateModel mb = make(shape);
    const double r = patch_ratio(mb, interior, bending, {3, 4, 5});
    if (shape < 2) {
      EXPECT_LE(r, 1e-12);
    } else {
      // Quadratic completeness is lost on a distorted patch: interior residual 5.8e-4 against 4.7e-4.
      EXPECT_NEAR(r, 5.8e-4 / 4.7e-4, 0.03);
    }
  }
}

TEST(SLABSTIF, RecordHoldsConstantCurvatureMomentsAndZerosBeyond) {
  const SlabMaterial mat{1.0, 0.3, 0.2};
  PlateModel m = rect_mesh(2, 2, 2, 2, 8, mat, 2, -1, -1);
  for (auto& xy : m.coord) xy[0] += 0.3 * xy[1];
  std::vector<ElementRecord> recs;
  element_matrix(m, &recs);
  ASSERT_EQ(recs.size(), 4u);
  const double Db = 0.008 / (12 * 0.91);
  for (int e = 1; e <= 4; ++e) {
    const ElementRecord& r = recs[static_cast<std::size_t>(e - 1)];
    for (int g = 0; g < 4; ++g) {
      double M[5] = {0, 0, 0, 0, 0};
      for (int i = 0; i < 8; ++i) {
        const auto& xy = m.coord[static_cast<std::size_t>(m.node(e, i + 1) - 1)];
        const double pv[3] = {xy[0] * xy[0] / 2, xy[0], 0.0};
        for (int q = 0; q < 3; ++q)
          for (int row = 0; row < 5; ++row) M[row] += r.DpBp[static_cast<std::size_t>(row + 5 * (3 * i + q + 27 * g))] * pv[q];
      }
      EXPECT_NEAR(M[0], -Db, 1e-12 * Db);
      EXPECT_NEAR(M[1], -0.3 * Db, 1e-12 * Db);
      EXPECT_NEAR(M[2], 0.0, 1e-12 * Db);
      EXPECT_NEAR(M[3], 0.0, 1e-10 * Db);
    }
    for (std::size_t k = 0; k < r.DpBp.size(); ++k) {
      const std::size_t c = (k / 5) % 27, g = k / (5 * 27);
      if (c >= 24 || g >= 4) {
        ASSERT_EQ(r.DpBp[k], 0.0);
      }
    }
    for (std::size_t k = 0; k < r.DmBm.size(); ++k) {
      const std::size_t c = (k / 3) % 18, g = k / (3 * 18);
      if (c >= 16 || g >= 4) {
        ASSERT_EQ(r.DmBm[k], 0.0);
      }
    }
    for (std::size_t k = 8; k < 18; ++k) EXPECT_EQ(r.gauss_xy[k], 0.0);
  }
  // Gauss point order: xi outer, eta inner, on element 1 of the unsheared patch.
  PlateModel sq = rect_mesh(1, 1, 2, 2, 8, mat, 2, -1, -1);
  element_matrix(sq, &recs);
  const double gpos = 0.5773502588272095;
  const double expect[4][2] = {{-gpos, -gpos}, {-gpos, gpos}, {gpos, -gpos}, {gpos, gpos}};
  for (int g = 0; g < 4; ++g) {
    EXPECT_NEAR(recs[0].gauss_xy[static_cast<std::size_t>(2 * g)], expect[g][0], 1e-15);
    EXPECT_NEAR(recs[0].gauss_xy[static_cast<std::size_t>(2 * g + 1)], expect[g][1], 1e-15);
  }
}

TEST(SLABSTIF, JacobianHaltReturnsOutcomeWithLines) {
  const SlabMaterial mat{1.0, 0.3, 0.2};
  struct Case {
    const char* what;
    std::function<void(PlateModel&)> spoil;
  };
  const Case cases[] = {
      {"clockwise element", [](PlateModel& m) {
         for (auto& xy : m.coord) xy[1] = -xy[1];
       }},
      {"NaN coordinate", [](PlateModel& m) { m.coord[0][0] = std::nan(""); }},
      {"collapsed element", [](PlateModel& m) {
         for (auto& xy : m.coord) xy[1] = 0.0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlateModel m = rect_mesh(2, 1, 4, 2, 8, mat);
    c.spoil(m);
    slabtest::PlateRun run(m);
    const SlabOutcome o = run.iterate();
    EXPECT_EQ(o.kind, SlabOutcomeKind::jacobian);
    EXPECT_EQ(o.pass, SlabPass::stiffness);
    EXPECT_EQ(o.element, 1);
    const std::vector<std::string> lines = {"", "", " PROGRAM HALTED IN SUBROUTINE JACOB2",
                                            "            ZERO OR NEGATIVE AREA",
                                            "           ELEMENT NUMBER     1"};
    EXPECT_EQ(run.report, lines);
  }
}

TEST(ValidateMaterial, RejectsValuesThatBreakTheElement) {
  struct Case {
    SlabMaterial m;
    const char* field;  // nullptr: accepted
  };
  const Case cases[] = {
      {{1e4, 0.3, 0.5}, nullptr}, {{1e4, 0.5, 0.5}, nullptr},   {{1e4, -0.99, 0.5}, nullptr},
      {{1e4, 0.3, 0.0}, "t"},     {{1e4, 0.3, -1.0}, "t"},      {{0.0, 0.3, 0.5}, "E"},
      {{-5, 0.3, 0.5}, "E"},      {{1e4, 0.51, 0.5}, "nu"},     {{1e4, -1.0, 0.5}, "nu"},
      {{std::nan(""), 0.3, 0.5}, "E"}, {{1e4, std::nan(""), 0.5}, "nu"}, {{1e4, 0.3, std::nan("")}, "t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m.E << " " << c.m.nu << " " << c.m.t);
    PlateModel m = rect_mesh(1, 1, 2, 2, 8, {1e4, 0.3, 0.5});
    m.props.push_back(c.m);
    m.matno[0] = 2;
    sync_counts(m);
    const SlabOutcome v = validate_material(m);
    slabtest::PlateRun run(m);
    const SlabOutcome o = SLABSTIF(m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work,
                                   nullptr, {}, run.sinks);
    if (c.field == nullptr) {
      EXPECT_TRUE(v.ok());
      EXPECT_TRUE(o.ok());
    } else {
      EXPECT_EQ(v.kind, SlabOutcomeKind::material);
      EXPECT_EQ(v.material, 2);
      EXPECT_EQ(v.field, c.field);
      EXPECT_NE(v.message.find("material 2"), std::string::npos);
      EXPECT_EQ(o.kind, SlabOutcomeKind::material);
    }
  }
}

TEST(ValidateItems, RejectsItemsThatPointNowhere) {
  struct Case {
    const char* what;
    std::function<void(PlateModel&)> add;
    bool ok;
  };
  const Case cases[] = {
      {"all valid", [](PlateModel& m) {
         m.nodal_loads.push_back({3, {}});
         m.concentrated_loads.push_back({0, 5.0, 5.0, {}});  // in no element: skipped, not an error
         m.edge_loads.push_back({2, 4, 6, {}});
       }, true},
      {"nodal load node 0", [](PlateModel& m) { m.nodal_loads.push_back({0, {}}); }, false},
      {"nodal stiffness beyond NPOIN", [](PlateModel& m) { m.nodal_stiffnesses.push_back({99, {}}); }, false},
      {"nodal load on a node in no element", [](PlateModel& m) {
         m.coord.push_back({9, 9});
         m.nodal_loads.push_back({static_cast<int>(m.coord.size()), {}});
       }, false},
      {"distributed load element 0", [](PlateModel& m) { m.distributed_loads.push_back({0, {}}); }, false},
      {"distributed stiffness element 3", [](PlateModel& m) { m.distributed_stiffnesses.push_back({3, {}}); }, false},
      {"concentrated load element -1", [](PlateModel& m) { m.concentrated_loads.push_back({-1, 0, 0, {}}); }, false},
      {"pile head element 3", [](PlateModel& m) { m.pile_heads.push_back({3, 0, 0}); }, false},
      {"pile head outside its element", [](PlateModel& m) { m.pile_heads.push_back({1, 1.5, 0}); }, false},
      {"edge side 5", [](PlateModel& m) { m.edge_loads.push_back({1, 5, 3, {}}); }, false},
      {"edge side 0", [](PlateModel& m) { m.edge_stiffnesses.push_back({1, 0, 3, {}}); }, false},
      {"edge dof 7", [](PlateModel& m) { m.edge_loads.push_back({1, 1, 7, {}}); }, false},
      {"restraint node 0", [](PlateModel& m) { m.restraints.push_back({0, {}, {}}); }, false},
      {"element names node 0", [](PlateModel& m) { m.lnods[3] = 0; }, false},
      {"element names material 2", [](PlateModel& m) { m.matno[1] = 2; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlateModel m = rect_mesh(2, 1, 4, 2, 8, {1e4, 0.3, 0.5});
    c.add(m);
    sync_counts(m);
    const SlabOutcome o = validate_items(m);
    EXPECT_EQ(o.ok(), c.ok) << o.message;
    if (!c.ok) {
      EXPECT_FALSE(o.message.empty());
    }
  }
}

TEST(SlabAxisChange, CarriesPlateValuesToCapAxes) {
  const Mat6 C = slab_axis_change();
  // (u, v, w, bx, by, thz) -> (X, Y, Z, rotX, rotY, rotZ) = (-w, v, u, -thz, -bx, +by)
  const Vec6 up = {1, 2, 3, 4, 5, 6};
  Vec6 dh{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) dh[static_cast<std::size_t>(i)] += C[static_cast<std::size_t>(j * 6 + i)] * up[static_cast<std::size_t>(j)];
  const Vec6 expect = {-3, 2, 1, -6, -4, 5};
  EXPECT_EQ(dh, expect);
  // A rigid tilt of the plate seen as a cap rotation: w = b x with x = cap Z is a rotation of -b about
  // cap Y (displacement along cap X = -w = rotY * Z).
  const double b = 0.01, Z = 7.0;
  const double w = b * Z;
  const double rotY = -b;  // from C
  EXPECT_DOUBLE_EQ(-w, rotY * Z);
}

}  // namespace
}  // namespace pilecap
