// Table E of the input echo: pile property sets, their sections and the cross
// sections, and the section tables the property lookups read. The table prints the
// cross sections as read; the inertia default and EI are filled in after it.
#include <string>
#include <string_view>
#include <vector>

#include "common/units.h"
#include "input/echo_common.h"
#include "input/echo_tables.h"
#include "io/format.h"

namespace pilecap {

namespace {

using echo::blanks;
using echo::out;
using echo::text;
using I = std::int64_t;

// Converts a value for printing and names its unit.
struct Unit {
  double (*convert)(const Model&, double);
  std::string label;
};

double kip(const Model& m, double x) { return OUTKIP(m, x); }
double mm(const Model& m, double x) { return OUTMM(m, x); }
double mm2(const Model& m, double x) { return OUTMM2(m, x); }
double mm4(const Model& m, double x) { return OUTMM4(m, x); }

struct Units {
  Unit length, area, inertia, modulus, force, moment, torsion;
  explicit Units(const Model& m)
      : length{mm, echo::section_length(m)},
        area{mm2, echo::area(m)},
        inertia{mm4, echo::inertia(m)},
        modulus{kip, echo::modulus(m)},
        force{kip, echo::force(m)},
        moment{kip, echo::moment(m)},
        torsion{kip, echo::torsion(m)} {}
};

// "     LABEL               : value unit"
void value_line(Model& m, std::string_view label, double v, const Unit& u) {
  auto& ch = out(m);
  blanks(ch, 5);
  text(ch, label);
  WRREAL(ch, 13, 5, u.convert(m, v));
  blanks(ch, 1);
  text(ch, u.label);
  WREOL(ch);
}

// The tapered form: top value and unit, 7 blanks, bottom value and unit.
void value_line2(Model& m, std::string_view label, double top, double bot, const Unit& u) {
  auto& ch = out(m);
  blanks(ch, 5);
  text(ch, label);
  WRREAL(ch, 13, 5, u.convert(m, top));
  blanks(ch, 1);
  text(ch, u.label);
  blanks(ch, 7);
  WRREAL(ch, 13, 5, u.convert(m, bot));
  blanks(ch, 1);
  text(ch, u.label);
  WREOL(ch);
}

void count_line(Model& m, std::string_view label, std::int32_t n) {
  static const io::Format kCount("(5X,A,I13)");
  out(m).write(kCount, {label, static_cast<I>(n)});
}

void aisc_name(Model& m, const std::string& name) {
  static const io::Format kName("(/,5X,' AISC SECTION NAME   : ',A32)");
  out(m).write(kName, {std::string_view(name).substr(0, 32)});
}

constexpr std::string_view kEqDiameter = " EQUIVALENT DIAMETER : ";
constexpr std::string_view kExtDiameter = " EXTERNAL DIAMETER   : ";
constexpr std::string_view kIntDiameter = " INTERNAL DIAMETER   : ";
constexpr std::string_view kExtWidth = " EXTERNAL WIDTH      : ";
constexpr std::string_view kExtDepth = " EXTERNAL DEPTH      : ";
constexpr std::string_view kIntWidth = " INTERNAL WIDTH      : ";
constexpr std::string_view kIntDepth = " INTERNAL DEPTH      : ";
constexpr std::string_view kFlange = " FLANGE THICKNESS    : ";
constexpr std::string_view kWeb = " WEB THICKNESS       : ";
constexpr std::string_view kYoung = " YOUNG MODULUS       : ";
constexpr std::string_view kShear = " SHEAR MODULUS       : ";

std::string_view elastic_type_text(const InputCrossSection& x) {
  const bool tapered = x.Tapered > 0;
  switch (x.Shape) {
    case 0: return " GENERAL SECTION  ";
    case 1: return " CIRCULAR PIPE    ";
    case 2: return " RECTANGULAR PIPE ";
    case 3: return " I SECTION        ";
    case 4: return " H SECTION        ";
    default: break;
  }
  if (tapered) return " H SECTION        ";
  if (x.Shape != 5) return "";  // an unknown shape: no type text, no dimensions
  switch (x.AiscSubtype) {
    case 0: return " AISC SECTION (W) ";
    case 1: return " AISC SECTION (M) ";
    case 2: return " AISC SECTION (S) ";
    case 3: return " AISC SECTION (HP)";
    case 11: return " AISC SECTION (HSS) ";
    case 12: return " AISC SECTION (PIPE)";
    default: return " AISC SECTION       ";
  }
}

std::string_view nonlinear_type_text(const InputCrossSection& x) {
  switch (x.SectionType) {
    case 1: return " RECTANGULAR CONCRETE PILE  ";
    case 2: return " ROUND CONCRETE SHAFT       ";
    case 3: return " ROUND CONC. SHAFT, CASING (AND STEEL SECTION)";
    case 4: return " ROUND PRESTRESSED PILE     ";
    case 5: return " SQUARE PRESTRESSED PILE    ";
    case 6: return " OCTOGONAL PRESTRESSED PILE ";
    case 7: return " STEEL PIPE PILE            ";
    case 8: return x.HFlag != 0 ? " STEEL H SECTION PILE       " : " STEEL I SECTION PILE       ";
    case 9: return " STEEL AISC SECTION PILE    ";
    case 10: return " USER DEFINED EI            ";
    default: return "";
  }
}

struct DimLine {
  std::string_view label;
  double SectionDimensions::*field;
};

// The dimension lines of an elastic shape (codes 0 to 4; a tapered code beyond 4 as 4).
std::vector<DimLine> elastic_dims(std::int32_t shape) {
  using D = SectionDimensions;
  switch (shape) {
    case 0: return {{kEqDiameter, &D::Diameter}};
    case 1: return {{kExtDiameter, &D::Diameter}, {kIntDiameter, &D::InnerDiameter}};
    case 2:
      return {{kEqDiameter, &D::Diameter}, {kExtWidth, &D::Width}, {kExtDepth, &D::Depth},
              {kIntWidth, &D::InnerWidth}, {kIntDepth, &D::InnerDepth}};
    default:
      return {{kEqDiameter, &D::Diameter}, {kExtWidth, &D::Width}, {kExtDepth, &D::Depth},
              {kFlange, &D::FlangeThickness}, {kWeb, &D::WebThickness}};
  }
}

void elastic_lines(Model& m, const InputCrossSection& x, const Units& u, bool spatial) {
  static const io::Format kTapered("(5X,' TAPERED SECTION       ','         TOP                  BOTTOM')");
  const SectionDimensions& t = x.TopDims;
  const SectionDimensions& b = x.BotDims;
  if (x.Tapered > 0) {
    out(m).write(kTapered, {});
    for (const DimLine& d : elastic_dims(x.Shape)) value_line2(m, d.label, t.*d.field, b.*d.field, u.length);
    value_line2(m, kYoung, x.TopConst.E, x.BotConst.E, u.modulus);
    if (spatial && x.Shape != 0) value_line2(m, kShear, x.TopConst.G, x.BotConst.G, u.modulus);
    return;
  }
  if (x.Shape >= 0 && x.Shape <= 4) {
    for (const DimLine& d : elastic_dims(x.Shape)) value_line(m, d.label, t.*d.field, u.length);
  } else if (x.Shape == 5) {
    aisc_name(m, x.AiscName);
    value_line(m, x.DiameterLabelFlag != 0 ? kExtDiameter : kEqDiameter, t.Diameter, u.length);
    if (x.AiscSubtype >= 12) {
      value_line(m, kIntDiameter, t.InnerDiameter, u.length);
      value_line(m, " THICKNESS           : ", x.WallThickness, u.length);
    } else {
      value_line(m, kExtWidth, t.Width, u.length);
      value_line(m, kExtDepth, t.Depth, u.length);
      value_line(m, kFlange, t.FlangeThickness, u.length);
      value_line(m, kWeb, t.WebThickness, u.length);
    }
  }
  value_line(m, kYoung, x.TopConst.E, u.modulus);
  if (spatial && x.Shape != 0) value_line(m, kShear, x.TopConst.G, u.modulus);
}

void nonlinear_lines(Model& m, const InputCrossSection& x, const Units& u, bool spatial) {
  const std::int32_t type = x.SectionType;
  const double diameter = x.TopDims.Diameter;
  const Unit& L = u.length;
  switch (type) {
    case 1:
      value_line(m, kEqDiameter, diameter, L);
      value_line(m, kExtWidth, x.ExtWidth, L);
      value_line(m, kExtDepth, x.ExtDepth, L);
      break;
    case 2: value_line(m, kExtDiameter, x.NlDiameter, L); break;
    case 3: value_line(m, " CONCRETE DIAMETER   : ", x.NlDiameter, L); break;
    case 4:
      value_line(m, kExtDiameter, x.NlDiameter, L);
      value_line(m, " VOID DIAMETER       : ", x.VoidDiameter, L);
      break;
    case 5:
      value_line(m, kEqDiameter, diameter, L);
      value_line(m, kExtWidth, x.ExtWidth, L);
      value_line(m, " CORNER CHAMFER      : ", x.Chamfer, L);
      value_line(m, " VOID DIAMETER       : ", x.VoidDiameter, L);
      break;
    case 6:
      value_line(m, kEqDiameter, diameter, L);
      value_line(m, kExtWidth, x.ExtWidth, L);
      value_line(m, " VOID DIAMETER       : ", x.VoidDiameter, L);
      break;
    default: break;
  }
  if (type >= 1 && type <= 6) value_line(m, " CONCRETE FC         : ", x.Fc, u.modulus);
  if (type == 3 && x.CasingDiameter > 0.0 && x.CasingThickness > 0.0) {
    value_line(m, " DIAMETER CASING     : ", x.CasingDiameter, L);
    value_line(m, " THICKNESS CASING    : ", x.CasingThickness, L);
    value_line(m, " ES CASING           : ", x.SteelEs, u.modulus);
    value_line(m, " FY CASING           : ", x.SteelFy, u.modulus);
  }
  const std::int32_t kind3 = type == 3 ? x.SteelKind : 0;
  auto shape_lines = [&] {
    value_line(m, kExtWidth, x.ExtWidth, L);
    value_line(m, kExtDepth, x.ExtDepth, L);
    value_line(m, kFlange, x.NlFlangeThickness, L);
    value_line(m, kWeb, x.NlWebThickness, L);
  };
  auto pipe_lines = [&] {
    value_line(m, " DIAMETER STEEL      : ", x.SteelDiameter, L);
    value_line(m, " THICKNESS STEEL     : ", x.SteelThickness, L);
  };
  if (type == 7 || kind3 == 1) pipe_lines();
  if (type == 8) value_line(m, kEqDiameter, diameter, L);
  if (type == 8 || kind3 == 2) shape_lines();
  if (type == 9 || kind3 == 3) {
    aisc_name(m, x.AiscName);
    if (type == 9 && x.FinalInts[4] == 0) value_line(m, kEqDiameter, diameter, L);
    if (x.NlAiscSubtype >= 12)
      pipe_lines();
    else
      shape_lines();
  }
  if ((type >= 7 && type <= 9) || kind3 >= 1) {
    value_line(m, " ES STEEL            : ", x.SteelEs, u.modulus);
    value_line(m, " FY STEEL            : ", x.SteelFy, u.modulus);
  }
  if (type >= 1 && type <= 3) {
    if (x.BarCount >= 1) {
      count_line(m, " NUMBER REBARS       : ", x.BarCount);
      value_line(m, " DIAMETER REINF.     : ", x.BarDiameter, L);
      value_line(m, " AREA REINFORCEMENT  : ", x.BarArea, u.area);
      value_line(m, " ES REINFORCEMENT    : ", x.BarEs, u.modulus);
      value_line(m, " FY REINFORCEMENT    : ", x.BarFy, u.modulus);
    }
    value_line(m, " EQ. YOUNG MODULUS   : ", x.TopConst.E, u.modulus);
  }
  if (type >= 4 && type <= 6) {
    if (x.StrandCount >= 1) {
      count_line(m, " NUMBER STRANDS      : ", x.StrandCount);
      // The strand record gives the area first and the diameter second.
      value_line(m, " DIAMETER STRAND     : ", x.StrandValue2, L);
      value_line(m, " AREA STRAND         : ", x.StrandValue1, u.area);
      value_line(m, " FU STRAND           : ", x.StrandFu, u.modulus);
      value_line(m, " INITIAL PRESS. FORCE: ", x.StrandPrestress, u.force);
    }
    value_line(m, " EQ. YOUNG MODULUS   : ", x.TopConst.E, u.modulus);
  }
  if (type == 10) {
    value_line(m, kEqDiameter, diameter, L);
    if (x.EiSetZ() == 0 || (spatial && x.EiSetY() == 0)) value_line(m, kYoung, x.TopConst.E, u.modulus);
  }
}

void cross_section_lines(Model& m, const Units& u, bool spatial) {
  static const io::Format kTitle("(/,5X,'* PILE CROSS SECTIONS *')");
  static const io::Format kHead("(/,5X,' CROSS SECTION       : ',I5,/,5X,' SECTION NAME        : ',A32,/,/,5X,"
                                "' TYPE                : ',A)");
  static const io::Format kType("(5X,' CROSS SECTION TYPE  :',A)");
  auto& ch = out(m);
  ch.write(kTitle, {});
  const auto& xs = m.input.sections.Section;
  for (std::size_t c = 0; c < xs.size(); ++c) {
    const InputCrossSection& x = xs[c];
    const bool elastic = x.Kind == 0;
    ch.write(kHead, {static_cast<I>(c + 1), std::string_view(x.Name).substr(0, 32),
                     std::string_view(elastic ? " ELASTIC" : " NONLINEAR")});
    ch.write(kType, {elastic ? elastic_type_text(x) : nonlinear_type_text(x)});
    if (elastic)
      elastic_lines(m, x, u, spatial);
    else
      nonlinear_lines(m, x, u, spatial);
  }
}

void properties_tables(Model& m, const Units& u, bool spatial) {
  static const io::Format kTitle("(/,5X,'* PILE CROSS SECTIONS PROPERTIES *')");
  static const io::Format kElastic("(/,5X,'         ELASTIC SECTIONS         ')");
  static const io::Format kNonlinear("(/,5X,'         NONLINEAR SECTIONS       ')");
  static const io::Format kPlaneElastic("(/,5X,'  SECT',11X,'DIAM,',A,5X,'AREA,',A,4X,'  I,',A,4X,' Mn,',A,5X,' Vn,',A)");
  static const io::Format kSpaceElastic("(/,2X,'  SECT',9X,'DIAM,',A,3X,'AREA,',A,2X,' Iz,',A,3X,' Iy,',A,2X,' GJ,',A,2X,"
                                        "' Mn,',A,3X,' Vn,',A)");
  static const io::Format kPlaneNonlinear("(/,5X,'  SECT',11X,'DIAM,',A,5X,'AREA,',A,4X,'  I,',A,' EI INDEX ',4X,' Mn,',A,"
                                          "5X,' Vn,',A)");
  static const io::Format kSpaceNonlinear("(/,2X,'  SECT',4X,'DIAM,',A,2X,'AREA,',A,1X,' Iz,',A,2X,' Iy,',A,1X,' GJ,',A,"
                                          "2X,' EIz IND ',' EIy IND ',1X,' Mn,',A,3X,' Vn,',A)");
  auto& ch = out(m);
  const auto& xs = m.input.sections.Section;
  const std::string_view d = u.length.label, a = u.area.label, in = u.inertia.label, mo = u.moment.label,
                         f = u.force.label, gj = u.torsion.label;
  ch.write(kTitle, {});

  bool anyElastic = false, anyNonlinear = false;
  for (const auto& x : xs) {
    anyElastic = anyElastic || x.Kind == 0;
    anyNonlinear = anyNonlinear || x.Kind == 1;
  }
  if (anyElastic) {
    ch.write(kElastic, {});
    if (spatial)
      ch.write(kSpaceElastic, {d, a, in, in, gj, mo, f});
    else
      ch.write(kPlaneElastic, {d, a, in, mo, f});
    for (std::size_t c = 0; c < xs.size(); ++c) {
      const InputCrossSection& x = xs[c];
      if (x.Kind != 0) continue;
      const bool tapered = x.Tapered > 0;
      for (int row = 0; row < (tapered ? 2 : 1); ++row) {
        const SectionDimensions& dim = row == 0 ? x.TopDims : x.BotDims;
        const SectionConstants& k = row == 0 ? x.TopConst : x.BotConst;
        if (spatial) {
          if (row == 0) {
            blanks(ch, 2);
            WRINT(ch, 5, static_cast<I>(c + 1));
            blanks(ch, 1);
            text(ch, tapered ? " TOP" : "    ");
          } else {
            blanks(ch, 9);
            text(ch, "BOT");
          }
          for (double v : {OUTMM(m, dim.Diameter), OUTMM2(m, k.Area), OUTMM4(m, k.Iz), OUTMM4(m, k.Iy)})
            WRREAL(ch, 12, 4, v);
          blanks(ch, 1);
          for (double v : {OUTKIP(m, k.GJ), OUTKIP(m, k.Mn), OUTKIP(m, k.Vn)}) WRREAL(ch, 12, 4, v);
        } else {
          if (row == 0) {
            blanks(ch, 5);
            WRINT(ch, 5, static_cast<I>(c + 1));
            blanks(ch, 1);
            text(ch, tapered ? " TOP " : "     ");
          } else {
            blanks(ch, 12);
            text(ch, "BOT ");
          }
          for (double v : {OUTMM(m, dim.Diameter), OUTMM2(m, k.Area), OUTMM4(m, k.Iz), OUTKIP(m, k.Mn),
                           OUTKIP(m, k.Vn)})
            WRREAL(ch, 14, 5, v);
        }
        WREOL(ch);
      }
    }
  }
  if (anyNonlinear) {
    ch.write(kNonlinear, {});
    if (spatial)
      ch.write(kSpaceNonlinear, {d, a, in, in, gj, mo, f});
    else
      ch.write(kPlaneNonlinear, {d, a, in, mo, f});
    for (std::size_t c = 0; c < xs.size(); ++c) {
      const InputCrossSection& x = xs[c];
      if (x.Kind != 1) continue;
      const bool user = x.SectionType == 10;
      // Inertia only where a user-EI section bends elastically about that axis; the
      // set index only where it names a set.
      const double iz = user && x.EiSetZ() == 0 ? x.TopConst.Iz : 0.0;
      const double iy = user && x.EiSetY() == 0 ? x.TopConst.Iy : 0.0;
      const I idxZ = user && x.EiSetZ() >= 1 ? x.EiSetZ() : 0;
      const I idxY = user && x.EiSetY() >= 1 ? x.EiSetY() : 0;
      if (spatial) {
        blanks(ch, 2);
        WRINT(ch, 5, static_cast<I>(c + 1));
        blanks(ch, 1);
        for (double v : {OUTMM(m, x.TopDims.Diameter), OUTMM2(m, x.TopConst.Area), OUTMM4(m, iz), OUTMM4(m, iy)})
          WRREAL(ch, 11, 4, v);
        blanks(ch, 2);
        WRREAL(ch, 11, 4, OUTKIP(m, x.TopConst.GJ));
        blanks(ch, 2);
        WRINT(ch, 5, idxZ);
        blanks(ch, 4);
        WRINT(ch, 5, idxY);
        blanks(ch, 4);
        WRREAL(ch, 11, 4, OUTKIP(m, x.TopConst.Mn));
        WRREAL(ch, 11, 4, OUTKIP(m, x.TopConst.Vn));
      } else {
        blanks(ch, 5);
        WRINT(ch, 5, static_cast<I>(c + 1));
        blanks(ch, 6);
        for (double v : {OUTMM(m, x.TopDims.Diameter), OUTMM2(m, x.TopConst.Area), OUTMM4(m, iz)})
          WRREAL(ch, 14, 5, v);
        blanks(ch, 5);
        WRINT(ch, 5, idxZ);
        WRREAL(ch, 14, 5, OUTKIP(m, x.TopConst.Mn));
        WRREAL(ch, 14, 5, OUTKIP(m, x.TopConst.Vn));
      }
      WREOL(ch);
    }
  }
}

void print_table_e(Model& m) {
  static const io::Format kTitle("(/,/,/,5X,'* TABLE E *   PILE GEOMETRY AND PROPERTIES ',/,5X,"
                                 "'              PILE TYPE = 1 - DRIVEN PILE',/,5X,"
                                 "'                        = 2 - DRILLED SHAFT')");
  static const io::Format kSetHead("(/,7X,'PROP  ',' SECTS ','  INC  ','   PILE TYPE',6X,'LENGTH,',A,4X)");
  static const io::Format kSet("(5X,I5,I7,I8,I11,3X)");
  static const io::Format kSectionTitle("(/,5X,'* PILE SECTIONS *')");
  static const io::Format kSectionHead("(/,7X,'PROP    ','SECT',6X,'FROM,',A,9X,'TO,',A,4X,'CROSS SECT',2X)");

  const PileTables& t = m.pileTables;
  const std::string l = echo::length(m);
  auto& ch = out(m);
  ch.write(kTitle, {});
  ch.write(kSetHead, {std::string_view(l)});
  for (std::size_t g = 0; g < t.groupProps.size(); ++g) {
    ch.write(kSet,
             {static_cast<I>(g + 1), static_cast<I>(t.groupProps[g].SectionCount), static_cast<I>(t.GroupIncrements[g]),
              static_cast<I>(t.groupProps[g].PileType)},
             false);
    WRREAL(ch, 16, 4, OUTFT(m, t.GroupPileLength[g]));
    WREOL(ch);
  }
  ch.write(kSectionTitle, {});
  ch.write(kSectionHead, {std::string_view(l), std::string_view(l)});
  for (std::size_t g = 0; g < t.groupProps.size(); ++g)
    for (std::int32_t s = 1; s <= t.groupProps[g].SectionCount; ++s) {
      const PileSectionProps& p = t.sections[g].Props[section_slot(s)];
      blanks(ch, 5);
      WRINT(ch, 5, static_cast<I>(g + 1));
      WRINT(ch, 8, s);
      blanks(ch, 1);
      WRREAL(ch, 14, 5, OUTFT(m, p.Top));
      WRREAL(ch, 15, 5, OUTFT(m, p.Bottom));
      WRINT(ch, 8, t.sections[g].Aux[section_slot(s)].CrossSection);
      WREOL(ch);
    }
  const Units u(m);
  // Every analysis type but the plane one prints the spatial layout.
  const bool spatial = m.runStatus.AnalysisType != 2;
  cross_section_lines(m, u, spatial);
  properties_tables(m, u, spatial);
}

}  // namespace

double inertia_or_default(double i, double d) { return i < 1e-10 ? 0.0491 * (d * d) * (d * d) : i; }

void echo_pile_properties(Model& m) {
  PileTables& t = m.pileTables;
  InputTables& in = m.input;
  const auto& sets = in.propertySets.Set;
  auto& xs = in.sections.Section;
  t.size_sets(static_cast<std::int32_t>(sets.size()));

  for (std::size_t g = 0; g < sets.size(); ++g) {
    const InputPropertySet& s = sets[g];
    t.groupProps[g].SectionCount = s.SectionCount;
    t.GroupIncrements[g] = s.Increments;
    t.GroupPileLength[g] = s.Length;
    t.groupProps[g].PileType = s.PileType;
    t.sections[g].LookupEnd = 1.2 * s.Length;
  }
  for (std::size_t g = 0; g < sets.size(); ++g)
    for (std::size_t v = 0; v < sets[g].Section.size(); ++v) {
      PileSectionAux& aux = t.sections[g].Aux[v];
      PileSectionProps& p = t.sections[g].Props[v];
      aux.CrossSection = sets[g].Section[v].CrossSection;
      p.Top = sets[g].Section[v].Top;
      p.Bottom = sets[g].Section[v].Bottom;
      aux.ETop = aux.EBot = 0.0;
      aux.EiIndexZ = aux.EiIndexY = 0;
    }

  // Moment-curvature sets generated for nonlinear sections are numbered after the
  // user's sets: one per section in a plane run, two in a spatial one.
  const bool spatial = m.runStatus.AnalysisType == 3;
  std::int32_t n = in.momentCurvature.Count;
  for (InputCrossSection& x : xs)
    if (x.Kind == 1 && x.SectionType != 10) {
      x.FinalInts[2] = ++n;
      if (spatial) x.FinalInts[3] = ++n;
    }

  // Cross-section numbers were checked against the cross sections when read.
  auto cross = [&](const PileSectionAux& aux) -> const InputCrossSection& {
    return xs.at(static_cast<std::size_t>(aux.CrossSection - 1));
  };
  for (std::size_t g = 0; g < sets.size(); ++g)
    for (std::size_t v = 0; v < sets[g].Section.size(); ++v) {
      PileSectionAux& aux = t.sections[g].Aux[v];
      const InputCrossSection& x = cross(aux);
      if (x.Kind != 0) {
        aux.EiIndexZ = x.EiSetZ();
        aux.EiIndexY = x.EiSetY();
      }
      aux.ETop = x.TopConst.E;
      aux.EBot = x.BotConst.E;
    }

  print_table_e(m);

  for (std::size_t g = 0; g < sets.size(); ++g)
    for (std::size_t v = 0; v < sets[g].Section.size(); ++v) {
      PileSectionAux& aux = t.sections[g].Aux[v];
      PileSectionProps& p = t.sections[g].Props[v];
      const InputCrossSection& x = cross(aux);
      const SectionConstants& top = x.TopConst;
      const SectionConstants& bot = x.BotConst;
      aux.Tapered = x.Tapered;
      p.DiamTop = x.TopDims.Diameter;
      p.DiamBot = x.BotDims.Diameter;
      p.AreaTop = top.Area;
      p.AreaBot = bot.Area;
      p.GJTop = top.GJ;
      p.GJBot = bot.GJ;
      p.MnTop = top.Mn;
      p.MnBot = bot.Mn;
      p.VnTop = top.Vn;
      p.VnBot = bot.Vn;
      p.IzTop = inertia_or_default(top.Iz, p.DiamTop);
      p.IyTop = inertia_or_default(top.Iy, p.DiamTop);
      p.IzBot = inertia_or_default(bot.Iz, p.DiamBot);
      p.IyBot = inertia_or_default(bot.Iy, p.DiamBot);
      p.EI1Top = p.IzTop * aux.ETop;
      p.EI2Top = p.IyTop * aux.ETop;
      p.EI1Bot = p.IzBot * aux.EBot;
      p.EI2Bot = p.IyBot * aux.EBot;
    }
}

}  // namespace pilecap
