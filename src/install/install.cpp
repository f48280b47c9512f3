#include "install/install.h"

namespace qvr {

void InstallPackage(App&) {}

}  // namespace qvr
