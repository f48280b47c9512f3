#pragma once
#include "app/app.h"

namespace qvr {

/// The main program that a plain installation starts for its first set-up, and its argument.
inline constexpr const char* kMainProgramName = "QVRHST.EXE";
inline constexpr const char* kSetupArgument = "/p";

/// Main-menu entry A: the whole installation, from the first question to the started main
/// program. Whatever happens, it returns with the screen it found (unless a step ends the
/// program) and with every key typed ahead discarded.
void InstallPackage(App& app);

}  // namespace qvr
