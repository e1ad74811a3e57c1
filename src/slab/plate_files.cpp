// The plate program on files.
#include "slab/plate_files.h"

#include <unistd.h>

#include <memory>
#include <vector>

#include "io/channel.h"
#include "io/file_access.h"
#include "io/free_reader.h"

namespace pilecap {

namespace {

std::string trimmed(std::string s) {
  if (!s.empty() && s.back() == '\r') s.pop_back();
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

SlabRun file_failure(const std::string& what, const std::string& name, const std::string& why) {
  SlabRun run;
  run.outcome.kind = SlabOutcomeKind::model;
  run.outcome.message = what + " " + name + " cannot be opened: " + why;
  run.file_error = true;
  return run;
}

// One output file of the plate program: every line written through; the channel keeps the first
// failure.
struct OutFile {
  io::Channel out;
  SlabLineSink sink() {
    return [this](std::string_view line) {
      if (!out.failed()) out.write_line(line);
    };
  }
};

// The names file holds five names of a few hundred characters at most.
constexpr std::size_t kNamesFileLimit = std::size_t{1} << 16;

}  // namespace

bool WRSLNAM(const std::string& path, const PlateNames& names) {
  io::Channel out;
  if (!out.open_write(path, true, true)) return false;
  for (const std::string* n : {&names.keywords, &names.model, &names.report, &names.results, &names.log}) {
    std::string line = *n;
    if (line.size() < 75) line.resize(75, ' ');
    out.write_line(line);
  }
  return out.close();
}

std::optional<PlateNames> read_plate_names(const std::string& path) {
  // Only a regular file is read, and only as much as five names take.
  std::string error;
  const int fd = io::open_regular_read(path, error);
  if (fd < 0) return std::nullopt;
  bool failed = false;
  const std::string text = io::read_at_most(fd, kNamesFileLimit, &failed);
  ::close(fd);
  if (failed) return std::nullopt;
  std::vector<std::string> lines;
  for (std::size_t at = 0; lines.size() < 5 && at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(trimmed(text.substr(at, end - at)));
    at = end + 1;
  }
  if (lines.size() < 5) return std::nullopt;
  return PlateNames{lines[0], lines[1], lines[2], lines[3], lines[4]};
}

SlabRun SLABDRV_files(const std::string& names_file, const std::string& trace_name, PileSprings* piles,
                      std::int32_t pile_count, const SlabLineSink& console, const SlabDriverHooks& hooks) {
  const std::optional<PlateNames> names = read_plate_names(names_file);
  if (!names) return file_failure("the plate names file", names_file, "not five names in a regular file");
  std::string error;
  std::optional<io::FreeReader> input = io::FreeReader::open(names->model, names->model, &error);
  if (!input) return file_failure("the plate input file", names->model, error);
  OutFile report, results, log, trace;
  const std::pair<OutFile*, const std::string*> outputs[] = {
      {&report, &names->report}, {&results, &names->results}, {&log, &names->log}, {&trace, &trace_name}};
  for (const auto& [file, name] : outputs) {
    if (name->empty()) continue;
    if (!file->out.open_write(*name, true, true))
      return file_failure("the plate output file", *name, file->out.last_error());
  }
  PlateStreams streams;
  streams.report = report.sink();
  streams.results = results.sink();
  streams.log = log.sink();
  if (!trace_name.empty()) streams.trace = trace.sink();
  streams.console = console;
  SlabRun run = SLABDRV(*input, piles, pile_count, streams, hooks);
  for (const auto& [file, name] : outputs) {
    if (name->empty()) continue;
    if (!file->out.close() && !run.file_error && !run.stop_request) {
      // A file that cannot be written takes the place of what the plate said: its report is incomplete.
      run.outcome = SlabOutcome{};
      run.outcome.kind = SlabOutcomeKind::model;
      run.outcome.message = "the plate output file " + *name + " cannot be written: " + file->out.last_error();
      run.file_error = true;
    }
  }
  return run;
}

}  // namespace pilecap
