#pragma once
#include <cstdint>
#include <vector>

namespace qvr {

/// The DOS key codes of one key as curses reports it: `function_key` when it came as a curses
/// key code (KEY_UP, KEY_F(1), ...), else `value` is the Unicode character typed. An extended
/// key gives two codes, 0 and its scan code; a key that DOS has no code for gives none.
std::vector<uint8_t> DosKeyCodes(bool function_key, uint32_t value);

}  // namespace qvr
