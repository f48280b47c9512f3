/*
 * Builds the sample old phone directory: each table row is encoded into an OldDirectoryEntry by
 * copying texts into blank-padded fixed fields and characters into single-byte fields, and the
 * encoded entries' bytes are appended in table order.
 */
#include "tool/sample_phonebook.h"

#include <algorithm>
#include <cstring>

#include "formats/phone_directory.h"

namespace qvr {

namespace {

struct SampleEntry {
  const char* name;    // text A
  const char* number;  // text B
  const char* speed;   // text C
  char parity;         // character D
  char data_bits;      // digit E
  char stop_bits;      // digit F
  const char* init;    // text G
  const char* h;       // text H
  char i;              // digit I
};

const SampleEntry kEntries[] = {
    {"Basalt Ridge BBS", "1-503-555-0147", " 9600", 'N', '8', '1', "ATZ", "1", '0'},
    {"Basalt Ridge BBS line 2", "1-503-555-0148", "2400", 'N', '8', '1', "ATZ", "1", '0'},
    {"   Cascade Exchange", "555-0199", "$2580", 'N', '8', '1', "AT&F&C1&D2", " 3", '1'},
    {"Willamette Valley RBBS", "1-541-555-0123", "19200", 'N', '8', '1', "ATZ", "", '0'},
    {"Night Owl Data Line", "555-0111", " 1200", 'E', '7', '1', "ATZ S7=45", "-1", '2'},
};

// A fixed-width field of the old record: the text, blanks behind it.
template <size_t N>
void Field(std::array<char, N>& field, const char* text) {
  // Blanks go in first, so a short or empty text leaves the rest of the field blank; a longer text
  // is cut at N with no terminator.
  field.fill(' ');
  std::copy_n(text, std::min(N, std::strlen(text)), field.begin());
}

OldDirectoryEntry Encode(const SampleEntry& sample) {
  OldDirectoryEntry entry;
  Field(entry.TextA, sample.name);
  Field(entry.TextB, sample.number);
  Field(entry.TextC, sample.speed);
  entry.CharD = sample.parity;
  entry.DigitE = sample.data_bits;
  entry.DigitF = sample.stop_bits;
  Field(entry.TextG, sample.init);
  Field(entry.Unused68, "");
  Field(entry.TextH, sample.h);
  entry.DigitI = sample.i;
  Field(entry.Unused79, "");
  return entry;
}

}  // namespace

std::string SamplePhonebook() {
  std::string bytes;
  for (const SampleEntry& sample : kEntries) {
    OldDirectoryEntry entry = Encode(sample);
    // Appends the entry's bytes as laid out in memory, sizeof entry per row, so the five rows give
    // five records back to back.
    bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  }
  return bytes;
}

}  // namespace qvr
