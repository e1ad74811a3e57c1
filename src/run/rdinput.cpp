// Input data file: headers, defaults and the two title lines. The sections that
// follow the title lines are not read yet.
#include "common/status_messages.h"
#include "io/free_reader.h"
#include "run/headers.h"
#include "run/input_errors.h"
#include "run/stages.h"

namespace pilecap {

namespace {

// Reads one title line as 80 characters: shorter lines are blank-padded.
bool read_title(Model& m, std::int32_t& status, io::FreeReader& in, int n) {
  std::string line;
  if (!in.read_line(line)) {
    io::ReadError e;
    e.kind = io::ReadError::Kind::EndOfFile;
    e.file = m.files.name(5);
    e.line = in.line() + 1;
    input_read_error(m, status, e, "TITLE LINE " + std::to_string(n));
    return false;
  }
  line.resize(80, ' ');
  m.inputTitle.Line[static_cast<std::size_t>(n - 1)] = line;
  return true;
}

}  // namespace

void RDINPUT(Model& m, std::int32_t& status) {
  write_report_headers(m);

  m.runConstants.Pi = static_cast<double>(3.14159f);
  m.runConstants.TolDeflection = 1e-14;
  m.runConstants.TolDepth = 1e-6;
  m.runConstants.TolLoad = 1e-5;
  m.runMarker.EndText = "END ";

  auto in = io::FreeReader::open(m.files.name(5), m.files.name(5));
  if (!in) {
    m.fail(status, kStatusInputFile, {"    FILE " + m.files.name(5)});
    return;
  }
  if (!read_title(m, status, *in, 1)) return;
  if (!read_title(m, status, *in, 2)) return;

  auto& log = m.channels[10];
  log.write_line({});
  log.write_line(std::string(12, ' ') + m.inputTitle.Line[0]);
  log.write_line({});
  log.write_line({});
  log.write_line("     READING * TITLE AND VERSION");
}

}  // namespace pilecap
