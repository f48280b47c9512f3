#pragma once
#include <cstdint>
#include <string>

#include "app/app.h"
#include "formats/settings_layout.h"

namespace qvr {

/// One program file open for its settings block: the window read from it, and where in the
/// file the block begins.
struct OpenBlock {
  BlockStore store;
  int handle = 0;
  int64_t block_position = 0;
};

/// Opens a program file, reads its window and finds the block. Ends the program with
/// FatalError(base) when the file cannot be opened for reading and writing, and with
/// FatalError(base + 1) when the seek fails, there is no marker, or the block would run past
/// the bytes read (a damaged file). Returns with the file open and BlockIndex on the block.
OpenBlock FindSettingsMarker(App& app, const std::string& path, const SettingsFileLayout& file);

/// Takes the settings blocks of directory + "QVRHST.EXE" and directory + "QVRFER.COM" into
/// app.settings. `directory` is empty (the current directory) or ends in a backslash.
/// Returns only on success.
void ReadSettingsBlocks(App& app, const std::string& directory);

/// Sets the driver fields derived from the main program's settings and InstallDir, then
/// rewrites both blocks in place; both files keep their size and date and time stamps.
/// Returns only on success.
void WriteSettingsBlocks(App& app, const std::string& directory);

}  // namespace qvr
