#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/dos.h"
#include "platform/pstring.h"

namespace qvr {

/// The work file of a drive table build: the directories found, one record each, in the
/// current directory; it lives only during one build.
inline constexpr char kDriveTableName[] = "QVRDRV.TBL";

/// One record of QVRDRV.TBL: a directory the scan found and whether the user marked it.
struct DriveTableRecord {
  static constexpr int kBytes = 34;
  /// "X:" for a drive's root, "X:\DIR\SUB" for a directory.
  PString<32> Path;
  /// 1 when marked, 0 when not.
  uint8_t Marked = 0;

  std::array<uint8_t, kBytes> ToBytes() const;
  static DriveTableRecord FromBytes(const std::array<uint8_t, kBytes>& bytes);
};

/// A node of the directory tree that the scan keeps while it walks.
struct DirNode {
  /// "\" followed by the directory's name; empty for the root node.
  std::string Name;
  /// The first node of the sub-directories last read; nullptr when none was ever read.
  DirNode* Child = nullptr;
  /// The next directory of the same parent; nullptr for the last.
  DirNode* Next = nullptr;
};

/// The state of one drive table build, shared by the scan, the marking screen and the
/// storing step. Counters are numbers of table records, counted from 1.
struct DriveTableBuilder {
  explicit DriveTableBuilder(App& a) : app(a) {}
  DriveTableBuilder(const DriveTableBuilder&) = delete;
  DriveTableBuilder& operator=(const DriveTableBuilder&) = delete;

  App& app;

  // The scan.
  /// The letters of the present drives in letter order ("ACD"); the build walks them from
  /// the front.
  std::string DriveList;
  /// The drive being walked ("C:"); emptied when a directory search of it fails.
  std::string DriveSpec;
  /// The drive whose root was entered last.
  std::string LastStoredDrive;
  /// The directory being read, relative to the drive: empty for the root, else "\DIR\SUB".
  std::string CurrentPath;
  DirNode* Root = nullptr;
  /// The node appended last while a directory is read.
  DirNode* AppendPoint = nullptr;
  /// Whether the directory being read has had its first sub-directory appended.
  bool FirstChildAppended = false;
  /// The find buffer of every directory search of the build.
  qvr::FindBuffer FindBuffer;
  /// The find buffer the searches use, once InstallFindBuffer has chosen it.
  qvr::FindBuffer* ActiveFindBuffer = nullptr;
  /// Every node of the tree; the tree lives as long as the builder and goes with it.
  std::deque<DirNode> Nodes;

  // The table file.
  int EntryCount = 0;
  /// Marked records while the user marks; then the paths stored.
  int MarkedCount = 0;
  DriveTableRecord CurrentRecord;
  /// Records appended by the scan that have not reached the file yet.
  std::vector<uint8_t> AppendedRecords;
  bool TableOpen = false;
  int TableHandle = 0;
  /// Where the table file was created, so that it is deleted there whatever is current then.
  std::string TablePath;

  /// Working copies of the default upload and download paths.
  std::string UploadWork;
  std::string DownloadWork;

  // The marking screen's view.
  /// The record shown on list row 1.
  int TopEntry = 0;
  /// The record shown on the last used list row.
  int BottomEntry = 0;
  /// The record under the cursor bar.
  int CurrentEntry = 0;
  /// The list row of the cursor bar, 1 to 21.
  int CursorRow = 1;
  /// The whole page is to be drawn before the next key.
  bool RedrawPage = false;
  /// The user has quit.
  bool ListDone = false;
};

}  // namespace qvr
