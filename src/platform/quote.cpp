#include "platform/quote.h"

#include <cstdio>

namespace qvr {
namespace {

// One byte as it shows: itself when printable ASCII, else its escape.
std::string ShownByte(unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  return escape;
}

}  // namespace

std::string QuoteInput(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string piece = ShownByte(static_cast<unsigned char>(text[i]));
    // An escape is never cut in half: the whole of it fits, or the quote ends here.
    if (shown.size() + piece.size() > kQuoteMaxChars) return shown + "...";
    shown += piece;
  }
  return shown;
}

}  // namespace qvr
