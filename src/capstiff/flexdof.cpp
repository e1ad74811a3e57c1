#include "capstiff/flexdof.h"

#include <cmath>
#include <string>

#include "capsol/flex_records.h"
#include "common/field_writers.h"
#include "common/model.h"
#include "io/format.h"

namespace pilecap {

namespace {

// The name of DOF p's load: plane DOF 3 is the moment Z.
const char* dof_load_name(std::int32_t p, std::int32_t analysisType) {
  static const char* const kNames[] = {"FORCE X", "FORCE Y", "FORCE Z", "MOMENT X", "MOMENT Y", "MOMENT Z"};
  if (analysisType == 2 && p == 3) return "MOMENT Z";
  return kNames[p - 1];
}

}  // namespace

void FLEXDOF(Model& m, std::int32_t /*mode*/, std::int32_t p, std::int32_t analysisType, std::int32_t levels,
             std::int32_t dof, const std::array<double, 6>& P, std::int32_t& skip) {
  skip = 0;
  const std::string name = dof_load_name(p, analysisType);
  const std::string digit = std::to_string(p);
  static const io::Format kHeading("(/,5X,A)");
  const std::string heading = "DOF   : " + digit + " (" + name + ")";
  for (int ch : {16, 18}) m.channels[ch].write(kHeading, {std::string_view(heading)});
  static const io::Format kDetail("(5X,A)");
  const std::string detail = "CAP FLEX., " + digit + ", " + name;
  m.channels[14].write(kDetail, {std::string_view(detail)});

  if (!(std::fabs(P[static_cast<std::size_t>(p - 1)]) < kFlexSkipFloor)) return;

  static const io::Format kSkipped("(/,'             DOF NOT CONSIDERED',' SINCE APPLIED FORCE AT CAP IS ZERO')");
  for (int ch : {16, 18}) m.channels[ch].write(kSkipped, {});
  static const io::Format kPoint("(6X,'DOF : ',I5,' POINT : ',I5)");
  for (std::int32_t l = 1; l <= levels; ++l) {
    m.channels[19].write(kPoint, {std::int64_t{p}, std::int64_t{l}});
    m.channels[19].write_line("    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO");
  }
  io::Channel& d = m.channels[14];
  for (std::int32_t l = 1; l <= levels; ++l) {
    write_unit_column(m, l, p, dof);
    WRBLNK(d, 5);
    WRINT(d, 5, -l);
    WRBLNK(d, 2);
    WRBLNK(d, 2);
    WRREAL(d, 18, 8, 0.0);
    WREOL(d);
  }
  skip = 1;
}

}  // namespace pilecap
