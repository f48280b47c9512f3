#pragma once
// Test helpers: a headless installer whose drive C is a fresh temporary directory, and
// whole-file byte access to it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/screen.h"
#include "shell/test_app.h"

namespace qvr {

using Bytes = std::vector<uint8_t>;

class TempDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qvr_settings_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    ASSERT_EQ(t.host.dos.Configure({{{'C', dir}}, 0, ""}), "");
    t.app.shell.NulPad = RepeatChar('\0', 70);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string HostPath(const std::string& name) const { return dir + "/" + name; }
  void WriteFile(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(HostPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Bytes ReadFile(const std::string& name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// The exit code of a ProgramExit that `body` ends with, or -1 when it returns.
  template <class Body>
  int ExitCodeOf(Body body) {
    try {
      body();
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }

  TestApp t;
  std::string dir;
};

}  // namespace qvr
