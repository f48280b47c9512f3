#include "formats/phone_directory.h"

namespace qvr {
namespace {

std::string FieldText(const char* chars, size_t width) { return std::string(chars, width); }

// A trimmed text into a field whose bytes behind the text are blanks.
template <int N>
void SetBlankFilled(PString<N>& field, const std::string& text) {
  field.bytes.fill(' ');
  field.SetText(text);
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool ParseFieldNumber(const std::string& text, int32_t& value) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }
  if (pos == text.size()) return false;
  // Past this limit the magnitude is outside the signed 32-bit range whatever its sign.
  constexpr uint64_t kLimit = uint64_t{1} << 31;
  uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    int digit = c >= '0' && c <= '9'                   ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f'   ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                                       : -1;
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) return false;
  }
  if (!negative && magnitude == kLimit) return false;
  int64_t signed_value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  value = static_cast<int32_t>(signed_value);
  return true;
}

DirectoryEntry ConvertEntry(const OldDirectoryEntry& old) {
  DirectoryEntry entry{};
  SetBlankFilled(entry.TextA, TrimBlanks(FieldText(old.TextA.data(), old.TextA.size())));
  SetBlankFilled(entry.TextB, TrimBlanks(FieldText(old.TextB.data(), old.TextB.size())));
  SetBlankFilled(entry.TextG, FieldText(old.TextG.data(), old.TextG.size()));
  SetBlankFilled(entry.Empty8, "");
  int32_t number_c = 0;
  if (!ParseFieldNumber(TrimBlanks(FieldText(old.TextC.data(), old.TextC.size())), number_c)) {
    number_c = 0;
  }
  entry.NumberC = {static_cast<uint8_t>(number_c), static_cast<uint8_t>(number_c >> 8)};
  entry.CharD = static_cast<uint8_t>(old.CharD);
  // Digit characters become their values; anything else wraps modulo 256 (a blank gives 240).
  entry.DigitE = static_cast<uint8_t>(old.DigitE - '0');
  entry.DigitF = static_cast<uint8_t>(old.DigitF - '0');
  entry.DigitI = static_cast<uint8_t>(old.DigitI - '0');
  int32_t number_h = 0;
  entry.NumberH = ParseFieldNumber(TrimBlanks(FieldText(old.TextH.data(), old.TextH.size())), number_h)
                      ? static_cast<uint8_t>(number_h)
                      : 2;
  return entry;
}

uint64_t PageCount(uint64_t records) {
  return records / EntriesPerPage + (records % EntriesPerPage != 0 ? 1 : 0);
}

}  // namespace qvr
