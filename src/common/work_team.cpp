#include "common/work_team.h"

#include <omp.h>

#include <algorithm>
#include <system_error>

namespace pilecap {

namespace {
// The team whose member the current thread is running a body for, if any: a loop
// inside a member's body runs on that member alone.
thread_local const WorkTeam* tl_member_of = nullptr;

struct MemberMark {
  explicit MemberMark(const WorkTeam* t) : saved(tl_member_of) { tl_member_of = t; }
  ~MemberMark() { tl_member_of = saved; }
  const WorkTeam* saved;
};
}  // namespace

TeamShare team_share(std::int32_t items, int n, int t) {
  if (items <= 0 || n <= 0 || t < 0 || t >= n) return {};
  const std::int32_t q = items / n, r = items % n;
  const std::int32_t begin = t * q + (t < r ? t : r);
  return {begin, begin + q + (t < r ? 1 : 0)};
}

WorkTeam::~WorkTeam() {
  stopping_ = true;
  for (auto& m : members_) m->go.release();
  for (auto& m : members_) m->thread.join();
}

void WorkTeam::call(int t) noexcept {
  try {
    MemberMark mark(this);
    fn_(body_, t, team_);
  } catch (...) {
    std::lock_guard<std::mutex> lock(errorLock_);
    if (!error_) error_ = std::current_exception();
  }
}

void WorkTeam::work(Member& me, int t) {
  for (;;) {
    me.go.acquire();
    if (stopping_) return;
    call(t);
    // The last member to finish wakes the caller.
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
}

int WorkTeam::size_for(int n) {
  if (n <= 1 || tl_member_of != nullptr || omp_in_parallel()) return 1;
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
    MemberMark mark(this);
    fn(body, 0, 1);
    return;
  }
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
