#pragma once
#include "app/app.h"

namespace qvr {

/// Main-menu entry B: scans the drives, lets the user mark paths and stores them in the
/// settings blocks of the program files in the current directory.
void BuildDriveTable(App& app);

}  // namespace qvr
