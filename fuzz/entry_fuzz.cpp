// libFuzzer harness of the whole engine entry: each input is the input data file of
// one run. The run directory lives in memory (/dev/shm when it exists) and holds a
// Names.dat naming every file after t.inp; IVARNO(7) runs as a host would call it.
// The engine must end every run with a status, never crash, hang or trip a sanitizer;
// status 99 (an internal error) is reported as a finding too.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pilecap/pilecap.h"

namespace {

const char* const kExt[] = {".echo", ".out",  ".sum",  ".plot", ".log", ".stat", ".detl", ".prog", ".gcrv",
                            ".s11",  ".s12",  ".s13",  ".stop", ".eqk", ".kmat", ".s25",  ".itr",  ".tzt",
                            ".cexp", ".etr",  ".s30",  ".mphi"};

namespace fs = std::filesystem;

// The run directory, made once with its Names.dat.
fs::path make_run_dir() {
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "pilecap-fuzz-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return {};
  std::ofstream names(fs::path(tmpl) / "Names.dat", std::ios::binary | std::ios::trunc);
  names << "PILECAP-HOST\n\n\n\nt.inp\n";
  for (const char* e : kExt) names << 't' << e << '\n';
  if (!names) return {};
  static fs::path made;
  made = tmpl;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(made, ignored);
  });
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = make_run_dir();
  if (dir.empty()) std::abort();
  {
    std::ofstream in(dir / "t.inp", std::ios::binary | std::ios::trunc);
    in.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The engine works in the current directory; libFuzzer's own paths are relative to
  // the one it was started in, so the run enters the run directory and leaves it.
  std::error_code ec;
  const fs::path before = fs::current_path(ec);
  fs::current_path(dir, ec);
  const std::int32_t status = IVARNO(7);
  fs::current_path(before, ec);
  if (status == 99) {
    std::fprintf(stderr, "pilecap-fuzz: status 99 (internal error)\n");
    std::abort();
  }
  return 0;
}
