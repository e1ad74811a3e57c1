// The plate program on files.
#include "slab/plate_files.h"

#include <fstream>
#include <memory>
#include <vector>

#include "io/free_reader.h"

namespace pilecap {

namespace {

std::string trimmed(std::string s) {
  if (!s.empty() && s.back() == '\r') s.pop_back();
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

SlabRun file_failure(const std::string& what, const std::string& name) {
  SlabRun run;
  run.outcome.kind = SlabOutcomeKind::model;
  run.outcome.message = what + " " + name + " cannot be opened";
  return run;
}

// One output file of the plate program: every line written through, the first failure kept.
struct OutFile {
  std::ofstream out;
  bool failed = false;
  SlabLineSink sink() {
    return [this](std::string_view line) {
      if (failed) return;
      out << line << '\n';
      failed = !out;
    };
  }
};

}  // namespace

bool WRSLNAM(const std::string& path, const PlateNames& names) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string* n : {&names.keywords, &names.model, &names.report, &names.results, &names.log}) {
    std::string line = *n;
    if (line.size() < 75) line.resize(75, ' ');
    out << line << '\n';
  }
  out.flush();
  return static_cast<bool>(out);
}

std::optional<PlateNames> read_plate_names(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; lines.size() < 5 && std::getline(in, line);) lines.push_back(trimmed(line));
  if (lines.size() < 5) return std::nullopt;
  return PlateNames{lines[0], lines[1], lines[2], lines[3], lines[4]};
}

SlabRun SLABDRV_files(const std::string& names_file, const std::string& trace_name, PileSprings* piles,
                      std::int32_t pile_count, const SlabLineSink& console, const SlabDriverHooks& hooks) {
  const std::optional<PlateNames> names = read_plate_names(names_file);
  if (!names) return file_failure("the plate names file", names_file);
  std::optional<io::FreeReader> input = io::FreeReader::open(names->model, names->model);
  if (!input) return file_failure("the plate input file", names->model);
  OutFile report, results, log, trace;
  const std::pair<OutFile*, const std::string*> outputs[] = {
      {&report, &names->report}, {&results, &names->results}, {&log, &names->log}, {&trace, &trace_name}};
  for (const auto& [file, name] : outputs) {
    if (name->empty()) continue;
    file->out.open(*name, std::ios::binary | std::ios::trunc);
    if (!file->out) return file_failure("the plate output file", *name);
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
    file->out.flush();
    if ((file->failed || !file->out) && run.outcome.ok()) {
      run.outcome.kind = SlabOutcomeKind::model;
      run.outcome.message = "the plate output file " + *name + " cannot be written";
    }
  }
  return run;
}

}  // namespace pilecap
