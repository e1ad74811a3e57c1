// The entry and the run driver.
#include <exception>
#include <filesystem>
#include <memory>
#include <new>

#include "run/runmain.h"

#include "cases/caseloop.h"
#include "common/status_messages.h"
#include "input/stages.h"
#include "pilecap/pilecap.h"

namespace pilecap {

namespace {

// Runs one stage; an exception ends the run with 99 and its text instead of
// leaving the engine.
template <class F>
void guarded(Model& m, std::int32_t& status, F&& stage) {
  try {
    stage();
  } catch (const std::exception& e) {
    m.fail(status, kStatusInternal, {std::string("    ") + e.what()});
  } catch (...) {
    m.fail(status, kStatusInternal, {"    unknown exception"});
  }
}

}  // namespace

void RUNMAIN(Model& m, std::int32_t& status) {
  status = 0;
  m.runControl.PhaseTime = wall_seconds();
  m.runControl.RunTime = wall_seconds();
  m.runControl.PhaseMark = 0.0;
  m.runControl.ParallelTime = 0.0;
  m.runControl.SerialTime = 0.0;
  m.runControl.PrintTime = 0.0;
  {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec).string();
    if (!cwd.empty() && cwd.back() != '/') cwd.push_back('/');
    m.workDir = cwd;
  }

  guarded(m, status, [&] { RDNAMES(m, status); });
  if (status == 0) guarded(m, status, [&] { RDINPUT(m, status); });

  m.runControl.ThreadsAvailable = available_processors();
  m.runControl.ThreadsUsedPhase = 1;
  m.runControl.ThreadsUsedRun = 1;

  if (status == 0) guarded(m, status, [&] { CNVUNIT(m, status); });
  if (status == 0) guarded(m, status, [&] { ECHOINP(m, status); });
  if (status == 0) {
    std::int32_t pyRequest = m.runControl.PyContext;
    m.runControl.PyContext = 0;
    m.runStatus.SolutionPass = 0;
    guarded(m, status, [&] { CASELOOP(m, pyRequest, status); });
  }

  m.runControl.RunTime = wall_seconds() - m.runControl.RunTime;
  guarded(m, status, [&] { ENDREP(m, status); });
  // Whatever happened, no file of the run stays open.
  m.channels.close_all();
}

}  // namespace pilecap

extern "C" PILECAP_EXPORT int32_t IVARNO(int32_t request) {
  if (request != 7) return 1;
  std::int32_t status = 0;
  try {
    auto model = std::make_unique<pilecap::Model>();
    pilecap::RUNMAIN(*model, status);
  } catch (...) {
    if (status == 0) status = pilecap::kStatusInternal;
  }
  return status;
}
