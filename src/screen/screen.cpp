#include "screen/screen.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace qvr {

void WriteAt(Screen& screen, const std::string& text, int column, int row, uint8_t attr) {
  std::string copy = text.substr(0, 255);
  int offset = TextPage::Offset(column & 0xFF, row & 0xFF);
  if (copy.empty()) return;
  TextPage& page = screen.machine.page;
  for (unsigned char ch : copy) {
    // No clipping: text runs on into the next row; past the page it is dropped.
    if (offset >= 0 && offset + 1 < TextPage::kBytes) {
      page.bytes[offset] = ch;
      page.bytes[offset + 1] = attr;
    }
    offset += 2;
  }
  page.Changed();
}

std::string RepeatChar(char ch, int count) {
  if (count < 1) return "";
  return std::string(std::min(count, 255), ch);
}

void DrawBox(Screen& screen, bool double_line, int left, int top, int right, int bottom,
             const std::string& title, uint8_t attr) {
  const char* single = "\xDA\xBF\xC0\xD9\xC4\xB3";
  const char* twin = "\xC9\xBB\xC8\xBC\xCD\xBA";
  const char* piece = double_line ? twin : single;
  std::string line = RepeatChar(piece[4], right - left - 1);
  WriteAt(screen, std::string(1, piece[0]) + line + piece[1], left, top, attr);
  if (!title.empty()) WriteAt(screen, "\xAE " + title + " \xAF", left + 1, top, attr);
  for (int row = top + 1; row <= bottom; ++row) {
    WriteAt(screen, std::string(1, piece[5]), left, row, attr);
    WriteAt(screen, std::string(1, piece[5]), right, row, attr);
  }
  WriteAt(screen, std::string(1, piece[2]) + line + piece[3], left, bottom, attr);
}

void ClearBox(Screen& screen, bool frame, int left, int top, int right, int bottom) {
  if (frame) DrawBox(screen, false, left, top, right, bottom, "", 0x07);
  Console& console = screen.machine.console;
  console.Window(left + 1, top + 1, right - 1, bottom - 1);
  console.ClrScr();
  console.Window(1, 1, TextPage::kCols, TextPage::kRows);
}

namespace {

// The slot number (1-based) that holds the handle's buffer, 0 when it is not on the stack.
int SlotOf(const Screen& screen, SavedScreen handle) {
  if (!handle) return 0;
  for (int slot = screen.ScreenDepth; slot >= 1; --slot)
    if (screen.ScreenStack[slot - 1].get() == handle) return slot;
  return 0;
}

}  // namespace

void PushScreen(Screen& screen, SavedScreen& handle) {
  if (screen.ScreenDepth < Screen::kSlots) {
    ++screen.ScreenDepth;
    auto& slot = screen.ScreenStack[screen.ScreenDepth - 1];
    slot = std::make_unique<std::array<uint8_t, TextPage::kBytes>>();
    handle = slot.get();
  } else {
    // Six screens held: the newest save takes over slot 6 and its old screen is lost.
    handle = screen.ScreenStack[Screen::kSlots - 1].get();
  }
  *handle = screen.machine.page.bytes;
}

void PopScreen(Screen& screen, SavedScreen& handle) {
  if (SlotOf(screen, handle) == 0) {
    // Not a save on the stack (nil, released, or shadowed): nothing to restore.
    handle = nullptr;
    return;
  }
  screen.machine.page.bytes = *handle;
  screen.machine.page.Changed();
  DiscardScreen(screen, handle);
}

void DiscardScreen(Screen& screen, SavedScreen& handle) {
  int slot = SlotOf(screen, handle);
  if (slot != 0) {
    // Saves made after this one go with it, unseen.
    while (screen.ScreenDepth >= slot) {
      screen.ScreenStack[screen.ScreenDepth - 1].reset();
      --screen.ScreenDepth;
    }
  }
  handle = nullptr;
}

void SetCursor(Screen& screen, bool visible) {
  screen.machine.page.cursor_shape = visible ? screen.CursorShapeOn : screen.CursorShapeOff;
}

int ReadMenuKey(Screen& screen) {
  Keyboard& keyboard = screen.machine.keyboard;
  int key = keyboard.ReadKey();
  if (key >= 'a' && key <= 'z') key -= 32;
  if (key == kEscKey) return 254;
  if (key == kExtendedKey) return keyboard.ReadKey();
  if (key == kEnterKey) return 0;
  if (key == ' ') return ' ';
  return (key - 64) & 0xFF;
}

namespace {

void OpenInputWindow(Console& console, int column, int row, int max_length) {
  console.Window(1, 1, TextPage::kCols, TextPage::kRows);
  if (row < 24) {
    console.Window(column, row, column + max_length + 1, row + 2);
  } else {
    // Near the bottom the field's window opens upwards, so it never passes row 25.
    console.Window(column, row - 2, column + max_length + 1, row);
    console.GotoXY(1, 3);
  }
}

}  // namespace

void InputLine(Screen& screen, int column, int row, int max_length) {
  Console& console = screen.machine.console;
  OpenInputWindow(console, column, row, max_length);
  console.TextColor(screen.TitleColor);
  if (!screen.InputBuffer.empty()) console.Write(screen.InputBuffer);
  SetCursor(screen, true);
  bool first = true;
  for (;;) {
    uint8_t key = screen.machine.keyboard.ReadKey();
    if (key == kEnterKey) break;
    if (key == kBackspaceKey) {
      console.Write("\b \b");
      if (!screen.InputBuffer.empty()) screen.InputBuffer.pop_back();
    } else if (static_cast<int>(screen.InputBuffer.size()) < max_length) {
      if (key >= 'a' && key <= 'z') key -= 32;
      console.WriteChar(key);
      if (first) console.ClrEol();
      first = false;
      screen.InputBuffer += static_cast<char>(key);
    }
  }
  SetCursor(screen, false);
  console.Window(1, 1, TextPage::kCols, TextPage::kRows);
}

namespace {

// What each fatal code shows on row 24 (codes 4 and 5 nothing) and the line that tells a
// user or a script on standard error which file stopped the installer, and why.
struct FatalMessage {
  int code;
  const char* screen_text;
  const char* reason;
};
constexpr FatalMessage kFatalMessages[] = {
    {1, "Cannot locate QVRHST.EXE",
     "QVRHST.EXE cannot be opened for reading and writing (missing or read-only)"},
    {2, "Something is wrong with QVRHST.EXE. Please reinstall.",
     "QVRHST.EXE is damaged: its settings block is not where it belongs"},
    {4, "", "QVRFER.COM cannot be opened for reading and writing (missing or read-only)"},
    {5, "", "QVRFER.COM is damaged: its settings block is not where it belongs"},
};

const FatalMessage* FatalMessageOf(int code) {
  for (const FatalMessage& message : kFatalMessages)
    if (message.code == code) return &message;
  return nullptr;
}

}  // namespace

void FatalError(Screen& screen, int code) {
  const FatalMessage* message = FatalMessageOf(code);
  WriteAt(screen, message ? message->screen_text : "", 2, 24, screen.TitleColor);
  SetCursor(screen, true);
  std::string line = "Fatal error " + std::to_string(code);
  throw ProgramExit{1, message ? line + ": " + message->reason : line + "."};
}

}  // namespace qvr
