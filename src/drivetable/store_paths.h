#pragma once
#include <string>

#include "drivetable/drive_table_builder.h"

namespace qvr {

/// The end of a build, right after the marking screen: when paths were marked and the user
/// does not answer N, reads the settings blocks of the program files in the current
/// directory, replaces the path table and the chosen default paths there and writes the
/// blocks back, logging what it stores. The table file is deleted either way.
void StoreMarkedPaths(DriveTableBuilder& builder);
/// Puts a path into the next PathTable entry, zero-filled, and logs it.
void StorePath(DriveTableBuilder& builder, const std::string& path);

}  // namespace qvr
