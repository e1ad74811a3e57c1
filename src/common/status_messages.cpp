#include "common/status_messages.h"

#include <string>

namespace pilecap {

namespace {

std::vector<std::string> fixed_lines(std::int32_t code) {
  const std::string beyond = "    CURRENT DEPTH IS BEYOND THE EXTENT";
  switch (code) {
    case 3: return {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER"};
    case 13: return {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER"};
    case 21: return {"    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"};
    case 22: return {beyond, "    OF INPUT CURVE FOR UNIT WEIGHT"};
    case 23: return {beyond, "    OF INPUT CURVE FOR COHESION"};
    case 24: return {beyond, "    OF INPUT CURVE FOR FRICTION ANGLE"};
    case 25: return {beyond, "    OF INPUT CURVE FOR SIDE FRICTION"};
    case 26: return {beyond, "    OF INPUT CURVE FOR SIDE RESISTANCE"};
    case 27: return {beyond, "    OF INPUT CURVE FOR FRICTION ANGLE"};
    case 28: return {"    SILT, THE FRICTION ANGLE IS ZERO"};
    case 29: return {"    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"};
    case 30: return {"    SAND, THE FRICTION ANGLE IS ZERO"};
    case 32: return {"     LS CURVE, E50 VALUE IS ZERO"};
    case 33: return {"      LS CURVE, COHESION VALUE IS ZERO"};
    case 34: return {"     TORQUE CURVE, E50 VALUE IS ZERO"};
    case 35: return {"     TORQUE CURVE, COHESION VALUE IS ZERO"};
    case 36: return {"     LS OR TR CURVE, T-Z ITERATION", "     DOES NOT SETTLE"};
    case 37: return {"     LS OR TR CURVE, PILE AE OR GJ", "     IS ZERO OR NEGATIVE"};
    case kStatusPlate: return {"    FLEXIBLE CAP PLATE MODEL STOPPED"};
    case kStatusNamesFile:
      return {"    RUN DESCRIPTION FILE Names.dat IS MISSING,", "    UNREADABLE OR SHORTER THAN 27 LINES"};
    case kStatusInputFile: return {"    INPUT DATA FILE IS MISSING OR UNREADABLE"};
    case kStatusInputRead: return {"    INPUT DATA FILE ENDS EARLY OR HOLDS", "    A VALUE OF THE WRONG FORM"};
    case kStatusCapacity: return {"    A COUNT IN THE INPUT EXCEEDS ITS CAPACITY"};
    case kStatusReference: return {"    A REFERENCE IN THE INPUT IS OUT OF RANGE"};
    case kStatusRunFile: return {"    A RUN FILE CANNOT BE OPENED OR WRITTEN"};
    case kStatusSolutionControls: return {"    INVALID SOLUTION CONTROLS"};
    case kStatusNotAvailable: return {"    OPTION NOT AVAILABLE IN THIS VERSION"};
    case kStatusNoDefault: return {"    SOIL PARAMETER K OR E50 IS ZERO", "    AND HAS NO DEFAULT HERE"};
    case kStatusInternal: return {"    INTERNAL ERROR OF THE ENGINE"};
    default: return {"    " + std::to_string(code) + ", UNKNOWN CODE"};
  }
}

}  // namespace

std::vector<std::string> status_lines(std::int32_t code) {
  if (code == kStatusOk) return {"    ANALYSIS COMPLETED"};
  if (code == kStatusStopped) return {"     *** ANALYSIS STOPPED BY USER ***"};
  std::vector<std::string> lines{"    * ERROR IN ANALYSIS *"};
  for (auto& l : fixed_lines(code)) lines.push_back(std::move(l));
  return lines;
}

}  // namespace pilecap
