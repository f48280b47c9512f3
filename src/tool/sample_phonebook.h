#pragma once
#include <string>

namespace qvr {

/// The bytes of a small old phone directory (SUPP\QVR.P) for the demo package, for the
/// converter to turn into SUPP\QVRHST.FON. Its entries show the converter's rules: blanks
/// around names, a speed given in hexadecimal, a number that does not fit a byte.
std::string SamplePhonebook();

}  // namespace qvr
