// RDINPUT: the input data file from its title lines to the end of the last section
// its options call for. Each present section's title line is echoed on the runtime
// log; nothing after the last section is read.
#include "common/status_messages.h"
#include "input/headers.h"
#include "input/input_errors.h"
#include "input/input_sections.h"
#include "input/stages.h"
#include "io/free_reader.h"

namespace pilecap {

namespace {

bool read_title(InputReader& r, Model& m, int n) {
  return r.text_line(m.inputTitle.Line[static_cast<std::size_t>(n - 1)], "TITLE LINE " + std::to_string(n));
}

// Reads a section's title line and echoes it; false when the file ended.
bool section_title(InputReader& r, int section) {
  r.begin_section(section);
  std::string title;
  if (!r.title_line(title, "SECTION " + std::to_string(section) + " TITLE LINE")) return false;
  r.model().channels[10].write_line("     READING " + title);
  return true;
}

bool read_sections(InputReader& r, Model& m) {
  InputLines at;
  const InputTables& in = m.input;
  const auto& o = in.Option;

  if (!section_title(r, 1) || !read_options(r)) return false;
  if (!section_title(r, 2) || !read_pile_cap(r)) return false;
  if (!section_title(r, 3) || !read_load_cases(r, at)) return false;
  if (!section_title(r, 4) || !read_load_combinations(r, at)) return false;
  if (!section_title(r, 5) || !read_dist_load_sets(r)) return false;
  if (!section_title(r, 6) || !read_pile_arrangement(r, at)) return false;
  if (!section_title(r, 7) || !read_property_sets(r, at)) return false;
  if (!section_title(r, 8) || !read_cross_sections(r, at)) return false;
  if (!section_title(r, 9) || !read_soil_layers(r)) return false;
  if (m.runControl.PyContext == 1 && (!section_title(r, 10) || !read_py_requests(r, at))) return false;
  if (m.runStatus.PySource == 1 && (!section_title(r, 11) || !read_user_py(r))) return false;
  if (!section_title(r, 12) || !read_pile_list(r, m.input.LsList, at.lsList, at.lsCountLine, "GENERATED L-S CURVES"))
    return false;
  if (m.runStatus.AnalysisType == 3) {
    if (!section_title(r, 13)) return false;
    if (!read_pile_list(r, m.input.TrList, at.trList, at.trCountLine, "GENERATED T-R CURVES")) return false;
  }
  if (m.runControl.AxialCurveInput == 1 &&
      (!section_title(r, 14) || !read_user_curves(r, m.input.userLs, "L-S CURVES", "DISPLACEMENT")))
    return false;
  if (m.runStatus.TorqueCurveInput == 1 &&
      (!section_title(r, 15) || !read_user_curves(r, m.input.userTr, "T-R CURVES", "ROTATION")))
    return false;
  if (m.generalOptions.MomentCurvatureOption > 0 && (!section_title(r, 16) || !read_moment_curvature(r)))
    return false;
  if (in.sections.Count >= 1 && (!section_title(r, 17) || !read_section_data(r, at))) return false;
  if (o[18] == 1 && (!section_title(r, 18) || !read_depth_factors(r))) return false;
  if (o[19] == 1) {
    if (!section_title(r, 19) || !read_soil_movement(r)) return false;
  } else {
    m.input.soilMovement.PointCount = 0;
  }
  if (o[20] == 1 && (!section_title(r, 20) || !read_export_options(r))) return false;

  return check_derived_counts(r, at) && check_references(r, at);
}

}  // namespace

void RDINPUT(Model& m, std::int32_t& status) {
  write_report_headers(m);

  m.runConstants.Pi = static_cast<double>(3.14159f);
  m.runConstants.TolDeflection = 1e-14;
  m.runConstants.TolDepth = 1e-6;
  m.runConstants.TolLoad = 1e-5;
  m.runMarker.EndText = "END ";

  const std::string file = m.files.name(5);
  auto in = io::FreeReader::open(file, file);
  if (!in) {
    m.fail(status, kStatusInputFile, {"    FILE " + file});
    return;
  }
  InputReader r(m, status, *in, file);
  m.inputSites.reserve(in->size());
  if (!read_title(r, m, 1) || !read_title(r, m, 2)) return;

  auto& log = m.channels[10];
  log.write_line({});
  log.write_line(std::string(12, ' ') + m.inputTitle.Line[0]);
  log.write_line({});
  log.write_line({});
  log.write_line("     READING * TITLE AND VERSION");

  read_sections(r, m);
  m.input.LastLineRead = in->line();
  // A status set while reading stands; nothing here clears it.
}

}  // namespace pilecap
