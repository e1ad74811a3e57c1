#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/host.h"
#include "pilecap/pilecap.h"

namespace {

std::atomic<int> g_interrupted{0};

// The first Ctrl-C asks the engine to stop (the wait loop writes the stop file);
// a second one ends the host at once.
extern "C" void on_sigint(int) {
  if (g_interrupted.exchange(1) != 0) _exit(130);
}

}  // namespace

int main(int argc, char** argv) {
  struct sigaction sa {};
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  std::vector<std::string> args(argv + 1, argv + argc);
  return pilecap::host::host_main(args, [] { return static_cast<int>(IVARNO(7)); }, std::cout, std::cerr,
                                  g_interrupted);
}
