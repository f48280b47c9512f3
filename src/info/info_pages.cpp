#include "info/info_pages.h"

namespace qvr {

void InformationPages(App&) {}

}  // namespace qvr
