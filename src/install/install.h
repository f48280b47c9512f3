#pragma once
#include "app/app.h"

namespace qvr {

/// Main-menu entry A: the whole installation, from the first question to the started main
/// program.
void InstallPackage(App& app);

}  // namespace qvr
