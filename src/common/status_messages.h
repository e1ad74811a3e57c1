// The fixed message lines of every status code, shared by the engine's end report
// and the command-line host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pilecap {

// Our own codes for failures the analysis leaves undefined.
enum StatusCode : std::int32_t {
  kStatusOk = 0,
  kStatusStopped = 4,
  kStatusPlate = 38,
  kStatusNamesFile = 90,
  kStatusInputFile = 91,
  kStatusInputRead = 92,
  kStatusCapacity = 93,
  kStatusReference = 94,
  kStatusRunFile = 95,
  kStatusSolutionControls = 96,
  kStatusNotAvailable = 97,
  kStatusNoDefault = 98,
  kStatusInternal = 99,
};

// The lines the end report writes for a status, each as message-line text (the
// writer adds the one leading blank). Codes other than 0 and 4 start with
// "    * ERROR IN ANALYSIS *".
std::vector<std::string> status_lines(std::int32_t code);

}  // namespace pilecap
