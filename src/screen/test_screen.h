#pragma once
// A fresh headless machine with the screen toolkit on it, for the toolkit's own tests.
#include "platform/test_machine.h"
#include "screen/screen.h"

namespace qvr {

struct TestScreen : TestMachine {
  Screen screen{machine};

  explicit TestScreen(const std::string& keys = "", bool mono = false) : TestMachine(keys, mono) {}
};

}  // namespace qvr
