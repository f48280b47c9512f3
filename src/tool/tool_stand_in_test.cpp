#include "tool/tool_stand_in.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/test_files.h"
#include "formats/stand_in.h"
#include "tool/tool_settings.h"

namespace qvr {
namespace {

class StandInReportTest : public ::testing::Test {
 protected:
  // The demo's QVRHST.EXE after a drive table build stored two paths and both defaults.
  std::string WriteInstalledStandIn() {
    std::vector<uint8_t> file = MakeStandInProgram(StandInKind::kMainProgram, "#!/bin/sh\nexit\n");
    HostSettings host;
    host.DefaultDownloadPath.SetPadded("C:\\QVR\\DOWN");
    host.DefaultUploadPath.SetPadded("C:\\QVR\\UP");
    host.PathCount = 2;
    host.PathTable[1].SetPadded("C:\\");
    host.PathTable[2].SetPadded("C:\\QVR\\DOWN");
    BlockStore store;
    PutHostBlock(store, host);
    // FindMarker gives an offset inside the window, so window_start is added back to get the
    // block's position in the whole file.
    size_t block_at =
        kHostFile.window_start + FindMarker(file.data() + kHostFile.window_start, kWindowLength);
    // Exactly block_length bytes of the serialised block overwrite the file at the marker's
    // position, the way an installer's stored settings would sit there.
    std::copy_n(store.BlockBuffer.begin(), kHostFile.block_length, file.begin() + block_at);
    WriteFile(temp / "QVRHST.EXE", std::string(file.begin(), file.end()));
    return temp / "QVRHST.EXE";
  }
  int Run(const std::vector<std::string>& args) {
    // Without this reset, the second Run in a test would append to the first report and the
    // "(none)" check could match stale text.
    out.str("");
    err.str("");
    return StandInReport(args, out, err);
  }

  TempDir temp;
  std::ostringstream out, err;
};

TEST_F(StandInReportTest, ShowsItsArgumentsAndThePathsItsFileCarries) {
  std::string path = WriteInstalledStandIn();
  ASSERT_EQ(Run({path, "/p"}), 0) << err.str();
  const std::string report = out.str();
  // Each expected line is searched for on its own, so the order of the lines in the report is not
  // checked. The path table line counts the 2 stored entries out of 120, and entries are listed
  // from index 1.
  for (const std::string& line :
       {"  Program file:          " + path + "\n", std::string("  Arguments:             /p\n"),
        std::string("  Default download path: \"C:\\QVR\\DOWN\"\n"),
        std::string("  Default upload path:   \"C:\\QVR\\UP\"\n"),
        std::string("  Path table:            2 of 120 entries, enabled\n"),
        std::string("     1: C:\\\n     2: C:\\QVR\\DOWN\n")})
    EXPECT_NE(report.find(line), std::string::npos) << line << "in\n" << report;
  ASSERT_EQ(Run({path}), 0);
  EXPECT_NE(out.str().find("  Arguments:             (none)\n"), std::string::npos);
}

TEST_F(StandInReportTest, RefusesWhatIsNoMainProgram) {
  WriteFile(temp / "EMPTY.EXE", "");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  } cases[] = {
      {{}, 2, "usage: qvrtool stand-in FILE"},
      {{temp / "MISSING.EXE"}, 2, "cannot read"},
      {{temp.path}, 2, "cannot read"},
      {{temp / "EMPTY.EXE", "/p"}, 1, "holds no settings block"},
  };
  // Every refused case must leave `out` empty: usage errors and unreadable files give exit 2, and
  // a readable file with no settings block gives exit 1.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace qvr
