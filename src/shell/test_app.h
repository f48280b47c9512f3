#pragma once
// A fresh headless installer for tests: a host without terminal, keys from a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app.h"

namespace qvr {

struct TestApp {
  Host host{true};
  App app{host};

  explicit TestApp(const std::string& keys = "", bool mono = false) {
    if (mono) host.page.video_mode = 7;
    SetKeys(keys);
  }
  /// Keys from a script; each `{Shot}` keeps the page as it is at the next key read in
  /// `shots`.
  void SetKeys(const std::string& keys) {
    std::string error;
    auto script = ScriptKeys::Parse(keys, error);
    EXPECT_TRUE(script) << error;
    if (script) script->SetShotHandler([this](int) { shots.push_back(host.page); });
    host.keyboard.SetSource(std::move(script));
  }
  /// The characters of a row from a 1-based column, as code page 437 bytes.
  std::string Text(int column, int row, int length) const {
    std::string text;
    for (int col = column; col < column + length; ++col)
      text += static_cast<char>(host.page.CharAt(col, row));
    return text;
  }
  uint8_t Attr(int column, int row) const { return host.page.AttrAt(column, row); }

  std::vector<TextPage> shots;
};

}  // namespace qvr
