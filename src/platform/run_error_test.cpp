#include "platform/run_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace qvr {
namespace {

std::string Offset(unsigned line) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", line);
  return text;
}

// The offset half of the report is the line of the failed check in its caller, not a line
// of the run time's own code, whichever compiler built it.
TEST(RunErrorTest, ReportNamesTheLineOfTheFailedCheck) {
  std::string report;
  const unsigned check_line = __LINE__ + 2;
  try {
    CheckIo(kReadPastEof);
  } catch (const RunError& error) {
    report = error.ReportLine();
  }
  const unsigned throw_line = __LINE__ + 1;
  const std::string thrown = RunError(kAccessDenied).ReportLine();

  EXPECT_EQ(report.substr(0, 21), "Runtime error 100 at ");
  EXPECT_EQ(report.substr(25), ":" + Offset(check_line) + ".");
  EXPECT_EQ(thrown.substr(0, 19), "Runtime error 5 at ");
  EXPECT_EQ(thrown.substr(23), ":" + Offset(throw_line) + ".");
  // One source file, one segment.
  EXPECT_EQ(report.substr(21, 4), thrown.substr(19, 4));
}

// The segment comes from the file's name alone: the same fault reports the same place
// whichever directory the build ran in.
TEST(RunErrorTest, SegmentIsTheSameForEveryBuildDirectory) {
  struct Case {
    const char* file;
    unsigned line;
  };
  const Case cases[] = {{"dos.cpp", 0x1234}, {"src/platform/dos.cpp", 0x1234},
                        {"/home/builder/kit/src/platform/dos.cpp", 0x1234}};
  const std::string first = RunError(kDiskWriteError, {cases[0].file, cases[0].line}).ReportLine();
  EXPECT_EQ(first.substr(first.size() - 6), ":1234.");
  for (const Case& c : cases)
    EXPECT_EQ(RunError(kDiskWriteError, {c.file, c.line}).ReportLine(), first) << c.file;
  EXPECT_NE(RunError(kDiskWriteError, {"convert.cpp", 0x1234}).ReportLine(), first);
}

}  // namespace
}  // namespace qvr
