#pragma once
#include "app/app.h"

namespace qvr {

/// The questions of an installation: install at all, carry older settings over, and where.
/// Leaves InstallDir empty when the user declines or quits; in transfer mode it has read the
/// older installation's settings blocks and set TransferMode.
void InstallQuestions(App& app);

}  // namespace qvr
