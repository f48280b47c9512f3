#pragma once
#include <cstdint>
#include <string>

#include "drivetable/drive_table_builder.h"

namespace qvr {

// The scan of a drive table build: the present drives, then each drive's directory tree
// walked into the table file with a running log in the build window.

/// Finds the present drives among the letters DOS reports, fills DriveList with them and
/// shows the drive line on row 2; the current drive is the same afterwards.
void CountDrives(DriveTableBuilder& builder);
/// Creates the table file and resets the builder for a scan.
void OpenDriveTable(DriveTableBuilder& builder);
/// Makes FindBuffer the buffer of every directory search of the build. The machine's find
/// services take their buffer with each call, so choosing it cannot fail.
void InstallFindBuffer(DriveTableBuilder& builder);
/// Allocates an empty node into a pointer slot (a node's Child or Next, or Root).
DirNode* NewDirNode(DriveTableBuilder& builder, DirNode*& slot);

/// Walks the drives of DriveList from its front until it is empty, each from the root
/// node, and shows the log's final state.
void ScanDrives(DriveTableBuilder& builder);
/// Walks `node` and its following siblings, each directory entered in the table before its
/// sub-directories, on the drive DriveSpec.
void WalkTree(DriveTableBuilder& builder, DirNode* node);
/// Reads the sub-directories of DriveSpec + CurrentPath into a new list under `node`;
/// returns whether there were any. A failed search empties DriveSpec; a directory whose
/// search pattern does not fit the pattern buffer is not read and the drive goes on.
bool ReadDirectory(DriveTableBuilder& builder, DirNode& node);

/// One entry of a directory search.
struct FoundEntry {
  int error = 0;  ///< 0 when an entry was found, else the DOS error
  uint8_t attr = 0;
  /// The name up to the first character outside 32-126.
  std::string name;
  /// Whether that character ended the name (the whole name lies within 32-126).
  bool name_whole = true;
};
/// Searches DriveSpec + path + "\*.*" for directories and ordinary files.
FoundEntry FindFirstDirectory(DriveTableBuilder& builder, const std::string& path);
FoundEntry FindNextDirectory(DriveTableBuilder& builder);
/// The entry a find buffer holds, as the walk takes it.
FoundEntry EntryInFindBuffer(const FindBuffer& found);
/// Whether the walk takes an entry as a sub-directory: attribute exactly 16, not "." or
/// "..", and a whole name (a cut one could not be searched).
bool TakesEntry(const FoundEntry& entry);

/// The longest search pattern the pattern buffer holds (80 bytes with the closing zero).
inline constexpr size_t kMaxPatternLength = 79;

/// Enters the drive's root (once, first) and the directory just read, when its full path
/// fits in 32 characters.
void StoreDirectory(DriveTableBuilder& builder);
/// Logs one entry on a new line of the build window and writes it as the next record.
void AppendTableEntry(DriveTableBuilder& builder, const std::string& path);

}  // namespace qvr
