// A temporary run directory for end-to-end runs of the engine through the shared
// library's exported entry.
#pragma once

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"

namespace pilecap::testing {

namespace fs = std::filesystem;

// The engine as a host sees it: the shared library, opened once, its IVARNO looked up.
inline std::int32_t (*engine_entry())(std::int32_t) {
  static void* lib = dlopen(PILECAP_ENGINE_PATH, RTLD_NOW | RTLD_LOCAL);
  static auto fn = lib ? reinterpret_cast<std::int32_t (*)(std::int32_t)>(dlsym(lib, "IVARNO")) : nullptr;
  return fn;
}

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> lines_of(const fs::path& p) {
  std::vector<std::string> out;
  std::istringstream in(slurp(p));
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// Each line split into its blank-separated words.
inline std::vector<std::vector<std::string>> items_of(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& l : lines) {
    std::istringstream in(l);
    std::vector<std::string> v;
    for (std::string t; in >> t;) v.push_back(t);
    out.push_back(v);
  }
  return out;
}

inline void spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

inline int open_descriptors() {
  int n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Runs the pilecap program on an input (`pilecap run INPUT`, both streams into `out`);
// returns its exit status (-1 when it did not exit).
inline int run_host(const fs::path& input, std::string& out) {
  const std::string cmd = std::string(PILECAP_HOST_PATH) + " run " + input.string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) out += buf.data();
  const int rc = pclose(p);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Makes a fresh directory, enters it for the test and removes it afterwards.
class RunDir : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    char tmpl[] = "/tmp/pilecap-run-XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::current_path(dir_);
    ASSERT_NE(engine_entry(), nullptr) << dlerror();
  }
  void TearDown() override {
    fs::current_path(before_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Names.dat as the host writes it for input `t.inp`, with optional record changes.
  void write_names(std::map<int, std::string> changes = {}, const std::string& eol = "\n", int records = 27) {
    auto r = host::names_records("t.inp");
    for (auto& [k, v] : changes) r[static_cast<std::size_t>(k - 1)] = v;
    std::string text;
    for (int i = 0; i < records; ++i) text += r[static_cast<std::size_t>(i)] + eol;
    spit("Names.dat", text);
  }

  std::int32_t run(std::int32_t request = 7) { return engine_entry()(request); }

  fs::path dir_;
  fs::path before_;
};

}  // namespace pilecap::testing
