#include "tool/tool_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "platform/cp437.h"
#include "platform/host_file.h"
#include "formats/real48.h"
#include "formats/settings_layout.h"

namespace qvr {

namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

// Text as a reader wants it: code page 437 letters as such, control codes as \xNN.
std::string Readable(const std::string& text) {
  std::string shown;
  for (unsigned char ch : text) {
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

// "true at 1, 5, 7-11": the runs of true flags by their 1-based indices.
template <int N>
std::string TrueIndices(const Array1<bool, N>& flags) {
  std::string list;
  for (int i = 1; i <= N; ++i) {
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
    out << name << ": \"" << Readable(field.Text()) << "\"";
    if (field.bytes[0] > N)
      out << " (length byte " << int{field.bytes[0]} << " exceeds " << N << ")";
    out << "\n";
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
    if (raw > 1) out << " (byte " << int{raw} << ")";
    out << "\n";
    offset += 1;
  }
  void Pad() { offset += 1; }
  void Rate(const char* name, uint32_t rate) {
    uint8_t first = block[offset], last = block[offset + 5];
    out << name << ": " << rate;
    if (rate == 0 && first != 0) {
      out << " (code " << Hex(first) << " " << Hex(last) << " matches no rate";
      // The installer writes a rate outside its table as the exact real number.
      Real48 real;
      std::copy_n(block + offset, 6, real.bytes.begin());
      out << "; as a real number " << DecodeReal48(real) << ")";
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
    offset += (kMaxPaths - used) * 33;
  }
};

// Where a layout's block lies in a file, or why it has none.
struct BlockSearch {
  std::optional<size_t> block_at;
  std::string why_not;
};

BlockSearch SearchBlock(const Bytes& file, const SettingsFileLayout& layout) {
  size_t start = static_cast<size_t>(layout.window_start);
  std::string window_words =
      "the " + std::to_string(kWindowLength) + "-byte window at offset " + std::to_string(start);
  if (file.size() <= start) return {std::nullopt, "the file ends before " + window_words};
  size_t count = std::min<size_t>(kWindowLength, file.size() - start);
  int marker_end = FindMarker(file.data() + start, count);
  if (marker_end < 0) return {std::nullopt, "no \"-->\" in " + window_words};
  if (static_cast<size_t>(marker_end + layout.block_length) > count) {
    return {std::nullopt, "the block after \"-->\" at offset " +
                              std::to_string(start + marker_end - 3) +
                              " would run past the bytes of " + window_words};
  }
  return {start + marker_end, ""};
}

std::string UpperBaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return name;
}

// The layouts a file may hold: the one its name gives, else both, the main program first.
std::vector<const SettingsFileLayout*> CandidateLayouts(const std::string& path) {
  std::string name = UpperBaseName(path);
  if (name == kHostFile.name) return {&kHostFile};
  if (name == kDriverFile.name) return {&kDriverFile};
  return {&kHostFile, &kDriverFile};
}

void PrintBlock(const Bytes& file, size_t block_at, const SettingsFileLayout& layout,
                std::ostream& out) {
  BlockStore store;
  std::copy_n(file.begin() + block_at, layout.block_length, store.BlockBuffer.begin());
  FieldPrinter printer{file.data() + block_at, out};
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

int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "qvrtool: usage: qvrtool settings FILE\n";
    return 2;
  }
  const std::string& path = args[0];
  std::string bytes, why;
  if (!ReadHostFile(path, bytes, why)) {
    err << "qvrtool: cannot read " << path << ": " << why << "\n";
    return 2;
  }
  Bytes file(bytes.begin(), bytes.end());

  std::string reasons;
  for (const SettingsFileLayout* layout : CandidateLayouts(path)) {
    BlockSearch search = SearchBlock(file, *layout);
    bool host = layout == &kHostFile;
    std::string kind = host ? "main program" : "transfer driver";
    if (!search.block_at) {
      reasons += "\n  as the " + kind + " " + layout->name + ": " + search.why_not;
      continue;
    }
    out << path << ": settings block of the " << kind << " " << layout->name << ", "
        << layout->block_length << " bytes at offset " << *search.block_at << "\n";
    PrintBlock(file, *search.block_at, *layout, out);
    return 0;
  }
  err << "qvrtool: " << path << " holds no settings block:" << reasons << "\n";
  return 1;
}

int RunSettingsCommand(const std::vector<std::string>& args) {
  return SettingsCommand(args, std::cout, std::cerr);
}

}  // namespace qvr
