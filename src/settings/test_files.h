#pragma once
// Test helpers: a headless installer whose drive C is a fresh temporary directory, and
// whole-file byte access to it by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/test_exit.h"
#include "platform/test_files.h"
#include "screen/screen.h"
#include "app/test_app.h"

namespace qvr {

using Bytes = std::vector<uint8_t>;

class TempDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(t.machine.dos.Configure({{{'C', temp.path}}, 0, ""}), "");
    t.app.shell.NulPad = RepeatChar('\0', 70);
  }

  std::string NativePath(const std::string& name) const { return temp / name; }
  void WriteFile(const std::string& name, const Bytes& bytes) const {
    qvr::WriteFile(NativePath(name), std::string(bytes.begin(), bytes.end()));
  }
  Bytes ReadFile(const std::string& name) const {
    std::string bytes = qvr::ReadFile(NativePath(name));
    return Bytes(bytes.begin(), bytes.end());
  }
  TempDir temp;
  TestApp t;
};

}  // namespace qvr
