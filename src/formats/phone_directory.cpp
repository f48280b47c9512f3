#include "formats/phone_directory.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/little_endian.h"

namespace qvr {
namespace {

// The helpers below run for every field of every entry of a directory that may hold millions
// of entries; they live here, inline, so that converting a block costs no call per field.

template <size_t N>
std::string_view FieldText(const std::array<char, N>& chars) {
  return {chars.data(), N};
}

inline std::string_view Trimmed(std::string_view text) {
  size_t first = 0, end = text.size();
  while (first < end && text[first] == ' ') ++first;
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

constexpr uint64_t kBlanks = 0x2020202020202020;
constexpr uint64_t kHighBits = 0x8080808080808080;

// The eight bytes at `chars` as one word, the first byte lowest.
inline uint64_t LoadWord(const char* chars) {
  uint64_t word;
  std::memcpy(&word, chars, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Bit 7 of every byte of `word` that is not a blank, the others 0.
inline uint64_t NonBlanks(uint64_t word) {
  uint64_t diff = word ^ kBlanks;
  return (((diff & ~kHighBits) + ~kHighBits) | diff) & kHighBits;
}

// Where the text of a field of W >= 8 characters begins and ends without its blanks (both 0
// for blanks only): eight characters at a time, the last word overlapping the one before.
template <size_t W>
void FindText(const char* chars, size_t& first, size_t& end) {
  static_assert(W >= 8);
  first = end = 0;
  for (size_t stop = W;; stop -= 8) {
    size_t start = stop > 8 ? stop - 8 : 0;
    if (uint64_t found = NonBlanks(LoadWord(chars + start))) {
      end = start + (63 - std::countl_zero(found)) / 8 + 1;
      break;
    }
    if (start == 0) return;
  }
  for (size_t at = 0;; at += 8) {
    size_t start = std::min(at, W - 8);
    if (uint64_t found = NonBlanks(LoadWord(chars + start))) {
      first = start + std::countr_zero(found) / 8;
      return;
    }
  }
}

// Byte masks that keep the first n bytes of a run of up to 32: kKeep.data() + 32 - n.
constexpr std::array<uint8_t, 64> kKeep = [] {
  std::array<uint8_t, 64> keep{};
  for (size_t i = 0; i < 32; ++i) keep[i] = 0xFF;
  return keep;
}();

// The old field at kOffset of `record`, W characters wide, trimmed into a new field whose
// bytes behind the text are blanks. Reads a fixed run from where the trimmed text begins
// (it stays inside the record) and turns every byte past the text into a blank through a
// mask: copies of fixed length only, which the compiler does in registers.
template <size_t kOffset, size_t W, int N>
void SetTrimmed(PString<N>& field, const char* record) {
  constexpr size_t kRun = N <= 16 ? 16 : 32;  // the shortest run that covers the field
  static_assert(W <= N && kOffset + W + kRun <= sizeof(OldDirectoryEntry));
  size_t first = 0, end = 0;
  FindText<W>(record + kOffset, first, end);
  uint64_t words[kRun / 8], keep[kRun / 8];
  std::memcpy(words, record + kOffset + first, kRun);
  std::memcpy(keep, kKeep.data() + 32 - (end - first), kRun);
  for (size_t i = 0; i < kRun / 8; ++i) words[i] = (words[i] & keep[i]) | (kBlanks & ~keep[i]);
  std::memcpy(field.bytes.data() + 1, words, N);
  field.bytes[0] = static_cast<uint8_t>(end - first);
}

// Sets every byte of `entry`, which may hold an earlier entry.
inline void BuildEntry(const OldDirectoryEntry& old, DirectoryEntry& entry) {
  const char* record = reinterpret_cast<const char*>(&old);
  SetTrimmed<offsetof(OldDirectoryEntry, TextA), sizeof old.TextA>(entry.TextA, record);
  SetTrimmed<offsetof(OldDirectoryEntry, TextB), sizeof old.TextB>(entry.TextB, record);
  // Text G goes over whole, blanks included.
  std::memcpy(entry.TextG.bytes.data() + 1, old.TextG.data(), old.TextG.size());
  entry.TextG.bytes[0] = static_cast<uint8_t>(old.TextG.size());
  entry.Empty8.bytes.fill(' ');
  entry.Empty8.bytes[0] = 0;
  int32_t number_c = 0;
  if (!ParseNumber(Trimmed(FieldText(old.TextC)), number_c)) number_c = 0;
  PutLe16(entry.NumberC.data(), static_cast<uint16_t>(number_c));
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
