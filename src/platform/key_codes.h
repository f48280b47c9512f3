#pragma once
#include <cstdint>
#include <string_view>

namespace qvr {

/// One key of the PC keyboard: how a key script names it, what a program reads for it, and
/// which key of the terminal brings it.
struct KeyCode {
  std::string_view name;          ///< `{Name}` in a key script; empty: the terminal's only
  uint8_t dos_code;               ///< what a read gives; kExtendedKey for an extended key
  uint8_t scan_code;              ///< what the next read gives after kExtendedKey; else 0
  std::string_view terminal_key;  ///< the curses name of the key ("KEY_UP"); empty when the
                                  ///< terminal sends it as a character
};

/// The first code of an extended key: its scan code follows on the next read.
inline constexpr uint8_t kExtendedKey = 0;

/// Every named key of a key script and every terminal key that has a DOS code.
inline constexpr KeyCode kKeyCodes[] = {
    {"Enter", 13, 0, "KEY_ENTER"},
    {"Esc", 27, 0, ""},
    {"Backspace", 8, 0, "KEY_BACKSPACE"},
    {"Tab", 9, 0, ""},
    {"Up", kExtendedKey, 72, "KEY_UP"},
    {"Down", kExtendedKey, 80, "KEY_DOWN"},
    {"Left", kExtendedKey, 75, "KEY_LEFT"},
    {"Right", kExtendedKey, 77, "KEY_RIGHT"},
    {"Home", kExtendedKey, 71, "KEY_HOME"},
    {"End", kExtendedKey, 79, "KEY_END"},
    {"PgUp", kExtendedKey, 73, "KEY_PPAGE"},
    {"PgDn", kExtendedKey, 81, "KEY_NPAGE"},
    {"Ins", kExtendedKey, 82, "KEY_IC"},
    {"Del", kExtendedKey, 83, "KEY_DC"},
    {"F1", kExtendedKey, 59, "KEY_F(1)"},
    {"F2", kExtendedKey, 60, "KEY_F(2)"},
    {"F3", kExtendedKey, 61, "KEY_F(3)"},
    {"F4", kExtendedKey, 62, "KEY_F(4)"},
    {"F5", kExtendedKey, 63, "KEY_F(5)"},
    {"F6", kExtendedKey, 64, "KEY_F(6)"},
    {"F7", kExtendedKey, 65, "KEY_F(7)"},
    {"F8", kExtendedKey, 66, "KEY_F(8)"},
    {"F9", kExtendedKey, 67, "KEY_F(9)"},
    {"F10", kExtendedKey, 68, "KEY_F(10)"},
    // The keypad's own codes, where a terminal sends them apart from the cursor block, and
    // Shift-Tab.
    {"", kExtendedKey, 71, "KEY_A1"},
    {"", kExtendedKey, 73, "KEY_A3"},
    {"", kExtendedKey, 79, "KEY_C1"},
    {"", kExtendedKey, 81, "KEY_C3"},
    {"", kExtendedKey, 15, "KEY_BTAB"},
};

/// The key a key script names `{name}`; nullptr when there is none.
constexpr const KeyCode* KeyNamed(std::string_view name) {
  for (const KeyCode& key : kKeyCodes)
    if (!key.name.empty() && key.name == name) return &key;
  return nullptr;
}

/// The key a terminal key brings, by its curses name; nullptr when DOS has no code for it.
constexpr const KeyCode* KeyOfTerminal(std::string_view terminal_key) {
  for (const KeyCode& key : kKeyCodes)
    if (!key.terminal_key.empty() && key.terminal_key == terminal_key) return &key;
  return nullptr;
}

// The keys the dialogues compare with, by their names in the table.
inline constexpr uint8_t kEnterKey = KeyNamed("Enter")->dos_code;
inline constexpr uint8_t kEscKey = KeyNamed("Esc")->dos_code;
inline constexpr uint8_t kBackspaceKey = KeyNamed("Backspace")->dos_code;
inline constexpr uint8_t kUpScan = KeyNamed("Up")->scan_code;
inline constexpr uint8_t kDownScan = KeyNamed("Down")->scan_code;

}  // namespace qvr
