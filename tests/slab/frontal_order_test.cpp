// The frontal solver gives the same bits as an elimination that sweeps the whole front once per pivot,
// whatever the thread count, with its workspace reused over solves of different models, and with its
// pivot rows spilled to the scratch file.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <random>

#include "slab/plate_fixture.h"

namespace pilecap {
namespace {

using slabtest::rect_mesh;

struct Solution {
  std::vector<double> x, reactions;
};

// One pivot at a time: the pivot row is copied, every other entry (j, k), j <= k, of the front loses
// (b(j) / pivot) * b(k) unless b(j) is 0, and the back-substitution sums the nonzero row entries in
// position order. This is the order of operations the printed results depend on.
Solution sweep_per_pivot(const PlateModel& m, const std::vector<double>& EK, const std::vector<double>& ER,
                         const std::vector<double>& prescribed) {
  const std::size_t ntotv = 6 * static_cast<std::size_t>(m.control.NPOIN);
  const std::size_t nevab = 6 * static_cast<std::size_t>(m.control.NNODE);
  std::vector<int> code(ntotv, 0), last(static_cast<std::size_t>(m.control.NPOIN) + 1, 0);
  std::vector<double> given(ntotv, 0.0);
  for (std::size_t j = 0; j < m.restraints.size(); ++j)
    for (std::size_t k = 0; k < 6; ++k) {
      const std::size_t d = static_cast<std::size_t>(m.restraints[j].node - 1) * 6 + k;
      code[d] = m.restraints[j].code[k];
      given[d] = prescribed[6 * j + k];
    }
  for (int e = 1; e <= m.control.NELEM; ++e)
    for (int i = 1; i <= m.control.NNODE; ++i) last[static_cast<std::size_t>(m.node(e, i))] = e;
  const std::size_t W = static_cast<std::size_t>(largest_front_width(m));
  std::vector<double> F(W * W, 0.0), rhs(W, 0.0);
  auto at = [&](std::size_t i, std::size_t j) -> double& { return F[std::min(i, j) * W + std::max(i, j)]; };
  std::vector<int> holder(W, -1), where(ntotv, -1);
  struct Rec {
    std::vector<double> row;
    double rhs;
    std::size_t p;
    std::size_t var;
  };
  std::vector<Rec> recs;
  std::size_t high = 0;
  std::vector<std::size_t> loc(nevab);
  for (int e = 1; e <= m.control.NELEM; ++e) {
    for (std::size_t a = 0; a < nevab; ++a) {
      const std::size_t var = static_cast<std::size_t>(m.node(e, static_cast<int>(a / 6 + 1)) - 1) * 6 + a % 6;
      if (where[var] < 0) {
        std::size_t s = 0;
        while (holder[s] >= 0) ++s;
        holder[s] = static_cast<int>(var);
        where[var] = static_cast<int>(s);
        high = std::max(high, s + 1);
      }
      loc[a] = static_cast<std::size_t>(where[var]);
    }
    const double* K = EK.data() + static_cast<std::size_t>(e - 1) * nevab * nevab;
    for (std::size_t b = 0; b < nevab; ++b)
      for (std::size_t a = 0; a <= b; ++a) at(loc[a], loc[b]) += K[b * nevab + a];
    for (std::size_t a = 0; a < nevab; ++a) rhs[loc[a]] += ER[static_cast<std::size_t>(e - 1) * nevab + a];
    for (std::size_t a = 0; a < nevab; ++a) {
      const int n = m.node(e, static_cast<int>(a / 6 + 1));
      const std::size_t var = static_cast<std::size_t>(n - 1) * 6 + a % 6;
      if (last[static_cast<std::size_t>(n)] != e || where[var] < 0) continue;
      const std::size_t p = static_cast<std::size_t>(where[var]);
      std::vector<double> b(high);
      for (std::size_t j = 0; j < high; ++j) b[j] = at(p, j);
      recs.push_back({b, rhs[p], p, var});
      if (code[var] == 1) {
        for (std::size_t j = 0; j < high; ++j)
          if (j != p) rhs[j] -= b[j] * given[var];
      } else {
        for (std::size_t j = 0; j < high; ++j) {
          if (j == p || b[j] == 0.0) continue;
          const double f = b[j] / b[p];
          for (std::size_t k = j; k < high; ++k) F[j * W + k] -= f * b[k];
          rhs[j] -= f * recs.back().rhs;
        }
      }
      for (std::size_t j = 0; j < high; ++j) at(p, j) = 0.0;
      rhs[p] = 0.0;
      holder[p] = -1;
      where[var] = -1;
      while (high > 0 && holder[high - 1] < 0) --high;
    }
  }
  Solution s{std::vector<double>(ntotv, 0.0), std::vector<double>(ntotv, 0.0)};
  std::vector<double> x(W, 0.0);
  for (std::size_t r = recs.size(); r-- > 0;) {
    const Rec& rec = recs[r];
    double sum = 0.0;
    if (code[rec.var] == 1) {
      x[rec.p] = given[rec.var];
      for (std::size_t j = 0; j < rec.row.size(); ++j)
        if (rec.row[j] != 0.0) sum += rec.row[j] * x[j];
      s.reactions[rec.var] = sum - rec.rhs;
    } else {
      for (std::size_t j = 0; j < rec.row.size(); ++j)
        if (j != rec.p && rec.row[j] != 0.0) sum += rec.row[j] * x[j];
      x[rec.p] = (rec.rhs - sum) / rec.row[rec.p];
    }
    s.x[rec.var] = x[rec.p];
  }
  return s;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct Problem {
  const char* what;
  PlateModel m;
  std::vector<double> EK, ER, prescribed;
  Solution expected;
};

// A real plate: its membrane, bending and drilling parts leave many exact zeros in the front.
Problem real_plate() {
  slabtest::HeldPlate h = slabtest::held_plate(8, 6, 8, 6, {3.0e3, 0.2, 0.5});
  EXPECT_TRUE(h.ok);
  Problem p{"plate 8 x 6, edge held, one prescribed deflection", std::move(h.m), std::move(h.EK), std::move(h.ER),
            {}, {}};
  p.prescribed.assign(6 * p.m.restraints.size(), 0.0);
  p.prescribed[6 * 3 + 2] = 0.01;
  return p;
}

// Dense element matrices with noise below the diagonal (ignored) and some exact zeros.
Problem random_plate() {
  Problem p{"random 6 x 5, nonsymmetric lower triangles", rect_mesh(6, 5, 6, 5, 8, {1.0, 0.3, 0.2}), {}, {}, {}, {}};
  PlateModel& m = p.m;
  for (int n : slabtest::nodes_where(m, [](double, double y) { return y == 0.0; })) slabtest::restrain(m, n, {3, 6});
  const std::size_t nevab = 48, nelem = static_cast<std::size_t>(m.control.NELEM);
  std::mt19937 gen(17);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  p.EK.assign(nevab * nevab * nelem, 0.0);
  p.ER.assign(nevab * nelem, 0.0);
  for (std::size_t e = 0; e < nelem; ++e) {
    double* K = p.EK.data() + e * nevab * nevab;
    for (std::size_t b = 0; b < nevab; ++b)
      for (std::size_t a = 0; a < nevab; ++a) {
        const bool zero = (a % 6 == 5 || b % 6 == 5) && a != b;  // drilling coupled to nothing
        K[b * nevab + a] = zero ? 0.0 : (a > b ? 50.0 * u(gen) : u(gen) + (a == b ? 60.0 : 0.0));
      }
    for (std::size_t a = 0; a < nevab; ++a) p.ER[e * nevab + a] = u(gen);
  }
  p.prescribed.assign(6 * m.restraints.size(), 0.0);
  p.prescribed[2] = -0.02;
  return p;
}

TEST(SLABFRNT, SameBitsForAnyThreadCountReuseAndSpill) {
  std::vector<Problem> problems;
  problems.push_back(real_plate());
  problems.push_back(random_plate());
  for (Problem& p : problems) p.expected = sweep_per_pivot(p.m, p.EK, p.ER, p.prescribed);

  struct Setting {
    std::int32_t threads;
    std::size_t memory_bound;  // bytes; small bounds send most pivot rows to the scratch file
  };
  const Setting settings[] = {{1, std::size_t{160} << 20}, {8, std::size_t{160} << 20}, {3, 4096}, {1, 1}};
  WorkTeam team;
  FrontalWorkspace reused;  // one workspace through every solve below, models alternating
  reused.team = &team;
  for (const Setting& s : settings)
      for (const Problem& p : problems) {
        SCOPED_TRACE(testing::Message() << p.what << ", " << s.threads << " threads, bound " << s.memory_bound);
        const std::size_t ntotv = 6 * static_cast<std::size_t>(p.m.control.NPOIN);
        std::vector<double> x(ntotv, 9.0), reactions(ntotv, 9.0);
        reused.threads = s.threads;
        reused.memory_bound = s.memory_bound;
        reused.parallel_work = 0.0;  // every group on the threads, however small
        FrontalStats stats;
        const SlabOutcome o = SLABFRNT(p.m, p.prescribed, x, p.ER, reactions, p.EK, {}, &stats, &reused);
        ASSERT_TRUE(o.ok()) << o.message;
        EXPECT_TRUE(same_bits(x, p.expected.x));
        EXPECT_TRUE(same_bits(reactions, p.expected.reactions));
        if (s.memory_bound < 300000)
          EXPECT_GT(stats.spilled_bytes, 0u);
        else
          EXPECT_EQ(stats.spilled_bytes, 0u);
      }
  // Without a workspace: the caller's thread, memory of its own.
  for (const Problem& p : problems) {
    std::vector<double> x(6 * static_cast<std::size_t>(p.m.control.NPOIN)), reactions(x.size());
    ASSERT_TRUE(SLABFRNT(p.m, p.prescribed, x, p.ER, reactions, p.EK, {}).ok());
    EXPECT_TRUE(same_bits(x, p.expected.x)) << p.what;
    EXPECT_TRUE(same_bits(reactions, p.expected.reactions)) << p.what;
  }
}

TEST(SLABFRNT, PivotStopInAGroupLeavesTheWorkspaceUsable) {
  Problem p = random_plate();
  p.expected = sweep_per_pivot(p.m, p.EK, p.ER, p.prescribed);
  std::vector<double> broken = p.EK;
  // Element 1's node 1, betay: no stiffness at all (a free zero pivot in the middle of a group).
  const std::size_t nevab = 48;
  for (std::size_t j = 0; j < nevab; ++j) broken[j * nevab + 4] = broken[4 * nevab + j] = 0.0;
  WorkTeam team;
  FrontalWorkspace reused;
  reused.team = &team;
  reused.threads = 4;
  reused.memory_bound = 1;
  reused.parallel_work = 0.0;
  const std::size_t ntotv = 6 * static_cast<std::size_t>(p.m.control.NPOIN);
  std::vector<double> x(ntotv), reactions(ntotv);
  const SlabOutcome o = SLABFRNT(p.m, p.prescribed, x, p.ER, reactions, broken, {}, nullptr, &reused);
  EXPECT_EQ(o.kind, SlabOutcomeKind::pivot);
  EXPECT_EQ(o.variable, 5);
  ASSERT_TRUE(SLABFRNT(p.m, p.prescribed, x, p.ER, reactions, p.EK, {}, nullptr, &reused).ok());
  EXPECT_TRUE(same_bits(x, p.expected.x));
  EXPECT_TRUE(same_bits(reactions, p.expected.reactions));
}

// A stretch that throws, on the caller's thread or a helper's, early or late in a group's two phases,
// ends the solve: the exception reaches the caller, no thread is left waiting for the group, and the
// workspace solves the next system as if nothing had happened.
TEST(SLABFRNT, AThrowingStretchEndsTheSolve) {
  Problem p = random_plate();
  p.expected = sweep_per_pivot(p.m, p.EK, p.ER, p.prescribed);
  WorkTeam team;
  FrontalWorkspace reused;
  reused.team = &team;
  reused.parallel_work = 0.0;
  const std::size_t ntotv = 6 * static_cast<std::size_t>(p.m.control.NPOIN);
  std::vector<double> x(ntotv), reactions(ntotv);
  for (int threads : {1, 3, 8}) {
    for (int failing : {1, 2, 7, 19}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, stretch " << failing);
      reused.threads = threads;
      std::atomic<int> calls{0};
      team.chunk_probe = [&](TeamLoop loop, std::int32_t) {
        EXPECT_EQ(loop, TeamLoop::plate);
        if (calls.fetch_add(1) + 1 == failing) throw std::runtime_error("stretch failed");
      };
      try {
        (void)SLABFRNT(p.m, p.prescribed, x, p.ER, reactions, p.EK, {}, nullptr, &reused);
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "stretch failed");
      }
      team.chunk_probe = nullptr;
      ASSERT_TRUE(SLABFRNT(p.m, p.prescribed, x, p.ER, reactions, p.EK, {}, nullptr, &reused).ok());
      EXPECT_TRUE(same_bits(x, p.expected.x));
      EXPECT_TRUE(same_bits(reactions, p.expected.reactions));
    }
  }
}

}  // namespace
}  // namespace pilecap
