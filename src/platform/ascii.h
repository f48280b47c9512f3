#pragma once
// DOS names, drive letters and file names in the kit's files are upper-cased in ASCII only,
// whatever the machine's locale: bytes from 80h up stay as they are.
#include <string>
#include <string_view>

namespace qvr {

inline char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

}  // namespace qvr
