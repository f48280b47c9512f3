/*
 * Runs the marking screen over the table file: a 21-row list of records, a cursor bar and a status
 * line of keys and counts. The view lives in the builder; the movers draw only the lines that
 * change or set RedrawPage for DrawPage. Every drawn line seeks and reads its record into
 * CurrentRecord, and each loop pass draws the bar line last before the key. So a mark or default
 * key acts on the record under the bar, and marks go straight back to the file.
 */
#include "drivetable/mark_paths.h"

#include <algorithm>
#include <array>

#include "drivetable/build_window.h"
#include "drivetable/table_file.h"
#include "screen/screen.h"

namespace qvr {
namespace {

// List row r is drawn on screen row r + 1, so the list fills screen rows 2 to 22.
constexpr int kListRows = 21;
constexpr int kStatusRow = 24;
// Used both for the bar on the current number and for the path of a marked record.
constexpr uint8_t kBarColor = 0x70;
constexpr uint8_t kEsc = 0x1B;

// Key letters land one column before the template's = signs and names one after, e.g. M=Mark
// across columns 28 to 33; the record count starts at column 4 (250 fills 4 to 6, "] " at 7).
void DrawStatusLine(DriveTableBuilder& builder) {
  Screen& screen = builder.app.screen;
  std::string count = std::to_string(builder.EntryCount);
  WriteAt(screen, " [     [              ]    =        =          =          =             =",
          2, kStatusRow, screen.AccentColor);
  WriteAt(screen, count, 4, kStatusRow, screen.HighColor);
  WriteAt(screen, "] ", 4 + static_cast<int>(count.size()), kStatusRow, screen.AccentColor);
  WriteAt(screen, "\x18\x19 Home End Pg", 10, kStatusRow, screen.HighColor);
  struct KeyName {
    int column;
    const char* key;
    const char* name;
  };
  for (const KeyName& k : {KeyName{28, "M", "Mark"}, KeyName{37, "D", "DLPath"},
                           KeyName{48, "U", "ULPath"}, KeyName{59, "Q", "Quit"}}) {
    WriteAt(screen, k.key, k.column, kStatusRow, screen.HighColor);
    WriteAt(screen, k.name, k.column + 2, kStatusRow, screen.NormalColor);
  }
  WriteAt(screen, "Stored", 67, kStatusRow, screen.NormalColor);
}

// Paths are compared whole, so C:\UTIL\SUB does not match a C:\UTIL default; a path that is both
// defaults gets one combined tag.
std::string DefaultPathTag(const DriveTableBuilder& builder, const std::string& path) {
  bool upload = path == builder.UploadWork;
  bool download = path == builder.DownloadWork;
  const std::string lead = "\x11\xC4\xC4 Default ";
  if (upload && download) return lead + "Up/Download Path";
  if (upload) return lead + "Upload Path";
  if (download) return lead + "Download Path";
  return "";
}

// The list rows between the build frame's top and the empty row above the status line.
void ScrollList(DriveTableBuilder& builder, bool down) {
  Console& console = builder.app.machine.console;
  // InsLine and DelLine shift the console window, so it is narrowed to the list rows first and the
  // build window reopened after, keeping other rows in place.
  console.Window(kBuildLeft, kBuildTop, kBuildRight, kBuildTop + kListRows - 1);
  if (down)
    console.InsLine();
  else
    console.DelLine();
  OpenBuildWindow(console);
}

// Draws the current line without the bar, rereading its record; used before the bar leaves a line
// and after a mark or default changes it.
void RedrawCurrentLine(DriveTableBuilder& builder) {
  DrawEntryLine(builder, builder.CursorRow, builder.CurrentEntry, true);
}

void GoHome(DriveTableBuilder& builder) { ResetView(builder); }

// The bar goes to the first row of the last page, not to the last entry. With 30 entries Bottom is
// 30 and Top and Current are 10; with 6 entries Current is 1.
void GoEnd(DriveTableBuilder& builder) {
  builder.BottomEntry = builder.EntryCount;
  builder.CurrentEntry = std::max(builder.BottomEntry - (kListRows - 1), 1);
  builder.TopEntry = builder.CurrentEntry;
  builder.CursorRow = 1;
  builder.RedrawPage = true;
}

// Top 30 goes back to 9 and Top 5 stops at 1; Bottom is cut at EntryCount when fewer records
// follow.
void PageUp(DriveTableBuilder& builder) {
  builder.TopEntry = std::max(builder.TopEntry - kListRows, 1);
  builder.CurrentEntry = builder.TopEntry;
  builder.BottomEntry = std::min(builder.CurrentEntry + kListRows - 1, builder.EntryCount);
  builder.CursorRow = 1;
  builder.RedrawPage = true;
}

// A page never ends past EntryCount. With 30 entries and Bottom 21, Bottom becomes 30 and Top 10,
// so entries 10 to 21 show again instead of a short page.
void PageDown(DriveTableBuilder& builder) {
  builder.BottomEntry = std::min(builder.BottomEntry + kListRows, builder.EntryCount);
  builder.TopEntry = std::max(builder.BottomEntry - (kListRows - 1), 1);
  builder.CurrentEntry = builder.TopEntry;
  builder.CursorRow = 1;
  builder.RedrawPage = true;
}

// On row 1 the list shifts down and the entry above is drawn into row 1; on entry 1 nothing
// happens.
void MoveUp(DriveTableBuilder& builder) {
  if (builder.CursorRow > 1) {
    RedrawCurrentLine(builder);
    --builder.CurrentEntry;
    --builder.CursorRow;
  } else if (builder.TopEntry > 1) {
    RedrawCurrentLine(builder);
    ScrollList(builder, true);
    --builder.TopEntry;
    --builder.BottomEntry;
    --builder.CurrentEntry;
    DrawEntryLine(builder, 1, builder.CurrentEntry, true);
  }
}

void MoveDown(DriveTableBuilder& builder) {
  // This stops the bar on a short page and keeps FlipMark's step down inside the list.
  if (builder.CurrentEntry == builder.EntryCount) return;
  if (builder.CursorRow < kListRows) {
    RedrawCurrentLine(builder);
    ++builder.CurrentEntry;
    ++builder.CursorRow;
  } else if (builder.EntryCount > builder.BottomEntry) {
    RedrawCurrentLine(builder);
    ScrollList(builder, false);
    ++builder.TopEntry;
    ++builder.BottomEntry;
    ++builder.CurrentEntry;
    DrawEntryLine(builder, kListRows, builder.CurrentEntry, true);
  }
}

struct MoveKey {
  uint8_t scan_code;
  void (*move)(DriveTableBuilder&);
};
// PC scan codes of Home, End, PgUp, PgDn, Up and Down, read after a 0 key; other extended keys do
// nothing.
constexpr std::array<MoveKey, 6> kMoveKeys = {{{0x47, GoHome},
                                               {0x4F, GoEnd},
                                               {0x49, PageUp},
                                               {0x51, PageDown},
                                               {0x48, MoveUp},
                                               {0x50, MoveDown}}};

void ExtendedKey(DriveTableBuilder& builder, uint8_t scan_code) {
  for (const MoveKey& key : kMoveKeys)
    if (key.scan_code == scan_code) key.move(builder);
}

// CurrentRecord already holds the record under the bar, read by the loop's bar line. The flipped
// record is written back at CurrentEntry, and the count follows the new mark.
void FlipMark(DriveTableBuilder& builder) {
  DriveTableRecord& record = builder.CurrentRecord;
  record.Marked = record.Marked ? 0 : 1;
  SeekTableRecord(builder, builder.CurrentEntry);
  WriteTableRecord(builder);
  builder.MarkedCount += record.Marked ? 1 : -1;
  RedrawCurrentLine(builder);
  MoveDown(builder);
}

// U and D: the entry becomes the default path when there is none, and stops being it when
// it is; while another entry is the default nothing changes.
void ChooseDefault(DriveTableBuilder& builder, std::string& work) {
  std::string path = builder.CurrentRecord.Path.Text();
  if (work.empty())
    work = path;
  else if (work == path)
    work.clear();
  else
    return;
  // Only a change is redrawn, so the tag appears or goes at once while the bar stays on the line.
  RedrawCurrentLine(builder);
}

void TryQuit(DriveTableBuilder& builder) {
  // Above the limit the message overwrites the status line and waits for any key, and ListDone
  // stays false so the list goes on.
  if (builder.MarkedCount <= kMaxPaths) {
    builder.ListDone = true;
    return;
  }
  Console& console = builder.app.machine.console;
  GotoScreen(console, 2, kStatusRow);
  console.TextColor(7);
  console.Write(" Too many paths have been marked! Maximum = 120 plus a default download path ");
  console.ClrEol();
  builder.app.machine.keyboard.ReadKey();
}

// Only ASCII a to z are raised, so letter keys work in either case and other bytes pass unchanged.
uint8_t UpperCase(uint8_t key) { return key >= 'a' && key <= 'z' ? key - 32 : key; }

void LetterKey(DriveTableBuilder& builder, uint8_t key) {
  switch (UpperCase(key)) {
    case 'M': FlipMark(builder); break;
    case 'U': ChooseDefault(builder, builder.UploadWork); break;
    case 'D': ChooseDefault(builder, builder.DownloadWork); break;
    case 'Q':
    case kEsc: TryQuit(builder); break;
  }
}

// The marked count and the cursor at the status line, then the key.
uint8_t ReadListKey(DriveTableBuilder& builder) {
  Screen& screen = builder.app.screen;
  // Right-aligned to 3 places in columns 76 to 78, so a count dropping from 10 to 9 leaves no old
  // digit.
  WriteAt(screen, RightAligned(builder.MarkedCount, 3), 76, kStatusRow, screen.TitleColor);
  GotoScreen(builder.app.machine.console, 66, kStatusRow);
  return builder.app.machine.keyboard.ReadKey();
}

// With no entry there is nothing to show, mark or read: the list area says so, and only
// Q and Esc do anything.
void ShowEmptyTable(DriveTableBuilder& builder) {
  Screen& screen = builder.app.screen;
  WriteAt(screen, " No drive could be searched: there are no paths to mark. ", 2, 2,
          screen.NormalColor);
  while (!builder.ListDone) {
    uint8_t key = ReadListKey(builder);
    // A 0 starts an extended key, and its scan code is read and dropped so it is not taken as a
    // letter.
    if (key == 0)
      builder.app.machine.keyboard.ReadKey();
    else if (UpperCase(key) == 'Q' || key == kEsc)
      builder.ListDone = true;
  }
}

}  // namespace

void ResetView(DriveTableBuilder& builder) {
  builder.TopEntry = 1;
  // Fewer records than a page give a short list, e.g. 5 records on rows 1 to 5. With 0 records
  // CurrentEntry 1 names no record, which is why MarkPaths handles the empty table first.
  builder.BottomEntry = std::min(builder.EntryCount, kListRows);
  builder.CurrentEntry = 1;
  builder.CursorRow = 1;
  builder.RedrawPage = true;
}

// Always reads `entry` first, so CurrentRecord is left holding it. For entry 3, "   3..." fills
// columns 2 to 8 and a path of 7 is written with a space each side from column 9. The row is
// cleared from 18 so no older text remains, and the tag starts at 20. With normal false only the
// number is drawn, in the bar colour.
void DrawEntryLine(DriveTableBuilder& builder, int row, int entry, bool normal) {
  Screen& screen = builder.app.screen;
  SeekTableRecord(builder, entry);
  ReadTableRecord(builder);
  std::string number = RightAligned(entry, 4) + "...";
  int number_length = static_cast<int>(number.size());
  WriteAt(screen, number, 2, row + 1, normal ? screen.NormalColor : kBarColor);
  if (!normal) return;
  const DriveTableRecord& record = builder.CurrentRecord;
  std::string path = record.Path.Text();
  int path_length = static_cast<int>(path.size());
  WriteAt(screen, " " + path + " ", number_length + 2, row + 1,
          record.Marked ? kBarColor : screen.HighColor);
  GotoScreen(builder.app.machine.console, number_length + path_length + 4, row + 1);
  builder.app.machine.console.ClrEol();
  WriteAt(screen, DefaultPathTag(builder, path), number_length + path_length + 6, row + 1,
          screen.TitleColor);
}

void DrawPage(DriveTableBuilder& builder) {
  int row = 1;
  for (int entry = builder.TopEntry; entry <= builder.BottomEntry; ++entry, ++row)
    DrawEntryLine(builder, row, entry, true);
  // Rows past BottomEntry are blanked so a short last page hides old lines.
  for (; row <= kListRows; ++row) WriteAt(builder.app.screen, std::string(77, ' '), 2, row + 1, 0);
  // Drawn last so CurrentRecord ends as the current entry's record.
  DrawEntryLine(builder, builder.CursorRow, builder.CurrentEntry, false);
  builder.RedrawPage = false;
}

void MarkPaths(DriveTableBuilder& builder) {
  ResetView(builder);
  builder.app.machine.console.ClrScr();
  // Both the loop and ShowEmptyTable run until this is set.
  builder.ListDone = false;
  DrawStatusLine(builder);
  if (builder.EntryCount == 0) {
    ShowEmptyTable(builder);
    return;
  }
  while (!builder.ListDone) {
    if (builder.RedrawPage)
      DrawPage(builder);
    else
      DrawEntryLine(builder, builder.CursorRow, builder.CurrentEntry, false);
    uint8_t key = ReadListKey(builder);
    if (key == 0)
      ExtendedKey(builder, builder.app.machine.keyboard.ReadKey());
    else
      LetterKey(builder, key);
  }
}

}  // namespace qvr
