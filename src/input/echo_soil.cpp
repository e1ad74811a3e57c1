// TABLE F, the p-y request list and TABLE G.
#include "input/echo_soil.h"

#include <array>
#include <string>

#include "common/field_writers.h"
#include "common/units.h"
#include "io/format.h"
#include "pile/pnodes.h"
#include "pile/ultfrd.h"
#include "soil/soil_defaults.h"
#include "soil/soil_profiles.h"
#include "soil/warning_sink.h"

namespace pilecap {

namespace {

using I = std::int64_t;

io::Channel& out(Model& m) { return m.channels[32]; }

const char* criterion_line(std::int32_t c, bool stressTransfer) {
  switch (c) {
    case 1: return "THE SOIL IS A SOFT CLAY";
    case 2: return "THE SOIL IS A STIFF CLAY WITH FREE WATER";
    case 3: return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER";
    case 4: return "THE SOIL IS A SAND";
    case 5: return "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER";
    case 6: return "THE LAYER IS A VUGGY LIMESTONE";
    case 7: return "THE SOIL IS A SILT";
    case 8: return "THE SOIL IS A SAND USING API CRITERIA";
    case 9: return "THE LAYER IS A WEAK ROCK";
    case 10: return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE";
    case 11: return "THE SOIL IS A LIQUEFIED SAND";
    case 12:
      return stressTransfer ? "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER"
                            : "THE SOIL IS AN ELASTIC SUBGRADE";
    case 13: return "THE SOIL IS A SOFT CLAY WITH USER DEFINED J";
    case 14: return "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE";
    default: return nullptr;
  }
}

bool among(std::int32_t c, std::initializer_list<std::int32_t> list) {
  for (std::int32_t v : list)
    if (v == c) return true;
  return false;
}

// Letters of the notes, in the order they are listed.
enum Letter { E, K, C, P, S, R, T, kLetters };

struct Units {
  std::string length, weightLarge, stressLarge, stressSmall, modulusSmall;
};

Units unit_parts(const Model& m) {
  const UnitLabels& u = m.unitLabels;
  auto quotient = [&](std::string_view len, std::string_view n) {
    return "(" + std::string(u.OutForce3()) + std::string(u.Slash()) + std::string(len) + std::string(u.Power()) +
           std::string(n) + ") ";
  };
  Units x;
  x.length = std::string(7, ' ') + "(" + std::string(u.LargeLength2()) + ") ";
  x.weightLarge = quotient(u.LargeLength2(), u.Three());
  x.stressLarge = quotient(u.LargeLength2(), u.Two());
  x.stressSmall = quotient(u.SmallLength2(), u.Two());
  x.modulusSmall = quotient(u.SmallLength2(), u.Three());
  return x;
}

const std::string kNoUnit(12, ' ');
const std::string kDegrees = "  (DEGREES) ";
const std::string kPercent = "        (%) ";

// One row: label, unit part, the top value with its marker (or 4 blanks), the bottom
// value with its marker.
void row(io::Channel& ch, std::string_view label, std::string_view unit, double top, double bottom,
         std::string_view topMark = "", std::string_view bottomMark = "") {
  WRBLNK(ch, 8);
  ch.append(label);
  ch.append(unit);
  WRREAL(ch, 14, 5, top);
  if (topMark.empty())
    WRBLNK(ch, 4);
  else
    ch.append(topMark);
  WRREAL(ch, 14, 5, bottom);
  if (!bottomMark.empty()) ch.append(bottomMark);
  WREOL(ch);
}

// The second row of flagged values (cyclic moduli, drilled-shaft defaults).
void flagged_row(io::Channel& ch, bool topFlag, double top, bool bottomFlag, double bottom, std::string_view mark) {
  WRBLNK(ch, 51);
  if (topFlag) {
    WRREAL(ch, 14, 5, top);
    ch.append(mark);
  } else {
    WRBLNK(ch, 18);
  }
  if (bottomFlag) {
    WRREAL(ch, 14, 5, bottom);
    ch.append(mark);
  }
  WREOL(ch);
}

void notes(io::Channel& ch, const std::array<int, kLetters>& count) {
  bool any = false;
  for (int c : count) any = any || c > 0;
  if (!any) return;
  static const io::Format head(
      "(/,5X,'  Notes :  Program estimated values for listed parameters',/,5X,"
      "'           if zero input values were entered:')");
  static const std::array<io::Format, kLetters> lines = {
      io::Format("(5X,'           (E) STRAIN AT 50% STRESS')"),
      io::Format("(5X,'           (K) P-Y SUBGRADE MODULUS for Static Loading')"),
      io::Format("(5X,'           (C) P-Y SUBGRADE MODULUS for Cyclic Loading')"),
      io::Format("(5X,'           (P) ULTIMATE UNIT SIDE FRICTION for ','Driven Piles')"),
      io::Format("(5X,'           (S) ULTIMATE UNIT SIDE FRICTION for ','Drilled Shafts')"),
      io::Format("(5X,'           (R) ULTIMATE UNIT TIP RESISTANCE for ','Driven Piles')"),
      io::Format("(5X,'           (T) ULTIMATE UNIT TIP RESISTANCE for ','Drilled Shafts')"),
  };
  ch.write(head, {});
  for (int l = 0; l < kLetters; ++l)
    if (count[static_cast<std::size_t>(l)] > 0) ch.write(lines[static_cast<std::size_t>(l)], {});
}

struct Defaults {
  std::int32_t sideFlag = 0, tipFlag = 0;
  double sideDriven = 0, sideDrilled = 0, tipDriven = 0, tipDrilled = 0;
};

}  // namespace

void echo_soil_layers(Model& m, std::int32_t& status) {
  static const io::Format kHead("(/,/,/,5X,'* TABLE F *   SOIL DATA')");
  static const io::Format kNone("(/,5X,'  NO SOIL LAYERS DEFINED')");
  static const io::Format kInfo("(/,/,5X,'SOILS INFORMATION')");
  static const io::Format kCount("(/,9X,I1,' LAYER(S) OF SOIL')");
  static const io::Format kLayer("(/,9X,'LAYER',I3)");
  static const io::Format kCriterion("(9X,A)");
  static const io::Format kColumns("(9X,30X,15X,' TOP OF LAYER    BOTTOM OF LAYER ')");

  set_up_soil_profiles(m);
  set_up_pile_nodes(m);

  io::Channel& ch = out(m);
  ch.write(kHead, {});
  const SoilLayerRecords& layers = m.soilTables.layers;
  const SoilProfiles& prof = m.soilTables.profiles;
  const SoilProfileValues& vals = m.soilTables.values;
  if (layers.LayerCount == 0) {
    ch.write(kNone, {});
    return;
  }
  ch.write(kInfo, {});
  ch.write_line("");
  WRBLNK(ch, 8);
  ch.append(" GROUND SURFACE          =");
  WRREAL(ch, 13, 5, OUTFT(m, layers.top(1)));
  WRBLNK(ch, 1);
  ch.append(m.unitLabels.LargeLength3());
  WREOL(ch);
  ch.write(kCount, {static_cast<I>(layers.LayerCount)});

  const PileTables& t = m.pileTables;
  const std::int32_t piles = t.PileCount;
  auto set_of = [&](std::int32_t p) { return t.PileGroupOf[pile_slot(p)]; };
  auto set_ok = [&](std::int32_t k) { return k >= 1 && set_slot(k) < t.groupProps.size(); };
  bool driven = false, drilled = false, generated = false;
  for (std::int32_t p = 1; p <= piles; ++p) {
    const std::int32_t k = set_of(p);
    if (set_ok(k)) {
      driven = driven || t.groupProps[set_slot(k)].PileType == 1;
      drilled = drilled || t.groupProps[set_slot(k)].PileType == 2;
    }
    generated = generated || t.arrays.LsCurve[pile_slot(p)] == 0;
  }

  const Units u = unit_parts(m);
  const std::int32_t us = m.UnitSystem;
  const double pi = m.runConstants.Pi;
  std::array<int, kLetters> marks{};
  ChannelSink sink(m.channels);

  for (std::int32_t i = 1; i <= layers.LayerCount; ++i) {
    const std::int32_t crit = layers.criterion(i);
    const std::int32_t a = 2 * i - 1, b = 2 * i;  // top and bottom points
    bool tipHere = false;
    for (std::int32_t p = 1; p <= piles; ++p) {
      const std::int32_t k = set_of(p);
      if (!set_ok(k)) continue;
      const double tip = t.arrays.HeadX[pile_slot(p)] + t.GroupPileLength[set_slot(k)];
      tipHere = tipHere || (layers.top(i) <= tip && tip <= layers.bottom(i));
    }
    const bool transfer = at(prof.Strength, a) > 0.0 || at(prof.Strength, b) > 0.0;

    ch.write(kLayer, {static_cast<I>(i)});
    if (const char* line = criterion_line(crit, transfer)) ch.write(kCriterion, {std::string_view(line)});
    ch.write(kColumns, {});

    row(ch, " X COORDINATE                  ", u.length, OUTFT(m, layers.top(i)), OUTFT(m, layers.bottom(i)));
    row(ch, " EFFECTIVE UNIT WEIGHT         ", u.weightLarge, OUTKIP(m, OUTFT3(m, at(prof.UnitWeight, a))),
        OUTKIP(m, OUTFT3(m, at(prof.UnitWeight, b))));
    if (among(crit, {1, 2, 3, 7, 10, 13, 14}))
      row(ch, " UNDRAINED COHESION, C         ", u.stressLarge, OUTKIP(m, OUTFT2(m, at(prof.Strength, a))),
          OUTKIP(m, OUTFT2(m, at(prof.Strength, b))));
    if (among(crit, {6, 9}))
      row(ch, " UNIAXIAL COMPRESSIVE STRENGTH ", u.stressSmall, OUTKIP(m, at(prof.Strength, a)),
          OUTKIP(m, at(prof.Strength, b)));
    if (among(crit, {4, 7, 8}))
      row(ch, " FRICTION ANGLE                ", kDegrees, at(prof.FrictionAngle, a) * 180.0 / pi,
          at(prof.FrictionAngle, b) * 180.0 / pi);
    if (among(crit, {2, 4, 7, 8, 10, 14})) {
      double ks[2], kc[2];
      std::int32_t sf[2], cf[2];
      for (int q = 0; q < 2; ++q) {
        const std::int32_t j = q == 0 ? a : b;
        KCRIT(at(prof.Strength, j), at(prof.FrictionAngle, j), at(prof.UnitWeight, j), at(vals.SubgradeModulus, j),
              ks[q], kc[q], us, crit, sf[q], cf[q]);
        if (sf[q] == 1) ++marks[K];
      }
      row(ch, " P-Y SUBGRADE MODULUS          ", u.modulusSmall, OUTKIP(m, ks[0]), OUTKIP(m, ks[1]),
          sf[0] == 1 ? " (K)" : "", sf[1] == 1 ? " (K)" : "");
      if (among(crit, {2, 7, 10, 14}) && (sf[0] == 1 || sf[1] == 1)) {
        flagged_row(ch, sf[0] == 1, OUTKIP(m, kc[0]), sf[1] == 1, OUTKIP(m, kc[1]), " (C)");
        marks[C] += (sf[0] == 1) + (sf[1] == 1);
      }
    }
    if (among(crit, {1, 2, 3, 7, 10, 13, 14})) {
      double e[2];
      std::int32_t f[2];
      for (int q = 0; q < 2; ++q) {
        const std::int32_t j = q == 0 ? a : b;
        e[q] = 0.0;
        E50CRITI(at(prof.Strength, j), at(prof.Strain, j), e[q], us, crit, f[q]);
        if (f[q] == 1) ++marks[E];
      }
      row(ch, " STRAIN AT 50% STRESS          ", kNoUnit, e[0], e[1], f[0] == 1 ? " (E)" : "",
          f[1] == 1 ? " (E)" : "");
    }
    if (crit == 9) {
      row(ch, " YOUNG MODULUS,ER              ", u.stressSmall, OUTKIP(m, at(vals.RockModulus, a)),
          OUTKIP(m, at(vals.RockModulus, b)));
      row(ch, " KRM                           ", kNoUnit, at(prof.Strain, a), at(prof.Strain, b));
      row(ch, " RQD                           ", kPercent, at(prof.JOrRqd, a), at(prof.JOrRqd, b));
    }
    if (crit == 12) {
      if (transfer)
        row(ch, " MAXIMUM STRESS TRANSFER       ", u.stressLarge, OUTKIP(m, OUTFT2(m, at(prof.Strength, a))),
            OUTKIP(m, OUTFT2(m, at(prof.Strength, b))));
      row(ch, " ELASTIC SUBGRADE MODULUS      ", u.modulusSmall, OUTKIP(m, at(vals.SubgradeModulus, a)),
          OUTKIP(m, at(vals.SubgradeModulus, b)));
    }
    if (among(crit, {13, 14})) row(ch, " J FACTOR                      ", kNoUnit, at(prof.JOrRqd, a), at(prof.JOrRqd, b));

    Defaults d[2];
    if (generated) {
      // On the boundary with the layer below the lookups give that layer's values: a layer
      // whose bottom is the next one's top shows those just above its bottom, where its
      // deepest generated side curve lies.
      const double lift = us == 2 ? 0.00254 : 0.1;
      const bool shared = i < layers.LayerCount && layers.top(i + 1) == layers.bottom(i);
      const double bottom = shared ? layers.bottom(i) - lift : layers.bottom(i);
      for (int q = 0; q < 2; ++q) {
        Defaults& x = d[q];
        ULTFRD(m, crit, q == 0 ? layers.top(i) : bottom, x.sideFlag, x.sideDriven, x.sideDrilled, x.tipFlag,
               x.tipDriven, x.tipDrilled, status, sink);
        if (status != 0) return;
      }
    }
    auto stress = [&](double v) { return OUTKIP(m, OUTFT2(m, v)); };
    // Side friction, then tip resistance: input values, or the defaults of the flagged
    // points marked by pile kind.
    struct Kind {
      const char* label;
      const ProfileColumn& input;
      bool shown;
      char drivenMark, drilledMark;
      Letter drivenLetter, drilledLetter;
      bool tip;
    };
    const Kind kinds[2] = {{" ULTIMATE UNIT SIDE FRICTION   ", prof.SideFriction, true, 'P', 'S', P, S, false},
                           {" ULTIMATE UNIT TIP RESISTANCE  ", prof.TipResistance, tipHere, 'R', 'T', R, T, true}};
    for (const Kind& kind : kinds) {
      double v[2];
      std::string mark[2];
      bool flag[2];
      for (int q = 0; q < 2; ++q) {
        const Defaults& x = d[q];
        flag[q] = kind.shown && (kind.tip ? x.tipFlag : x.sideFlag) == 1;
        const double dv = kind.tip ? x.tipDriven : x.sideDriven;
        const double sv = kind.tip ? x.tipDrilled : x.sideDrilled;
        if (!flag[q]) {
          v[q] = stress(at(kind.input, q == 0 ? a : b));
        } else if (driven) {
          v[q] = stress(dv);
          mark[q] = std::string(" (") + kind.drivenMark + ")";
          ++marks[kind.drivenLetter];
        } else {
          v[q] = stress(sv);
          mark[q] = std::string(" (") + kind.drilledMark + ")";
          ++marks[kind.drilledLetter];
        }
      }
      row(ch, kind.label, u.stressLarge, v[0], v[1], mark[0], mark[1]);
      if (driven && drilled && (flag[0] || flag[1])) {
        const std::string m2 = std::string(" (") + kind.drilledMark + ")";
        flagged_row(ch, flag[0], stress(kind.tip ? d[0].tipDrilled : d[0].sideDrilled), flag[1],
                    stress(kind.tip ? d[1].tipDrilled : d[1].sideDrilled), m2);
        marks[kind.drilledLetter] += flag[0] + flag[1];
      }
    }
  }
  notes(ch, marks);
}

void echo_py_requests(Model& m) {
  if (m.runControl.PyContext != 1) return;
  static const io::Format kHead("(/,/,5X,'* DATA TO PRINT GENERATED P-Y CURVES *')");
  static const io::Format kCount("(/,5X,' NUMBER OF CURVES TO PRINT : ',I5)");
  static const io::Format kColumns("(/,5X,'  CURVE NUMBER  ','   PILE GROUP   ','      DEPTH (',A2,')   ')");
  io::Channel& ch = out(m);
  const PyOutputRequests& r = m.input.pyOutputRequests;
  const std::int32_t n = r.Count;
  ch.write(kHead, {});
  ch.write(kCount, {static_cast<I>(n)});
  if (n < 1) return;
  ch.write(kColumns, {m.unitLabels.LargeLength2()});
  for (std::int32_t i = 1; i <= n && static_cast<std::size_t>(i) <= r.Request.size(); ++i) {
    const PyOutputRequest& q = r.Request[static_cast<std::size_t>(i - 1)];
    WRBLNK(ch, 5);
    WRINT(ch, 8, i);
    WRBLNK(ch, 8);
    WRINT(ch, 8, q.Pile);
    WRBLNK(ch, 10);
    WRREAL(ch, 14, 5, OUTFT(m, q.Depth));
    WREOL(ch);
  }
}

void echo_user_py_curves(Model& m) {
  if (m.runStatus.PySource != 1) return;
  set_up_user_py_curves(m);
  static const io::Format kHead("(/,/,/,5X,'* TABLE G *   INPUT P-Y CURVES',/,/,7X,'NUM OF SETS :',I3)");
  static const io::Format kSet("(/,/,7X,'SET',I3,10X,'NUM OF CURVES',I3,/)");
  static const io::Format kColumns("(12X,'POINT',13X,'P',A,17X,'Y',A)");
  io::Channel& ch = out(m);
  const UserPyCurves& u = m.soilTables.userPy;
  ch.write(kHead, {static_cast<I>(u.SetCount)});
  for (std::size_t s = 0; s < u.Set.size(); ++s) {
    const UserPySet& set = u.Set[s];
    ch.write(kSet, {static_cast<I>(s + 1), static_cast<I>(set.CurveCount)});
    for (std::size_t c = 0; c < set.Curve.size(); ++c) {
      const UserPyCurve& curve = set.Curve[c];
      ch.write_line("");
      WRBLNK(ch, 8);
      ch.append("CURVE");
      WRINT(ch, 8, static_cast<I>(c + 1));
      WRBLNK(ch, 6);
      ch.append("DISTANCE FROM ORIGIN (X-COORD.)");
      WRBLNK(ch, 3);
      WRREAL(ch, 10, 5, OUTFT(m, curve.Depth));
      ch.append(m.unitLabels.LargeLength3());
      WREOL(ch);
      ch.write(kColumns, {m.unitLabels.Force4(), m.unitLabels.SmallLength3()});
      for (std::size_t j = 0; j < curve.Y.size(); ++j) {
        WRBLNK(ch, 10);
        WRINT(ch, 5, static_cast<I>(j + 1));
        WRBLNK(ch, 11);
        WRREAL(ch, 12, 5, curve.P[j]);
        WRBLNK(ch, 9);
        WRREAL(ch, 12, 5, curve.Y[j]);
        WREOL(ch);
      }
    }
  }
}

}  // namespace pilecap
