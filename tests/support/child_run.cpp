#include "support/child_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace pilecap::testing {

namespace {

ChildResult wait_with_deadline(pid_t pid, double seconds) {
  ChildResult r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int st = 0;
  struct rusage ru {};
  for (;;) {
    const pid_t got = ::wait4(pid, &st, WNOHANG, &ru);
    if (got == pid) break;
    if (got < 0) return r;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &st, 0, &ru);
      r.peakKb = ru.ru_maxrss;
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.peakKb = ru.ru_maxrss;
  if (WIFEXITED(st)) {
    r.finished = true;
    r.code = WEXITSTATUS(st);
  }
  return r;
}

}  // namespace

ChildResult run_in_child(const std::function<int()>& fn, double seconds) {
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) ::_exit(fn() & 0xff);
  return wait_with_deadline(pid, seconds);
}

ChildResult run_program(const std::vector<std::string>& argv, const std::string& outFile, double seconds,
                        int asUser) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    if (asUser >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(asUser)) != 0 || ::setuid(static_cast<uid_t>(asUser)) != 0))
      ::_exit(125);
    ::execv(args[0], args.data());
    ::_exit(126);
  }
  return wait_with_deadline(pid, seconds);
}

}  // namespace pilecap::testing
