#include "platform/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace qvr {

std::vector<uint8_t> DosKeyCodes(bool function_key, uint32_t value) {
  if (function_key) {
    const char* name = keyname(static_cast<int>(value));
    const KeyCode* key = name ? KeyOfTerminal(name) : nullptr;
    if (!key) return {};
    if (key->dos_code == kExtendedKey) return {kExtendedKey, key->scan_code};
    return {key->dos_code};
  }
  // Terminals send LF or CR for Enter and DEL for Backspace; DOS knows CR and BS.
  if (value == '\n' || value == '\r') return {kEnterKey};
  if (value == 0x7F) return {kBackspaceKey};
  if (value < 0x20) return {static_cast<uint8_t>(value)};
  auto code = UnicodeToCp437(value);
  if (!code) return {};
  return {*code};
}

}  // namespace qvr
