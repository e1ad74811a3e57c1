#include "soil/section_props.h"

#include <cassert>

namespace pilecap {

namespace {

struct Where {
  const SectionTable* table;
  std::int32_t n;  // sections of the set
  double d;        // distance from the pile head
};

Where locate(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  assert(k >= 1 && set_slot(k) < t.sections.size());
  assert(p >= 1 && pile_slot(p) < t.PileHeadDepth.size());
  const std::int32_t n = t.groupProps[set_slot(k)].SectionCount;
  return {&t.sections[set_slot(k)], n, x - t.PileHeadDepth[pile_slot(p)]};
}

const PileSectionProps& props(const Where& w, std::int32_t s) { return w.table->Props[section_slot(s)]; }

// Section of the linear and per-section lookups, and whether d lies above the first
// top (-1), within the sections (0) or below the last bottom (+1).
std::int32_t linear_section(const Where& w, int& side) {
  side = 0;
  if (w.n < 1) return 1;
  if (w.d < props(w, 1).Top) {
    side = -1;
    return 1;
  }
  if (w.d > props(w, w.n).Bottom) {
    side = 1;
    return w.n;
  }
  for (std::int32_t s = 1; s <= w.n; ++s)
    if (w.d <= props(w, s).Bottom) return s;
  return w.n;
}

// The linear lookup's value in section v found on `side`.
template <double PileSectionProps::*Top, double PileSectionProps::*Bot>
double interpolate(const Where& w, const PileSectionProps& v, int side) {
  if (side < 0 || w.n < 1) return v.*Top;
  if (side > 0) return v.*Bot;
  const double len = v.Bottom - v.Top;
  // A section of zero length met at its top would divide 0 by 0: it has its top value.
  if (len == 0.0) return v.*Top;
  return v.*Top + (w.d - v.Top) * (v.*Bot - v.*Top) / len;
}

template <double PileSectionProps::*Top, double PileSectionProps::*Bot>
double linear(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  const Where w = locate(t, p, k, x);
  int side = 0;
  const std::int32_t s = linear_section(w, side);
  return interpolate<Top, Bot>(w, props(w, s), side);
}

template <typename T, T PileSectionProps::*Field>
T per_section(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  const Where w = locate(t, p, k, x);
  int side = 0;
  return props(w, linear_section(w, side)).*Field;
}

// Section of the lookups by section tops.
std::int32_t top_section(const Where& w) {
  if (w.n < 1) return 1;
  for (std::int32_t s = 1; s < w.n; ++s)
    if (w.d < props(w, s + 1).Top) return s;
  return w.n;  // the last section runs to LookupEnd and beyond
}

const PileSectionAux& top_aux(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  const Where w = locate(t, p, k, x);
  return w.table->Aux[section_slot(top_section(w))];
}

}  // namespace

double SECTDIA(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  const double v = linear<&PileSectionProps::DiamTop, &PileSectionProps::DiamBot>(t, p, k, x);
  if (v >= 1e-5) return v;
  const std::int32_t n = t.groupProps[set_slot(k)].SectionCount;
  return t.sections[set_slot(k)].Props[section_slot(n < 1 ? 1 : n)].DiamTop;
}

double SECTI1(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::IzTop, &PileSectionProps::IzBot>(t, p, k, x);
}
double SECTI2(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::IyTop, &PileSectionProps::IyBot>(t, p, k, x);
}
double SECTAREA(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::AreaTop, &PileSectionProps::AreaBot>(t, p, k, x);
}
double SECTGJ(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::GJTop, &PileSectionProps::GJBot>(t, p, k, x);
}
double SECTMN(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::MnTop, &PileSectionProps::MnBot>(t, p, k, x);
}
double SECTVN(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::VnTop, &PileSectionProps::VnBot>(t, p, k, x);
}
double SECTEI1(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::EI1Top, &PileSectionProps::EI1Bot>(t, p, k, x);
}
double SECTEI2(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return linear<&PileSectionProps::EI2Top, &PileSectionProps::EI2Bot>(t, p, k, x);
}

void section_ei_along(const PileTables& t, std::int32_t p, std::int32_t k, const double* x, std::int32_t count,
                      double* EI1, double* EI2) {
  // Within the sections the search goes on from the section the previous position
  // found: the sections before it end above that position, so above this one too.
  std::int32_t from = 1;
  double before = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    Where w = locate(t, p, k, x[i]);
    if (!(i > 0 && w.d >= before)) from = 1;
    before = w.d;
    int side = 0;
    std::int32_t s = 1;
    if (w.n < 1) {
      s = 1;
    } else if (w.d < props(w, 1).Top) {
      side = -1;
    } else if (w.d > props(w, w.n).Bottom) {
      side = 1;
      s = w.n;
    } else {
      s = w.n;
      for (std::int32_t q = from; q <= w.n; ++q) {
        if (w.d <= props(w, q).Bottom) {
          s = q;
          break;
        }
      }
      from = s;
    }
    const PileSectionProps& v = props(w, s);
    EI1[i] = interpolate<&PileSectionProps::EI1Top, &PileSectionProps::EI1Bot>(w, v, side);
    EI2[i] = interpolate<&PileSectionProps::EI2Top, &PileSectionProps::EI2Bot>(w, v, side);
  }
}
double SECTDIM1(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return per_section<double, &PileSectionProps::Dim1>(t, p, k, x);
}
double SECTDIM2(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return per_section<double, &PileSectionProps::Dim2>(t, p, k, x);
}
std::int32_t SECTSHP(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return per_section<std::int32_t, &PileSectionProps::Shape>(t, p, k, x);
}
double SECTE(const PileTables& t, std::int32_t p, std::int32_t k, double x) { return top_aux(t, p, k, x).ETop; }
std::int32_t SECTIDX1(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return top_aux(t, p, k, x).EiIndexZ;
}
std::int32_t SECTIDX2(const PileTables& t, std::int32_t p, std::int32_t k, double x) {
  return top_aux(t, p, k, x).EiIndexY;
}

}  // namespace pilecap
