// The seam through which piles act on the plate as springs at their head points, with stand-ins for
// tests and benchmarks. The run binds it to the single-pile analyses.
#pragma once

#include <cstdint>
#include <vector>

#include "common/work_team.h"
#include "slab/plate_model.h"

namespace pilecap {

struct PileCallResult {
  std::int32_t status = 0;      // the pile analysis's status word; not 0 = failed
  std::int32_t pile_state = 0;  // 0 fine, 4 axial solution, a failure otherwise (1 no closure)
};

struct PileTangentContext {
  std::int32_t iteration = 0;  // Newton iteration of the plate
  Vec6 head_increment{};       // last increment of the head, cap-axis components
};

// Per pile and element pass: tangent(p, dh, ...) first, then force(p, dh) at the same dh.
// dh holds cap-axis components at the head (C times the plate values there). The force is what the pile
// gives back to the cap (resisting) and the tangent its derivative with respect to dh: a linear pile of
// stiffness K returns F = -K dh and Kh = -K.
class PileSprings {
 public:
  virtual ~PileSprings() = default;
  virtual PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context,
                                 Mat6& Kh) = 0;
  virtual PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) = 0;
  // Threads one pass over the piles may use (the pass runs in the one pile loop, common/pile_loop.h).
  // Above 1, calls for different piles run at once, so the binding keeps one work area per thread
  // (pile_loop_thread picks it) and one outcome per pile.
  virtual std::int32_t pass_threads() const { return 1; }
  // The team whose members run a pass of more than one thread (none: the caller runs it).
  virtual WorkTeam* pass_team() const { return nullptr; }
  // After every pass over the piles, on the calling thread, with the pass's wall time: the binding
  // merges its per-pile outcomes in pile order.
  virtual void end_pass(double /*seconds*/) {}
};

// Linear stand-in: one stiffness matrix per pile (or one for all when a single matrix is given).
class LinearPileSprings : public PileSprings {
 public:
  explicit LinearPileSprings(std::vector<Mat6> stiffness) : stiffness_(std::move(stiffness)) {}
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context,
                         Mat6& Kh) override;
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override;

 private:
  const Mat6& matrix(std::int32_t pile) const;
  std::vector<Mat6> stiffness_;
};

// Softening stand-in, component by component: F_i = -k_i d_i / (1 + |d_i| / d0_i), exact tangent.
// Components with k_i = 0 carry nothing.
class SofteningPileSprings : public PileSprings {
 public:
  SofteningPileSprings(Vec6 k, Vec6 d0) : k_(k), d0_(d0) {}
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context,
                         Mat6& Kh) override;
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override;

 private:
  Vec6 k_;
  Vec6 d0_;
};

// Failing stand-in: acts like `inner`, but pile `failing_pile` returns the given status and pile state
// (from its force call, and from its tangent call when `in_tangent`).
class FailingPileSprings : public PileSprings {
 public:
  FailingPileSprings(PileSprings& inner, std::int32_t failing_pile, PileCallResult failure,
                     bool in_tangent = false)
      : inner_(inner), pile_(failing_pile), failure_(failure), in_tangent_(in_tangent) {}
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context,
                         Mat6& Kh) override;
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override;
  std::int32_t pass_threads() const override { return inner_.pass_threads(); }
  WorkTeam* pass_team() const override { return inner_.pass_team(); }
  void end_pass(double seconds) override { inner_.end_pass(seconds); }

 private:
  PileSprings& inner_;
  std::int32_t pile_;
  PileCallResult failure_;
  bool in_tangent_;
};

}  // namespace pilecap
