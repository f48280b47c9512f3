#pragma once
#include "app/app.h"

namespace qvr {

/// The install window: screen columns 3-78, rows 7-18, inside a frame from (2, 6) to (79, 19).
inline constexpr int kInstallLeft = 3;
inline constexpr int kInstallTop = 7;
inline constexpr int kInstallRight = 78;
inline constexpr int kInstallBottom = 18;

/// The path prompt in the install window: where the OLD version lies (`old`) or where to
/// install. The upper-cased answer is left in InputBuffer; Enter alone gives StartDir.
void AskPath(App& app, bool old);

}  // namespace qvr
