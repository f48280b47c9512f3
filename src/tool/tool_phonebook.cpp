/*
 * Prints a phone directory file as a table, one row per fixed-size record. PhonebookCommand opens
 * the file and picks the old or new layout with KindOf. It rejects any size that SizeProblem
 * objects to, then prints a heading and the column line of the chosen DirectoryKind. A
 * RecordReader hands each record to that kind's print function, which copies the bytes into the
 * entry struct and formats its fields, with rows numbered from 1.
 */
#include "tool/tool_phonebook.h"

#include <cstring>
#include <ostream>

#include "formats/phone_directory.h"
#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/host_file.h"
#include "platform/little_endian.h"
#include "platform/quote.h"
#include "tool/record_reader.h"
#include "tool/tool.h"

namespace qvr {
namespace {

enum class Kind { kUnknown, kOld, kNew };

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(),
                                                      suffix) == 0;
}

// By the name the converter gives the two files, else by which record size fits.
Kind KindOf(const std::string& path, int64_t size) {
  // The whole path is upper-cased, so the suffix test ignores case. A matching suffix wins even
  // when the size fits only the other kind; SizeProblem then reports that size.
  std::string upper = UpperAscii(path);
  if (EndsWith(upper, ".P")) return Kind::kOld;
  if (EndsWith(upper, ".FON")) return Kind::kNew;
  bool old_fits = size % sizeof(OldDirectoryEntry) == 0;
  bool new_fits = size % sizeof(DirectoryEntry) == 0;
  // Only a size that one record size divides and the other does not decides the kind. With the 81-
  // and 98-byte sizes that SizeProblem names, 162 gives old. A size of 7938, a multiple of both,
  // stays unknown, and so does 100, a multiple of neither.
  if (old_fits != new_fits) return old_fits ? Kind::kOld : Kind::kNew;
  return Kind::kUnknown;
}

// Code page 437 text shown as UTF-8, padded with blanks to `width` characters.
std::string Column(const std::string& text, size_t width = 0) {
  // Padding is added before the conversion, so width counts code page 437 characters rather than
  // UTF-8 bytes, and columns still line up for letters that become several bytes. Longer text is
  // not cut.
  return Cp437StringToUtf8(text.size() < width ? text + std::string(width - text.size(), ' ')
                                               : text);
}

template <size_t N>
std::string Column(const std::array<char, N>& chars) {
  return Column(std::string(chars.begin(), chars.end()));
}

// Right-aligns the value with leading blanks: Number(7, 6) gives five blanks then "7". A wider
// number is printed whole.
std::string Number(long value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, ' ') +
         text;
}

void PrintOld(std::ostream& out, const char* record, int64_t row) {
  OldDirectoryEntry e;
  std::memcpy(&e, record, sizeof e);
  // Old fields are printed at their full array length with no added padding, so the fixed field
  // sizes in the heading keep the columns aligned.
  out << Number(row, 6) << " |" << Column(e.TextA) << "|" << Column(e.TextB) << "|"
      << Column(e.TextC) << "|" << Column({e.CharD}) << "|" << Column({e.DigitE}) << "|"
      << Column({e.DigitF}) << "|" << Column(e.TextG) << "|" << Column(e.TextH) << "|"
      << Column({e.DigitI}) << "\n";
}

void PrintNew(std::ostream& out, const char* record, int64_t row) {
  DirectoryEntry e;
  std::memcpy(&e, record, sizeof e);
  // The two little-endian bytes are taken as signed, so FF FF prints as -1.
  auto number_c = static_cast<int16_t>(GetLe16(e.NumberC.data()));
  // The fields print in the order A B G C D E F I H, with the same widths as the kNewKind heading;
  // changing one means changing the other.
  out << Number(row, 6) << " | " << Column(e.TextA.Text(), 25) << " | "
      << Column(e.TextB.Text(), 16) << " | " << Column(e.TextG.Text(), 20) << " | "
      << Number(number_c, 6) << " | " << Column(std::string(1, static_cast<char>(e.CharD)))
      << " | " << Number(e.DigitE, 3) << " | " << Number(e.DigitF, 3) << " | "
      << Number(e.DigitI, 3) << " | " << Number(e.NumberH, 3) << "\n";
}

// One kind of phone directory: its record size, its name in the heading, its table.
struct DirectoryKind {
  // Serves both the whole-records check and the RecordReader's step.
  size_t record_size;
  const char* name;
  const char* columns;
  void (*print)(std::ostream& out, const char* record, int64_t row);
};

const DirectoryKind kOldKind{
    sizeof(OldDirectoryEntry), "old",
    "   Row |A (25)                   |B (15)         |C (5)|D|E|F|G (20)              |H |I\n",
    PrintOld};
const DirectoryKind kNewKind{sizeof(DirectoryEntry), "new",
                             "   Row | A (25)                    | B (16)           | G (20)    "
                             "           |      C | D |   E |   F |   I |   H\n",
                             PrintNew};

// Why a file of `size` bytes is no phone directory of `kind`; empty when it is one.
std::string SizeProblem(int64_t size, Kind kind) {
  // Checked first because 0 is a multiple of both record sizes, which KindOf reports as unknown;
  // this gives the plainer message.
  if (size == 0) return "is empty";
  if (kind == Kind::kUnknown)
    return "cannot tell an old (81-byte) from a new (98-byte) phone directory by its name or size";
  size_t record_size = kind == Kind::kOld ? kOldKind.record_size : kNewKind.record_size;
  if (size % static_cast<int64_t>(record_size) == 0) return "";
  return "size " + std::to_string(size) + " is not a multiple of " + std::to_string(record_size) +
         " bytes";
}

}  // namespace

int PhonebookCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return UsageError(err, "phonebook");
  const std::string& path = args[0];
  HostInput input;
  std::string why;
  if (!input.Open(path, why)) return CannotRead(err, path, why);
  const std::string shown_path = QuoteInput(path);
  Kind kind = KindOf(path, input.Size());
  if (std::string problem = SizeProblem(input.Size(), kind); !problem.empty()) {
    err << "qvrtool: " << shown_path << ": " << problem << "\n";
    return kToolFailed;
  }
  const DirectoryKind& shown = kind == Kind::kOld ? kOldKind : kNewKind;
  // The count is exact because SizeProblem has already made the size a multiple of the record
  // size.
  out << shown_path << ": " << shown.name << " phone directory, "
      << input.Size() / static_cast<int64_t>(shown.record_size) << " entries of "
      << shown.record_size << " bytes\n\n"
      << shown.columns;
  RecordReader reader(input, shown.record_size);
  int64_t row = 0;
  while (const char* record = reader.Next(why)) shown.print(out, record, ++row);
  return why.empty() ? kToolDone : CannotRead(err, path, why);
}

}  // namespace qvr
