/*
 * Finds and prints the settings block stored inside a main program or transfer driver file. For
 * each candidate layout, SettingsCommand reads that layout's window, and SearchBlock looks there
 * for the block behind "-->". PrintBlock decodes the block and passes a FieldPrinter to the
 * layout's field list. The printer keeps a running offset into the raw block, so booleans and
 * rates can be shown beside the bytes they came from.
 */
#include "tool/tool_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <optional>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/host_file.h"
#include "formats/real48.h"
#include "formats/settings_layout.h"
#include "platform/quote.h"
#include "tool/tool.h"

namespace qvr {

namespace {

std::string Hex(uint8_t byte) {
  char text[8];
  // Two upper-case hex digits and an h: 0x7F gives "7Fh".
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

// The value as the shortest decimal that reads back as the same double; every Real48 is a
// double, so a whole number (every rate) comes out exact and is never rounded to another.
std::string ExactNumber(double value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// "true at 1, 5, 7-11": the runs of true flags by their 1-based indices.
template <int N>
std::string TrueIndices(const Array1<bool, N>& flags) {
  std::string list;
  for (int i = 1; i <= N; ++i) {
    // Array1 is indexed from 1. An index starts a run only when it is true and the one before it
    // is false, so the inner members of a run are skipped.
    if (!flags[i] || (i > 1 && flags[i - 1])) continue;
    int last = i;
    while (last < N && flags[last + 1]) ++last;
    if (!list.empty()) list += ", ";
    list += std::to_string(i) + (last > i ? "-" + std::to_string(last) : "");
  }
  return list.empty() ? "all false" : "true at " + list;
}

// Prints decoded fields in block order, one line each; follows the offset in the block so
// that a rate or boolean can be shown with the raw bytes it came from.
struct FieldPrinter {
  const uint8_t* block;
  std::ostream& out;
  // Must advance by each field's exact byte size in block order, or every later Flag and Rate
  // reads the wrong bytes. The field lists must therefore call the printer in layout order, using
  // Pad for skipped bytes.
  int offset = 0;

  template <int N>
  void Bytes(const char* name, const Array1<uint8_t, N>& values) {
    out << name << "[1.." << N << "]: ";
    for (int i = 1; i <= N; ++i) out << (i > 1 ? ", " : "") << int{values[i]};
    out << "\n";
    offset += N;
  }
  template <int N>
  void Chars(const char* name, const Array1<uint8_t, N>& values) {
    out << name << "[1.." << N << "]: ";
    for (int i = 1; i <= N; ++i) {
      out << (i > 1 ? ", " : "") << Hex(values[i]);
      if (values[i] >= 0x20 && values[i] < 0x7F) out << " '" << static_cast<char>(values[i]) << "'";
    }
    out << "\n";
    offset += N;
  }
  template <int N>
  void Words(const char* name, const Array1<uint16_t, N>& values) {
    out << name << "[1.." << N << "]: ";
    for (int i = 1; i <= N; ++i) out << (i > 1 ? ", " : "") << values[i];
    out << "\n";
    offset += 2 * N;
  }
  template <int N>
  void Flags(const char* name, const Array1<bool, N>& values) {
    out << name << "[1.." << N << "]: " << TrueIndices(values) << "\n";
    offset += N;
  }
  template <int N>
  void String(const char* name, const PString<N>& field) {
    out << name << ": \"" << ReadableText(field.Text()) << "\"";
    // bytes[0] holds the length byte; a length larger than the field can hold is reported after
    // the text.
    if (field.bytes[0] > N)
      out << " (length byte " << int{field.bytes[0]} << " exceeds " << N << ")";
    out << "\n";
    // N text bytes plus the length byte.
    offset += N + 1;
  }
  void Word(const char* name, uint16_t value) {
    out << name << ": " << value << "\n";
    offset += 2;
  }
  void Byte(const char* name, uint8_t value) {
    out << name << ": " << int{value} << "\n";
    offset += 1;
  }
  void Flag(const char* name, bool value) {
    uint8_t raw = block[offset];
    out << name << ": " << (value ? "true" : "false");
    // The decoded value and the raw byte can disagree, as in the test's "false (byte 2)".
    if (raw > 1) out << " (byte " << int{raw} << ")";
    out << "\n";
    offset += 1;
  }
  void Pad() { offset += 1; }
  void Rate(const char* name, uint32_t rate) {
    Real48 real;
    std::copy_n(block + offset, 6, real.bytes.begin());
    double exact = DecodeReal48(real);
    out << name << ": " << ExactNumber(exact);
    // The installer tells rates apart by the first and last byte only.
    if (exact != rate) {
      // The bytes of 301 begin with 89h and end with 16h, like those of 300, so the installer
      // reads 300. A rate of 0 means these bytes matched none of its rates, as with 450's 89h and
      // 61h.
      out << " (the installer reads " << rate << ": ";
      uint8_t first = block[offset], last = block[offset + 5];
      if (rate == 0)
        out << "code " << Hex(first) << " " << Hex(last) << " matches no rate)";
      else
        out << "it compares the first and last byte, " << Hex(first) << " " << Hex(last) << ")";
    }
    out << "\n";
    offset += 6;
  }
  void Paths(const char* name, uint8_t count, const Array1<PString<32>, kMaxPaths>& table) {
    int used = std::min<int>(count, kMaxPaths);
    out << name << ": " << used << " of " << kMaxPaths << " entries in use";
    if (count > kMaxPaths) out << " (PathCount " << int{count} << " is above " << kMaxPaths << ")";
    out << "\n";
    for (int i = 1; i <= used; ++i)
      String((std::string(name) + "[" + std::to_string(i) + "]").c_str(), table[i]);
    // Used entries advance 33 bytes each through String, and this skip covers the unused ones so
    // offset ends past the whole table; 2 used of 120 skips 118 × 33 bytes.
    offset += (kMaxPaths - used) * 33;
  }
};

// The layouts a file may hold: the one its name gives, else both, the main program first.
std::vector<const SettingsFileLayout*> CandidateLayouts(const std::string& path) {
  // For a bare name, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is taken.
  // Upper-casing lets "qvrfer.com" pick the driver layout.
  std::string name = UpperAscii(path.substr(path.find_last_of("/\\") + 1));
  if (name == kHostFile.name) return {&kHostFile};
  if (name == kDriverFile.name) return {&kDriverFile};
  return {&kHostFile, &kDriverFile};
}

void PrintBlock(const std::string& window, size_t block_at, const SettingsFileLayout& layout,
                std::ostream& out) {
  BlockStore store;
  // SearchBlock has already made sure block_length bytes follow block_at inside the window.
  std::copy_n(window.begin() + block_at, layout.block_length, store.BlockBuffer.begin());
  FieldPrinter printer{store.BlockBuffer.data(), out};
  if (&layout == &kHostFile) {
    HostSettings host;
    GetHostBlock(store, host);
    HostBlockFields(printer, host);
    out << "PathTableEnabled (HostFlags[" << kPathTableEnabledFlag
        << "]): " << (PathTableEnabled(host) ? "true" : "false") << "\n";
  } else {
    DriverSettings driver;
    GetDriverBlock(store, driver);
    DriverBlockFields(printer, driver);
  }
}

}  // namespace

std::string ReadableText(const std::string& text) {
  std::string shown;
  for (unsigned char ch : text) {
    // Bytes from 0x80 up are code page 437 letters. Control codes and 0x7F become \xNN, so a
    // carriage return shows as \x0D.
    if (ch >= 0x80) {
      shown += Cp437ToUtf8(ch);
    } else if (ch < 0x20 || ch == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", ch);
      shown += escape;
    } else {
      shown += static_cast<char>(ch);
    }
  }
  return shown;
}

BlockSearch SearchBlock(const std::string& window, int64_t file_size,
                        const SettingsFileLayout& layout) {
  std::string window_words = "the " + std::to_string(kWindowLength) + "-byte window at offset " +
                             std::to_string(layout.window_start);
  if (file_size <= layout.window_start) return {std::nullopt, "the file ends before " + window_words};
  // Gives the index just past the first "-->", or a negative value when there is none.
  int marker_end = FindMarker(reinterpret_cast<const uint8_t*>(window.data()), window.size());
  if (marker_end < 0) return {std::nullopt, "no \"-->\" in " + window_words};
  // Near the end of the file the window can be shorter than kWindowLength, so the fit is checked
  // against its real size.
  if (static_cast<size_t>(marker_end + layout.block_length) > window.size()) {
    return {std::nullopt, "the block after \"-->\" at offset " +
                              std::to_string(layout.window_start + marker_end - 3) +
                              " would run past the bytes of " + window_words};
  }
  return {static_cast<size_t>(marker_end), ""};
}

int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return UsageError(err, "settings");
  const std::string& path = args[0];
  HostInput input;
  std::string why, reasons;
  if (!input.Open(path, why)) return CannotRead(err, path, why);
  // Only the window is read: the block lies in it, whatever the size of the file.
  for (const SettingsFileLayout* layout : CandidateLayouts(path)) {
    std::string window;
    // Each layout has its own window start, so the window is read again for each one; a read error
    // ends the command at once.
    if (!input.ReadAt(layout->window_start, kWindowLength, window, why))
      return CannotRead(err, path, why);
    BlockSearch search = SearchBlock(window, input.Size(), *layout);
    std::string kind = layout == &kHostFile ? "main program" : "transfer driver";
    if (!search.block_at) {
      // Each failed layout adds one indented line, so the final error lists them in the order
      // tried.
      reasons += "\n  as the " + kind + " " + layout->name + ": " + search.why_not;
      continue;
    }
    // The offset is absolute in the file: the window start plus the block's place in the window.
    out << QuoteInput(path) << ": settings block of the " << kind << " " << layout->name << ", "
        << layout->block_length << " bytes at offset " << layout->window_start + *search.block_at
        << "\n";
    PrintBlock(window, *search.block_at, *layout, out);
    return kToolDone;
  }
  err << "qvrtool: " << QuoteInput(path) << " holds no settings block:" << reasons << "\n";
  return kToolFailed;
}

}  // namespace qvr
