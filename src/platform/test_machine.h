#pragma once
// A fresh headless machine for tests: no terminal, keys from a script, the page readable by
// position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"

namespace qvr {

struct TestMachine {
  Machine machine;
  /// The page as each {Shot} of the script found it.
  std::vector<TextPage> shots;

  /// `files` is what DOS reaches the machine's files through: a FaultyFileSystem in the
  /// tests of disk faults.
  explicit TestMachine(const std::string& keys = "", bool mono = false,
                       FileSystem& files = MachineFiles())
      : machine(true, Printer::kDefaultTarget, files) {
    if (mono) machine.page.video_mode = 7;
    SetKeys(keys);
  }
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  void SetKeys(const std::string& keys) {
    std::string error;
    auto script = ScriptKeys::Parse(keys, error);
    EXPECT_TRUE(script) << error;
    if (script) script->SetShotHandler([this](int) { shots.push_back(machine.page); });
    machine.keyboard.SetSource(std::move(script));
  }
  /// The characters of a row of a page from a 1-based column, as code page 437 bytes.
  static std::string TextOf(const TextPage& page, int column, int row, int length) {
    std::string text;
    for (int col = column; col < column + length; ++col)
      text += static_cast<char>(page.CharAt(col, row));
    return text;
  }
  std::string Text(int column, int row, int length) const {
    return TextOf(machine.page, column, row, length);
  }
  uint8_t Attr(int column, int row) const { return machine.page.AttrAt(column, row); }
};

}  // namespace qvr
