#include "install/install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "install/install_fixture.h"
#include "formats/protocol_list.h"
#include "settings/settings_blocks.h"
#include "platform/test_exit.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// How a plain installation answers the drive table build that follows the extraction: the
// list of C:, C:\PKG, C:\QVR, C:\QVR\LOGS and C:\QVR\SUPP quit without a mark.
const std::string kDriveTableKeys = "q";

// Notes each hand-over of the terminal to a started program, with the page it left behind.
struct RecordingHooks : Dos::ExecHooks {
  int suspended = 0;
  int resumed = 0;
  std::vector<TextPage> pages;
  TextPage* page = nullptr;
  void Suspend() override {
    ++suspended;
    pages.push_back(*page);
  }
  void Resume() override { ++resumed; }
};

class InstallPackageTest : public InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    hooks.page = &t.machine.page;
    t.machine.dos.SetExecHooks(&hooks);
    // The screen the main menu leaves: some text, the cursor hidden at a place of its own.
    WriteAt(t.app.screen, "the main menu's title screen", 20, 3, 0x0E);
    SetCursor(t.app.screen, false);
    t.machine.console.GotoXY(5, 6);
    before = t.machine.page.bytes;
  }
  void TearDown() override {
    t.machine.dos.SetExecHooks(nullptr);
    InstallFixture::TearDown();
  }
  // Runs the installation; the exit code it ends the program with, or -1 when it returns.
  int Install(const std::string& keys) {
    t.SetKeys(keys);
    start_ms = t.machine.clock.VirtualMs();
    return ExitCodeOf([&] { InstallPackage(t.app); });
  }
  // How every installation that returns ends: the screen it found, the cursor hidden where
  // it was, after a pause of a second (and `error_ms` more for an error screen).
  void ExpectEndedAsFound(int error_ms = 0) {
    EXPECT_EQ(t.machine.page.bytes, before);
    EXPECT_EQ(t.machine.console.WhereX(), 5);
    EXPECT_EQ(t.machine.console.WhereY(), 6);
    EXPECT_FALSE(t.machine.page.CursorVisible());
    EXPECT_EQ(t.machine.clock.VirtualMs() - start_ms, 1000 + error_ms);
    EXPECT_EQ(t.app.screen.ScreenDepth, 0);
  }
  std::string CurrentDir() const {
    std::string dir;
    t.machine.dos.GetDir(0, dir);
    return dir;
  }
  static std::string ProtocolListBytes() {
    ProtocolList list = DefaultProtocolList();
    return std::string(reinterpret_cast<const char*>(list.data()), sizeof list);
  }
  // The extracted members under a host directory, byte for byte with their entries' stamps.
  void ExpectMembersIn(const std::string& host_dir) {
    for (const Member& m : members) {
      std::string path = host_dir + "/" + (m.name == "SUPP\\QVR.P" ? "SUPP/QVR.P" : m.name);
      EXPECT_EQ(ReadFile(path), m.data) << path;
      EXPECT_EQ(DosStampOf(path), m.time) << path;
    }
  }

  RecordingHooks hooks;
  int64_t start_ms = 0;
  std::array<uint8_t, TextPage::kBytes> before{};
};

TEST_F(InstallPackageTest, PlainInstallationIntoCQvr) {
  // In the drive table C:\QVR and C:\QVR\LOGS are marked, C:\QVR\SUPP is made the default
  // upload path, and the table is saved.
  const std::string marks = "{Down}{Down}mmuqy";
  EXPECT_EQ(Install("ync:\\qvr{Enter}y" + marks), -1);
  EXPECT_EQ(Tree(c_ + "/QVR"),
            (std::vector<std::string>{"LOGS", "QVRFER.COM", "QVRHST.EXE", "QVRINST.EXE",
                                      "STARTED.TXT", "SUPP", "SUPP/QVR.P", "SUPP/QVRPROTS.LST"}));
  for (const Member& m : members) {
    const std::string path = c_ + "/QVR/" + (m.name == "SUPP\\QVR.P" ? "SUPP/QVR.P" : m.name);
    EXPECT_EQ(ReadFile(path).size(), m.data.size()) << m.name;
    EXPECT_EQ(DosStampOf(path), m.time) << m.name;
  }
  EXPECT_EQ(FileOnC("QVR/SUPP/QVR.P"), members[2].data);
  EXPECT_EQ(FileOnC("QVR/QVRINST.EXE"), kInstallerBytes);
  EXPECT_EQ(DosStampOf(c_ + "/QVR/QVRINST.EXE"), kInstallerStamp);
  // The drive table went into the new program files.
  t.app.settings = SettingsRecord{};
  ReadSettingsBlocks(t.app, "C:\\QVR\\");
  const HostSettings& host = t.app.settings.HostSettings;
  EXPECT_EQ(host.PathCount, 2);
  EXPECT_EQ(host.PathTable[1].Text(), "C:\\QVR");
  EXPECT_EQ(host.PathTable[2].Text(), "C:\\QVR\\LOGS");
  EXPECT_EQ(host.DefaultUploadPath.Text(), "C:\\QVR\\SUPP");
  EXPECT_TRUE(PathTableEnabled(host));
  EXPECT_EQ(t.app.settings.DriverSettings.DriverHomeDir.Text(), "C:\\QVR\\");
  EXPECT_FALSE(ExistsOnC("QVR/QVRDRV.TBL"));
  EXPECT_EQ(FileOnC("QVR/SUPP/QVRPROTS.LST").size(), 11736u);
  EXPECT_EQ(FileOnC("QVR/SUPP/QVRPROTS.LST"), ProtocolListBytes());
  // The main program ran with "/p" in the install directory, which stays current.
  EXPECT_EQ(FileOnC("QVR/STARTED.TXT"), "/p\n");
  EXPECT_EQ(CurrentDir(), "C:\\QVR");
  ExpectEndedAsFound();
}

TEST_F(InstallPackageTest, TheTerminalIsHandedOverWithTheInstallLogShowing) {
  Install("ync:\\qvr{Enter}y" + kDriveTableKeys);
  ASSERT_EQ(hooks.suspended, 1);
  EXPECT_EQ(hooks.resumed, 1);
  const TextPage& log = hooks.pages[0];
  const std::string dots = std::string(4, ' ') + " ... Done!";
  EXPECT_EQ(TestMachine::TextOf(log, 4, 10, 44), "Install QVR HST on C:\\QVR (Y/n or Q=Quit)  Y");
  EXPECT_EQ(TestMachine::TextOf(log, 3, 11, 36), " There are 3 members in QUIVER_R.HST");
  EXPECT_EQ(TestMachine::TextOf(log, 3, 12, 43), " Installing C:\\QVR\\QVRHST.EXE" + dots);
  EXPECT_EQ(TestMachine::TextOf(log, 3, 13, 43), " Installing C:\\QVR\\QVRFER.COM" + dots);
  EXPECT_EQ(TestMachine::TextOf(log, 3, 14, 43), " Installing C:\\QVR\\SUPP\\QVR.P" + dots);
  EXPECT_EQ(TestMachine::TextOf(log, 3, 15, 37), " Installing QVRINST Utility ... Done!");
  // The same log is the last view before the screen comes back.
  EXPECT_EQ(LastViewBeforeRestore().bytes, log.bytes);
}

TEST_F(InstallPackageTest, NoDriveOrEnterAloneInstallsIntoTheStartDirectory) {
  for (const char* typed : {"", "comm"}) {
    fs::remove(c_ + "/PKG/STARTED.TXT");
    Install("yn" + std::string(typed) + "{Enter}y" + kDriveTableKeys);
    ExpectMembersIn(c_ + "/PKG");
    // The installer is not copied onto itself, and says nothing about it.
    EXPECT_EQ(FileOnC("PKG/QVRINST.EXE"), kInstallerBytes);
    EXPECT_EQ(TestMachine::TextOf(LastViewBeforeRestore(), 3, 15, 76), std::string(76, ' ')) << typed;
    EXPECT_EQ(FileOnC("PKG/STARTED.TXT"), "/p\n");
    EXPECT_EQ(CurrentDir(), "C:\\PKG");
  }
}

TEST_F(InstallPackageTest, DecliningOrQuittingChangesNothingOnDisk) {
  const std::vector<std::string> tree = Tree(temp.path);
  for (const char* keys : {"n", "ync:\\qvr{Enter}q", "ync:\\qvr{Enter}nc:\\x{Enter}Q",
                           "yyold{Enter}"}) {
    EXPECT_EQ(Install(keys), -1) << keys;
    EXPECT_EQ(Tree(temp.path), tree) << keys;
    EXPECT_EQ(t.app.install.InstallDir, "") << keys;
    EXPECT_EQ(hooks.suspended, 0) << keys;
    ExpectEndedAsFound();
  }
}

TEST_F(InstallPackageTest, IntoTheRootOfA) {
  Install("yna:{Enter}y" + kDriveTableKeys);
  EXPECT_EQ(Tree(a_), (std::vector<std::string>{"LOGS", "QVRFER.COM", "QVRHST.EXE",
                                                "QVRINST.EXE", "STARTED.TXT", "SUPP",
                                                "SUPP/QVR.P", "SUPP/QVRPROTS.LST"}));
  ExpectMembersIn(a_);
  EXPECT_EQ(ReadFile(a_ + "/STARTED.TXT"), "/p\n");
  EXPECT_EQ(CurrentDir(), "A:\\");
  ExpectEndedAsFound();
}

TEST_F(InstallPackageTest, AProgramThatCannotBeStartedIsPassedOver) {
  // Without --run-with the host file itself is run, and an extracted file may not be run.
  ASSERT_EQ(t.machine.dos.Configure({{{'C', c_}, {'A', a_}}, 0, ""}), "");
  ASSERT_EQ(t.machine.dos.ChangeDir("C:\\PKG"), 0);
  EXPECT_EQ(Install("ync:\\qvr{Enter}y" + kDriveTableKeys), -1);
  EXPECT_FALSE(ExistsOnC("QVR/STARTED.TXT"));
  EXPECT_EQ(FileOnC("QVR/SUPP/QVRPROTS.LST").size(), 11736u);
  ExpectEndedAsFound();
}

TEST_F(InstallPackageTest, TransferModeCarriesTheOldSettingsIntoTheNewFiles) {
  MakeOldInstallation();

  EXPECT_EQ(Install("yyc:\\old{Enter}"), -1);
  // The new version (its QVRHST.EXE starts with the launcher) with the old settings in it.
  EXPECT_EQ(FileOnC("OLD/QVRHST.EXE").substr(0, kRecordingLauncher.size()), kRecordingLauncher);
  EXPECT_EQ(DosStampOf(c_ + "/OLD/QVRHST.EXE"), kMemberStamp);
  t.app.settings = SettingsRecord{};
  ReadSettingsBlocks(t.app, "C:\\OLD\\");
  EXPECT_EQ(t.app.settings.HostSettings.BaudRate, 9600);
  EXPECT_EQ(t.app.settings.HostSettings.DefaultDownloadPath.Text(), "C:\\DOWN");
  EXPECT_EQ(t.app.settings.HostSettings.PathTable[1].Text(), "C:\\UP");
  EXPECT_EQ(t.app.settings.DriverSettings.DriverHomeDir.Text(), "C:\\OLD\\");
  EXPECT_EQ(t.app.settings.DriverSettings.DriverRate1, 9600u);
  // No drive table, no protocol list, no program start.
  EXPECT_EQ(FileOnC("OLD/SUPP/QVRPROTS.LST"), "the old list");
  EXPECT_FALSE(ExistsOnC("OLD/STARTED.TXT"));
  EXPECT_FALSE(ExistsOnC("OLD/QVRDRV.TBL"));
  EXPECT_EQ(hooks.suspended, 0);
  EXPECT_EQ(FileOnC("OLD/QVRINST.EXE"), kInstallerBytes);
  EXPECT_EQ(CurrentDir(), "C:\\OLD");
  ExpectEndedAsFound();
}

TEST_F(InstallPackageTest, AnUpdateThatCannotCarryTheSettingsOverLeavesTheOldInstallation) {
  MakeOldInstallation();
  const auto old_tree = TreeContents(c_ + "/OLD");
  // The members are copied, not written: the first write is the old settings going into the
  // new main program, and the disk is full from then on.
  files.FailCall(FileCall::kWrite, 1, ENOSPC, true);

  EXPECT_EQ(Install("yyc:\\old{Enter}"), kDiskWriteError);
  files.Heal();
  // Byte for byte and stamp for stamp, beside the LOGS directory the installation made first.
  EXPECT_TRUE(Without(TreeContents(c_ + "/OLD"), {"LOGS"}) == old_tree);
  t.app.settings = SettingsRecord{};
  ReadSettingsBlocks(t.app, "C:\\OLD\\");
  EXPECT_EQ(t.app.settings.HostSettings.BaudRate, 9600);
}

TEST_F(InstallPackageTest, AMissingMasterFileIsReportedAfterTheDirectoriesAreMade) {
  fs::remove(c_ + "/PKG/QUIVER_R.HST");
  EXPECT_EQ(Install("ync:\\qvr{Enter}y"), -1);
  EXPECT_EQ(Tree(c_ + "/QVR"), (std::vector<std::string>{"LOGS", "SUPP"}));
  EXPECT_EQ(TestMachine::TextOf(LastViewBeforeRestore(), 2, 7, 48),
            "Sorry, cannot find QUIVER_R.HST master file! (5)");
  EXPECT_EQ(CurrentDir(), "C:\\PKG");
  ExpectEndedAsFound(2000);
}

TEST_F(InstallPackageTest, KeysTypedAheadAreDiscardedAtTheEnd) {
  Install("{Burst}nyes{/Burst}z");
  EXPECT_EQ(t.machine.keyboard.ReadKey(), 'z');
  ExpectEndedAsFound();
}

TEST(InstallPackageNoDirTest, AnUnknownCurrentDirectoryIsReportedAndInstallsNothing) {
  TestApp t;  // DOS without a drive cannot name the current directory
  ShownPages shown;
  t.machine.page.display = &shown;
  InstallPackage(t.app);
  t.machine.page.display = nullptr;
  const std::string error =
      "Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (99)";
  EXPECT_TRUE(std::any_of(shown.pages.begin(), shown.pages.end(), [&](const TextPage& page) {
    return TestMachine::TextOf(page, 2, 7, 76) == error;
  }));
  EXPECT_EQ(t.machine.clock.VirtualMs(), 3000);
  EXPECT_EQ(TestMachine::TextOf(t.machine.page, 2, 7, 76), std::string(76, ' '));  // the screen came back
  EXPECT_EQ(t.app.screen.ScreenDepth, 0);
}

}  // namespace
}  // namespace qvr
