// The run's own team of threads for all its parallel loops (the pile loop, the results
// writer, the plate solver), whose idle members sleep.
//
// An OpenMP runtime keeps the threads of a finished region spinning for a while before
// they sleep, unless the process was started with a passive wait policy, which a library
// cannot choose for the program that calls it. A run opens hundreds of short regions (two
// or more per Newton iteration, a few milliseconds each) with serial work between them,
// so a team that spins between them keeps every processor it asked for busy all run long.
// On a machine doing anything else those spinning threads take the processors that the
// next region and the other programs need, and asking for more threads made a run
// several times slower. The members of this team wait on a semaphore instead: a member
// with nothing to do uses no processor, and waking one costs a few microseconds against
// regions of milliseconds.
//
// The members are started when a loop first asks for them and live as long as the team
// (the run's Model owns one). Member 0 is always the calling thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <type_traits>
#include <vector>

namespace pilecap {

// The items [begin, end) that member t of n takes in a static loop over `items` items:
// contiguous blocks, the first items % n members one item more, as OpenMP's static
// schedule without a chunk size deals them.
struct TeamShare {
  std::int32_t begin = 0;
  std::int32_t end = 0;
};
TeamShare team_share(std::int32_t items, int n, int t);

// Seconds on a steady clock: wall times are the differences of two readings.
double wall_seconds();

// The processors this process may run on (its affinity mask), at least 1.
int available_processors();

// The kinds of parallel loop that run on a team.
enum class TeamLoop { piles, results, plate };

class WorkTeam {
 public:
  WorkTeam() = default;
  ~WorkTeam();
  WorkTeam(const WorkTeam&) = delete;
  WorkTeam& operator=(const WorkTeam&) = delete;

  // Runs body(t, n) on n members at once (t = 0 .. n-1, member 0 on the calling thread)
  // and returns when all have finished. A call with n of 1 or less, or from inside one of
  // this team's calls, runs body(0, 1) alone. The first exception a
  // member throws is thrown again here once every member has finished; a member that
  // cannot be started makes the call run on the members already there.
  template <class Body>
  void run(int n, Body&& body) {
    using B = std::remove_reference_t<Body>;
    run_erased(n, [](void* b, int t, int team) { (*static_cast<B*>(b))(t, team); }, &body);
  }

  // The size of the team that run(n, ...) will have now: n, or 1 where the call runs
  // alone, or fewer where members could not be started. Starts the members it needs.
  int size_for(int n);

  // The index t of the calling thread in the team's current call: a member's own index,
  // 0 on the caller or on a thread that is not a member.
  int member_index() const;

  // The members started so far, the calling thread not counted.
  std::size_t started() const { return members_.size(); }

  // The members' thread ids as the kernel numbers them (gettid), in member order.
  std::vector<long> member_tids() const;

  // Called by every loop on this team at the start of each of its chunks (a member's
  // share of piles, one pile of the results writer, one stretch of the plate solver),
  // on the thread that runs the chunk, and by the same loops run alone on the caller. A
  // throw from it is that chunk's failure. Empty in runs: tests set it to show that a
  // failing chunk ends its loop and reaches the thread that started it.
  std::function<void(TeamLoop loop, std::int32_t chunk)> chunk_probe;
  void enter_chunk(TeamLoop loop, std::int32_t chunk) const {
    if (chunk_probe) chunk_probe(loop, chunk);
  }

 private:
  using Fn = void (*)(void*, int, int);
  struct Member {
    std::binary_semaphore go{0};
    std::thread thread;
    std::atomic<long> tid{0};  // set by the member as it starts
  };

  void run_erased(int n, Fn fn, void* body);
  void work(Member& me, int t);  // a member's loop
  void call(int t) noexcept;     // one member's share of the current call, exceptions kept

  std::vector<std::unique_ptr<Member>> members_;  // member t at t - 1
  Fn fn_ = nullptr;
  void* body_ = nullptr;
  int team_ = 1;
  bool stopping_ = false;
  bool busy_ = false;  // a call is running: a call from inside it runs alone
  std::atomic<int> pending_{0};
  std::mutex errorLock_;
  std::exception_ptr error_;
};

}  // namespace pilecap
