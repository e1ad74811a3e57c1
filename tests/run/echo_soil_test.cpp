// The soil part of the input echo on fixtures written by the fixture builder: TABLE F
// (rows by criterion, default values and their markers, notes), the p-y request list,
// TABLE G, TABLES J1, J2 and K, and a soil-profile error met during the echo. Expected
// lines are written out by hand from the layouts; numbers come from the independent
// checks (hand calculation, python with glibc) noted beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/input_builder.h"
#include "support/echo_excerpt.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

InputSoilLayer layer(std::int32_t criterion, double top, double bottom, SoilPointValues t, SoilPointValues b) {
  InputSoilLayer l;
  l.Tag = 1;
  l.Criterion = criterion;
  l.Top = top;
  l.Bottom = bottom;
  l.PointCount = 2;
  l.ValueCount = 10;
  l.Point = {t, b};
  return l;
}

SoilPointValues pv(double gamma, double c, double phi = 0, double k = 0, double e50 = 0, double side = 0,
                   double tip = 0) {
  SoilPointValues v;
  v.UnitWeight = gamma;
  v.Strength = c;
  v.FrictionAngle = phi;
  v.SubgradeModulus = k;
  v.Strain = e50;
  v.SideFriction = side;
  v.TipResistance = tip;
  return v;
}

// Input load-settlement and torque-rotation curves for every pile (no soil needed).
void with_user_curves(RunInput& s) {
  s.in.Option[6] = 1;
  s.in.Option[7] = 1;
  const InputCurve c = user_curve(1, {{0.0, 0.0}, {1000.0, 1.0}});
  s.in.userLs.Curve = {c};
  s.in.userLs.Count = 1;
  s.in.userTr.Curve = {c};
  s.in.userTr.Count = 1;
  for (InputPile& p : s.in.piles.Pile) {
    p.LsCurve = 1;
    p.TrCurve = 1;
  }
}

void set_layers(RunInput& s, std::vector<InputSoilLayer> layers) {
  s.in.soilLayers.Layer = std::move(layers);
  s.in.soilLayers.Count = static_cast<std::int32_t>(s.in.soilLayers.Layer.size());
}

// "        " + label + unit + top + separator + bottom + marker + " "
std::string row(const std::string& label, const std::string& unit, const std::string& top, const std::string& sep,
                const std::string& bottom, const std::string& mark = "") {
  auto r14 = [](const std::string& v) { return std::string(14 - v.size(), ' ') + v; };
  std::string l = label;
  l.resize(31, ' ');
  return std::string(8, ' ') + l + unit + r14(top) + sep + r14(bottom) + mark + " ";
}

const std::string kFt = "       (FT) ", kPcf = "(LBS/FT**3) ", kPsf = "(LBS/FT**2) ", kPci = "(LBS/IN**3) ",
                  kNone(12, ' ');

TEST(EchoSoil, SoftClayWithDefaults) {
  // Soft clay 0 to 40 ft, c 1000 psf, gamma' 60 pcf, one driven pile 30 ft long with a
  // generated load-settlement curve. Side defaults: top z := 1 in, psi = 200, alpha =
  // 0.132957 -> 132.957 psf; bottom psi = 0.41667, alpha = 0.774597 -> 774.597 psf;
  // tip 9c = 9000 psf; e50 from the soft-clay band 2: 0.01.
  RunInput s = minimal_spatial();
  set_layers(s, {layer(1, 0, 40, pv(60, 1000), pv(60, 1000))});
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines expected = {
      "     * TABLE F *   SOIL DATA",
      "",
      "",
      "     SOILS INFORMATION",
      "",
      "         GROUND SURFACE          =      0.00000  FT ",
      "",
      "         1 LAYER(S) OF SOIL",
      "",
      "         LAYER  1",
      "         THE SOIL IS A SOFT CLAY",
      std::string(54, ' ') + " TOP OF LAYER    BOTTOM OF LAYER ",
      row(" X COORDINATE", kFt, "0.00000", "    ", "40.0000"),
      row(" EFFECTIVE UNIT WEIGHT", kPcf, "60.0000", "    ", "60.0000"),
      row(" UNDRAINED COHESION, C", kPsf, "1000.00", "    ", "1000.00"),
      row(" STRAIN AT 50% STRESS", kNone, "1.00000E-02", " (E)", "1.00000E-02", " (E)"),
      row(" ULTIMATE UNIT SIDE FRICTION", kPsf, "132.957", " (P)", "774.597", " (P)"),
      row(" ULTIMATE UNIT TIP RESISTANCE", kPsf, "9000.00", " (R)", "9000.00", " (R)"),
      "",
      "       Notes :  Program estimated values for listed parameters",
      "                if zero input values were entered:",
      "                (E) STRAIN AT 50% STRESS",
      "                (P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
      "                (R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
  };
  EXPECT_EQ(cut(r.echo, "* TABLE F *"), expected);
  // The three empty lines of the heading follow table E directly.
  const auto at = std::find(r.echo.begin(), r.echo.end(), "     * TABLE F *   SOIL DATA");
  ASSERT_GE(at - r.echo.begin(), 3);
  EXPECT_EQ(*(at - 1), "");
  EXPECT_EQ(*(at - 2), "");
  EXPECT_EQ(*(at - 3), "");
}

TEST(EchoSoil, SubgradeModulusRows) {
  struct Case {
    const char* name;
    InputSoilLayer layer;
    Lines rows;  // the subgrade-modulus row and the one after it
  } cases[] = {
      // Sand 30 deg, 120 pcf, k 0 at the top: the fit 47.6940 pci; no cyclic row.
      {"sand", layer(4, 0, 40, pv(120, 0, 30, 0), pv(120, 0, 30, 50)),
       {row(" P-Y SUBGRADE MODULUS", kPci, "47.6940", " (K)", "50.0000"),
        row(" ULTIMATE UNIT SIDE FRICTION", kPsf, "0.00000", "    ", "0.00000")}},
      // Stiff clay with free water, c 1000/2000 psf: bands 1 and 2 of the stiff-clay table.
      {"stiff clay", layer(2, 0, 40, pv(120, 1000, 0, 0), pv(120, 2000, 0, 0)),
       {row(" P-Y SUBGRADE MODULUS", kPci, "250.000", " (K)", "500.000", " (K)"),
        std::string(51, ' ') + "       100.000 (C)       200.000 (C) "}},
      // Only the bottom flagged: 18 blanks stand in for the top.
      {"stiff clay bottom only", layer(2, 0, 40, pv(120, 1000, 0, 300), pv(120, 2000, 0, 0)),
       {row(" P-Y SUBGRADE MODULUS", kPci, "300.000", "    ", "500.000", " (K)"),
        std::string(51, ' ') + std::string(18, ' ') + "       200.000 (C) "}},
      // Input values everywhere: no markers and no cyclic row.
      {"stiff clay given", layer(2, 0, 40, pv(120, 1000, 0, 300, 0.02), pv(120, 2000, 0, 400, 0.02)),
       {row(" P-Y SUBGRADE MODULUS", kPci, "300.000", "    ", "400.000"),
        row(" STRAIN AT 50% STRESS", kNone, "0.0200000", "    ", "0.0200000")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunInput s = minimal_spatial();
    with_user_curves(s);  // input curves: no side or tip defaults
    set_layers(s, {c.layer});
    const InputRun r = echo_of(s);
    ASSERT_TRUE(echoed(r));
    const Lines f = cut(r.echo, "* TABLE F *");
    auto it = std::find_if(f.begin(), f.end(), [](const std::string& l) { return l.find("P-Y SUBGRADE") != std::string::npos; });
    ASSERT_NE(it, f.end());
    ASSERT_NE(it + 1, f.end());
    EXPECT_EQ(Lines(it, it + 2), c.rows);
  }
}

TEST(EchoSoil, StiffClayStrainDefaults) {
  RunInput s = minimal_spatial();
  set_layers(s, {layer(2, 0, 40, pv(120, 1000), pv(120, 2000))});
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines f = cut(r.echo, "* TABLE F *");
  EXPECT_NE(std::find(f.begin(), f.end(), row(" STRAIN AT 50% STRESS", kNone, "0.0110000", " (E)", "7.00000E-03", " (E)")),
            f.end());
}

// The row labels each criterion prints, under one driven pile with a generated curve.
TEST(EchoSoil, RowsByCriterion) {
  RunInput s = minimal_spatial();
  std::vector<InputSoilLayer> layers;
  for (int c = 1; c <= 14; ++c) {
    SoilPointValues v = pv(100, 1000, 30, 100, 0.01);
    v.RockModulus = 5000;
    v.JOrRqd = 0.5;
    layers.push_back(layer(c, 10.0 * (c - 1), 10.0 * c, v, v));
  }
  set_layers(s, layers);
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines f = cut(r.echo, "* TABLE F *");
  EXPECT_NE(std::find(f.begin(), f.end(), "         * LAYER(S) OF SOIL"), f.end());

  const std::string X = "X COORDINATE", W = "EFFECTIVE UNIT WEIGHT", C = "UNDRAINED COHESION, C",
                    Q = "UNIAXIAL COMPRESSIVE STRENGTH", PHI = "FRICTION ANGLE", K = "P-Y SUBGRADE MODULUS",
                    E = "STRAIN AT 50% STRESS", ER = "YOUNG MODULUS,ER", KRM = "KRM", RQD = "RQD",
                    MST = "MAXIMUM STRESS TRANSFER", ES = "ELASTIC SUBGRADE MODULUS", J = "J FACTOR",
                    SIDE = "ULTIMATE UNIT SIDE FRICTION", TIP = "ULTIMATE UNIT TIP RESISTANCE", CYC = "(cyclic)";
  const std::map<int, Lines> expected = {
      {1, {X, W, C, E, SIDE, TIP}},
      {2, {X, W, C, K, E, SIDE, TIP}},
      {3, {X, W, C, E, SIDE, TIP}},
      {4, {X, W, PHI, K, SIDE, TIP}},
      {5, {X, W, SIDE, TIP}},
      {6, {X, W, Q, SIDE, TIP}},
      {7, {X, W, C, PHI, K, E, SIDE, TIP}},
      {8, {X, W, PHI, K, SIDE, TIP}},
      {9, {X, W, Q, ER, KRM, RQD, SIDE, TIP}},
      {10, {X, W, C, K, E, SIDE, TIP}},
      {11, {X, W, SIDE, TIP}},
      {12, {X, W, MST, ES, SIDE, TIP}},
      {13, {X, W, C, E, J, SIDE, TIP}},
      {14, {X, W, C, K, E, J, SIDE, TIP}},
  };
  const char* titles[] = {"",
                          "THE SOIL IS A SOFT CLAY",
                          "THE SOIL IS A STIFF CLAY WITH FREE WATER",
                          "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER",
                          "THE SOIL IS A SAND",
                          "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER",
                          "THE LAYER IS A VUGGY LIMESTONE",
                          "THE SOIL IS A SILT",
                          "THE SOIL IS A SAND USING API CRITERIA",
                          "THE LAYER IS A WEAK ROCK",
                          "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE",
                          "THE SOIL IS A LIQUEFIED SAND",
                          "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER",
                          "THE SOIL IS A SOFT CLAY WITH USER DEFINED J",
                          "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE"};
  for (int c = 1; c <= 14; ++c) {
    SCOPED_TRACE(c);
    char head[32];
    std::snprintf(head, sizeof head, "         LAYER%3d", c);
    auto at = std::find(f.begin(), f.end(), std::string(head));
    ASSERT_NE(at, f.end());
    EXPECT_EQ(*(at + 1), std::string(9, ' ') + titles[c]);
    Lines labels;
    for (auto it = at + 3; it != f.end() && !it->empty(); ++it) {
      const std::string label = it->substr(9, 30);
      const auto end = label.find_last_not_of(' ');
      labels.push_back(end == std::string::npos ? std::string() : label.substr(0, end + 1));
    }
    // A row starting with blanks only is the second row of flagged values; drop it.
    labels.erase(std::remove(labels.begin(), labels.end(), std::string()), labels.end());
    EXPECT_EQ(labels, expected.at(c));
  }
  // Criterion 12 without strength: the short title and no stress-transfer row.
  RunInput s12 = minimal_spatial();
  set_layers(s12, {layer(12, 0, 40, pv(100, 0, 0, 100), pv(100, 0, 0, 100))});
  const InputRun r12 = echo_of(s12);
  ASSERT_TRUE(echoed(r12));
  const Lines f12 = cut(r12.echo, "* TABLE F *");
  EXPECT_NE(std::find(f12.begin(), f12.end(), "         THE SOIL IS AN ELASTIC SUBGRADE"), f12.end());
  for (const auto& l : f12) EXPECT_EQ(l.find("MAXIMUM STRESS TRANSFER"), std::string::npos);
}

TEST(EchoSoil, DrivenAndDrilledPilesAndTipMarkers) {
  // Two piles, driven (set 1, 30 ft) and drilled (set 2, 50 ft), in clay layers
  // 0-20, 20-40, 40-60 ft: the tips lie in layers 2 and 3 only.
  RunInput s = minimal_spatial();
  s.in.piles.Pile.push_back(s.in.piles.Pile[0]);
  s.in.piles.Pile[1].PileGroup = 2;
  s.in.piles.Pile[1].HeadY = 10.0;
  s.in.piles.Count = 2;
  InputPropertySet g = s.in.propertySets.Set[0];
  g.Id = 2;
  g.Length = 50.0;
  g.PileType = 2;
  g.Section = {{0.0, 50.0, 1}};
  s.in.propertySets.Set.push_back(g);
  s.in.propertySets.Count = 2;
  s.in.LsList = {1, 2};
  s.in.TrList = {1, 2};
  set_layers(s, {layer(1, 0, 20, pv(60, 1000), pv(60, 1000)), layer(1, 20, 40, pv(60, 1000), pv(60, 1000)),
                 layer(1, 40, 60, pv(60, 1000), pv(60, 1000))});
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines f = cut(r.echo, "* TABLE F *");
  auto next_after = [&](const std::string& head, const std::string& label) {
    auto at = std::find(f.begin(), f.end(), head);
    auto it = std::find_if(at, f.end(), [&](const std::string& l) { return l.find(label) != std::string::npos; });
    return it;
  };
  for (const char* head : {"         LAYER  1", "         LAYER  2", "         LAYER  3"}) {
    SCOPED_TRACE(head);
    auto side = next_after(head, "ULTIMATE UNIT SIDE FRICTION");
    ASSERT_NE(side, f.end());
    EXPECT_EQ(side->substr(side->size() - 4), "(P) ");
    EXPECT_EQ((side + 1)->substr(0, 51), std::string(51, ' '));
    EXPECT_EQ((side + 1)->substr((side + 1)->size() - 4), "(S) ");
    auto tip = next_after(head, "ULTIMATE UNIT TIP RESISTANCE");
    ASSERT_NE(tip, f.end());
    const bool tipHere = std::string(head) != "         LAYER  1";
    EXPECT_EQ(tip->find("(R)") != std::string::npos, tipHere);
    EXPECT_EQ(tipHere && (tip + 1) != f.end() && (tip + 1)->find("(T)") != std::string::npos, tipHere);
  }
  // Notes: every letter but K and C, in order.
  const Lines notes(f.end() - 5, f.end());
  EXPECT_EQ(notes, (Lines{"                (E) STRAIN AT 50% STRESS",
                          "                (P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
                          "                (S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
                          "                (R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
                          "                (T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts"}));
}

TEST(EchoSoil, BottomValuesJustAboveTheLayerBelow) {
  // Sand (phi 38, no side friction typed) over sand with 500 psf typed, over weak rock
  // (qu 40 psi) over sand with 600 psf typed; the 30 ft pile ends in the last. Each
  // layer's bottom values are those 0.1 in above its bottom, where its deepest generated
  // side curve lies, not those of the layer below:
  // sand 0.8 x 120 pcf x 9.99167 ft x tan(38 deg - 0.087) = 623.275 psf (P);
  // the typed 500 psf, no mark; rock 0.1 x 40 psi = 576 psf (P).
  RunInput s = minimal_spatial();
  SoilPointValues rock = pv(130, 40);
  rock.RockModulus = 50000;
  rock.Strain = 0.0005;
  rock.JOrRqd = 50;
  set_layers(s, {layer(4, 0, 10, pv(120, 0, 38), pv(120, 0, 38)),
                 layer(4, 10, 16, pv(120, 0, 36, 0, 0, 500), pv(120, 0, 36, 0, 0, 500)), layer(9, 16, 22, rock, rock),
                 layer(4, 22, 40, pv(120, 0, 40, 0, 0, 600), pv(120, 0, 40, 0, 0, 600))});
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines f = cut(r.echo, "* TABLE F *");
  const std::string side = " ULTIMATE UNIT SIDE FRICTION";
  const struct {
    const char* head;
    std::string line;
  } rows[] = {{"         LAYER  1", row(side, kPsf, "5.19829", " (P)", "623.275", " (P)")},
              {"         LAYER  2", row(side, kPsf, "500.000", "    ", "500.000")},
              {"         LAYER  3", row(side, kPsf, "576.000", " (P)", "576.000", " (P)")},
              {"         LAYER  4", row(side, kPsf, "600.000", "    ", "600.000")}};
  for (const auto& x : rows) {
    SCOPED_TRACE(x.head);
    auto at = std::find(f.begin(), f.end(), x.head);
    auto it = std::find_if(at, f.end(), [&](const std::string& l) { return l.find(side) != std::string::npos; });
    ASSERT_NE(it, f.end());
    EXPECT_EQ(*it, x.line);
  }
}

TEST(EchoSoil, NotesInTheirOrder) {
  // Stiff clay with free water (E, K, C) over a drilled pile only (S, T).
  RunInput s = minimal_spatial();
  s.in.propertySets.Set[0].PileType = 2;
  set_layers(s, {layer(2, 0, 40, pv(120, 1000), pv(120, 2000))});
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines f = cut(r.echo, "* TABLE F *");
  ASSERT_GE(f.size(), 7u);
  EXPECT_EQ(Lines(f.end() - 7, f.end()),
            (Lines{"       Notes :  Program estimated values for listed parameters",
                   "                if zero input values were entered:",
                   "                (E) STRAIN AT 50% STRESS",
                   "                (K) P-Y SUBGRADE MODULUS for Static Loading",
                   "                (C) P-Y SUBGRADE MODULUS for Cyclic Loading",
                   "                (S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
                   "                (T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts"}));
}

TEST(EchoSoil, NoLayers) {
  RunInput s = minimal_spatial();
  with_user_curves(s);
  set_layers(s, {});
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  EXPECT_EQ(cut(r.echo, "* TABLE F *"), (Lines{"     * TABLE F *   SOIL DATA", "", "       NO SOIL LAYERS DEFINED"}));
}

}  // namespace
}  // namespace pilecap::testing
