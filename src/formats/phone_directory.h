#pragma once
// The phone directories: the old SUPP\QVR.P of 81-byte text records and the new
// SUPP\QVRHST.FON of 98-byte records, and how one old record becomes a new one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pstring.h"

namespace qvr {

/// One record of the old phone directory SUPP\QVR.P (81 bytes), as stored.
struct OldDirectoryEntry {
  std::array<char, 25> TextA;  ///< goes trimmed into the new 25-character field
  std::array<char, 15> TextB;  ///< goes trimmed into the new 16-character field
  std::array<char, 5> TextC;   ///< a number, becomes a 16-bit integer
  char CharD;
  char DigitE;
  char DigitF;
  std::array<char, 20> TextG;  ///< goes over untrimmed
  std::array<char, 8> Unused68;
  std::array<char, 2> TextH;   ///< a number, becomes a byte
  char DigitI;
  std::array<char, 2> Unused79;
};
static_assert(sizeof(OldDirectoryEntry) == 81);

/// One record of the new phone directory SUPP\QVRHST.FON (98 bytes), as stored; the bytes
/// behind each text are blanks.
struct DirectoryEntry {
  PString<25> TextA;
  PString<16> TextB;
  PString<20> TextG;
  PString<8> Empty8;                ///< always empty
  std::array<uint8_t, 2> NumberC;   ///< signed 16-bit, little-endian
  uint8_t CharD;
  uint8_t DigitE;
  uint8_t DigitF;
  uint8_t DigitI;
  std::array<uint8_t, 18> Words;    ///< nine 16-bit words, all 0
  uint8_t NumberH;
};
static_assert(sizeof(DirectoryEntry) == 98);
static_assert(offsetof(DirectoryEntry, NumberC) == 73 && offsetof(DirectoryEntry, NumberH) == 97);

/// The main program shows its phone directory in pages of this many entries.
inline constexpr int EntriesPerPage = 19;

/// The text without its leading and trailing blanks (20h only; other white space stays); a
/// view into `text`.
std::string_view TrimBlanks(std::string_view text);

/// Reads a number: an optional + or - sign, then decimal digits or "$" and hexadecimal
/// digits, nothing else, within the signed 32-bit range. False when the text is no such
/// number (the empty text included).
bool ParseFieldNumber(std::string_view text, int32_t& value);

/// The new record for an old one.
DirectoryEntry ConvertEntry(const OldDirectoryEntry& old);

/// The new records for `count` old ones, as ConvertEntry gives them, into `converted`. For
/// whole blocks of a large directory: each record is built in place, with no allocation.
void ConvertEntries(const OldDirectoryEntry* old, size_t count, DirectoryEntry* converted);

/// Pages of EntriesPerPage entries that `records` entries fill, the last one partly.
uint64_t PageCount(uint64_t records);

}  // namespace qvr
