/*
 * Draws the installer's lettered menus and lets the user pick an entry. DrawMenuEntry paints one
 * entry, either in three colours or as one highlighted string. ChooseMenuEntry uses it to take the
 * highlight down and put it back up as ReadMenuKey codes arrive.
 */
#include "screen/menu.h"

#include <string>

#include "platform/key_codes.h"

namespace qvr {

void DrawMenuEntry(Screen& screen, std::span<const char* const> texts, int entry,
                   bool highlighted) {
  int row = 9 + entry;
  std::string letter(1, static_cast<char>('a' + entry - 1));
  std::string text = std::string(texts[entry - 1]) + " ";
  if (highlighted) {
    // Starting at column 23, the highlighted string covers the same cells as the three normal
    // pieces at columns 23, 25 and 27.
    WriteAt(screen, " " + letter + ") " + text, 23, row, 0x70);
    return;
  }
  WriteAt(screen, " " + letter, 23, row, screen.HighColor);
  WriteAt(screen, ") ", 25, row, screen.AccentColor);
  WriteAt(screen, text, 27, row, screen.NormalColor);
}

int ChooseMenuEntry(Screen& screen, std::span<const char* const> texts) {
  const int count = static_cast<int>(texts.size());
  for (int entry = 1; entry <= count; ++entry) DrawMenuEntry(screen, texts, entry, false);
  int current = count;
  screen.machine.keyboard.DiscardWaiting();
  for (;;) {
    DrawMenuEntry(screen, texts, current, true);
    int code = ReadMenuKey(screen);
    // Enter and Esc leave the highlight standing; every other key takes it down first.
    if (code != 0 && code != 254) DrawMenuEntry(screen, texts, current, false);
    if (code == 0) return current;
    if (code >= 1 && code <= count) {
      if (code != current) DrawMenuEntry(screen, texts, current, false);
      current = code;
      DrawMenuEntry(screen, texts, current, true);
      return current;
    }
    // With four entries, Up on entry 1 wraps to 4 and Down on entry 4 wraps to 1; any other code
    // leaves current as it is, and the loop redraws it highlighted.
    if (code == kUpScan) current = current == 1 ? count : current - 1;
    if (code == kDownScan) current = current == count ? 1 : current + 1;
  }
}

}  // namespace qvr
