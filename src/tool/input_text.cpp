/*
 * Escapes outside text byte by byte and stops once it passes 60 characters, so even huge input is
 * cheap.
 */
#include "tool/input_text.h"

#include <cstdio>

namespace qvr {

namespace {

constexpr size_t kMaxShown = 60;
constexpr std::string_view kCut = "...";

std::string Shown(unsigned char ch) {
  if (ch >= 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch));
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", ch);
  return escape;
}

}  // namespace

std::string InputText(std::string_view text) {
  std::string shown;
  size_t cut_at = 0;  // the whole pieces that leave room for the cut mark
  for (unsigned char ch : text) {
    std::string piece = Shown(ch);
    // Keeps the last whole-piece end within 57: after 55 letters, a 4-character escape makes 59,
    // so cut_at stays 55.
    if (shown.size() + piece.size() <= kMaxShown - kCut.size()) cut_at = shown.size() + piece.size();
    shown += piece;
    if (shown.size() > kMaxShown) return shown.substr(0, cut_at) + std::string(kCut);
  }
  return shown;
}

}  // namespace qvr
