// Sections 10 to 20: p-y requests and user p-y curves, the lists of generated
// curves, user curves, moment-curvature data, depth factors, soil movement, export.
#include <charconv>
#include <limits>

#include "input/input_sections.h"

namespace pilecap {

namespace {

// Shortest text that reads back as the same value.
std::string real(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// What the second value of each point must satisfy: nothing (p-y points), strictly
// increasing (displacements, rotations), or strictly increasing from 0 (curvatures).
// The curve lookups interpolate between neighbours and divide by their difference.
enum class Abscissa { Free, Increasing, IncreasingFromZero };

bool points(InputReader& r, std::vector<CurvePoint>& v, int n, const std::string& w,
            Abscissa order = Abscissa::Free, const char* name = "") {
  v.assign(static_cast<std::size_t>(n > 0 ? n : 0), CurvePoint{});
  for (int j = 1; j <= n; ++j) {
    CurvePoint& p = v[static_cast<std::size_t>(j - 1)];
    const std::string wp = w + "POINT " + num(j);
    if (!r.record({&p.First, &p.Second}, wp + " (2 REALS)")) return false;
    if (order == Abscissa::Free) continue;
    if (j == 1) {
      if (order == Abscissa::IncreasingFromZero && !(p.Second >= 0.0))
        return r.refuse(r.line(), 2, wp + " " + name + " (0 OR MORE)", real(p.Second));
    } else if (!(p.Second > v[static_cast<std::size_t>(j - 2)].Second)) {
      return r.refuse(r.line(), 2, wp + " " + name + " (GREATER THAN AT POINT " + num(j - 1) + ")", real(p.Second));
    }
  }
  return true;
}

// A curve is interpolated between points: one point gives no segment.
bool at_least_two(InputReader& r, std::int32_t n, const std::string& what) {
  if (n >= 2) return true;
  return r.refuse(r.line(), 2, what + " (AT LEAST 2)", num(n));
}

// One block of moment-curvature curves: the tag and count record, then per curve the
// axial load, in section 17 a further real, the point-count record and the points.
bool mc_block(InputReader& r, MomentCurvatureSet& s, bool extra, const std::string& w) {
  if (!r.record({&s.Tag, &s.CurveCount}, w + "TAG AND NUMBER OF CURVES")) return false;
  if (!r.check_count(s.CurveCount, w + "NUMBER OF CURVES", 0, limits::MaxMomentCurvatureCurves, r.line(), 2))
    return false;
  s.Curve.assign(static_cast<std::size_t>(s.CurveCount), MomentCurvatureCurve{});
  for (int c = 1; c <= s.CurveCount; ++c) {
    MomentCurvatureCurve& k = s.Curve[static_cast<std::size_t>(c - 1)];
    const std::string wc = w + "CURVE " + num(c) + ", ";
    if (!r.record({&k.AxialLoad}, wc + "AXIAL LOAD")) return false;
    // The stiffness at an axial load blends the two levels around it.
    if (c >= 2 && !(k.AxialLoad > s.Curve[static_cast<std::size_t>(c - 2)].AxialLoad))
      return r.refuse(r.line(), 1, wc + "AXIAL LOAD (GREATER THAN THAT OF CURVE " + num(c - 1) + ")",
                      real(k.AxialLoad));
    if (extra && !r.record({&k.Extra}, wc + "FURTHER VALUE")) return false;
    if (!r.record({&k.Ignored, &k.PointCount}, wc + "NUMBER OF POINTS RECORD (2 INTEGERS)")) return false;
    if (!r.check_count(k.PointCount, wc + "NUMBER OF POINTS", 0, limits::MaxMomentCurvaturePoints, r.line(), 2))
      return false;
    if (!at_least_two(r, k.PointCount, wc + "NUMBER OF POINTS")) return false;
    if (!points(r, k.Point, k.PointCount, wc, Abscissa::IncreasingFromZero, "CURVATURE")) return false;
  }
  return true;
}

}  // namespace

bool read_py_requests(InputReader& r, InputLines& at) {
  PyOutputRequests& q = r.model().input.pyOutputRequests;
  if (!r.count(q.Count, "NUMBER OF P-Y CURVES TO PRINT", 0, limits::MaxPyRequests)) return false;
  q.Request.assign(static_cast<std::size_t>(q.Count), PyOutputRequest{});
  at.request.assign(static_cast<std::size_t>(q.Count), 0);
  for (int i = 1; i <= q.Count; ++i) {
    PyOutputRequest& p = q.Request[static_cast<std::size_t>(i - 1)];
    const std::string w = "P-Y CURVE TO PRINT " + num(i) + ", ";
    if (!r.record({&p.Pile, &p.Depth}, w + "PILE AND DEPTH")) return false;
    at.request[static_cast<std::size_t>(i - 1)] = r.line();
    if (!r.count(p.PointCount, w + "NUMBER OF DEFLECTIONS", 0, limits::MaxPyRequestPoints)) return false;
    if (p.PointCount > 0 && !r.reals(p.Deflections, p.PointCount, w + "DEFLECTIONS")) return false;
  }
  return true;
}

bool read_user_py(InputReader& r) {
  InputPyCurves& py = r.model().input.userPy;
  if (!r.count(py.Count, "NUMBER OF P-Y CURVE SETS", 0, limits::MaxUserPySets)) return false;
  py.Set.assign(static_cast<std::size_t>(py.Count), InputPySet{});
  for (int s = 1; s <= py.Count; ++s) {
    InputPySet& set = py.Set[static_cast<std::size_t>(s - 1)];
    const std::string w = "P-Y CURVE SET " + num(s) + ", ";
    if (!r.record({&set.Tag, &set.CurveCount}, w + "TAG AND NUMBER OF CURVES")) return false;
    if (!r.check_count(set.CurveCount, w + "NUMBER OF CURVES", 0, limits::MaxUserPyCurves, r.line(), 2)) return false;
    set.Curve.assign(static_cast<std::size_t>(set.CurveCount), InputPyCurve{});
    for (int c = 1; c <= set.CurveCount; ++c) {
      InputPyCurve& k = set.Curve[static_cast<std::size_t>(c - 1)];
      const std::string wc = w + "CURVE " + num(c) + ", ";
      if (!r.record({&k.Depth}, wc + "DEPTH")) return false;
      if (!r.count(k.PointCount, wc + "NUMBER OF POINTS", 0, limits::MaxUserPyPoints)) return false;
      if (!points(r, k.Point, k.PointCount, wc)) return false;
    }
  }
  return true;
}

bool read_pile_list(InputReader& r, std::vector<std::int32_t>& list, std::vector<int>& lines, int& countLine,
                    const char* name) {
  std::int32_t n = 0;
  if (!r.count(n, std::string("NUMBER OF ") + name, 0, limits::MaxListEntries)) return false;
  countLine = r.line();
  list.assign(static_cast<std::size_t>(n), 0);
  lines.assign(static_cast<std::size_t>(n), 0);
  for (int i = 1; i <= n; ++i) {
    if (!r.record({&list[static_cast<std::size_t>(i - 1)]}, std::string(name) + " " + num(i) + " (PILE NUMBER)"))
      return false;
    lines[static_cast<std::size_t>(i - 1)] = r.line();
  }
  return true;
}

bool read_user_curves(InputReader& r, InputCurves& curves, const char* name, const char* abscissa) {
  if (!r.count(curves.Count, std::string("NUMBER OF ") + name, 0, limits::MaxUserCurves)) return false;
  curves.Curve.assign(static_cast<std::size_t>(curves.Count), InputCurve{});
  for (int c = 1; c <= curves.Count; ++c) {
    InputCurve& k = curves.Curve[static_cast<std::size_t>(c - 1)];
    const std::string w = std::string(name) + " " + num(c) + ", ";
    if (!r.record({&k.Tag, &k.PointCount}, w + "TAG AND NUMBER OF POINTS")) return false;
    if (!r.check_count(k.PointCount, w + "NUMBER OF POINTS", 0, limits::MaxUserCurvePoints, r.line(), 2))
      return false;
    if (!at_least_two(r, k.PointCount, w + "NUMBER OF POINTS")) return false;
    if (!points(r, k.Point, k.PointCount, w, Abscissa::Increasing, abscissa)) return false;
  }
  return true;
}

bool read_moment_curvature(InputReader& r) {
  MomentCurvatureInput& mc = r.model().input.momentCurvature;
  if (!r.count(mc.Count, "NUMBER OF MOMENT-CURVATURE SETS", 0, limits::MaxMomentCurvatureSets)) return false;
  mc.Set.assign(static_cast<std::size_t>(mc.Count), MomentCurvatureSet{});
  for (int s = 1; s <= mc.Count; ++s)
    if (!mc_block(r, mc.Set[static_cast<std::size_t>(s - 1)], false, "MOMENT-CURVATURE SET " + num(s) + ", "))
      return false;
  return true;
}

bool read_section_data(InputReader& r, InputLines& at) {
  Model& m = r.model();
  SectionDataInput& sd = m.input.sectionData;
  if (!r.count(sd.Count, "NUMBER OF NONLINEAR SECTION ENTRIES", 0, limits::MaxSectionDataEntries)) return false;
  at.sectionDataCountLine = r.line();
  // Entry i belongs to cross section i: a missing entry would leave a section without its
  // sets, an extra one would describe a section that does not exist.
  if (sd.Count != m.input.sections.Count)
    return r.refuse(r.line(), 1,
                    "NUMBER OF NONLINEAR SECTION ENTRIES (ONE PER CROSS SECTION: " + num(m.input.sections.Count) + ")",
                    num(sd.Count));
  sd.Entry.assign(static_cast<std::size_t>(sd.Count), SectionDataEntry{});
  const int axes = m.runStatus.AnalysisType == 3 ? 2 : 1;
  for (int i = 1; i <= sd.Count; ++i)
    for (int a = 0; a < axes; ++a)
      if (!mc_block(r, sd.Entry[static_cast<std::size_t>(i - 1)].Axis[static_cast<std::size_t>(a)], true,
                    "NONLINEAR SECTION ENTRY " + num(i) + ", AXIS " + num(a + 1) + ", "))
        return false;
  return true;
}

bool read_depth_factors(InputReader& r) {
  DepthFactorSets& d = r.model().input.depthFactorSets;
  if (!r.count(d.SetCount, "NUMBER OF DEPTH-FACTOR SETS", 0, limits::MaxDepthFactorSets)) return false;
  d.Set.assign(static_cast<std::size_t>(d.SetCount), DepthFactorSet{});
  for (int s = 1; s <= d.SetCount; ++s) {
    DepthFactorSet& set = d.Set[static_cast<std::size_t>(s - 1)];
    const std::string w = "DEPTH-FACTOR SET " + num(s) + ", ";
    if (!r.record({&set.Tag, &set.PointCount}, w + "TAG AND NUMBER OF POINTS")) return false;
    if (!r.check_count(set.PointCount, w + "NUMBER OF POINTS", 0, limits::MaxDepthFactorPoints, r.line(), 2))
      return false;
    const auto n = static_cast<std::size_t>(set.PointCount);
    set.Depth.assign(n, 0.0);
    set.PFactor.assign(n, 0.0);
    set.YFactor.assign(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
      const std::string point = w + "POINT " + num(static_cast<long long>(j) + 1);
      if (!r.record({&set.Depth[j], &set.PFactor[j], &set.YFactor[j]}, point + " (DEPTH, P, Y)")) return false;
      // The soil criteria divide the deflection by this multiplier.
      if (!(set.YFactor[j] >= limits::MinYMultiplier))
        return r.refuse(r.line(), 3, point + " Y-MULTIPLIER (" + limits::MinYMultiplierText + " OR MORE)",
                        real_num(set.YFactor[j]));
    }
  }
  return true;
}

bool read_soil_movement(InputReader& r) {
  SoilMovement& s = r.model().input.soilMovement;
  if (!r.count(s.PointCount, "NUMBER OF SOIL MOVEMENT POINTS", 0, limits::MaxMovementPoints)) return false;
  const auto n = static_cast<std::size_t>(s.PointCount);
  s.Depth.assign(n, 0.0);
  s.MoveY.assign(n, 0.0);
  s.MoveZ.assign(n, 0.0);
  for (std::size_t j = 0; j < n; ++j)
    if (!r.record({&s.Depth[j], &s.MoveY[j], &s.MoveZ[j]},
                  "SOIL MOVEMENT POINT " + num(static_cast<long long>(j) + 1) + " (DEPTH, MOVE Y, MOVE Z)"))
      return false;
  s.InputMoveY = s.MoveY;
  s.InputMoveZ = s.MoveZ;
  return true;
}

bool read_export_options(InputReader& r) {
  CurveExport& e = r.model().input.curveExport;
  if (!r.record({&e.Steps, &e.DeflectionOption, &e.SecondOption}, "EXPORT OPTIONS (3 INTEGERS)")) return false;
  // Every pile is cut into this many steps, and the stations count one more; each step
  // writes a block of lines per pile, so their number is a capacity.
  if (e.Steps < 1) return r.refuse(r.line(), 1, "EXPORT STEPS (1 OR MORE)", num(e.Steps));
  if (!r.check_count(e.Steps, "EXPORT STEPS", 1, limits::MaxExportSteps, r.line(), 1)) return false;
  auto list = [&](std::int32_t& count, std::vector<double>& v, const char* name, bool increasing) {
    if (!r.count(count, std::string("NUMBER OF ") + name, 0, limits::MaxExportValues)) return false;
    v.assign(static_cast<std::size_t>(count), 0.0);
    for (int j = 1; j <= count; ++j) {
      const auto at = static_cast<std::size_t>(j - 1);
      const std::string what = std::string(name) + " " + num(j);
      if (!r.record({&v[at]}, what)) return false;
      // Two equal deflections would make a curve segment of zero width.
      if (increasing && j > 1 && !(v[at] > v[at - 1]))
        return r.refuse(r.line(), 1, what + " (GREATER THAN THE ONE BEFORE)", real_num(v[at]));
    }
    return true;
  };
  if (e.DeflectionOption == 1 && !list(e.DeflectionCount, e.Deflections, "EXPORT DEFLECTIONS", true)) return false;
  if (e.SecondOption == 1 && !list(e.SecondCount, e.SecondValues, "SECOND EXPORT VALUES", false)) return false;
  return true;
}

}  // namespace pilecap
