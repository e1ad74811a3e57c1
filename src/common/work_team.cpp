#include "common/work_team.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace pilecap {

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

TeamShare team_share(std::int32_t items, int n, int t) {
  if (items <= 0 || n <= 0 || t < 0 || t >= n) return {};
  const std::int32_t q = items / n, r = items % n;
  const std::int32_t begin = t * q + (t < r ? t : r);
  return {begin, begin + q + (t < r ? 1 : 0)};
}

int WorkTeam::member_index() const {
  const std::thread::id me = std::this_thread::get_id();
  for (std::size_t i = 0; i < members_.size(); ++i)
    if (members_[i]->thread.get_id() == me) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<long> WorkTeam::member_tids() const {
  std::vector<long> tids;
  for (const auto& m : members_) tids.push_back(m->tid.load(std::memory_order_acquire));
  return tids;
}

WorkTeam::~WorkTeam() {
  stopping_ = true;
  for (auto& m : members_) m->go.release();
  for (auto& m : members_) m->thread.join();
}

void WorkTeam::call(int t) noexcept {
  try {
    fn_(body_, t, team_);
  } catch (...) {
    std::lock_guard<std::mutex> lock(errorLock_);
    if (!error_) error_ = std::current_exception();
  }
}

void WorkTeam::work(Member& me, int t) {
  me.tid.store(static_cast<long>(gettid()), std::memory_order_release);
  for (;;) {
    me.go.acquire();
    if (stopping_) return;
    call(t);
    // The last member to finish wakes the caller.
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
}

int WorkTeam::size_for(int n) {
  if (n <= 1 || busy_) return 1;
  // A member that cannot be started leaves the call to those there are.
  while (members_.size() < static_cast<std::size_t>(n - 1)) {
    const int t = static_cast<int>(members_.size()) + 1;
    members_.push_back(std::make_unique<Member>());
    Member* m = members_.back().get();
    try {
      m->thread = std::thread([this, m, t] { work(*m, t); });
    } catch (const std::system_error&) {
      members_.pop_back();
      break;
    }
  }
  return std::min(n, static_cast<int>(members_.size()) + 1);
}

void WorkTeam::run_erased(int n, Fn fn, void* body) {
  n = size_for(n);
  if (n <= 1) {
    fn(body, 0, 1);
    return;
  }
  // A call from inside a member's body (busy_) runs on that member alone.
  struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
  } busy{busy_};
  busy_ = true;
  fn_ = fn;
  body_ = body;
  team_ = n;
  error_ = nullptr;
  pending_.store(n - 1, std::memory_order_relaxed);
  for (int t = 1; t < n; ++t) members_[static_cast<std::size_t>(t - 1)]->go.release();
  call(0);
  for (int left = pending_.load(std::memory_order_acquire); left != 0; left = pending_.load(std::memory_order_acquire))
    pending_.wait(left, std::memory_order_acquire);
  if (error_) {
    std::exception_ptr e = error_;
    error_ = nullptr;
    std::rethrow_exception(e);
  }
}

}  // namespace pilecap
