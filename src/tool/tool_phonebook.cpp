#include "tool/tool_phonebook.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>

#include "platform/cp437.h"
#include "platform/host_file.h"
#include "formats/phone_directory.h"

namespace qvr {
namespace {

enum class Kind { kUnknown, kOld, kNew };

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(),
                                                      suffix) == 0;
}

// By the name the converter gives the two files, else by which record size fits.
Kind KindOf(const std::string& path, size_t size) {
  std::string upper = path;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (EndsWith(upper, ".P")) return Kind::kOld;
  if (EndsWith(upper, ".FON")) return Kind::kNew;
  bool old_fits = size % sizeof(OldDirectoryEntry) == 0;
  bool new_fits = size % sizeof(DirectoryEntry) == 0;
  if (old_fits != new_fits) return old_fits ? Kind::kOld : Kind::kNew;
  return Kind::kUnknown;
}

// Code page 437 text shown as UTF-8, padded with blanks to `width` characters.
std::string Column(const std::string& text, size_t width = 0) {
  return Cp437StringToUtf8(text.size() < width ? text + std::string(width - text.size(), ' ')
                                               : text);
}

template <size_t N>
std::string Column(const std::array<char, N>& chars) {
  return Column(std::string(chars.begin(), chars.end()));
}

std::string Number(long value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, ' ') +
         text;
}

void PrintOld(const std::string& bytes) {
  std::cout << "   Row |A (25)                   |B (15)         |C (5)|D|E|F|G (20)              "
               "|H |I\n";
  for (size_t i = 0; i < bytes.size() / sizeof(OldDirectoryEntry); ++i) {
    OldDirectoryEntry e;
    std::memcpy(&e, bytes.data() + i * sizeof e, sizeof e);
    std::cout << Number(static_cast<long>(i + 1), 6) << " |" << Column(e.TextA) << "|"
              << Column(e.TextB) << "|" << Column(e.TextC) << "|" << Column({e.CharD}) << "|"
              << Column({e.DigitE}) << "|" << Column({e.DigitF}) << "|" << Column(e.TextG) << "|"
              << Column(e.TextH) << "|" << Column({e.DigitI}) << "\n";
  }
}

void PrintNew(const std::string& bytes) {
  std::cout << "   Row | A (25)                    | B (16)           | G (20)               "
               "|      C | D |   E |   F |   I |   H\n";
  for (size_t i = 0; i < bytes.size() / sizeof(DirectoryEntry); ++i) {
    DirectoryEntry e;
    std::memcpy(&e, bytes.data() + i * sizeof e, sizeof e);
    auto number_c = static_cast<int16_t>(e.NumberC[0] | e.NumberC[1] << 8);
    std::cout << Number(static_cast<long>(i + 1), 6) << " | " << Column(e.TextA.Text(), 25)
              << " | " << Column(e.TextB.Text(), 16) << " | " << Column(e.TextG.Text(), 20)
              << " | " << Number(number_c, 6) << " | "
              << Column(std::string(1, static_cast<char>(e.CharD))) << " | "
              << Number(e.DigitE, 3) << " | " << Number(e.DigitF, 3) << " | "
              << Number(e.DigitI, 3) << " | " << Number(e.NumberH, 3) << "\n";
  }
}

}  // namespace

int RunPhonebookCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << "usage: qvrtool phonebook FILE\n";
    return 2;
  }
  const std::string& path = args[0];
  std::string bytes, why;
  if (!ReadHostFile(path, bytes, why)) {
    std::cerr << "qvrtool: cannot read " << path << ": " << why << "\n";
    return 2;
  }
  Kind kind = KindOf(path, bytes.size());
  if (kind == Kind::kUnknown) {
    std::cerr << "qvrtool: " << path << ": cannot tell an old (81-byte) from a new (98-byte) "
              << "phone directory by its name or size\n";
    return 2;
  }
  size_t record_size = kind == Kind::kOld ? sizeof(OldDirectoryEntry) : sizeof(DirectoryEntry);
  if (bytes.size() % record_size != 0) {
    std::cerr << "qvrtool: " << path << ": size " << bytes.size() << " is not a multiple of "
              << record_size << " bytes\n";
    return 2;
  }
  std::cout << path << ": " << (kind == Kind::kOld ? "old" : "new") << " phone directory, "
            << bytes.size() / record_size << " entries of " << record_size << " bytes\n\n";
  if (kind == Kind::kOld) {
    PrintOld(bytes);
  } else {
    PrintNew(bytes);
  }
  return 0;
}

}  // namespace qvr
