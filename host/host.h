// The pilecap command-line host: prepares a run directory, calls the engine,
// shows its progress and forwards Ctrl-C as a stop request.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pilecap::host {

inline constexpr int kUsageError = 64;
// The run ended with status 0 but some case or combination it analysed has no full results.
// No engine status uses it.
inline constexpr int kMembersWithoutResults = 65;
inline constexpr const char* kHostVersion = "PILECAP-HOST";

// The 27 records of a Names.dat the host writes for an input file named `input`
// (a bare file name): every other file is named after it.
std::vector<std::string> names_records(const std::string& input);

// Reads the records of an existing Names.dat (empty when it cannot be read).
std::vector<std::string> read_names_records(const std::string& path);

// The run's files as the host needs them (names relative to the run directory).
struct RunFiles {
  std::string progress;  // record 13
  std::string stop;      // record 18
  std::string log;       // record 10
};
// The progress, stop and log file names (records 13, 18, 10) of Names.dat records, each its `record_name`.
RunFiles run_files_from(const std::vector<std::string>& records);

// The file Names.dat record `record` (from 1) names as the engine reads it: cut at 256
// characters, trailing blanks dropped ("" when the record is missing or blank).
std::string record_name(const std::vector<std::string>& records, int record);

// The checks the engine makes of the run files before it opens any, made by the host in
// the run directory before it writes anything there (Names.dat, the stop-request file):
// 27 records; no two records, nor a record and Names.dat, reaching one file; the input
// and stop-request files regular files where they exist. 0 when they pass, else the
// status the engine would end with, and the reason on `err`.
int check_run_files(const std::vector<std::string>& records, std::ostream& err);

// One text for every case, combination or estimation point of a status report that
// ended other than "ANALYSIS COMPLETED": "load comb 1: 7 SINGULAR STIFFNESS MATRIX",
// "load case 3: results for 37.50 % of the total load", "load case 2, DOF 1 point 2: ...".
// Members skipped on request (9) and flexibility points without load along their DOF (5)
// are not listed, nor the envelopes' lines.
std::vector<std::string> unfinished_members(const std::string& report);

// The cases and combinations of a status report: how many were analysed (not skipped on
// request) and how many of them have a line among the `unfinished_members`.
struct MemberCount {
  int analysed = 0;
  int unfinished = 0;
};
MemberCount count_members(const std::string& report);

// The status report (Names.dat record 11) as it stands before a run; `report` then
// writes "pilecap: " and each of its `unfinished_members` to `err`, but only when the run
// wrote the file: a run that ends before its cases leaves an earlier run's report as it was.
// It returns the report's `count_members` (none for a report the run did not write).
class MemberScan {
 public:
  explicit MemberScan(const std::vector<std::string>& records);
  MemberCount report(std::ostream& err) const;

 private:
  struct Stamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stamp(const std::string& path);
  std::string report_;
  Stamp before_;
};

// The interrupt flag is written by a signal handler, which may run on any thread of
// the process (an engine thread too), and read by the polling thread.
static_assert(std::atomic<int>::is_always_lock_free, "the interrupt flag must be lock-free");

// Runs `engine` on a worker thread while it prints each new progress text to `out`,
// and writes 1 into the stop file once `interrupted` becomes non-zero. Returns the
// engine's status.
int wait_for_engine(const std::function<int()>& engine, const RunFiles& files, std::ostream& out,
                    const std::atomic<int>& interrupted, int poll_ms = 50);

// `pilecap --help` (or -h: `usage`, the files a run writes, the exit codes, the version) and
// `pilecap --version`: the text goes to `out` and the result is 0. Any other arguments: -1.
int answer_information_request(const std::vector<std::string>& args, const std::string& usage, std::ostream& out);

// The whole command: `pilecap run PATH`, or `pilecap --help` and `--version` (on `out`, 0). Usage
// errors go to `err` with 64. After a run that ends with a status other than 0, the end
// report's detail lines (from the runtime log) go to `err` before the status line on `out`;
// before them, the `unfinished_members` of the status report the run wrote, each after "pilecap: ".
// A run that ends 0 with such members ends with kMembersWithoutResults, its status line saying
// how many: "pilecap: status 0: ANALYSIS COMPLETED (2 OF 3 MEMBERS WITHOUT FULL RESULTS)". A run
// whose files fail `check_run_files` is not started: nothing is written, the status is the engine's.
int host_main(const std::vector<std::string>& args, const std::function<int()>& engine, std::ostream& out,
              std::ostream& err, const std::atomic<int>& interrupted);

}  // namespace pilecap::host
