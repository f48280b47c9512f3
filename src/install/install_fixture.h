#pragma once
// Test fixture for the install dialogue: drive C with a package in C:\PKG (the current
// directory), an empty drive A, programs started through sh, and every page the program
// shows (at a key read or a pause) kept for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "install/test_package.h"
#include "platform/disk_faults.h"
#include "formats/stand_in.h"
#include "screen/screen.h"
#include "settings/settings_blocks.h"
#include "app/test_app.h"

namespace qvr {

/// Every page shown, in order.
struct ShownPages : Display {
  std::vector<TextPage> pages;
  void Show(const TextPage& page) override { pages.push_back(page); }
};

inline const uint32_t kMemberStamp = PackDosTime({1995, 6, 1, 12, 0, 0});
inline const uint32_t kInstallerStamp = PackDosTime({1995, 3, 9, 8, 30, 12});
inline const std::string kInstallerBytes = "MZ installer image";
/// The lines that make a stand-in QVRHST.EXE note how and where it was started (its
/// arguments, one per line, into STARTED.TXT of the directory it runs in).
inline const std::string kRecordingLauncher =
    "#!/bin/sh\nprintf '%s\\n' \"$@\" >STARTED.TXT\nexit 0\n";

class InstallFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(c_ + "/PKG");
    fs::create_directories(a_);
    ASSERT_EQ(t.machine.dos.Configure({{{'C', c_}, {'A', a_}}, 0, "sh"}), "");
    ASSERT_EQ(t.machine.dos.ChangeDir("C:\\PKG"), 0);
    t.app.shell.NulPad = RepeatChar('\0', 70);
    t.machine.page.display = &shown;
    WriteStampedFile(c_ + "/PKG/QVRINST.EXE", kInstallerBytes, HostTimeFromDos(kInstallerStamp));
    WriteFile(c_ + "/PKG/QUIVER_R.HST", PackMembers(members, 3));
  }
  void TearDown() override { t.machine.page.display = nullptr; }

  static std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
  /// An older installation in C:\OLD: stand-in program files whose settings differ from the
  /// defaults (9600 baud, a download path, one enabled path) and a protocol list of its own.
  void MakeOldInstallation() {
    std::filesystem::create_directories(c_ + "/OLD/SUPP");
    WriteFile(c_ + "/OLD/QVRHST.EXE", Bytes(MakeStandInProgram(StandInKind::kMainProgram)));
    WriteFile(c_ + "/OLD/QVRFER.COM", Bytes(MakeStandInProgram(StandInKind::kTransferDriver)));
    WriteFile(c_ + "/OLD/SUPP/QVRPROTS.LST", "the old list");
    HostSettings& old = t.app.settings.HostSettings;
    old.BaudRate = 9600;
    old.DefaultDownloadPath.SetPadded("C:\\DOWN");
    old.PathCount = 1;
    old.PathTable[1].SetPadded("C:\\UP");
    PathTableEnabled(old) = true;
    WriteSettingsBlocks(t.app, "C:\\OLD\\");
    t.app.settings = SettingsRecord{};
  }
  /// A host file under drive C ("QVR/SUPP/QVRPROTS.LST").
  std::string FileOnC(const std::string& name) const { return ReadFile(c_ + "/" + name); }
  bool ExistsOnC(const std::string& name) const { return std::filesystem::exists(c_ + "/" + name); }
  /// Every file and directory under a host directory, as sorted relative paths.
  static std::vector<std::string> Tree(const std::string& root) {
    std::vector<std::string> paths;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root))
      paths.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  /// The last page shown that differs from the page as it is now: the dialogue's own last
  /// view before it restored the screen it found.
  const TextPage& LastViewBeforeRestore() const {
    for (auto it = shown.pages.rbegin(); it != shown.pages.rend(); ++it)
      if (it->bytes != t.machine.page.bytes) return *it;
    ADD_FAILURE() << "no page shown other than the present one";
    return t.machine.page;
  }

  TempDir temp;
  std::string c_ = temp / "c";
  std::string a_ = temp / "a";
  std::vector<Member> members = {
      {"QVRHST.EXE",
       Bytes(MakeStandInProgram(StandInKind::kMainProgram, kRecordingLauncher)), kMemberStamp},
      {"QVRFER.COM", Bytes(MakeStandInProgram(StandInKind::kTransferDriver)),
       PackDosTime({1995, 6, 2, 9, 10, 20})},
      {"SUPP\\QVR.P", std::string(81, 'x'), PackDosTime({1994, 1, 2, 3, 4, 6})},
  };
  ShownPages shown;
  /// The disk under every drive, with no fault planned unless a test plans one.
  FaultyFileSystem files;
  TestApp t{"", false, files};
};

}  // namespace qvr
