#pragma once
// A fresh headless installer for tests: a machine without terminal, keys from a script.
#include "app/app.h"
#include "platform/test_machine.h"

namespace qvr {

struct TestApp : TestMachine {
  App app{machine};

  explicit TestApp(const std::string& keys = "", bool mono = false,
                   FileSystem& files = MachineFiles())
      : TestMachine(keys, mono, files) {}
};

}  // namespace qvr
