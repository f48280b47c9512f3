#include "drivetable/drive_table.h"

namespace qvr {

void BuildDriveTable(App&) {}

}  // namespace qvr
