#include "host/host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <sstream>
#include <thread>

#include "common/file_identity.h"
#include "common/status_messages.h"
#include "io/file_access.h"
#include "pilecap/pilecap.h"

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

// Reads a regular file, at most `limit` bytes; a device or FIFO (a progress file
// named /dev/zero) reads as nothing, and the open never blocks.
std::string read_regular(const std::string& path, std::size_t limit) {
  std::string error;
  const int fd = io::open_regular_read(path, error);
  if (fd < 0) return {};
  std::string text = io::read_at_most(fd, limit);
  ::close(fd);
  return text;
}

// The last `limit` bytes of a regular file (the end report stands at the end of a log
// that can be long).
std::string read_tail(const std::string& path, std::size_t limit) {
  std::string error;
  const int fd = io::open_regular_read(path, error);
  if (fd < 0) return {};
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > limit)
    ::lseek(fd, static_cast<off_t>(static_cast<std::size_t>(st.st_size) - limit), SEEK_SET);
  std::string text = io::read_at_most(fd, limit);
  ::close(fd);
  return text;
}

constexpr std::size_t kProgressLimit = 64 * 1024;
constexpr std::size_t kLogTailLimit = std::size_t{1} << 20;
constexpr std::size_t kNamesLimit = std::size_t{1} << 20;

// Rewrites the stop-request file with `text` when it is a regular file or missing;
// any other file type is left alone (opening a FIFO would block the host).
void rewrite_stop(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0 && !text.empty()) {
    [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
  }
  ::close(fd);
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
    std::istringstream in(read_tail(log, kLogTailLimit));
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

// "pilecap: Names.dat records 5 and 18 name one file: ..." (or "Names.dat and its record 18 ...")
// when two records, or a record and Names.dat, reach one file; "" when each has its own.
std::string shared_file_line(const std::vector<std::string>& records) {
  std::vector<std::string> names{"Names.dat"};
  std::vector<int> numbers{0};
  for (int rec = 5; rec <= 27; ++rec) {
    std::string name = record_name(records, rec);
    if (name.empty()) continue;
    names.push_back(std::move(name));
    numbers.push_back(rec);
  }
  const auto shared = first_shared_file(names);
  if (!shared) return {};
  const std::size_t e = shared->first, k = shared->second;
  return "pilecap: " + std::string(numbers[e] == 0 ? "Names.dat and its record " : "Names.dat records ") +
         (numbers[e] == 0 ? "" : std::to_string(numbers[e]) + " and ") + std::to_string(numbers[k]) +
         " name one file: " + (names[e] == names[k] ? names[k] : names[e] + ", " + names[k]) + "\n";
}

// The run's end report cannot be read from its runtime log (none was created or written by this run,
// or it is a device), so the log cannot say why the run failed: name what the engine refuses before
// it writes, two records (or a record and Names.dat) reaching one file, else the first file, in the
// engine's order of opening, that cannot be written.
void explain_without_log(const std::vector<std::string>& records, const RunFiles& files, bool device,
                         bool stale, std::ostream& err) {
  auto name_of = [&](int rec) { return record_name(records, rec); };
  err << shared_file_line(records);
  if (device) {
    err << "pilecap: Names.dat record 10: the runtime log " << files.log
        << " is not a regular file: the end report cannot be read from it\n";
    return;
  }
  for (int rec : {6, 7, 8, 9, 10, 11, 12, 14, 22, 23, 25, 26}) {
    const std::string name = name_of(rec);
    if (name.empty()) continue;
    std::error_code ec;
    const bool exists = fs::exists(name, ec);
    fs::path dir = fs::path(name).parent_path();
    if (dir.empty()) dir = ".";
    const int rc = exists ? ::access(name.c_str(), W_OK) : ::access(dir.c_str(), W_OK | X_OK);
    if (rc != 0) {
      err << "pilecap: Names.dat record " << rec << ": " << name << ": cannot be written: "
          << std::strerror(errno) << "\n";
      break;
    }
  }
  err << "pilecap: the runtime log " << (files.log.empty() ? std::string("(no name)") : files.log)
      << (stale ? " was not written by this run\n" : " was not created\n");
}

// What identifies the contents of a file: a log that keeps all of it through a run is an earlier
// run's, and its end report says nothing of this one.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;  // nanoseconds
  bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const std::string& path) {
  FileStamp s;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return s;
}

// What each file of a run named after its input is for, in the order a reader needs them;
// every generated name of kGenerated has a line.
struct FilePurpose {
  const char* ext;
  const char* purpose;
};
constexpr FilePurpose kFilePurposes[] = {
    {".sum", "summary: read this first (cap load and displacement, pile-top tables, extremes, case list)"},
    {".stat", "status report: success or failure of each case and combination"},
    {".out", "results: the full tables of every case, combination and envelope"},
    {".echo", "the input as read: check units, angles, soil and curves here"},
    {".log", "runtime log: progress, warnings and the end report with the status"},
    {".detl", "detail report: per-pile tables in internal units"},
    {".plot", "plot output: curve tables for plotting (may be empty)"},
    {".gcrv", "generated load-settlement and torque-rotation curves (may be empty)"},
    {".eqk", "equivalent-stiffness work file: the last case, springs of stiffness points"},
    {".kmat", "stiffness matrices of stiffness estimation (may be empty)"},
    {".itr", "iteration trace of the cap solutions"},
    {".tzt", "walk of the generated load-settlement curves (may be empty)"},
    {".etr", "estimation trace (may be empty)"},
    {".cexp", "curve and pile-data export, option 20 (may be empty)"},
    {".prog", "progress: the last milestone"},
    {".stop", "stop request: 1 asks the run to stop"},
    {".mphi", "moment-curvature text read by the echo (may be empty)"},
    {".s11", "scratch of flexibility estimation (only then created)"},
    {".s12", "scratch of flexibility estimation (only then created)"},
    {".s13", "scratch of the pile results"},
    {".s25", "scratch of the warnings of parallel loops (may be empty)"},
    {".s30", "scratch of the case summary, appended to B.sum"},
};

// The text of `pilecap --help`: the usage, the files a run writes, the exit codes and
// the version.
std::string help_text(const std::string& usage) {
  std::ostringstream t;
  t << usage << "pilecap --version: the version\n"
    << "\nA run of FILE writes, beside it, Names.dat and these files (B is FILE's name without its last\n"
    << "extension; docs/outputs.md describes each):\n";
  for (const auto& f : kFilePurposes) {
    std::string name = std::string("  B") + f.ext;
    name.resize(10, ' ');
    t << name << f.purpose << "\n";
  }
  t << "\nExit codes (the last line printed names the status and its message):\n"
    << "  0        analysis completed\n"
    << "  1-99     the engine's status (README.md, \"Status codes\"): among them 3 and 13 a pile below the\n"
    << "           deepest soil layer, 4 stopped by Ctrl-C, 22-37 soil and curve data, 38 flexible cap,\n"
    << "           90-95 run files and input errors (file, line and item on standard error), 96 solution\n"
    << "           controls, 97 option not available, 98 soil default missing, 99 internal error\n"
    << "  64       usage error: nothing was run\n"
    << "  65       status 0, but cases or combinations analysed ended without their full results: each\n"
    << "           is listed on standard error, the last line says how many (2 OF 3 MEMBERS ...)\n"
    << "  130      a second Ctrl-C ended the program at once\n"
    << "\npilecap " << PILECAP_VERSION << "\n";
  return t.str();
}

}  // namespace

int answer_information_request(const std::vector<std::string>& args, const std::string& usage, std::ostream& out) {
  if (args.size() != 1) return -1;
  if (args[0] == "--help" || args[0] == "-h")
    out << help_text(usage);
  else if (args[0] == "--version")
    out << "pilecap " << PILECAP_VERSION << "\n";
  else
    return -1;
  out.flush();
  return 0;
}

std::vector<std::string> names_records(const std::string& input) {
  std::vector<std::string> r(27);
  const std::string b = base_of(input);
  r[0] = kHostVersion;
  r[4] = input;
  for (const auto& g : kGenerated) r[static_cast<std::size_t>(g.record - 1)] = b + g.ext;
  return r;
}

std::vector<std::string> read_names_records(const std::string& path) {
  std::vector<std::string> r;
  std::istringstream in(read_regular(path, kNamesLimit));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.push_back(line);
  }
  return r;
}

std::string record_name(const std::vector<std::string>& records, int record) {
  if (record < 1 || static_cast<std::size_t>(record) > records.size()) return {};
  std::string s = records[static_cast<std::size_t>(record - 1)];
  if (s.size() > 256) s.resize(256);
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

RunFiles run_files_from(const std::vector<std::string>& records) {
  RunFiles f;
  f.progress = record_name(records, 13);
  f.stop = record_name(records, 18);
  f.log = record_name(records, 10);
  return f;
}

int check_run_files(const std::vector<std::string>& records, std::ostream& err) {
  if (records.size() < 27) {
    err << "pilecap: Names.dat holds " << records.size() << " records, 27 are needed\n";
    return kStatusNamesFile;
  }
  if (const std::string shared = shared_file_line(records); !shared.empty()) {
    err << shared;
    return kStatusRunFile;
  }
  // A device or FIFO in place of a file the run reads would block it or never end.
  const std::string input = record_name(records, 5), stop = record_name(records, 18);
  if (!input.empty() && io::exists_not_regular(input)) {
    err << "pilecap: Names.dat record 5: the input file " << input << " is not a regular file\n";
    return kStatusInputFile;
  }
  if (!stop.empty() && io::exists_not_regular(stop)) {
    err << "pilecap: Names.dat record 18: the stop-request file " << stop << " is not a regular file\n";
    return kStatusRunFile;
  }
  return 0;
}

int wait_for_engine(const std::function<int()>& engine, const RunFiles& files, std::ostream& out,
                    const std::atomic<int>& interrupted, int poll_ms) {
  auto result = std::async(std::launch::async, engine);
  std::string shown;
  bool stop_sent = false;
  auto show_progress = [&] {
    if (files.progress.empty()) return;
    const std::string text = read_regular(files.progress, kProgressLimit);
    if (!text.empty() && text != shown) {
      out << text;
      if (text.back() != '\n') out << '\n';
      out.flush();
      shown = text;
    }
  };
  while (result.wait_for(std::chrono::milliseconds(poll_ms)) != std::future_status::ready) {
    if (interrupted.load() != 0 && !stop_sent && !files.stop.empty()) {
      rewrite_stop(files.stop, "1\n");
      stop_sent = true;
    }
    show_progress();
  }
  const int status = result.get();
  show_progress();
  return status;
}

int host_main(const std::vector<std::string>& args, const std::function<int()>& engine, std::ostream& out,
              std::ostream& err, const std::atomic<int>& interrupted) {
  constexpr const char* usage =
      "usage: pilecap run FILE|DIR\n"
      "  FILE  an input data file: Names.dat is written beside it, every output named after it\n"
      "  DIR   a directory holding a Names.dat, used as it is\n"
      "pilecap --help, pilecap -h: this text\n";
  if (const int rc = answer_information_request(args, usage, out); rc >= 0) return rc;
  if (args.size() != 2 || args[0] != "run") {
    err << usage;
    return kUsageError;
  }
  const fs::path target(args[1]);
  std::error_code ec;
  fs::path dir;
  std::vector<std::string> records;
  bool write_names_file = false;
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
    write_names_file = true;
  }

  const fs::path before = fs::current_path(ec);
  fs::current_path(dir, ec);
  if (ec) {
    err << "pilecap: " << dir.string() << ": " << ec.message() << "\n";
    return kUsageError;
  }
  struct BackTo {
    fs::path dir;
    ~BackTo() {
      std::error_code e;
      fs::current_path(dir, e);
    }
  } back{before};

  // Names.dat and the stop-request file are written only once the files pass the engine's own
  // checks: an emptied stop file that is also the input would lose the user's data.
  if (const int refused = check_run_files(records, err); refused != 0) {
    err.flush();
    out << "pilecap: status " << refused << ": " << status_message(refused) << "\n";
    out.flush();
    return refused;
  }
  if (write_names_file && !write_names("Names.dat", records)) {
    err << "pilecap: " << (dir / "Names.dat").string() << ": cannot be written\n";
    return kUsageError;
  }
  const RunFiles files = run_files_from(records);
  if (!files.stop.empty()) rewrite_stop(files.stop, {});
  const MemberScan scan(records);
  const FileStamp logBefore = stamp_of(files.log);
  const int status = wait_for_engine(engine, files, out, interrupted);
  const MemberCount members = scan.report(err);
  const FileStamp logAfter = stamp_of(files.log);
  const bool stale = logAfter.exists && logAfter == logBefore;
  // Only a regular log holds the end report (a device such as /dev/full swallows it).
  const bool device = logAfter.exists && io::exists_not_regular(files.log);
  const bool have_log = logAfter.exists && !stale && !device;
  if (status != 0 && have_log) {
    const auto detail = end_report_detail(files.log, status);
    for (const auto& l : detail) err << "pilecap: " << l << "\n";
    err.flush();
  }
  // The engine's status stays 0 when cases fail (its callers rely on it); a script running the
  // host needs to tell such a run from a complete one.
  const bool unfinished = status == 0 && members.unfinished > 0;
  out << "pilecap: status " << status << ": " << status_message(status);
  if (unfinished)
    out << " (" << members.unfinished << " OF " << members.analysed << " MEMBERS WITHOUT FULL RESULTS)";
  if (status != 0 && have_log) out << " (see " << files.log << ")";
  out << "\n";
  out.flush();
  if (status != 0 && !have_log) explain_without_log(records, files, device, stale, err);
  return unfinished ? kMembersWithoutResults : status;
}

}  // namespace pilecap::host
