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

/// Where a layout's settings block lies in its search window, or why the file has none.
struct BlockSearch {
  std::optional<size_t> block_at;  ///< the block's first byte, counted in the window
  std::string why_not;
};
/// Looks for the block as the installer does: behind the first "-->" in `window` (the bytes
/// read at the layout's window start of a file of `file_size` bytes), wholly inside it.
BlockSearch SearchBlock(const std::string& window, int64_t file_size,
                        const SettingsFileLayout& layout);

/// `qvrtool settings FILE`: prints the settings block of a main program or transfer driver
/// field by field, reading only the search windows. kToolFailed when the file holds no
/// block, kToolRefused for bad usage or a file that cannot be read.
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr
