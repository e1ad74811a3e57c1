// Table D of the input echo: the pile arrangement, and the per-pile arrays that every
// later stage reads, with the cap element in slot N+1. The set-up steps run in the
// order of the printing: the plane batter angles turn into radians while the second
// table is printed, the spatial angles after both tables have printed them in degrees.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/units.h"
#include "input/echo_common.h"
#include "input/echo_tables.h"
#include "io/format.h"

namespace pilecap {

namespace {

using echo::blanks;
using echo::out;
using I = std::int64_t;

constexpr double kPi = 3.141592653589793;

std::string_view connection_text(std::int32_t code) {
  switch (code) {
    case 1: return "PIN";
    case 2: return "FIX";
    case 3: return "RES";
    default: return "   ";
  }
}

// Curve number and letter: a user curve ("U") when given, else the generated one ("G").
std::pair<I, std::string_view> curve(std::int32_t user, std::int32_t generated) {
  if (user != 0) return {user, "U"};
  return {generated, "G"};
}

// Copies what both analysis types share and returns the pile's head X.
void copy_common(PileTables& t, std::size_t i, const InputPile& p) {
  PileArrays& a = t.arrays;
  t.flags.ConnZ[i] = p.ConnZ;
  t.PileGroupOf[i] = p.PileGroup;
  a.PySet[i] = p.PySet;
  a.LsCurve[i] = p.LsCurve;
  a.FactorSet[i] = p.FactorSet;
  a.GenLsIndex[i] = p.GenLsIndex;
  a.SpringZ[i] = p.SpringZ;
  a.AxialFactor[i] = p.AxialFactor;
  a.HeadX[i] = p.HeadX;
  a.HeadY[i] = p.HeadY;
  a.HeadToGround[i] = p.HeadToGround;
}

// The cap element in slot N+1: its head at the shallowest pile head minus the cap
// thickness, vertical, one pile.
void build_cap_element(Model& m, double minHeadX, bool spatial) {
  PileTables& t = m.pileTables;
  const std::size_t e = pile_slot(t.cap_element());
  const CapInput& cap = m.input.capInput;
  const double x = minHeadX - cap.Thickness;
  t.arrays.HeadX[e] = x;
  t.PileHeadDepth[e] = x;
  t.arrays.HeadY[e] = 0.0;
  t.arrays.Angle3[e] = 0.0;
  // The ground is the top of the first soil layer as read (0 without layers).
  const double ground = m.input.soilLayers.Layer.empty() ? 0.0 : m.input.soilLayers.Layer.front().Top;
  t.arrays.HeadToGround[e] = ground - x;
  t.PileRowCount[e] = 1.0;
  if (spatial) {
    t.arrays.HeadZ[e] = 0.0;
    t.arrays.Angle1[e] = 0.0;
    t.arrays.Angle2[e] = kPi / 2.0;
    t.geometry.Rotation[e] = 0.0;
  }
  t.capElement.CapElementTop = x;
  t.capElement.CapElementLength = cap.Thickness;
  t.capElement.CapElementDiameter = cap.Width;
}

void plane_arrangement(Model& m) {
  static const io::Format kHead1("(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ','   P-Y CURVE    L-S CURVE    R-F-L SET   ')");
  static const io::Format kHead1Axial("(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ',"
                                      "'   P-Y CURVE    L-S CURVE    R-F-L SET   ','FACT. AXIAL LOAD')");
  static const io::Format kRow("(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,7X,I5,1X,A1,7X,I5)");
  static const io::Format kRowAxial("(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,7X,I5,1X,A1,7X,I5,6X,F10.4)");
  static const io::Format kHead2("(/,7X,'GROUP',5X,'VERT,',A,7X,'HOR,',A,4X,'SLOPE,',A,3X,'GROUND,',A,2X,'SPRING,',A,"
                                 "2X,'SPACING,',A)");

  PileTables& t = m.pileTables;
  const auto& piles = m.input.piles.Pile;
  const bool axial = m.generalOptions.AxialFactorOption != 0;
  auto& ch = out(m);
  ch.write(axial ? kHead1Axial : kHead1, {});

  GroupReductionFactors& grf = m.input.groupReductionFactors;
  double minX = 0.0;
  for (std::size_t i = 0; i < piles.size(); ++i) {
    const InputPile& p = piles[i];
    copy_common(t, i, p);
    t.PileRowCount[i] = static_cast<double>(p.RowPileCount);
    t.geometry.Spacing[i] = p.Spacing;
    grf.PFactor1[i] = p.PFactorY;
    grf.YFactor1[i] = p.YFactorY;
    minX = i == 0 ? p.HeadX : std::min(minX, p.HeadX);
  }
  build_cap_element(m, minX, false);

  for (std::size_t i = 0; i < piles.size(); ++i) {
    const auto [number, letter] = curve(t.arrays.LsCurve[i], t.arrays.GenLsIndex[i]);
    // The row's pile count prints truncated.
    const auto count = static_cast<I>(t.PileRowCount[i]);
    if (axial)
      ch.write(kRowAxial, {static_cast<I>(i + 1), connection_text(t.flags.ConnZ[i]), count,
                           static_cast<I>(t.PileGroupOf[i]), static_cast<I>(t.arrays.PySet[i]), number, letter,
                           static_cast<I>(t.arrays.FactorSet[i]), t.arrays.AxialFactor[i]});
    else
      ch.write(kRow, {static_cast<I>(i + 1), connection_text(t.flags.ConnZ[i]), count, static_cast<I>(t.PileGroupOf[i]),
                      static_cast<I>(t.arrays.PySet[i]), number, letter, static_cast<I>(t.arrays.FactorSet[i])});
  }

  for (std::size_t i = 0; i < piles.size(); ++i) {
    t.PileHeadDepth[i] = piles[i].HeadX;
    t.geometry.HeadHorizontal[i] = piles[i].HeadY;
    t.geometry.Batter[i] = piles[i].BatterAngle;
  }

  const std::string l = echo::length(m), sl = echo::slope(m), mo = echo::moment(m);
  ch.write(kHead2, {std::string_view(l), std::string_view(l), std::string_view(sl), std::string_view(l),
                    std::string_view(mo), std::string_view(l)});
  for (std::size_t i = 0; i < piles.size(); ++i) {
    m.runConstants.Pi = kPi;
    const double angle = t.geometry.Batter[i] * m.runConstants.Pi / 180.0;
    t.arrays.Angle3[i] = angle;
    t.geometry.Batter[i] = angle;
    blanks(ch, 5);
    WRINT(ch, 5, static_cast<I>(i + 1));
    blanks(ch, 3);
    for (double v : {OUTFT(m, t.arrays.HeadX[i]), OUTFT(m, t.arrays.HeadY[i]), std::tan(angle),
                     OUTFT(m, t.arrays.HeadToGround[i]), OUTKIP(m, t.arrays.SpringZ[i]),
                     OUTFT(m, t.geometry.Spacing[i])})
      WRREAL(ch, 13, 5, v);
    WREOL(ch);
  }
}

void spatial_arrangement(Model& m) {
  static const io::Format kHead1("(/,3X,'  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP ',"
                                 "' P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ')");
  static const io::Format kHead1Axial("(/,3X,'  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP ',"
                                      "' P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ',' FACT.AX.LD')");
  static const io::Format kRow("(3X,I5,7X,A3,8X,A3,5X,I5,6X,I5,6X,I5,1X,A1,4X,I5,1X,A1,4X,I5)");
  static const io::Format kRowAxial("(3X,I5,7X,A3,8X,A3,5X,I5,6X,I5,6X,I5,1X,A1,4X,I5,1X,A1,4X,I5,6X,F10.4)");
  static const io::Format kHead2("(/,5X,'GROUP',3X,'CorX,',A,4X,'CorY,',A,4X,'CorZ,',A,1X,' ALPHA,',A,1X,'  BETA,',A,"
                                 "1X,' THETA,',A,2X,'GROUND,',A,1X,'SPz,',A,1X,'SPy,',A)");

  PileTables& t = m.pileTables;
  const auto& piles = m.input.piles.Pile;
  const bool axial = m.generalOptions.AxialFactorOption != 0;
  auto& ch = out(m);
  ch.write(axial ? kHead1Axial : kHead1, {});

  GroupReductionFactors& grf = m.input.groupReductionFactors;
  double minX = 0.0;
  for (std::size_t i = 0; i < piles.size(); ++i) {
    const InputPile& p = piles[i];
    copy_common(t, i, p);
    PileArrays& a = t.arrays;
    t.flags.ConnY[i] = p.ConnY;
    a.TrCurve[i] = p.TrCurve;
    a.Extra8[i] = p.Extra8;
    a.GenTrIndex[i] = p.GenTrIndex;
    a.SpringY[i] = p.SpringY;
    a.HeadZ[i] = p.HeadZ;
    a.Angle3[i] = p.Alpha;  // degrees until both tables are printed
    a.Angle2[i] = p.Beta;
    t.geometry.Rotation[i] = p.Theta;
    t.PileHeadDepth[i] = p.HeadX;
    t.PileRowCount[i] = 1.0;
    grf.PFactor1[i] = p.PFactorY;
    grf.YFactor1[i] = p.YFactorY;
    grf.KeptPFactor1[i] = p.PFactorY;
    grf.KeptYFactor1[i] = p.YFactorY;
    grf.PFactor2[i] = p.PFactorZ;
    grf.YFactor2[i] = p.YFactorZ;
    minX = i == 0 ? p.HeadX : std::min(minX, p.HeadX);
  }
  build_cap_element(m, minX, true);

  for (std::size_t i = 0; i < piles.size(); ++i) {
    const auto [ls, lsLetter] = curve(t.arrays.LsCurve[i], t.arrays.GenLsIndex[i]);
    const auto [tr, trLetter] = curve(t.arrays.TrCurve[i], t.arrays.GenTrIndex[i]);
    const I n = static_cast<I>(i + 1);
    const I set = t.PileGroupOf[i], py = t.arrays.PySet[i], factor = t.arrays.FactorSet[i];
    if (axial)
      ch.write(kRowAxial, {n, connection_text(t.flags.ConnZ[i]), connection_text(t.flags.ConnY[i]), set, py, ls,
                           lsLetter, tr, trLetter, factor, t.arrays.AxialFactor[i]});
    else
      ch.write(kRow, {n, connection_text(t.flags.ConnZ[i]), connection_text(t.flags.ConnY[i]), set, py, ls, lsLetter,
                      tr, trLetter, factor});
  }

  const std::string l = echo::length(m), mo = echo::moment(m);
  const std::string deg(m.unitLabels.Degree());
  ch.write(kHead2, {std::string_view(l), std::string_view(l), std::string_view(l), std::string_view(deg),
                    std::string_view(deg), std::string_view(deg), std::string_view(l), std::string_view(mo),
                    std::string_view(mo)});
  for (std::size_t i = 0; i < piles.size(); ++i) {
    const PileArrays& a = t.arrays;
    blanks(ch, 4);
    WRINT(ch, 4, static_cast<I>(i + 1));
    blanks(ch, 2);
    bool first = true;
    for (double v : {OUTFT(m, a.HeadX[i]), OUTFT(m, a.HeadY[i]), OUTFT(m, a.HeadZ[i]), a.Angle3[i], a.Angle2[i],
                     t.geometry.Rotation[i], OUTFT(m, a.HeadToGround[i]), OUTKIP(m, a.SpringZ[i]),
                     OUTKIP(m, a.SpringY[i])}) {
      if (!first) blanks(ch, 1);
      first = false;
      WRREAL(ch, 10, 3, v);
    }
    WREOL(ch);
  }

  for (std::size_t i = 0; i < piles.size(); ++i) {
    PileArrays& a = t.arrays;
    a.Angle3[i] = a.Angle3[i] * kPi / 180.0;
    a.Angle2[i] = a.Angle2[i] * kPi / 180.0;
    t.geometry.Rotation[i] = t.geometry.Rotation[i] * kPi / 180.0;
    // The batter is measured from the vertical: pi/2 with the same full pi as BETA.
    t.geometry.Batter[i] = kPi / 2.0 - a.Angle2[i];
    a.Angle1[i] = 0.0;
  }
  m.runConstants.Pi = kPi;
}

}  // namespace

void echo_pile_arrangement(Model& m) {
  static const io::Format kTitle("(/,/,/,5X,'* TABLE D *   ARRANGEMENT OF PILE GROUPS')");
  PileTables& t = m.pileTables;
  // Only a plane run reads pile rows; every other analysis type is set up as spatial.
  const bool plane = m.runStatus.AnalysisType == 2;
  t.PileCount = static_cast<std::int32_t>(m.input.piles.Pile.size());
  t.size_piles(t.PileCount);
  // The working factors start at 1 for every pile and the cap element.
  GroupReductionFactors& grf = m.input.groupReductionFactors;
  if (grf.PFactor1.size() < static_cast<std::size_t>(t.PileCount) + 1) grf.reset(t.PileCount + 1);
  out(m).write(kTitle, {});
  if (plane)
    plane_arrangement(m);
  else
    spatial_arrangement(m);
}

}  // namespace pilecap
