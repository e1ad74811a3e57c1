#include "support/input_run.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/run_files.h"
#include "input/stages.h"

namespace pilecap::testing {

TempDir::TempDir() {
  char tmpl[] = "/tmp/pilecap-input-XXXXXX";
  dir_ = mkdtemp(tmpl);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

namespace {

std::vector<std::string> file_lines(const std::string& p) {
  std::vector<std::string> out;
  std::ifstream in(p);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

}  // namespace

InputRun run_input(const std::string& input, Stages upto) {
  TempDir dir;
  InputRun r;
  r.model = std::make_unique<Model>();
  Model& m = *r.model;
  for (int k = 1; k <= 27; ++k) m.files.Record[static_cast<std::size_t>(k)] = dir.path("t.r" + std::to_string(k));
  m.files.Record[5] = input;
  m.workDir = dir.path("");
  m.files.Record[6] = dir.path("t.echo");
  m.files.Record[10] = dir.path("t.log");
  m.files.Record[24] = dir.path("t.cexp");
  std::int32_t status = 0;
  open_run_channel(m, status, 10);
  open_run_channel(m, status, 32);
  RDINPUT(m, status);
  if (status == 0 && upto != Stages::Read) CNVUNIT(m, status);
  if (status == 0 && upto == Stages::Echo) ECHOINP(m, status);
  m.channels.close_all();
  r.status = status;
  r.log = file_lines(dir.path("t.log"));
  r.echo = file_lines(dir.path("t.echo"));
  return r;
}

}  // namespace pilecap::testing
