#include "common/model.h"

namespace pilecap {

std::string RunFileNames::name(int record) const {
  if (record < 1 || record >= static_cast<int>(Record.size())) return {};
  const std::string& r = Record[static_cast<std::size_t>(record)];
  const auto end = r.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : r.substr(0, end + 1);
}

void Model::fail(std::int32_t& status, std::int32_t code, std::vector<std::string> detail) {
  if (status != 0) return;
  status = code;
  error.code = code;
  error.detail = std::move(detail);
}

void set_item_controls(Model& m, const ItemControls& k) {
  RunControl& rc = m.runControl;
  rc.LoadCycles = static_cast<double>(k.LoadCycles);
  rc.LoadingOption = k.LoadingOption;
  rc.RequestedThreads = k.RequestedThreads;
  rc.AbsTestSwitch = k.AbsTestSwitch;
  rc.AbsLimitTranslation = k.AbsLimitTranslation;
  rc.AbsLimitRotation = k.AbsLimitRotation;
  rc.AxialDistSwitch = k.AxialDistSwitch;
  rc.EiUpdateOrder = k.EiUpdateOrder;
  SolutionControl& sc = m.solutionControl;
  sc.Tolerance = k.Tolerance;
  sc.PileTolerance = k.PileTolerance;
  sc.StepFactor = k.StepFactor;
  sc.MinStepFactor = k.MinStepFactor;
  sc.MaxIterations = k.MaxIterations;
  sc.PrintOption = k.PrintOption;
  sc.PrintEvery = k.PrintEvery;
  m.LlpIterLimit = k.LlpIterations;
}

}  // namespace pilecap
