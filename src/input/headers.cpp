#include "input/headers.h"

#include <array>
#include <filesystem>

#include "io/format.h"

namespace pilecap {

namespace {

// Name and extension as written: the extension runs from the last point of the final
// component, at most 6 characters.
void split_last(const std::filesystem::path& p, SplitName& s) {
  const std::string last = p.filename().string();
  const auto dot = last.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    s.name = last;
  } else {
    s.name = last.substr(0, dot);
    s.extension = last.substr(dot, 6);
  }
}

}  // namespace

SplitName split_file_name(const std::string& file) {
  SplitName s;
  std::filesystem::path p(file);
  const std::filesystem::path full = std::filesystem::absolute(p).lexically_normal();
  std::string dir = full.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  s.directory = dir;
  split_last(p, s);
  return s;
}

std::string date_line(const std::tm& t) {
  static const std::array<const char*, 12> months = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};
  static const io::Format fmt(
      R"((15X,"Date:  ",A,1X,I2.2,", ",I4,5X,"Time:  ",I2.2,":",I2.2,":",I2.2))");
  const int mon = (t.tm_mon >= 0 && t.tm_mon < 12) ? t.tm_mon : 0;
  return fmt.to_string({std::string_view(months[static_cast<std::size_t>(mon)]),
                        static_cast<std::int64_t>(t.tm_mday), static_cast<std::int64_t>(t.tm_year + 1900),
                        static_cast<std::int64_t>(t.tm_hour), static_cast<std::int64_t>(t.tm_min),
                        static_cast<std::int64_t>(t.tm_sec)});
}

void DATETIM(Model& m, const std::tm& now) {
  const std::string rule = "     " + std::string(73, '-');
  const std::string heading = std::string(26, ' ') + "Time and Date of Analysis";
  const std::string date = date_line(now);
  for (int ch : {10, 14, 16, 18, 32}) {
    auto& c = m.channels[ch];
    c.write_line(rule);
    c.write_line(heading);
    c.write_line(rule);
    c.write_line({});
    c.write_line(date);
  }
}

void write_report_headers(Model& m) {
  const SplitName input = split_file_name(m.files.name(5));
  // The output files are named without their directory, which needs no lookup.
  auto name_of = [&](int record) {
    SplitName s;
    split_last(std::filesystem::path(m.files.name(record)), s);
    return s.name + s.extension;
  };
  const std::array<std::string, 7> lines = {
      "     Path to file locations      : " + input.drive + input.directory,
      "     Name of input data file     : " + input.name + input.extension,
      "     Name of output echo file    : " + name_of(6),
      "     Name of output results file : " + name_of(7),
      "     Name of output summary file : " + name_of(8),
      "     Name of plot output file    : " + name_of(9),
      "     Name of runtime file        : " + name_of(10),
  };
  for (int ch : {16, 14, 32}) {
    auto& c = m.channels[ch];
    for (const auto& l : lines) c.write_line(l);
    c.write_line({});
    c.write_line({});
  }
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  DATETIM(m, local);
  m.channels[14].write_line({});
}

}  // namespace pilecap
