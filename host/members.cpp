// The host's account of the cases, combinations and estimation points that ended
// without their full results, read from the run's status report.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "io/file_access.h"

namespace pilecap::host {

namespace {

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

constexpr std::size_t kStatusReportLimit = std::size_t{16} << 20;

}  // namespace

MemberScan::MemberScan(const std::vector<std::string>& records) {
  // Record 11 names the status report.
  report_ = record_name(records, 11);
  before_ = stamp(report_);
}

MemberScan::Stamp MemberScan::stamp(const std::string& path) {
  Stamp f;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return f;
  f.exists = true;
  f.device = static_cast<std::uint64_t>(st.st_dev);
  f.inode = static_cast<std::uint64_t>(st.st_ino);
  f.size = static_cast<std::int64_t>(st.st_size);
  f.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return f;
}

MemberCount MemberScan::report(std::ostream& err) const {
  const Stamp after = stamp(report_);
  if (!after.exists || after == before_) return {};
  std::string error;
  const int fd = io::open_regular_read(report_, error);
  if (fd < 0) return {};
  const std::string text = io::read_at_most(fd, kStatusReportLimit);
  ::close(fd);
  for (const auto& line : unfinished_members(text)) err << "pilecap: " << line << "\n";
  err.flush();
  return count_members(text);
}

namespace {

// Reads a status report: the lines of `unfinished_members`, and the count of the cases and
// combinations analysed and of those among them with such a line.
struct ReportScan {
  std::vector<std::string> lines;
  MemberCount count;
};

ReportScan scan_report(const std::string& report) {
  ReportScan scan;
  std::vector<std::string>& found = scan.lines;
  // The member being read: analysed once it has a status line other than "skipped on
  // request", unfinished once one of its lines is listed.
  bool analysed = false, unfinished = false;
  auto close_member = [&] {
    if (analysed) ++scan.count.analysed;
    if (unfinished) ++scan.count.unfinished;
    analysed = unfinished = false;
  };
  std::string member;  // "load case 3"; empty outside a case or combination (envelopes)
  std::string point;   // the estimation point within it
  bool estimation = false;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trim(line);
    if (t.rfind("LOAD CASE ENV :", 0) == 0 || t.rfind("LOAD COMB. ENV :", 0) == 0) {
      close_member();
      member.clear();
      continue;
    }
    const bool isCase = t.rfind("LOAD CASE :", 0) == 0, isComb = t.rfind("LOAD COMB. :", 0) == 0;
    if (isCase || isComb) {
      close_member();
      member = (isCase ? "load case " : "load comb ") + trim(t.substr(t.find(':') + 1));
      point.clear();
      estimation = false;
      continue;
    }
    if (member.empty()) continue;
    int a = 0, b = 0;
    if (std::sscanf(t.c_str(), "STIFFNESS ESTIMATION, POINT :%d/%d", &a, &b) == 2) {
      point = "stiffness point " + std::to_string(a) + "/" + std::to_string(b);
      estimation = true;
      continue;
    }
    if (std::sscanf(t.c_str(), "STIFFNESS ESTIMATION, ITER :%d", &a) == 1) {
      const auto iteration = point.find(", iteration");
      if (iteration != std::string::npos) point.resize(iteration);
      point += ", iteration " + std::to_string(a);
      continue;
    }
    if (std::sscanf(t.c_str(), "DOF :%d POINT :%d", &a, &b) == 2) {
      point = "DOF " + std::to_string(a) + " point " + std::to_string(b);
      estimation = true;
      continue;
    }
    if (t == "ANALYSIS DUE TO TOTAL LOAD") {
      point = estimation ? "total load" : "";
      continue;
    }
    // A status line: its number, a blank and its text.
    const auto digits = t.find_first_not_of("0123456789");
    if (digits == 0 || digits > 9 || digits == std::string::npos || t[digits] != ' ') continue;
    const int code = std::stoi(t.substr(0, digits));
    const std::string text = trim(t.substr(digits + 1));
    if (code != 9) analysed = true;
    // Complete; not analysed on request (skip switch); a flexibility point with no load
    // along its DOF, which has nothing to solve.
    if (text == "ANALYSIS COMPLETED" || code == 9 || code == 5) continue;
    std::string outcome = std::to_string(code) + " " + text;
    if (code == 2) {
      const auto v = t.find("SOLUTION AT ");
      const auto pc = t.find('%');
      if (v != std::string::npos && pc != std::string::npos && pc > v + 12)
        outcome = "results for " + trim(t.substr(v + 12, pc - v - 12)) + " % of the total load";
    }
    found.push_back(member + (point.empty() ? "" : ", " + point) + ": " + outcome);
    unfinished = true;
  }
  close_member();
  return scan;
}

}  // namespace

std::vector<std::string> unfinished_members(const std::string& report) { return scan_report(report).lines; }

MemberCount count_members(const std::string& report) { return scan_report(report).count; }

}  // namespace pilecap::host
