#pragma once
// A fresh headless machine for tests: no terminal, keys from a script, the page readable by
// position.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"

namespace qvr {

struct TestMachine {
  Machine machine{true};

  explicit TestMachine(const std::string& keys = "", bool mono = false) {
    if (mono) machine.page.video_mode = 7;
    SetKeys(keys);
  }
  void SetKeys(const std::string& keys) {
    std::string error;
    auto script = ScriptKeys::Parse(keys, error);
    EXPECT_TRUE(script) << error;
    machine.keyboard.SetSource(std::move(script));
  }
  /// The characters of a row from a 1-based column, as code page 437 bytes.
  std::string Text(int column, int row, int length) const {
    std::string text;
    for (int col = column; col < column + length; ++col)
      text += static_cast<char>(machine.page.CharAt(col, row));
    return text;
  }
  uint8_t Attr(int column, int row) const { return machine.page.AttrAt(column, row); }
};

}  // namespace qvr
