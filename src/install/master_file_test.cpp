#include "install/master_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

#include "app/test_app.h"
#include "install/test_package.h"
#include "platform/disk_faults.h"
#include "platform/dos_time.h"
#include "platform/test_display.h"
#include "platform/test_files.h"
#include "platform/test_exit.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

const uint32_t kInstallerStamp = PackDosTime({1995, 3, 9, 8, 30, 12});
const std::string kInstallerBytes = "MZ installer image";

// Distinct bytes per member and position, so that a shifted or mixed copy shows.
std::string Pattern(size_t size, int seed) {
  std::string data(size, '\0');
  for (size_t k = 0; k < size; ++k) data[k] = static_cast<char>((k * 7 + seed * 31 + k / 251) & 0xFF);
  return data;
}

std::string RecordBytes(const MemberEntry& entry) {
  MemberRecord record = EncodeMemberEntry(entry);
  return std::string(record.begin(), record.end());
}

// Gives entry k (1-based) of a master file another size and offset.
void PatchEntry(std::string& master, int k, int32_t size, int32_t offset) {
  const size_t at = static_cast<size_t>(k - 1) * kMemberEntrySize;
  MemberRecord record;
  std::copy_n(master.begin() + static_cast<std::ptrdiff_t>(at), kMemberEntrySize, record.begin());
  MemberEntry entry = DecodeMemberEntry(record);
  entry.Size = size;
  entry.Offset = offset;
  master.replace(at, kMemberEntrySize, RecordBytes(entry));
}

class MasterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.machine.dos.Configure({{{'C', root_}}, 0, ""});
    fs::create_directories(root_ + "/QVR/SUPP");
    t_.app.install.InstallDir = "C:\\QVR\\";
    // The install flow's window and saved screen, as they are when the members are unpacked.
    t_.machine.console.Window(3, 7, 78, 18);
    PushScreen(t_.app.screen, t_.app.shell.WorkScreen);
    WriteHostFile("QVRINST.EXE", kInstallerBytes, kInstallerStamp);
  }
  // A file of the drive, with a DOS stamp unless it is 0.
  void WriteHostFile(const std::string& name, const std::string& bytes, uint32_t stamp = 0) {
    if (stamp == 0) {
      WriteFile(root_ + "/" + name, bytes);
    } else {
      WriteStampedFile(root_ + "/" + name, bytes, HostTimeFromDos(stamp));
    }
  }
  std::string ReadHostFile(const std::string& name) const { return ReadFile(root_ + "/" + name); }
  uint32_t HostStamp(const std::string& name) const { return DosStampOf(root_ + "/" + name); }
  // Every file and directory under the drive, as sorted relative paths.
  std::vector<std::string> Tree() const {
    std::vector<std::string> paths;
    for (auto& entry : fs::recursive_directory_iterator(root_))
      paths.push_back(fs::relative(entry.path(), root_).string());
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  // A halting error restores the work screen over its message; without a saved work screen
  // the message stays on the page, so that a test can read its code.
  void KeepErrorText() { DiscardScreen(t_.app.screen, t_.app.shell.WorkScreen); }
  // Runs a step and gives the exit code it ends the program with, 0 when it returns.
  static int ExitCode(const std::function<void()>& step) { return ExitCodeOf(step, 0); }
  int Install(const std::string& start_dir = "C:\\") {
    return ExitCode([&] {
      StagedFiles staged(t_.machine.dos);
      InstallMembers(t_.app, start_dir, staged);
    });
  }
  std::string ErrorLine() const { return t_.Text(2, 7, 78); }
  static std::string Padded(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

  TempDir temp_;
  std::string root_ = temp_.path;
  TestApp t_;
};

TEST_F(MasterFileTest, TenMembersComeOutByteForByteWithTheirStamps) {
  const size_t sizes[] = {0, 16384, 16385, 1, 40000, 16383, 5, 32768, 100, 7};
  const char* names[] = {"QVRHST.EXE", "QVRFER.COM", "SUPP\\QVR.P", "EMPTY.TXT", "BIG.DAT",
                         "ODD.DAT",    "A",          "TWO.DAT",    "LOGS.TXT",  "Z.Z"};
  std::vector<Member> members;
  for (int i = 0; i < 10; ++i)
    members.push_back({names[i], Pattern(sizes[i], i), PackDosTime({1990 + i, 1 + i, 3 + i, i, 2 * i, 2 * i})});
  WriteHostFile("QUIVER_R.HST", PackMembers(members, 10));

  ASSERT_EQ(Install(), 0);
  for (const Member& m : members) {
    std::string host_name = m.name == std::string("SUPP\\QVR.P") ? "SUPP/QVR.P" : m.name;
    EXPECT_EQ(ReadHostFile("QVR/" + host_name), m.data) << m.name;
    EXPECT_EQ(HostStamp("QVR/" + host_name), m.time) << m.name;
  }
  EXPECT_EQ(ReadHostFile("QVR/QVRINST.EXE"), kInstallerBytes);
  EXPECT_EQ(HostStamp("QVR/QVRINST.EXE"), kInstallerStamp);
  // The count line, ten member lines and the installer line fill the install window.
  EXPECT_EQ(t_.Text(3, 7, 38), " There are 10 members in QUIVER_R.HST ");
  EXPECT_EQ(t_.Text(3, 17, 43), " Installing C:\\QVR\\Z.Z" + std::string(11, ' ') + " ... Done!");
  EXPECT_EQ(t_.Text(3, 18, 38), " Installing QVRINST Utility ... Done! ");
}

TEST_F(MasterFileTest, ProgressLinesKeepTheFirstNamesColumnInTheirColours) {
  WriteHostFile("QUIVER_R.HST",
                PackMembers({{"A", "1"}, {"LONGNAME.TXT", "22"}, {"B.C", "333"}}, 3));
  ASSERT_EQ(Install(), 0);
  struct Case {
    int row;
    std::string text;
  } cases[] = {
      {7, " There are 3 members in QUIVER_R.HST"},
      {8, " Installing C:\\QVR\\A     ... Done!"},
      {9, " Installing C:\\QVR\\LONGN ... Done!"},  // a longer later name is overwritten
      {10, " Installing C:\\QVR\\B.C   ... Done!"},
      {11, " Installing QVRINST Utility ... Done!"},
  };
  for (auto& c : cases) EXPECT_EQ(t_.Text(3, c.row, 76), c.text + std::string(76 - c.text.size(), ' '));
  const Screen& s = t_.app.screen;
  struct Colour {
    int col, row;
    uint8_t attr;
  } colours[] = {{4, 7, s.TitleColor}, {14, 7, s.HighColor},  {15, 7, s.TitleColor},
                 {27, 7, s.HighColor}, {4, 8, s.NormalColor}, {15, 8, s.HighColor},
                 {27, 8, s.NormalColor}, {32, 9, s.TitleColor}, {15, 11, s.HighColor},
                 {30, 11, s.NormalColor}, {35, 11, s.TitleColor}};
  for (auto& c : colours) EXPECT_EQ(t_.Attr(c.col, c.row), c.attr) << c.col << "," << c.row;
}

TEST_F(MasterFileTest, DotsColumnBeyondTheWindowFollowsTheNameDirectly) {
  std::string deep = "C:\\", host_dir = root_;
  for (int level = 0; level < 7; ++level) {
    deep += "ABCDEFGH\\";
    host_dir += "/ABCDEFGH";
  }
  fs::create_directories(host_dir);
  t_.app.install.InstallDir = deep;  // 66 characters: the column would be 88
  WriteHostFile("QUIVER_R.HST", PackMembers({{"A.TXT", "a"}}, 1));
  ASSERT_EQ(Install(), 0);
  std::string line = " Installing " + deep + "A.TXT ... Done!";
  EXPECT_EQ(t_.Text(3, 8, 76), line.substr(0, 76));  // wrapped at the window's edge
  EXPECT_EQ(t_.Text(3, 9, 18), line.substr(76) + " ");
}

TEST_F(MasterFileTest, CountZeroPrintsTheCountLineAloneBeforeTheInstallerCopy) {
  WriteHostFile("QUIVER_R.HST", PackMembers({{"UNUSED.TXT", "x"}}, 0));
  ASSERT_EQ(Install(), 0);
  EXPECT_EQ(t_.Text(3, 7, 37), " There are 0 members in QUIVER_R.HST ");
  EXPECT_EQ(t_.Text(3, 8, 76), std::string(76, ' '));
  EXPECT_EQ(t_.Text(3, 9, 38), " Installing QVRINST Utility ... Done! ");
  EXPECT_EQ((std::vector<std::string>{"QUIVER_R.HST", "QVR", "QVR/QVRINST.EXE", "QVR/SUPP",
                                      "QVRINST.EXE"}),
            Tree());
}

TEST_F(MasterFileTest, NoInstallerCopyWhenInstallingIntoTheStartDirectory) {
  t_.app.install.InstallDir = "C:\\";
  WriteHostFile("QUIVER_R.HST", PackMembers({{"X.DAT", "data"}}, 1));
  ASSERT_EQ(Install("C:\\"), 0);
  EXPECT_EQ(ReadHostFile("X.DAT"), "data");
  EXPECT_EQ(t_.Text(3, 8, 76), " Installing C:\\X.DAT     ... Done!" + std::string(42, ' '));
  EXPECT_EQ(t_.Text(3, 9, 76), std::string(76, ' '));
  EXPECT_EQ(ReadHostFile("QVRINST.EXE"), kInstallerBytes);  // not copied onto itself
  EXPECT_FALSE(fs::exists(root_ + "/QVR/QVRINST.EXE"));
}

// The installer's own file is only read: a read-only one (copied from a CD or an archive)
// installs like any other.
TEST_F(MasterFileTest, AReadOnlyInstallerIsCopiedWithItsStamp) {
  fs::permissions(root_ + "/QVRINST.EXE", fs::perms::owner_read | fs::perms::group_read);
  WriteHostFile("QUIVER_R.HST", PackMembers({{"A.TXT", "a"}}, 1));
  ASSERT_EQ(Install(), 0);
  EXPECT_EQ(ReadHostFile("QVR/QVRINST.EXE"), kInstallerBytes);
  EXPECT_EQ(HostStamp("QVR/QVRINST.EXE"), kInstallerStamp);
}

TEST_F(MasterFileTest, ElevenMembersEndWithCodeThreeBeforeAnythingIsWritten) {
  std::vector<Member> members;
  for (int i = 0; i < 11; ++i) members.push_back({"M" + std::to_string(i), "data"});
  WriteHostFile("QUIVER_R.HST", PackMembers(members, 11));
  KeepErrorText();
  EXPECT_EQ(Install(), 1);
  EXPECT_EQ(ErrorLine(), Padded("Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (3)"));
  EXPECT_TRUE(fs::is_empty(root_ + "/QVR/SUPP"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/QVR"), fs::directory_iterator()), 1);
}

TEST_F(MasterFileTest, MasterFileThatCannotBeOpenedGivesCodeTwo) {
  struct Case {
    const char* what;
    bool present;
  } cases[] = {{"missing", false}, {"read-only", true}};
  for (auto& c : cases) {
    TestApp fresh;
    fresh.machine.dos.Configure({{{'C', root_}}, 0, ""});
    fresh.app.install.InstallDir = "C:\\QVR\\";
    fs::remove(root_ + "/QUIVER_R.HST");
    if (c.present) {
      WriteHostFile("QUIVER_R.HST", PackMembers({{"A.TXT", "a"}}, 1));
      fs::permissions(root_ + "/QUIVER_R.HST", fs::perms::owner_read | fs::perms::group_read);
    }
    EXPECT_EQ(ExitCode([&] {
                StagedFiles staged(fresh.machine.dos);
                InstallMembers(fresh.app, "C:\\", staged);
              }),
              1)
        << c.what;
    EXPECT_EQ(fresh.Text(2, 7, 78), Padded("Sorry, cannot find QUIVER_R.HST master file! (2)")) << c.what;
    EXPECT_FALSE(fs::exists(root_ + "/QVR/A.TXT")) << c.what;
  }
}

TEST_F(MasterFileTest, OutputThatCannotBeCreatedGivesCodeFourOrOne) {
  struct Case {
    int count;
    int code;
  } cases[] = {{1, 4}, {0, 1}};  // a member, or with no members the installer's copy
  for (auto& c : cases) {
    t_.app.install.InstallDir = "C:\\NOWHERE\\";
    WriteHostFile("QUIVER_R.HST", PackMembers({{"A.TXT", "a"}}, c.count));
    KeepErrorText();
    EXPECT_EQ(Install(), 1);
    EXPECT_EQ(ErrorLine(), Padded("Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (" +
                                  std::to_string(c.code) + ")"));
  }
}

TEST_F(MasterFileTest, HostileNamesWriteNothingOutsideTheInstallDirectory) {
  const char* names[] = {"..\\..\\EVIL", "C:\\X", "\\X", "/X", "SUPP\\..\\..\\Y"};
  for (const char* name : names) {
    t_.app.install.InstallDir = "C:\\QVR\\";
    WriteHostFile("QUIVER_R.HST", PackMembers({{"GOOD.TXT", "good"}, {name, "evil"}}, 2));
    KeepErrorText();
    EXPECT_EQ(Install(), 1) << name;
    EXPECT_EQ(ErrorLine(), Padded("Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (6)"))
        << name;
    // The good member before it goes too: an installation happens whole or not at all.
    EXPECT_EQ((std::vector<std::string>{"QUIVER_R.HST", "QVR", "QVR/SUPP", "QVRINST.EXE"}), Tree())
        << name;
  }
}

TEST_F(MasterFileTest, DamagedEntriesGiveCodeSevenAndLeaveNoMember) {
  struct Case {
    const char* what;
    int32_t size, offset;
  } cases[] = {
      {"data past the end", 10, 2 * kMemberEntrySize + 4},
      {"offset past the end", 1, 1000},
      {"negative size", -1, 2 * kMemberEntrySize},
      {"negative size at an offset past the end", -1, 1000},
      {"negative offset", 4, -5},
      {"negative offset of an empty member", 0, -5},
  };
  for (auto& c : cases) {
    std::string master = PackMembers({{"GOOD.TXT", "good"}, {"BAD.TXT", "bad!"}}, 2);
    PatchEntry(master, 2, c.size, c.offset);
    WriteHostFile("QUIVER_R.HST", master);
    KeepErrorText();
    EXPECT_EQ(Install(), 1) << c.what;
    EXPECT_EQ(ErrorLine(), Padded("Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (7)"))
        << c.what;
    EXPECT_EQ((std::vector<std::string>{"QUIVER_R.HST", "QVR", "QVR/SUPP", "QVRINST.EXE"}), Tree())
        << c.what;
  }
}

TEST_F(MasterFileTest, EmptyMemberWithItsOffsetPastTheEndInstallsEmptyWithItsStamp) {
  const uint32_t stamp = PackDosTime({1993, 11, 2, 6, 7, 8});
  std::string master = PackMembers({{"GOOD.TXT", "good"}, {"EMPTY.TXT", "", stamp}}, 2);
  PatchEntry(master, 2, 0, 1000);  // no data, so nothing runs past the end
  WriteHostFile("QUIVER_R.HST", master);
  ASSERT_EQ(Install(), 0);
  EXPECT_EQ(ReadHostFile("QVR/GOOD.TXT"), "good");
  ASSERT_TRUE(fs::exists(root_ + "/QVR/EMPTY.TXT"));
  EXPECT_EQ(fs::file_size(root_ + "/QVR/EMPTY.TXT"), 0u);
  EXPECT_EQ(HostStamp("QVR/EMPTY.TXT"), stamp);
}

TEST_F(MasterFileTest, MemberOntoTheMasterFileItselfIsRefusedAndTheMasterKept) {
  t_.machine.dos.Configure({{{'C', root_}, {'D', root_}}, 0, ""});
  struct Case {
    const char* install_dir;
    const char* name;
    bool link;  // QVR\LINK.HST is a hard link to the master file
  } cases[] = {
      {"C:\\", "QUIVER_R.HST", false},
      {"C:\\", "quiver_r.hst", false},
      {"C:.\\", "QUIVER_R.HST", false},
      {"D:\\", "QUIVER_R.HST", false},
      {"C:\\QVR\\", "LINK.HST", true},
  };
  for (auto& c : cases) {
    const std::string master = PackMembers({{"GOOD.TXT", "good"}, {c.name, "self"}}, 2);
    WriteHostFile("QUIVER_R.HST", master);
    fs::remove(root_ + "/QVR/LINK.HST");
    if (c.link) fs::create_hard_link(root_ + "/QUIVER_R.HST", root_ + "/QVR/LINK.HST");
    t_.app.install.InstallDir = c.install_dir;
    KeepErrorText();
    EXPECT_EQ(Install(), 1) << c.install_dir << c.name;
    EXPECT_EQ(ErrorLine(), Padded("Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (6)"))
        << c.install_dir << c.name;
    EXPECT_EQ(ReadHostFile("QUIVER_R.HST"), master) << c.install_dir << c.name;
  }
}

TEST_F(MasterFileTest, NoInstallerCopyOntoItselfUnderAnotherNameOfTheStartDirectory) {
  t_.machine.dos.Configure({{{'C', root_}, {'D', root_}}, 0, ""});
  const char* install_dirs[] = {"C:.\\", "C:\\QVR\\..\\", "C:\\QVR\\SUPP\\..\\..\\", "D:\\"};
  for (const char* dir : install_dirs) {
    t_.app.install.InstallDir = dir;
    EXPECT_EQ(ExitCode([&] {
                StagedFiles staged(t_.machine.dos);
                CopyInstaller(t_.app, "C:\\", staged);
              }),
              0)
        << dir;
    EXPECT_EQ(ReadHostFile("QVRINST.EXE"), kInstallerBytes) << dir;
    EXPECT_EQ(HostStamp("QVRINST.EXE"), kInstallerStamp) << dir;
  }
  EXPECT_EQ(t_.Text(3, 8, 76), std::string(76, ' '));  // no "QVRINST Utility" line
}

TEST_F(MasterFileTest, OverlongNameLengthUsesTwelveCharacters) {
  std::string master = PackMembers({{"ABCDEFGH.TXT", "twelve"}}, 1);
  master[0] = static_cast<char>(200);
  WriteHostFile("QUIVER_R.HST", master);
  ASSERT_EQ(Install(), 0);
  EXPECT_EQ(ReadHostFile("QVR/ABCDEFGH.TXT"), "twelve");
  EXPECT_EQ(t_.Text(3, 8, 40), " Installing C:\\QVR\\ABCDEFGH.TXT     ... ");
}

TEST_F(MasterFileTest, DirectoryShorterThanItsCountIsARunTimeError) {
  std::string master = PackMembers({{"A", "1"}, {"B", "2"}}, 3);
  WriteHostFile("QUIVER_R.HST", master.substr(0, 2 * kMemberEntrySize + 1));
  EXPECT_EQ(Install(), kReadPastEof);
  EXPECT_EQ(Tree().size(), 4u);  // nothing unpacked
}

TEST_F(MasterFileTest, InATerminalEachCopyIsShownBeforeItRunsAndNamedOnTheStatusLine) {
  // A member of three copy steps, then the installer's copy of one.
  const std::string big = Pattern(2 * Dos::kCopyStepBytes + 1, 3);
  WriteHostFile("QUIVER_R.HST", PackMembers({{"BIG.DAT", big}}, 1));
  RecordingDisplay display;
  t_.machine.page.display = &display;
  ASSERT_EQ(Install(), 0);
  t_.machine.page.display = nullptr;
  EXPECT_EQ(ReadHostFile("QVR/BIG.DAT"), big);
  // Each line is on the screen while its copy has yet to end, with no "Done!" yet.
  struct Line {
    int row;
    std::string text;
  } lines[] = {{8, " Installing C:\\QVR\\BIG.DAT     ... "},
               {9, " Installing QVRINST Utility ... "}};
  for (const Line& line : lines) {
    const std::string shown = Padded(line.text);
    EXPECT_TRUE(std::any_of(display.pages.begin(), display.pages.end(), [&](const TextPage& page) {
      return page.RowText(line.row).substr(2, 78) == shown;
    })) << line.text;
  }
  const std::vector<std::string> statuses = {
      "C:\\QVR\\BIG.DAT  524,288 of 1,048,577 bytes  49%",
      "C:\\QVR\\BIG.DAT  1,048,576 of 1,048,577 bytes  99%",
      "C:\\QVR\\BIG.DAT  1,048,577 of 1,048,577 bytes  100%", "",
      "C:\\QVR\\QVRINST.EXE  18 of 18 bytes  100%", ""};
  EXPECT_EQ(display.statuses, statuses);
  EXPECT_EQ(display.status_at_show.back(), "");
}


// Three members, the first longer than the buffer DOS copied through, then the installer's
// copy; the master file, the installer and a note of the user's lie in C:\. C:\QVR holds an
// older installation: two of the members and a file of the user's.
const std::vector<Member> kFaultMembers = {
    {"QVRHST.EXE", Pattern(40000, 1)}, {"QVRFER.COM", Pattern(5000, 2)}, {"READ.ME", "read me"}};

struct FaultRun {
  int exit_code;
  std::string error_line;  ///< row 7 of the screen, where a halting error leaves its text
};

void SetUpFaultDisk(const TempDir& disk) {
  fs::remove_all(disk.path);
  fs::create_directories(disk / "QVR");
  WriteStampedFile(disk / "QUIVER_R.HST", PackMembers(kFaultMembers, 3));
  WriteStampedFile(disk / "QVRINST.EXE", kInstallerBytes);
  WriteStampedFile(disk / "NOTE.TXT", "the user's note");
  WriteStampedFile(disk / "QVR/QVRHST.EXE", "the old main program with its settings", 600000000);
  WriteStampedFile(disk / "QVR/QVRFER.COM", "the old transfer driver", 600000002);
  WriteStampedFile(disk / "QVR/MY.CFG", "the user's own file", 600000004);
}

FaultRun InstallOn(const TempDir& disk, FileSystem& files) {
  SetUpFaultDisk(disk);
  TestApp t("", false, files);
  EXPECT_EQ(t.machine.dos.Configure({{{'C', disk.path}}, 0, ""}), "");
  t.app.install.InstallDir = "C:\\QVR\\";
  t.machine.console.Window(3, 7, 78, 18);
  FaultRun run{0, ""};
  run.exit_code = ExitCodeOf(
      [&] {
        StagedFiles staged(t.machine.dos);
        InstallMembers(t.app, "C:\\", staged);
      },
      0);
  run.error_line = t.Text(2, 7, 78);
  return run;
}

TEST(MasterFileFaultTest, CleanInstallOverAnOlderOneReplacesItsFilesAndLeavesNothingElse) {
  TempDir disk;
  FaultyFileSystem clean;
  ASSERT_EQ(InstallOn(disk, clean).exit_code, 0);
  auto after = TreeContents(disk.path);
  std::vector<std::string> names;
  for (const auto& [name, contents] : after) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"NOTE.TXT", "QUIVER_R.HST", "QVR", "QVR/MY.CFG",
                                             "QVR/QVRFER.COM", "QVR/QVRHST.EXE", "QVR/QVRINST.EXE",
                                             "QVR/READ.ME", "QVRINST.EXE"}));
  EXPECT_EQ(ReadFile(disk / "QVR/QVRHST.EXE"), kFaultMembers[0].data);
  EXPECT_EQ(ReadFile(disk / "QVR/QVRFER.COM"), kFaultMembers[1].data);
  EXPECT_EQ(ReadFile(disk / "QVR/MY.CFG"), "the user's own file");
}

TEST(MasterFileFaultTest, EveryFailingCallEndsTheInstallAsOrderedAndLeavesTheDiskAsItWas) {
  TempDir disk;
  SetUpFaultDisk(disk);
  const auto before = TreeContents(disk.path);
  // Unpacking moves the members' bytes with DOS copies: those meet the disk's faults too.
  std::vector<DiskFault> faults(std::begin(kDiskFaults), std::end(kDiskFaults));
  faults.insert(faults.end(), {{FileCall::kCopy, ENOSPC, kDiskWriteError, "copy ENOSPC"},
                               {FileCall::kCopy, EIO, kAccessDenied, "copy EIO"},
                               {FileCall::kCopy, EACCES, kAccessDenied, "copy EACCES"}});
  for (const DiskFault& fault : faults) {
    int calls = ForEachFailingCall(
        fault, [&](FileSystem& files) { return InstallOn(disk, files); },
        [&](int n, const FaultRun& run) {
          if (fault.call == FileCall::kCreate) {
            // The install error screen: code 4 for a member, 1 for the installer's copy.
            EXPECT_EQ(run.exit_code, 1);
            const std::string code = n <= 3 ? "(4)" : "(1)";
            EXPECT_NE(run.error_line.find("Please contact Basalt Ridge Software. " + code),
                      std::string::npos)
                << run.error_line;
          } else {
            EXPECT_EQ(run.exit_code, fault.dos_error);
          }
          // No half member, no new file beside an old one, no old file lost or touched: the
          // older installation is there as it was, and nothing else is left.
          EXPECT_EQ(TreeContents(disk.path), before);
        });
    // One copy for each member and one for the installer; the two files of the older
    // installation step aside, and the four new ones take their places.
    if (fault.call == FileCall::kCopy) { EXPECT_EQ(calls, 4); }
    if (fault.call == FileCall::kRename) { EXPECT_EQ(calls, 6); }
  }
}

}  // namespace
}  // namespace qvr
