// What a cap solution works with besides the model: the per-pile evaluation seam, the
// progress and stop-file access, and the storage of its parallel loops (one workspace
// per thread, one outcome and one force or tangent slot per pile), sized once and
// reused from iteration to iteration and from case to case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "pile/llp2d.h"
#include "pile/outcome.h"
#include "pile/piletrm.h"
#include "common/zeroed_vector.h"
#include "pile/workspace.h"

namespace pilecap {

struct Model;
class CapSolver;

// One pile's head forces and head tangent at a head displacement in cap axes. The
// run binds PILEHEAD and PILEKTAN; solver tests bind simple piles with known answers.
class PileEvaluator {
 public:
  virtual ~PileEvaluator() = default;
  virtual void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
                    PileOutcome& out) noexcept = 0;
  virtual void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
                       std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept = 0;
  // Plane analysis: f := the head forces (axial force times the axial factor, lateral
  // shear, head moment) of one pile of row p, in the row's axes, for the head
  // displacement u in the row's axes; T is the row's transfer (plane_head_transfer).
  // The run's row analysis unless a test binds its own.
  virtual void row(Model& m, std::int32_t p, double* f, const double* u, const Matrix3& T, PileWorkspace& ws,
                   PileOutcome& out) noexcept;
};

// The single-pile analysis of the run.
class RunPiles final : public PileEvaluator {
 public:
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
            PileOutcome& out) noexcept override;
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
               std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept override;
};

// The progress file and the stop-request file. `progress` receives the whole new
// content of the progress file (its lines, each ended by a newline); `stop` returns
// the value read from the stop-request file (1 asks the run to stop).
class RunFileAccess {
 public:
  virtual ~RunFileAccess() = default;
  virtual void progress(const Model& m, std::string_view text);
  virtual int stop(const Model& m);
  // The equivalent-stiffness file's whole text as the case loop reads it back at the
  // end of a stiffness point (recorders keep it; the run does nothing more).
  virtual void equivalent_stiffness(const Model&, std::string_view /*text*/) {}
};

// One pile workspace per thread. A workspace is a few hundred kilobytes of fixed arrays.
// The workspaces of one growth share one zeroed block in whole huge pages: built one
// by one, each in a page of its own, they cost about one page fault per 4 KB, and on a
// virtual machine those faults are slow and do not overlap between threads.
class ThreadWorkspaces {
 public:
  ThreadWorkspaces() = default;
  ThreadWorkspaces(const ThreadWorkspaces&) = delete;
  ThreadWorkspaces& operator=(const ThreadWorkspaces&) = delete;
  // Workspaces for threads 0 .. n-1 (those already there are kept).
  void ensure(std::size_t n);
  std::size_t size() const { return slots_.size(); }
  PileWorkspace& operator[](std::size_t t) { return *slots_[t]; }

 private:
  std::vector<ZeroedBlock> blocks_;
  std::vector<PileWorkspace*> slots_;
};

struct CapContext {
  PileEvaluator* piles = nullptr;  // nullptr: the run's single-pile analysis
  RunFileAccess* files = nullptr;  // nullptr: the run's files
  CapSolver* solvers = nullptr;    // nullptr: the run's cap solutions (CAPSOLV, CAPSOL2D)

  // Loop storage (grown by `prepare`, never shrunk).
  ThreadWorkspaces workspaces;            // one per thread
  std::vector<PileOutcome> outcomes;      // one per pile, pile p at p - 1
  std::vector<std::array<double, 6>> forceSlots;  // the plane uses the first three
  std::vector<Matrix6> tangentSlots;

  // Sizes the storage for `pileCount` piles and `threads` threads.
  void prepare(std::int32_t pileCount, std::int32_t threads);
  // The slot of the pile at index i (pile i + 1) for a loop that keeps `values` doubles a pile.
  double* slot(std::size_t i, std::size_t values) {
    return values <= 6 ? forceSlots[i].data() : tangentSlots[i].data();
  }
  PileEvaluator& evaluator();
  RunFileAccess& file_access();
  CapSolver& solver();
};

}  // namespace pilecap
