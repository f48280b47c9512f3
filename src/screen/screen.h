#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "platform/run_error.h"

namespace qvr {

/// One saved copy of the text page; the screen stack owns the buffer, the caller's handle
/// names it (nullptr: nothing).
using SavedScreen = std::array<uint8_t, TextPage::kBytes>*;

/// The text-screen toolkit's state: colour scheme, cursor shapes, the screen stack and the
/// input field's buffer.
struct Screen {
  explicit Screen(Machine& run_machine) : machine(run_machine) {}

  Machine& machine;
  uint8_t NormalColor = 0x0A;
  uint8_t AccentColor = 0x0C;
  uint8_t TitleColor = 0x0E;
  uint8_t HighColor = 0x0F;
  uint16_t CursorShapeOn = 0x0607;
  uint16_t CursorShapeOff = 0x0820;
  uint32_t ScreenBase = 0xB8000000;  ///< segment:offset of the page in video memory

  static constexpr int kSlots = 6;
  uint8_t ScreenDepth = 0;
  std::array<std::unique_ptr<std::array<uint8_t, TextPage::kBytes>>, kSlots> ScreenStack;

  std::string InputBuffer;
};

/// Writes text straight into the page at a 1-based column and row, running on into the next
/// row; cells past the end of the page are dropped.
void WriteAt(Screen& screen, const std::string& text, int column, int row, uint8_t attr);
/// Count copies of ch, at most 255; none for a count below 1.
std::string RepeatChar(char ch, int count);
/// A single or double frame with an optional title on its top line.
void DrawBox(Screen& screen, bool double_line, int left, int top, int right, int bottom,
             const std::string& title, uint8_t attr);
/// Clears the inside of a box (and draws its single frame in 07h when asked).
void ClearBox(Screen& screen, bool frame, int left, int top, int right, int bottom);

/// Saves the page on the screen stack (six slots; a seventh save reuses slot 6).
void PushScreen(Screen& screen, SavedScreen& handle);
/// Restores a saved page and drops it with every save made after it.
void PopScreen(Screen& screen, SavedScreen& handle);
/// Drops a saved page with every save made after it, without showing it.
void DiscardScreen(Screen& screen, SavedScreen& handle);

void SetCursor(Screen& screen, bool visible);
/// Reads a key as a menu code: Enter 0, letters 1-26, Esc 254, extended keys their scan code.
int ReadMenuKey(Screen& screen);
/// Edits InputBuffer in a field at (column, row) of at most max_length characters.
void InputLine(Screen& screen, int column, int row, int max_length);
/// Writes the message of a fatal code on row 24 and ends the program with exit code 1.
[[noreturn]] void FatalError(Screen& screen, int code);

}  // namespace qvr
