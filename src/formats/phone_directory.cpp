#include "formats/phone_directory.h"

#include <algorithm>
#include <cstring>

namespace qvr {
namespace {

// The helpers below run for every field of every entry of a directory that may hold millions
// of entries; they live here, inline, so that converting a block costs no call per field.

template <size_t N>
std::string_view FieldText(const std::array<char, N>& chars) {
  return {chars.data(), N};
}

inline bool EightBlanks(const char* chars) {
  uint64_t word;
  std::memcpy(&word, chars, sizeof word);
  return word == 0x2020202020202020;
}

// Eight blanks at a time first, since the fields are mostly blanks.
inline std::string_view Trimmed(std::string_view text) {
  size_t first = 0, end = text.size();
  while (end - first >= 8 && EightBlanks(text.data() + first)) first += 8;
  while (first < end && text[first] == ' ') ++first;
  while (end - first >= 8 && EightBlanks(text.data() + end - 8)) end -= 8;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

inline int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline bool ParseNumber(std::string_view text, int32_t& value) {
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
    int digit = DigitValue(text[pos], base);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) return false;
  }
  if (!negative && magnitude == kLimit) return false;
  int64_t signed_value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  value = static_cast<int32_t>(signed_value);
  return true;
}

// The text of an old field, trimmed, into a new field whose bytes behind the text are
// blanks. Only copies of fixed length, which the compiler does inline: the old field with
// blanks behind it, then the new field's width from where the trimmed text begins (what
// follows the text there is the old field's trailing blanks or the added ones).
template <int N, size_t W>
void SetTrimmed(PString<N>& field, const std::array<char, W>& old) {
  static_assert(W <= N);
  std::string_view text = Trimmed(FieldText(old));
  size_t first = text.empty() ? 0 : static_cast<size_t>(text.data() - old.data());
  char padded[W + N];
  std::memcpy(padded, old.data(), W);
  std::memset(padded + W, ' ', N);
  std::memcpy(field.bytes.data() + 1, padded + first, N);
  field.bytes[0] = static_cast<uint8_t>(text.size());
}

// Sets every byte of `entry`, which may hold an earlier entry.
inline void BuildEntry(const OldDirectoryEntry& old, DirectoryEntry& entry) {
  SetTrimmed(entry.TextA, old.TextA);
  SetTrimmed(entry.TextB, old.TextB);
  // Text G goes over whole, blanks included.
  std::memcpy(entry.TextG.bytes.data() + 1, old.TextG.data(), old.TextG.size());
  entry.TextG.bytes[0] = static_cast<uint8_t>(old.TextG.size());
  entry.Empty8.bytes.fill(' ');
  entry.Empty8.bytes[0] = 0;
  int32_t number_c = 0;
  if (!ParseNumber(Trimmed(FieldText(old.TextC)), number_c)) number_c = 0;
  entry.NumberC = {static_cast<uint8_t>(number_c), static_cast<uint8_t>(number_c >> 8)};
  entry.CharD = static_cast<uint8_t>(old.CharD);
  // Digit characters become their values; anything else wraps modulo 256 (a blank gives 240).
  entry.DigitE = static_cast<uint8_t>(old.DigitE - '0');
  entry.DigitF = static_cast<uint8_t>(old.DigitF - '0');
  entry.DigitI = static_cast<uint8_t>(old.DigitI - '0');
  entry.Words.fill(0);
  int32_t number_h = 0;
  entry.NumberH = ParseNumber(Trimmed(FieldText(old.TextH)), number_h)
                      ? static_cast<uint8_t>(number_h)
                      : 2;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) { return Trimmed(text); }

bool ParseFieldNumber(std::string_view text, int32_t& value) { return ParseNumber(text, value); }

DirectoryEntry ConvertEntry(const OldDirectoryEntry& old) {
  DirectoryEntry entry;
  BuildEntry(old, entry);
  return entry;
}

void ConvertEntries(const OldDirectoryEntry* old, size_t count, DirectoryEntry* converted) {
  for (size_t i = 0; i < count; ++i) BuildEntry(old[i], converted[i]);
}

uint64_t PageCount(uint64_t records) {
  return records / EntriesPerPage + (records % EntriesPerPage != 0 ? 1 : 0);
}

}  // namespace qvr
