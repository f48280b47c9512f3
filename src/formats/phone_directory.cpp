#include "formats/phone_directory.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/little_endian.h"

namespace qvr {
namespace {

// The helpers below run for every field of every entry of a directory that may hold millions
// of entries; they live here, inline, so that converting a block costs no call per field.

inline std::string_view Trimmed(std::string_view text) {
  size_t first = 0, end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

// Each character's value as a hexadecimal digit; kNoDigit for the others.
constexpr uint8_t kNoDigit = 0xFF;
constexpr std::array<uint8_t, 256> kHexDigits = [] {
  std::array<uint8_t, 256> digits{};
  digits.fill(kNoDigit);
  for (int c = '0'; c <= '9'; ++c) digits[c] = static_cast<uint8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) digits[c] = digits[c - 'a' + 'A'] = static_cast<uint8_t>(c - 'a' + 10);
  return digits;
}();

// Past this limit a magnitude is outside the signed 32-bit range whatever its sign.
constexpr uint64_t kMagnitudeLimit = uint64_t{1} << 31;

// The magnitude of the decimal digits from `at` to `end`; false for any other character or
// a magnitude past the limit.
inline bool ReadDecimal(const char* at, const char* end, uint64_t& magnitude) {
  for (; at != end; ++at) {
    unsigned digit = static_cast<unsigned>(static_cast<uint8_t>(*at)) - '0';
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
    if (magnitude > kMagnitudeLimit) return false;
  }
  return true;
}

// The same for hexadecimal digits.
inline bool ReadHex(const char* at, const char* end, uint64_t& magnitude) {
  for (; at != end; ++at) {
    uint8_t digit = kHexDigits[static_cast<uint8_t>(*at)];
    if (digit == kNoDigit) return false;
    magnitude = magnitude * 16 + digit;
    if (magnitude > kMagnitudeLimit) return false;
  }
  return true;
}

inline bool ParseNumber(std::string_view text, int32_t& value) {
  const char* at = text.data();
  const char* end = at + text.size();
  bool negative = false;
  if (at != end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  bool hex = at != end && *at == '$';
  at += hex;
  uint64_t magnitude = 0;
  if (at == end || !(hex ? ReadHex(at, end, magnitude) : ReadDecimal(at, end, magnitude))) return false;
  if (!negative && magnitude == kMagnitudeLimit) return false;
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
  return true;
}

constexpr uint64_t kBlanks = 0x2020202020202020;

// One bit per character of the 16 at `chars` that is not a blank, the first lowest.
inline uint32_t NonBlankBits16(const char* chars) {
#if defined(__SSE2__)
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
  return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))) & 0xFFFF;
#else
  // Eight bytes at a time: bit 7 of each byte that is not a blank, gathered into the top
  // byte by one multiplication, which lands no two bits on one.
  auto bits = [](const char* eight) {
    uint64_t word;
    std::memcpy(&word, eight, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    constexpr uint64_t kHighBits = 0x8080808080808080;
    uint64_t diff = word ^ kBlanks;
    uint64_t non_blanks = (((diff & ~kHighBits) + ~kHighBits) | diff) & kHighBits;
    return static_cast<uint32_t>(((non_blanks >> 7) * 0x0102040810204080) >> 56);
  };
  return bits(chars) | bits(chars + 8) << 8;
#endif
}

// Where the text of the field of W characters at kOffset of `record` begins and ends
// without its blanks (both 0 for blanks only), from a mask of the characters that are no
// blanks: no loop, and no branch on where the text stands, which changes from entry to
// entry. Reads 16 bytes at a time, all inside the record.
template <size_t kOffset, size_t W>
void FindText(const char* record, size_t& first, size_t& end) {
  static_assert(W <= 32 && kOffset + W <= sizeof(OldDirectoryEntry));
  constexpr size_t kLoad = std::min(kOffset, sizeof(OldDirectoryEntry) - 16);
  uint32_t text = NonBlankBits16(record + kLoad) >> (kOffset - kLoad);
  if constexpr (W > 16) text |= NonBlankBits16(record + kOffset + W - 16) << (W - 16);
  text &= static_cast<uint32_t>((uint64_t{1} << W) - 1);
  first = text != 0 ? static_cast<size_t>(std::countr_zero(text)) : 0;
  end = static_cast<size_t>(std::bit_width(text));
}

// ParseNumber on the trimmed text of the field of W characters at kOffset of `record`.
template <size_t kOffset, size_t W>
bool ReadNumberField(const char* record, int32_t& value) {
  size_t first = 0, end = 0;
  FindText<kOffset, W>(record, first, end);
  return ParseNumber({record + kOffset + first, end - first}, value);
}

// Byte masks that keep the first n bytes of a run of up to 32: kKeep.data() + 32 - n.
constexpr std::array<uint8_t, 64> kKeep = [] {
  std::array<uint8_t, 64> keep{};
  for (size_t i = 0; i < 32; ++i) keep[i] = 0xFF;
  return keep;
}();

// The old field at kOffset of `record`, W characters wide, trimmed into the new field of N
// characters at kNewOffset of `entry`, the bytes behind its text blanks. Reads a fixed run
// from where the trimmed text begins (it stays inside the record), turns every byte past
// the text into a blank through a mask, and stores the whole run: copies of fixed length
// only, which the compiler does in registers. A run longer than the field runs on into the
// next one, which must be set after this.
template <size_t kOffset, size_t W, size_t kNewOffset, size_t N>
void SetTrimmed(uint8_t* entry, const char* record) {
  constexpr size_t kRun = N <= 16 ? 16 : 32;  // the shortest run that covers the field
  static_assert(W <= N && kOffset + W + kRun <= sizeof(OldDirectoryEntry));
  static_assert(kNewOffset + 1 + kRun <= sizeof(DirectoryEntry));
  size_t first = 0, end = 0;
  FindText<kOffset, W>(record, first, end);
  uint64_t words[kRun / 8], keep[kRun / 8];
  std::memcpy(words, record + kOffset + first, kRun);
  std::memcpy(keep, kKeep.data() + 32 - (end - first), kRun);
  for (size_t i = 0; i < kRun / 8; ++i) words[i] = (words[i] & keep[i]) | (kBlanks & ~keep[i]);
  entry[kNewOffset] = static_cast<uint8_t>(end - first);
  std::memcpy(entry + kNewOffset + 1, words, kRun);
}

// Sets every byte of `entry`, which may hold an earlier entry.
inline void BuildEntry(const OldDirectoryEntry& old, DirectoryEntry& entry) {
  const char* record = reinterpret_cast<const char*>(&old);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&entry);
  SetTrimmed<offsetof(OldDirectoryEntry, TextA), sizeof old.TextA, offsetof(DirectoryEntry, TextA),
             sizeof entry.TextA - 1>(bytes, record);
  SetTrimmed<offsetof(OldDirectoryEntry, TextB), sizeof old.TextB, offsetof(DirectoryEntry, TextB),
             sizeof entry.TextB - 1>(bytes, record);
  // Text G goes over whole, blanks included.
  std::memcpy(entry.TextG.bytes.data() + 1, old.TextG.data(), old.TextG.size());
  entry.TextG.bytes[0] = static_cast<uint8_t>(old.TextG.size());
  // Copies of constants: a `fill` of these few bytes became a call to memset for every entry.
  constexpr std::array<uint8_t, sizeof entry.Empty8> kEmpty8 = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::memcpy(entry.Empty8.bytes.data(), kEmpty8.data(), kEmpty8.size());
  int32_t number_c = 0;
  if (!ReadNumberField<offsetof(OldDirectoryEntry, TextC), sizeof old.TextC>(record, number_c)) number_c = 0;
  PutLe16(entry.NumberC.data(), static_cast<uint16_t>(number_c));
  entry.CharD = static_cast<uint8_t>(old.CharD);
  // Digit characters become their values; anything else wraps modulo 256 (a blank gives 240).
  entry.DigitE = static_cast<uint8_t>(old.DigitE - '0');
  entry.DigitF = static_cast<uint8_t>(old.DigitF - '0');
  entry.DigitI = static_cast<uint8_t>(old.DigitI - '0');
  constexpr std::array<uint8_t, sizeof entry.Words> kNoWords{};
  std::memcpy(entry.Words.data(), kNoWords.data(), kNoWords.size());
  int32_t number_h = 0;
  entry.NumberH = ReadNumberField<offsetof(OldDirectoryEntry, TextH), sizeof old.TextH>(record, number_h)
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
