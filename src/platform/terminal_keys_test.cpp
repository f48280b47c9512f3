/*
 * Checks DosKeyCodes against two tables, one of curses key codes and one of typed characters. Each
 * case lists the DOS codes expected: 0 and a scan code for an extended key, one code for a plain
 * key, none for a key DOS has no code for.
 */
#include "platform/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(TerminalKeysTest, CursesKeyCodesBecomeDosCodes) {
  struct Case {
    uint32_t key;
    std::vector<uint8_t> codes;
  };
  // Keypad corners A1 and C3 give the same codes as Home and PgDn; F11, mouse and resize events
  // give nothing.
  const Case cases[] = {
      {KEY_UP, {0, 72}},     {KEY_DOWN, {0, 80}},   {KEY_LEFT, {0, 75}},
      {KEY_RIGHT, {0, 77}},  {KEY_HOME, {0, 71}},   {KEY_END, {0, 79}},
      {KEY_PPAGE, {0, 73}},  {KEY_NPAGE, {0, 81}},  {KEY_IC, {0, 82}},
      {KEY_DC, {0, 83}},     {KEY_F(1), {0, 59}},   {KEY_F(10), {0, 68}},
      {KEY_F(5), {0, 63}},   {KEY_A1, {0, 71}},     {KEY_C3, {0, 81}},
      {KEY_BTAB, {0, 15}},   {KEY_ENTER, {13}},     {KEY_BACKSPACE, {8}},
      {KEY_F(11), {}},       {KEY_MOUSE, {}},       {KEY_RESIZE, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosKeyCodes(true, c.key), c.codes) << "curses key " << c.key;
  }
}

TEST(TerminalKeysTest, CharactersBecomeDosCodes) {
  struct Case {
    uint32_t ch;
    std::vector<uint8_t> codes;
  };
  // CR and LF both become Enter, and DEL becomes Backspace; characters outside code page 437, such
  // as the euro sign, give no code.
  const Case cases[] = {
      {'\r', {13}},    {'\n', {13}},  {0x7F, {8}},    {8, {8}},       {'\t', {9}},
      {27, {27}},      {1, {1}},      {'a', {'a'}},   {'{', {'{'}},   {U'ü', {0x81}},
      {U'é', {0x82}},  {U'½', {0xAB}}, {U'€', {}},    {U'漢', {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosKeyCodes(false, c.ch), c.codes) << "character U+" << std::hex << c.ch;
  }
}

}  // namespace
}  // namespace qvr
