#pragma once
// The build window that the scan, the marking screen and the storing step share: a frame
// over the whole screen with the console window inside it. Positions are screen columns and
// rows.
#include <string>

#include "platform/console.h"

namespace qvr {

inline constexpr int kBuildLeft = 2;
inline constexpr int kBuildTop = 2;
inline constexpr int kBuildRight = 79;
inline constexpr int kBuildBottom = 24;

/// Sets the console window to the inside of the build frame.
inline void OpenBuildWindow(Console& console) {
  console.Window(kBuildLeft, kBuildTop, kBuildRight, kBuildBottom);
}

/// Puts the console cursor at a screen position inside the console window.
inline void GotoScreen(Console& console, int column, int row) {
  console.GotoXY(column - console.Left() + 1, row - console.Top() + 1);
}

/// The screen row of the console cursor.
inline int CursorScreenRow(const Console& console) { return console.Top() + console.WhereY() - 1; }

/// A number right-aligned in `width` characters, longer when it needs more.
inline std::string RightAligned(int value, int width) {
  std::string digits = std::to_string(value);
  return digits.size() < static_cast<size_t>(width) ? std::string(width - digits.size(), ' ') + digits
                                                    : digits;
}

}  // namespace qvr
