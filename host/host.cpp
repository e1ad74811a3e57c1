#include "host/host.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <sstream>
#include <thread>

#include "common/status_messages.h"

namespace pilecap::host {

namespace fs = std::filesystem;

namespace {

// Extension of the file each record names, in record order from 6.
struct Generated {
  int record;
  const char* ext;
};
constexpr Generated kGenerated[] = {
    {6, ".echo"}, {7, ".out"},  {8, ".sum"},  {9, ".plot"}, {10, ".log"},  {11, ".stat"}, {12, ".detl"},
    {13, ".prog"}, {14, ".gcrv"}, {15, ".s11"}, {16, ".s12"}, {17, ".s13"}, {18, ".stop"}, {19, ".eqk"},
    {20, ".kmat"}, {21, ".s25"}, {22, ".itr"}, {23, ".tzt"}, {24, ".cexp"}, {25, ".etr"}, {26, ".s30"},
    {27, ".mphi"},
};

std::string base_of(const std::string& input) {
  const fs::path p(input);
  return p.stem().string();
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string status_message(int status) {
  std::string msg;
  for (const auto& l : status_lines(status)) {
    const std::string t = trim(l);
    if (t.empty()) continue;
    if (!msg.empty()) msg += ' ';
    msg += t;
  }
  return msg;
}

// The detail lines the end report wrote under the status lines of `status` in the
// runtime log (file, line and item of an input error, the file a run file failed on),
// trimmed of their leading blanks; none when the log cannot be read or holds none.
std::vector<std::string> end_report_detail(const std::string& log, int status) {
  std::vector<std::string> lines;
  {
    std::istringstream in(read_all(log));
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
  }
  std::vector<std::string> head;
  for (const auto& l : status_lines(status)) head.push_back(" " + l);  // the writer's leading blank
  std::vector<std::string> detail;
  if (head.empty()) return detail;
  // The end report's block is the last one: status lines, detail lines, then the run's time.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i] != head[0] || i + head.size() > lines.size()) continue;
    if (!std::equal(head.begin(), head.end(), lines.begin() + static_cast<std::ptrdiff_t>(i))) continue;
    for (std::size_t k = i + head.size(); k < lines.size(); ++k) {
      if (lines[k].rfind("     Execution Time    :", 0) == 0) break;
      const std::string t = trim(lines[k]);
      if (!t.empty()) detail.push_back(t);
    }
    break;
  }
  return detail;
}

bool write_names(const std::string& path, const std::vector<std::string>& records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& r : records) out << r << '\n';
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

std::vector<std::string> names_records(const std::string& input) {
  std::vector<std::string> r(27);
  const std::string b = base_of(input);
  r[0] = kHostVersion;
  r[4] = input;
  for (const auto& g : kGenerated) r[static_cast<std::size_t>(g.record - 1)] = b + g.ext;
  return r;
}

std::vector<std::string> read_names_records(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> r;
  if (!in) return r;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.push_back(line);
  }
  return r;
}

RunFiles run_files_from(const std::vector<std::string>& records) {
  RunFiles f;
  auto at = [&](int rec) {
    if (static_cast<std::size_t>(rec) > records.size()) return std::string();
    std::string s = records[static_cast<std::size_t>(rec - 1)];
    if (s.size() > 256) s.resize(256);
    return trim(s);
  };
  f.progress = at(13);
  f.stop = at(18);
  f.log = at(10);
  return f;
}

int wait_for_engine(const std::function<int()>& engine, const RunFiles& files, std::ostream& out,
                    const volatile std::sig_atomic_t& interrupted, int poll_ms) {
  auto result = std::async(std::launch::async, engine);
  std::string shown;
  bool stop_sent = false;
  auto show_progress = [&] {
    if (files.progress.empty()) return;
    const std::string text = read_all(files.progress);
    if (!text.empty() && text != shown) {
      out << text;
      if (text.back() != '\n') out << '\n';
      out.flush();
      shown = text;
    }
  };
  while (result.wait_for(std::chrono::milliseconds(poll_ms)) != std::future_status::ready) {
    if (interrupted != 0 && !stop_sent && !files.stop.empty()) {
      std::ofstream stop(files.stop, std::ios::binary | std::ios::trunc);
      stop << "1\n";
      stop_sent = true;
    }
    show_progress();
  }
  const int status = result.get();
  show_progress();
  return status;
}

int host_main(const std::vector<std::string>& args, const std::function<int()>& engine, std::ostream& out,
              std::ostream& err, const volatile std::sig_atomic_t& interrupted) {
  constexpr const char* usage =
      "usage: pilecap run FILE|DIR\n"
      "  FILE  an input data file: Names.dat is written beside it, every output named after it\n"
      "  DIR   a directory holding a Names.dat, used as it is\n"
      "pilecap --help, pilecap -h: this text\n";
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << usage;
    out.flush();
    return 0;
  }
  if (args.size() != 2 || args[0] != "run") {
    err << usage;
    return kUsageError;
  }
  const fs::path target(args[1]);
  std::error_code ec;
  fs::path dir;
  std::vector<std::string> records;
  if (fs::is_directory(target, ec)) {
    dir = target;
    records = read_names_records((dir / "Names.dat").string());
    if (records.empty()) {
      err << "pilecap: " << (dir / "Names.dat").string() << ": no run-description file\n";
      return kUsageError;
    }
  } else {
    if (!fs::is_regular_file(target, ec)) {
      err << "pilecap: " << target.string() << ": no such input file\n";
      return kUsageError;
    }
    const std::string input = target.filename().string();
    if (input.size() > 256) {
      err << "pilecap: " << input << ": file name longer than 256 characters\n";
      return kUsageError;
    }
    const std::string b = base_of(input);
    for (const auto& g : kGenerated) {
      if (input == b + g.ext || input == "Names.dat") {
        err << "pilecap: " << input << ": the input must not carry the name of a file the run writes\n";
        return kUsageError;
      }
    }
    dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const fs::path names = dir / "Names.dat";
    if (fs::exists(names, ec)) {
      const auto old = read_names_records(names.string());
      if (old.empty() || trim(old[0]) != kHostVersion) {
        err << "pilecap: " << names.string() << " was not written by pilecap; refusing to replace it\n";
        return kUsageError;
      }
    }
    records = names_records(input);
    if (!write_names(names.string(), records)) {
      err << "pilecap: " << names.string() << ": cannot be written\n";
      return kUsageError;
    }
  }

  const fs::path before = fs::current_path(ec);
  fs::current_path(dir, ec);
  if (ec) {
    err << "pilecap: " << dir.string() << ": " << ec.message() << "\n";
    return kUsageError;
  }
  const RunFiles files = run_files_from(records);
  if (!files.stop.empty()) {
    std::ofstream stop(files.stop, std::ios::binary | std::ios::trunc);
  }
  const int status = wait_for_engine(engine, files, out, interrupted);
  if (status != 0 && !files.log.empty()) {
    const auto detail = end_report_detail(files.log, status);
    for (const auto& l : detail) err << "pilecap: " << l << "\n";
    err.flush();
  }
  out << "pilecap: status " << status << ": " << status_message(status);
  if (status != 0 && !files.log.empty()) out << " (see " << files.log << ")";
  out << "\n";
  out.flush();
  fs::current_path(before, ec);
  return status;
}

}  // namespace pilecap::host
