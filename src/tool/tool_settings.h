#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "formats/settings_layout.h"

namespace qvr {

/// Text of a settings field as a reader wants it: code page 437 letters as UTF-8, control
/// codes as \xNN.
std::string ReadableText(const std::string& text);

/// Where a layout's settings block lies in a file's bytes, or why the file has none there.
struct BlockSearch {
  std::optional<size_t> block_at;  ///< offset of the block's first byte in the file
  std::string why_not;
};
/// Looks for the block as the installer does: behind the first "-->" in the layout's
/// window, and wholly inside the bytes of the window.
BlockSearch SearchBlock(const std::vector<uint8_t>& file, const SettingsFileLayout& layout);

/// qvrtool settings FILE: prints the settings block of a main program or transfer driver
/// field by field. Exit code 0, 1 when the file holds no block, 2 for bad usage or a file
/// that cannot be read.
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// SettingsCommand on standard output and standard error, for the command table.
int RunSettingsCommand(const std::vector<std::string>& args);

}  // namespace qvr
