// Names of the load-type codes of the load cases, as the reports print them.
#pragma once

#include <cstdint>
#include <string>

namespace pilecap {

// The 32-character name of a load-type code ("Dead, DL" and so on, blank-padded).
// The code is compared as an unsigned number: every code outside 0..11, negative
// ones included, is "Special, Sp".
void LDTYPNM(std::int32_t code, std::string& name);
std::string LDTYPNM(std::int32_t code);

}  // namespace pilecap
