#pragma once
#include "app/app.h"

namespace qvr {

/// Writes the default list to InstallDir + "SUPP\QVRPROTS.LST", replacing any file there.
/// Every failure is the run-time error report (RunError).
void WriteProtocolList(App& app);

}  // namespace qvr
