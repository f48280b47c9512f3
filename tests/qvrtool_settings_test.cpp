// qvrtool settings as a user runs it: output and exit codes.
#include <gtest/gtest.h>

#include "run_program.h"

namespace qvr {
namespace {

TEST(QvrtoolSettingsTest, PrintsABlockOrSaysWhyNot) {
  TempDir dir;
  // A transfer driver file: the marker 100 bytes into its window, a block of 217 bytes whose
  // DriverLogFile (offset 47) says LOG.TXT and whose DriverRate2 (offset 41) is 57600.
  std::string block(217, '\0');
  block.replace(41, 6, std::string("\x90\0\0\0\0\x61", 6));
  block.replace(47, 8, "\x07LOG.TXT");
  WriteFile(dir / "qvrfer.com", std::string(11097, 'x') + "-->" + block);
  WriteFile(dir / "EMPTY.EXE", std::string(50000, 'x'));
  struct Case {
    std::vector<std::string> argv;
    int exit_code;
    std::string out, err;
  } cases[] = {
      {{"qvrtool", "settings", "qvrfer.com"},
       0,
       "DriverRate2: 57600\nDriverLogFile: \"LOG.TXT\"\n",
       ""},
      {{"qvrtool", "settings", "EMPTY.EXE"}, 1, "", "qvrtool: EMPTY.EXE holds no settings block"},
      {{"qvrtool", "settings"}, 2, "", "usage: qvrtool settings FILE\n"},
  };
  for (const auto& c : cases) {
    ProgramResult result = RunProgram(c.argv, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace qvr
