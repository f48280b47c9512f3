#include "platform/terminal_keys.h"

#include <curses.h>

#include <map>

#include "platform/cp437.h"

namespace qvr {
namespace {

// Scan codes of the extended keys, as the BIOS reports them after a 0.
const std::map<uint32_t, uint8_t>& ExtendedScanCodes() {
  static const std::map<uint32_t, uint8_t> codes = {
      {KEY_UP, 72},    {KEY_DOWN, 80},  {KEY_LEFT, 75},   {KEY_RIGHT, 77},
      {KEY_HOME, 71},  {KEY_END, 79},   {KEY_PPAGE, 73},  {KEY_NPAGE, 81},
      {KEY_IC, 82},    {KEY_DC, 83},    {KEY_F(1), 59},   {KEY_F(2), 60},
      {KEY_F(3), 61},  {KEY_F(4), 62},  {KEY_F(5), 63},   {KEY_F(6), 64},
      {KEY_F(7), 65},  {KEY_F(8), 66},  {KEY_F(9), 67},   {KEY_F(10), 68},
      // The keypad's own codes, where the terminal sends them apart from the cursor block.
      {KEY_A1, 71},    {KEY_A3, 73},    {KEY_C1, 79},     {KEY_C3, 81},
      {KEY_BTAB, 15}};
  return codes;
}

}  // namespace

std::vector<uint8_t> DosKeyCodes(bool function_key, uint32_t value) {
  if (function_key) {
    if (value == KEY_ENTER) return {13};
    if (value == KEY_BACKSPACE) return {8};
    auto scan = ExtendedScanCodes().find(value);
    if (scan == ExtendedScanCodes().end()) return {};
    return {0, scan->second};
  }
  // Terminals send LF or CR for Enter and DEL for Backspace; DOS knows CR and BS.
  if (value == '\n' || value == '\r') return {13};
  if (value == 0x7F) return {8};
  if (value < 0x20) return {static_cast<uint8_t>(value)};
  auto code = UnicodeToCp437(value);
  if (!code) return {};
  return {*code};
}

}  // namespace qvr
