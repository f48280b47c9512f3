#include "drivetable/drive_scan.h"

#include "drivetable/build_window.h"
#include "drivetable/table_file.h"
#include "platform/run_error.h"
#include "screen/screen.h"

namespace qvr {

void CountDrives(DriveTableBuilder& builder) {
  Screen& screen = builder.app.screen;
  Console& console = builder.app.machine.console;
  Dos& dos = builder.app.machine.dos;
  builder.DriveList.clear();
  int remembered = dos.CurrentDrive();
  int letters = dos.SelectDrive(remembered);
  WriteAt(screen, " DOS reports ", 2, 2, screen.NormalColor);
  WriteAt(screen, std::to_string(letters), 15, 2, screen.HighColor);
  WriteAt(screen, " drives... Actual drives are:  ", 17, 2, screen.NormalColor);
  GotoScreen(console, 48, 2);
  console.TextColor(screen.TitleColor);
  for (int drive = 0; drive < letters; ++drive) {
    // Selecting a drive reads no disk: the drive is present when it became current.
    dos.SelectDrive(drive);
    if (dos.CurrentDrive() != drive) continue;
    char letter = static_cast<char>('A' + drive);
    console.Write(std::string(1, letter));
    builder.DriveList += letter;
  }
  dos.SelectDrive(remembered);
  if (dos.CurrentDrive() != remembered) CheckIo(kInvalidDrive);
  console.WriteLn();
  console.TextColor(7);
}

void OpenDriveTable(DriveTableBuilder& builder) {
  CreateDriveTable(builder);
  builder.CurrentRecord.Marked = 0;
  builder.LastStoredDrive.clear();
  builder.EntryCount = 0;
  builder.MarkedCount = 0;
  NewDirNode(builder, builder.Root);
  builder.CurrentPath.clear();
  InstallFindBuffer(builder);
}

void InstallFindBuffer(DriveTableBuilder& builder) {
  builder.ActiveFindBuffer = &builder.FindBuffer;
}

DirNode* NewDirNode(DriveTableBuilder& builder, DirNode*& slot) {
  slot = &builder.Nodes.emplace_back();
  return slot;
}

void ScanDrives(DriveTableBuilder& builder) {
  // A large first directory is read before anything is logged: the screen shows what the
  // build has written so far meanwhile, not what came before it.
  builder.app.machine.page.Show();
  while (!builder.DriveList.empty()) {
    builder.DriveSpec = std::string(1, builder.DriveList.front()) + ":";
    builder.DriveList.erase(0, 1);
    WalkTree(builder, builder.Root);
  }
  // The log is drawn at most every 50 ms while it runs; its end is always shown.
  builder.app.machine.page.Show();
}

void WalkTree(DriveTableBuilder& builder, DirNode* node) {
  for (; node != nullptr; node = node->Next) {
    size_t name_length = node->Name.size();
    // Not cut to 80 characters: a cut could not be undone below, and the pattern check of
    // ReadDirectory keeps the path short enough.
    builder.CurrentPath += node->Name;
    bool has_sub_directories = ReadDirectory(builder, *node);
    if (!builder.DriveSpec.empty()) StoreDirectory(builder);
    if (has_sub_directories) WalkTree(builder, node->Child);
    builder.CurrentPath.resize(builder.CurrentPath.size() - name_length);
  }
}

namespace {

std::string SearchPattern(const DriveTableBuilder& builder, const std::string& path) {
  return builder.DriveSpec + path + "\\*.*";
}

// Hangs a new node for the entry behind the node appended last: the first as the Child of
// the directory's node, each later one as the Next of the one before.
void TakeEntry(DriveTableBuilder& builder, const std::string& name) {
  DirNode*& slot = builder.FirstChildAppended ? builder.AppendPoint->Next
                                              : builder.AppendPoint->Child;
  builder.FirstChildAppended = true;
  builder.AppendPoint = NewDirNode(builder, slot);
  builder.AppendPoint->Name = "\\" + name;
}

}  // namespace

bool ReadDirectory(DriveTableBuilder& builder, DirNode& node) {
  builder.AppendPoint = &node;
  builder.FirstChildAppended = false;
  // After a failed search nothing more of the drive is entered; without a drive the search
  // would only look at the current drive.
  if (builder.DriveSpec.empty()) return false;
  // A directory too deep for the pattern buffer is left unread, and only it: its siblings
  // and the rest of the drive are still scanned.
  if (SearchPattern(builder, builder.CurrentPath).size() > kMaxPatternLength) return false;
  FoundEntry entry = FindFirstDirectory(builder, builder.CurrentPath);
  if (entry.error != 0) {
    builder.DriveSpec.clear();
    return false;
  }
  bool has_sub_directories = false;
  for (; entry.error == 0; entry = FindNextDirectory(builder)) {
    if (!TakesEntry(entry)) continue;
    TakeEntry(builder, entry.name);
    has_sub_directories = true;
  }
  return has_sub_directories;
}

FoundEntry EntryInFindBuffer(const FindBuffer& found) {
  constexpr size_t kNameOffset = 30;
  FoundEntry entry;
  entry.attr = found.Attr();
  size_t end = kNameOffset;
  while (end < found.bytes.size() && found.bytes[end] >= 32 && found.bytes[end] <= 126) ++end;
  entry.name.assign(found.bytes.begin() + kNameOffset, found.bytes.begin() + end);
  entry.name_whole = end == found.bytes.size() || found.bytes[end] == 0;
  return entry;
}

namespace {

FoundEntry SearchResult(int error, const FindBuffer& found) {
  if (error != 0) return FoundEntry{error, 0, "", true};
  return EntryInFindBuffer(found);
}

}  // namespace

FoundEntry FindFirstDirectory(DriveTableBuilder& builder, const std::string& path) {
  FindBuffer& found = *builder.ActiveFindBuffer;
  int error = builder.app.machine.dos.FindFirst(SearchPattern(builder, path), kAttrDirectory, found);
  return SearchResult(error, found);
}

FoundEntry FindNextDirectory(DriveTableBuilder& builder) {
  FindBuffer& found = *builder.ActiveFindBuffer;
  return SearchResult(builder.app.machine.dos.FindNext(found), found);
}

bool TakesEntry(const FoundEntry& entry) {
  // A name with a character outside 32-126 would be searched cut, fail, and lose the rest
  // of the drive: such a directory is skipped with its subtree instead.
  return entry.attr == kAttrDirectory && entry.name_whole && !entry.name.empty() &&
         entry.name != "." && entry.name != "..";
}

void StoreDirectory(DriveTableBuilder& builder) {
  if (builder.DriveSpec != builder.LastStoredDrive) {
    AppendTableEntry(builder, builder.DriveSpec);
    builder.LastStoredDrive = builder.DriveSpec;
  }
  if (!builder.CurrentPath.empty() &&
      builder.DriveSpec.size() + builder.CurrentPath.size() <= 32) {
    AppendTableEntry(builder, builder.DriveSpec + builder.CurrentPath);
  }
}

void AppendTableEntry(DriveTableBuilder& builder, const std::string& path) {
  Screen& screen = builder.app.screen;
  Console& console = builder.app.machine.console;
  ++builder.EntryCount;
  console.WriteLn();
  int row = CursorScreenRow(console);
  WriteAt(screen, RightAligned(builder.EntryCount, 4), 2, row, screen.TitleColor);
  WriteAt(screen, "... ", 6, row, screen.AccentColor);
  WriteAt(screen, path, 10, row, screen.HighColor);
  builder.CurrentRecord.Path.SetPadded(path);
  AppendTableRecord(builder);
}

}  // namespace qvr
