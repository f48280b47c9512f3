#pragma once
#include "app/app.h"

namespace qvr {

/// Main-menu entry B: scans the drives into the work file QVRDRV.TBL, lets the user mark
/// paths and choose the default upload and download paths, and on the user's word stores
/// them in the settings blocks of the program files in the current directory. The work file
/// and the directory tree do not outlive the call, on any path; the current drive and the
/// screen are as before.
void BuildDriveTable(App& app);

}  // namespace qvr
