#pragma once
#include "shell/app.h"

namespace qvr {

/// Main-menu entry C: the information menu with its pages and the printed order form.
void InformationPages(App& app);

}  // namespace qvr
