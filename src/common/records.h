// Run records: the words that describe one run as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pilecap {

struct RunControl {
  double LoadCycles = 0.0;
  std::int32_t PyReportFlag = 0;
  std::int32_t LoadingOption = 0;
  std::int32_t PyContext = 0;            // input option 11
  std::int32_t AxialCurveInput = 0;      // input option 6
  double AbsLimitTranslation = 0.0;
  double AbsLimitRotation = 0.0;
  double PhaseTime = 0.0;
  double RunTime = 0.0;
  double PhaseMark = 0.0;
  double ParallelTime = 0.0;
  double SerialTime = 0.0;
  double PrintTime = 0.0;
  std::int32_t AbsTestSwitch = 0;
  std::int32_t AxialDistSwitch = 0;
  std::int32_t RequestedThreads = 0;
  std::int32_t ThreadsAvailable = 0;
  std::int32_t ThreadsUsedPhase = 0;
  std::int32_t ThreadsUsedRun = 0;
  std::int32_t EiUpdateOrder = 0;
  std::int32_t ProcessorsForTest = 0;  // > 0: the processor count the thread rule uses (tests)
};

struct RunStatus {
  std::int32_t SolutionPass = 0;
  std::int32_t PileState = 0;
  std::int32_t PySource = 0;            // input option 5
  std::int32_t BearingCount = 0;
  std::int32_t PulloutCount = 0;
  std::int32_t TorsionCount = 0;
  std::int32_t UserPyCount = 0;
  std::int32_t TorqueCurveInput = 0;    // input option 7
  std::int32_t WarningToScratch = 0;
  std::int32_t AnalysisType = 0;        // input option 2
  std::int32_t BatterDepthOption = 0;   // input option 14
  std::int32_t CurveGenOption = 0;      // input option 15
  std::int32_t CurveExtendOption = 0;   // input option 16
  std::int32_t KipOption = 0;           // input option 17
};

struct RunConstants {
  double FixedDiameter = 0.0;
  double Pi = 0.0;
  double TolDeflection = 0.0;
  double TolDepth = 0.0;
  double TolLoad = 0.0;
};

struct RunMarker {
  std::int32_t Mode = 0;
  std::string EndText = std::string(4, ' ');
};

struct InputTitle {
  std::array<std::string, 2> Line{std::string(80, ' '), std::string(80, ' ')};
};

struct GeneralOptions {
  std::int32_t MomentCurvatureOption = 0;  // input option 9
  std::int32_t MomentCurvatureCount = 0;
  std::int32_t AxialFactorOption = 0;      // input option 10
};

struct SolutionControl {
  double Tolerance = 0.0;
  double PileTolerance = 0.0;
  double StepFactor = 0.0;
  double MinStepFactor = 0.0;
  std::int32_t MaxIterations = 0;
  std::int32_t PrintOption = 0;
  std::int32_t PrintEvery = 0;
};

// The texts of Names.dat, records 1 to 27 (index 0 unused). Records 1 and 4 hold
// 12 characters, the others 256, blank-padded.
struct RunFileNames {
  std::array<std::string, 28> Record{};
  // The name a record gives: its text without trailing blanks.
  std::string name(int record) const;
  // The reason the progress file (record 13) could not be written, kept from the first
  // failed rewrite for the end of the run: a display written from const contexts.
  mutable std::string ProgressError;
};

}  // namespace pilecap
