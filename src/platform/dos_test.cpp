/*
 * Checks the DOS file services against real directories made for each test under a fresh temporary
 * directory, with drive C mapped onto its `c` subdirectory. The DosTest fixture builds files with
 * chosen contents and modes and maps drives through Configure. Its ReadDos and FindAll helpers
 * drive Open, Read, Close, FindFirst and FindNext as a DOS program would, and FindTest adds a
 * fixed tree for searches. Tests that move the host's working directory put it back at their end,
 * because Configure picks the starting directory from it.
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dos_time.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// A host time in local time, as the DOS stamps read it.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // With -1, mktime decides whether summer time applies, so the wall-clock time given comes back
  // whatever the season.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

void SetHostMtime(const std::string& path, std::time_t mtime) {
  // UTIME_OMIT leaves the access time alone; only the modification time, which DOS stamps are read
  // from, is set. An ASSERT failure here returns from this helper only, not from the calling test.
  struct timespec times[2] = {{0, UTIME_OMIT}, {mtime, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A real directory tree under a fresh temporary directory: `c` is drive C, `outside` lies
// next to it, off every drive.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_);
    fs::create_directories(base_ + "/outside");
  }

  std::string Native(const std::string& relative) const { return root_ + "/" + relative; }
  // Parent directories are made first. The mode is applied after writing, so a read-only mode such
  // as 0444 cannot stop the write itself.
  void Put(const std::string& relative, const std::string& bytes, mode_t mode = 0644) {
    fs::create_directories(fs::path(Native(relative)).parent_path());
    WriteFile(Native(relative), bytes);
    chmod(Native(relative).c_str(), mode);
  }
  void MakeHostDir(const std::string& relative) { fs::create_directories(Native(relative)); }
  // Configure takes the drive map, a last-drive letter (0 for the default) and the run_with
  // command; an empty string back means success, otherwise it is the message.
  void MapC(const std::string& run_with = "") {
    ASSERT_EQ(dos_.Configure({{{'C', root_}}, 0, run_with}), "");
  }
  // Reads a whole file through DOS; the error of the open when it fails.
  int ReadDos(const std::string& path, std::string& bytes) {
    int handle = 0;
    int error = dos_.Open(path, OpenMode::kRead, handle);
    if (error != 0) return error;
    char buffer[256];
    size_t got = 0;
    bytes.clear();
    // Read keeps reading until the buffer is full or the file ends, so only a call that returns 0
    // bytes marks the end; a 600-byte file takes reads of 256, 256, 88 and 0.
    do {
      EXPECT_EQ(dos_.Read(handle, buffer, sizeof buffer, got), 0);
      bytes.append(buffer, got);
    } while (got > 0);
    // The result is Close's, so a failing close fails the whole read too.
    return dos_.Close(handle);
  }
  // All names a search hands out; `error` is the find-first result.
  std::vector<std::string> FindAll(const std::string& pattern, uint8_t mask, int& error) {
    std::vector<std::string> names;
    FindBuffer found;
    // Only FindFirst sets `error`; a failing first call returns no names. The cap of 100 names
    // ends a search that would never report its end.
    for (error = dos_.FindFirst(pattern, mask, found); names.size() < 100;) {
      if (error != 0 && names.empty()) return names;
      names.push_back(found.Name());
      // The FindNext result itself is not kept: any nonzero value simply ends the list.
      if (dos_.FindNext(found) != 0) return names;
    }
    return names;
  }

  TempDir temp_;
  // base_ is canonical so that expected paths compare equal to the paths the services resolve with
  // realpath, which follows any link in the temporary directory's own path. temp_ is declared
  // first, so its directory exists when base_ is computed, and root_ is built from base_ after it.
  std::string base_ = fs::canonical(temp_.path).string(), root_ = base_ + "/c";
  Dos dos_;
};

using Names = std::vector<std::string>;

TEST_F(DosTest, ConfigureChecksDirectoriesAndCountsDrives) {
  EXPECT_EQ(dos_.Configure({{{'D', base_ + "/none"}}, 0, ""}),
            "--drive D: directory '" + base_ + "/none' does not exist");
  Put("file", "x");
  EXPECT_EQ(dos_.Configure({{{'D', Native("file")}}, 0, ""}),
            "--drive D: '" + Native("file") + "' is not a directory");
  // G lies past the last drive E, so the configuration is refused; only that some message comes
  // back is checked.
  EXPECT_NE(dos_.Configure({{{'G', root_}}, 'E', ""}), "");

  struct Case {
    std::map<char, std::string> drives;
    char lastdrive;
    int count;
  };
  // SelectDrive reports how many drive letters there are: 5 when nothing mapped lies past E, one
  // past the highest mapped letter (G gives 7), or exactly up to the last-drive letter (Z gives
  // 26, C gives 3).
  const Case cases[] = {
      {{{'C', root_}}, 0, 5},    {{{'A', root_}}, 0, 5},   {{{'C', root_}, {'G', root_}}, 0, 7},
      {{{'C', root_}}, 'Z', 26}, {{{'C', root_}}, 'C', 3},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dos_.Configure({c.drives, c.lastdrive, ""}), "");
    // The first mapped letter is selected, given as 0 for A.
    EXPECT_EQ(dos_.SelectDrive(c.drives.begin()->first - 'A'), c.count);
  }
}

TEST_F(DosTest, OnlyMappedDrivesCanBeSelected) {
  MakeHostDir("d");
  ASSERT_EQ(dos_.Configure({{{'C', root_}, {'D', Native("d")}}, 0, ""}), "");
  EXPECT_EQ(dos_.CurrentDrive(), 2);
  // E is among the five letters but unmapped: the count still comes back, while the current drive
  // stays C (2).
  EXPECT_EQ(dos_.SelectDrive(4), 5);  // E is not mapped
  EXPECT_EQ(dos_.CurrentDrive(), 2);
  dos_.SelectDrive(3);
  EXPECT_EQ(dos_.CurrentDrive(), 3);
  std::string path;
  // GetDir numbers drives from 1 for A and uses 0 for the current one, so 5 is the unmapped E and
  // 0 here means D.
  EXPECT_EQ(dos_.GetDir(5, path), kInvalidDrive);
  EXPECT_EQ(dos_.GetDir(0, path), 0);
  EXPECT_EQ(path, "D:\\");
  // An unmapped drive in a path reads as a missing path.
  EXPECT_EQ(dos_.ChangeDir("E:"), kPathNotFound);
  EXPECT_EQ(dos_.MakeDir("E:\\X"), kPathNotFound);
}

TEST_F(DosTest, StartsInTheHostDirectoryOnTheDeepestDrive) {
  MakeHostDir("deep/Long Name/x");
  std::string saved = fs::current_path().string();
  struct Case {
    std::map<char, std::string> drives;
    std::string host_dir;
    std::string expected;
  };
  // The drive whose root lies deepest above the working directory wins: D over C for anything
  // under `deep`. A directory off every drive starts at C's root; with no drives at all, C is
  // mapped onto the working directory itself.
  const Case cases[] = {
      {{{'C', root_}, {'D', Native("deep")}}, Native("deep/Long Name/x"), "D:\\LONGNA~1\\X\\"},
      {{{'C', root_}, {'D', Native("deep")}}, Native("deep"), "D:\\"},
      {{{'C', root_}}, Native("deep/Long Name"), "C:\\DEEP\\LONGNA~1\\"},
      {{{'C', root_}}, base_ + "/outside", "C:\\"},
      {{}, Native("deep"), "C:\\"},  // no drives: C is where the host stands
  };
  for (const Case& c : cases) {
    fs::current_path(c.host_dir);
    EXPECT_EQ(dos_.Configure({c.drives, 0, ""}), "");
    EXPECT_EQ(dos_.CurrentPath(), c.expected) << c.host_dir;
  }
  fs::current_path(saved);
  // After the last case C is `deep`, so C:\LONGNA~1 leads to deep/Long Name.
  std::string native_path;
  EXPECT_EQ(dos_.NativePath("C:\\LONGNA~1", native_path), 0);
  EXPECT_EQ(native_path, Native("deep/Long Name"));
}

// A package is installed from its own folder, which need not lie on the drives mapped for
// the installation (DOSBox's C:, say): that folder becomes a drive of its own and is current.
TEST_F(DosTest, AHostDirectoryOffTheDrivesIsMappedAsAFreeLetter) {
  std::map<char, std::string> all;
  // Every letter A to Z maps to root_, so no letter is free.
  for (char letter = 'A'; letter <= 'Z'; ++letter) all[letter] = root_;
  std::map<char, std::string> a_to_e = {
      {'A', root_}, {'B', root_}, {'C', root_}, {'D', root_}, {'E', root_}};
  struct Case {
    const char* what;
    std::map<char, std::string> drives;
    char lastdrive;
    std::string current;  ///< the start; its letter maps the host directory unless it is C
    int letters;          ///< the number of drive letters selecting a drive reports
  } cases[] = {
      {"A free", {{'C', root_}}, 0, "A:\\", 5},
      {"A taken", {{'A', root_}, {'C', root_}}, 0, "B:\\", 5},
      {"past E", a_to_e, 0, "F:\\", 6},
      {"lastdrive admits a letter", {{'A', root_}, {'B', root_}}, 'D', "C:\\", 4},
      {"lastdrive admits none", {{'A', root_}, {'B', root_}, {'C', root_}}, 'C', "C:\\", 3},
      {"all 26 taken", all, 0, "C:\\", 26},
  };
  const std::string saved = fs::current_path().string();
  // `outside` lies on no drive, so each case decides whether that directory gets a letter of its
  // own.
  fs::current_path(base_ + "/outside");
  // With C mapped, A is the first free letter and becomes current. "A taken" leaves B. With A to E
  // taken, the free letter is F and six letters are reported. A last drive of C with A to C taken
  // leaves no letter, so the start falls back to C's root.
  for (const Case& c : cases) {
    ASSERT_EQ(dos_.Configure({c.drives, c.lastdrive, "", Dos::OffDriveDir::kMapAsDrive}), "")
        << c.what;
    EXPECT_EQ(dos_.CurrentPath(), c.current) << c.what;
    EXPECT_EQ(dos_.SelectDrive(dos_.CurrentDrive()), c.letters) << c.what;
    std::string native_path;
    ASSERT_EQ(dos_.NativePath(c.current, native_path), 0) << c.what;
    // A letter the case did not map can only be the one given to the outside directory.
    const bool mapped = !c.drives.count(c.current[0]);
    EXPECT_EQ(native_path, mapped ? base_ + "/outside" : root_) << c.what;
  }
  fs::current_path(saved);
}

TEST_F(DosTest, AHostDirectoryOnADriveOrUnreadableMapsNothing) {
  MakeHostDir("pkg");
  const std::string saved = fs::current_path().string();
  struct Case {
    const char* what;
    std::string host_dir;
    bool removed;  ///< the directory is gone: the host cannot say where it stands
    std::string current;
  } cases[] = {
      {"inside C", Native("pkg"), false, "C:\\PKG\\"},
      {"removed", base_ + "/gone", true, "C:\\"},
  };
  for (const Case& c : cases) {
    fs::create_directories(c.host_dir);
    fs::current_path(c.host_dir);
    // The directory is removed after entering it: the host still stands there, but "." can no
    // longer be resolved to a path.
    if (c.removed) fs::remove(c.host_dir);
    ASSERT_EQ(dos_.Configure({{{'C', root_}}, 0, "", Dos::OffDriveDir::kMapAsDrive}), "")
        << c.what;
    EXPECT_EQ(dos_.CurrentPath(), c.current) << c.what;
    std::string path;
    // In neither case is a spare letter used: A stays unmapped.
    EXPECT_EQ(dos_.GetDir(1, path), kInvalidDrive) << c.what;  // A stays unmapped
  }
  fs::current_path(saved);
}

TEST_F(DosTest, FindsHostNamesWhateverTheirCase) {
  Put("ReadMe.txt", "readme");
  Put("Data/Sub1/file.BIN", "binary");
  MapC();
  struct Case {
    std::string path, bytes;
  };
  // Names match whatever their letter case. `..` at the root stays at the root, and a leading
  // backslash starts from the current drive's root. ReadMeAgain.txt is cut to the 8.3 name
  // READMEAG.TXT, which no host file carries.
  const Case cases[] = {
      {"C:\\README.TXT", "readme"},         {"c:\\readme.TXT", "readme"},
      {"C:/DATA/SUB1/FILE.BIN", "binary"},  {"\\data\\sub1\\..\\SUB1\\.\\file.bin", "binary"},
      {"C:\\..\\..\\README.TXT", "readme"}, {"C:\\DATA\\..\\..\\..\\ReadMe.Txt", "readme"},
      {"C:\\ReadMeAgain.txt", ""},  // cut to READMEAG.TXT: not there
  };
  for (const Case& c : cases) {
    std::string bytes;
    int error = ReadDos(c.path, bytes);
    // An empty expected content stands for a file that must not be found.
    EXPECT_EQ(error, c.bytes.empty() ? kFileNotFound : 0) << c.path;
    EXPECT_EQ(bytes, c.bytes) << c.path;
  }
  FindBuffer found;
  // The host's file.BIN is handed out under its upper-case DOS name.
  ASSERT_EQ(dos_.FindFirst("C:\\DATA\\SUB1\\*.*", 0, found), 0);
  EXPECT_EQ(found.Name(), "FILE.BIN");
}

TEST_F(DosTest, ParentDirectoriesNeverLeaveTheDrive) {
  MakeHostDir("A/B");
  MapC();
  ASSERT_EQ(dos_.ChangeDir("C:\\A\\B"), 0);
  EXPECT_EQ(dos_.CurrentPath(), "C:\\A\\B\\");
  // Five `..` from two levels deep stop at the root rather than failing.
  ASSERT_EQ(dos_.ChangeDir("..\\..\\..\\..\\.."), 0);
  EXPECT_EQ(dos_.CurrentPath(), "C:\\");
  std::string native_path;
  ASSERT_EQ(dos_.NativePath("C:\\..\\..", native_path), 0);
  EXPECT_EQ(native_path, root_);
  // A name not yet on the host maps to its DOS name joined to the host directory that would hold
  // it.
  ASSERT_EQ(dos_.NativePath("..\\..\\NEW.TXT", native_path), 0);
  EXPECT_EQ(native_path, Native("NEW.TXT"));
}

TEST_F(DosTest, SymbolicLinksOffTheDriveAreAbsent) {
  std::ofstream(base_ + "/outside/secret.txt") << "secret";
  // Setup: `link` points at a directory off the drive, FLINK.TXT at a file off the drive, in.txt
  // at a file on the drive, and Data/loop back at Data itself.
  fs::create_directory_symlink(base_ + "/outside", Native("link"));
  fs::create_symlink(base_ + "/outside/secret.txt", Native("FLINK.TXT"));
  Put("Data/inside.txt", "inside");
  fs::create_symlink(Native("Data/inside.txt"), Native("in.txt"));
  fs::create_directory_symlink(".", Native("Data/loop"));
  MapC();
  std::string bytes;
  // FollowLink rejects a target off the drive, so the listing drops the link and its name is
  // missing.
  EXPECT_EQ(ReadDos("C:\\FLINK.TXT", bytes), kFileNotFound);
  // A directory link off the drive is missing too, so a path through it has no directory.
  EXPECT_EQ(ReadDos("C:\\LINK\\SECRET.TXT", bytes), kPathNotFound);
  EXPECT_EQ(dos_.ChangeDir("C:\\LINK"), kPathNotFound);
  // `loop` resolves to Data, the directory that holds it, which FollowLink refuses because
  // following it would nest Data endlessly.
  EXPECT_EQ(dos_.ChangeDir("C:\\DATA\\LOOP"), kPathNotFound);
  EXPECT_EQ(ReadDos("C:\\IN.TXT", bytes), 0);
  EXPECT_EQ(bytes, "inside");
  int error = 0;
  EXPECT_EQ(FindAll("C:\\*.*", kAttrAny, error), (Names{"DATA", "IN.TXT"}));
  // Creating under the link's own name does not write through it.
  int handle = 0;
  // Since the listing left FLINK.TXT out, Create opens with O_EXCL, which fails on the link's
  // existing name instead of writing through it. Rename finds the link with lstat and refuses
  // likewise.
  EXPECT_EQ(dos_.Create("C:\\FLINK.TXT", handle), kAccessDenied);
  EXPECT_EQ(dos_.Rename("C:\\IN.TXT", "C:\\FLINK.TXT"), kAccessDenied);
  EXPECT_EQ(ReadFile(base_ + "/outside/secret.txt"), "secret");
  // The outside file keeps its content, and the link itself is still in place.
  EXPECT_TRUE(fs::is_symlink(Native("FLINK.TXT")));
}

TEST_F(DosTest, ForbiddenCharactersMakeThePathInvalid) {
  MakeHostDir("DIR");
  Put("DIR/A.TXT", "a");
  MapC();
  // Each path breaks a DOS naming rule: a forbidden character or control byte, a wildcard where no
  // pattern is taken, a blank, a second dot, a leading dot, three dots, a colon inside a name, an
  // unmapped or non-letter drive, or no text at all.
  const std::string paths[] = {
      "C:\\A+B",   "C:\\A\"B",  "C:\\<X>",        "C:\\A|B",       "C:\\A;B",   "C:\\A=B",
      "C:\\A[1]",  "C:\\A,B",   "C:\\DIR\\A\x01", "C:\\X?\\A.TXT", "C:\\*.TXT", "C:\\A B",
      "C:\\A.B.C", "C:\\.HIDE", "C:\\DIR\\...",   "C:\\D:IR",      "Q:\\DIR",   "1:\\DIR",
      "",
  };
  // Create and MakeDir refuse too, so the root is left holding DIR alone, which the count after
  // the searches checks.
  for (const std::string& path : paths) {
    int handle = 0;
    EXPECT_EQ(dos_.Open(path, OpenMode::kRead, handle), kPathNotFound) << path;
    EXPECT_EQ(dos_.Create(path, handle), kPathNotFound) << path;
    EXPECT_EQ(dos_.ChangeDir(path), kPathNotFound) << path;
    EXPECT_EQ(dos_.MakeDir(path), kPathNotFound) << path;
  }
  FindBuffer found;
  // Searches admit wildcards only in the last name, and the other forbidden characters stay
  // forbidden even there.
  EXPECT_EQ(dos_.FindFirst("C:\\D?R\\*.*", kAttrAny, found), kPathNotFound);
  EXPECT_EQ(dos_.FindFirst("C:\\DIR\\A+.*", kAttrAny, found), kPathNotFound);
  // Nothing was made.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(DosTest, LongNamesGetStableAliasesThatOpen) {
  MakeHostDir("Program Files");
  Put("Program Files/tool.exe", "tool");
  Put("longfilename.html", "first");
  Put("longfilename2.html", "second");
  Put("README.TXT", "upper");
  Put("readme.txt", "lower");
  Put(".profile", "hidden");
  MapC();
  // Long names keep their first six letters plus ~N. The upper-case README.TXT is already a valid
  // DOS name and keeps it, while the lower-case readme.txt, whose name would be the same, gets
  // README~1.TXT. .profile loses its dot and becomes PROFIL~1.
  const Names expected = {"LONGFI~1.HTM", "LONGFI~2.HTM", "PROFIL~1",
                          "PROGRA~1",     "README.TXT",   "README~1.TXT"};
  int error = 0;
  EXPECT_EQ(FindAll("C:\\*.*", kAttrAny, error), expected);
  // A second Dos on the same tree hands out the same aliases, so a name kept from an earlier run
  // still opens.
  Dos again;  // another run gives the same names
  ASSERT_EQ(again.Configure({{{'C', root_}}, 0, ""}), "");
  FindBuffer found;
  ASSERT_EQ(again.FindFirst("C:\\LONGFI~2.HTM", 0, found), 0);

  struct Case {
    std::string path, bytes;
  };
  // Aliases open in any letter case and also lead through directories.
  const Case cases[] = {{"C:\\LONGFI~1.HTM", "first"},      {"C:\\longfi~2.htm", "second"},
                        {"C:\\README.TXT", "upper"},        {"C:\\README~1.TXT", "lower"},
                        {"C:\\PROGRA~1\\TOOL.EXE", "tool"}, {"C:\\PROFIL~1", "hidden"}};
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(ReadDos(c.path, bytes), 0) << c.path;
    EXPECT_EQ(bytes, c.bytes) << c.path;
  }
  ASSERT_EQ(dos_.ChangeDir("PROGRA~1"), 0);
  std::string path;
  // Drive 3 is C; GetDir's path has no trailing backslash, unlike CurrentPath.
  ASSERT_EQ(dos_.GetDir(3, path), 0);
  EXPECT_EQ(path, "C:\\PROGRA~1");
}

TEST_F(DosTest, NewEntriesAreMadeUnderTheUpperCaseDosName) {
  MapC();
  int handle = 0;
  // New host entries get the upper-case DOS name. A long name is cut to 8.3, so VeryLongName.Text
  // becomes VERYLONG.TEX, and the long name reopens it because it is cut the same way.
  ASSERT_EQ(dos_.Create("c:\\new.txt", handle), 0);
  ASSERT_EQ(dos_.Close(handle), 0);
  ASSERT_EQ(dos_.Create("c:\\VeryLongName.Text", handle), 0);
  ASSERT_EQ(dos_.Close(handle), 0);
  ASSERT_EQ(dos_.MakeDir("c:\\newdir"), 0);
  EXPECT_TRUE(fs::is_regular_file(Native("NEW.TXT")));
  EXPECT_TRUE(fs::is_regular_file(Native("VERYLONG.TEX")));
  EXPECT_TRUE(fs::is_directory(Native("NEWDIR")));
  std::string bytes;
  EXPECT_EQ(ReadDos("C:\\VERYLONGNAME.TEXT", bytes), 0);
  std::string native_path;
  ASSERT_EQ(dos_.NativePath("C:\\NEWDIR\\x.dat", native_path), 0);
  EXPECT_EQ(native_path, Native("NEWDIR/X.DAT"));
  // A missing directory on the way gives kPathNotFound even though the file itself is new.
  EXPECT_EQ(dos_.NativePath("C:\\MISSING\\X.DAT", native_path), kPathNotFound);
}

TEST_F(DosTest, ReadOnlyFilesRefuseWritingEvenForRoot) {
  // Mode 0444 clears every write bit, so EntryFromStat marks the file read-only. Open, Create and
  // Delete refuse it from that mark, which holds even when the tests run as root, who could write
  // it on the host.
  Put("RO.TXT", "keep", 0444);
  MapC();
  int handle = 0;
  EXPECT_EQ(dos_.Open("C:\\RO.TXT", OpenMode::kReadWrite, handle), kAccessDenied);
  EXPECT_EQ(dos_.Open("C:\\RO.TXT", OpenMode::kWrite, handle), kAccessDenied);
  EXPECT_EQ(dos_.Create("C:\\RO.TXT", handle), kAccessDenied);
  EXPECT_EQ(dos_.Delete("C:\\RO.TXT"), kAccessDenied);
  EXPECT_EQ(ReadFile(Native("RO.TXT")), "keep");
  ASSERT_EQ(dos_.Open("C:\\RO.TXT", OpenMode::kRead, handle), 0);
  size_t written = 0;
  // The handle was opened for reading, so Write refuses it by its mode before touching the file.
  EXPECT_EQ(dos_.Write(handle, "x", 1, written), kAccessDenied);
  EXPECT_EQ(dos_.Close(handle), 0);
}

// C:\ holds A.TXT, RO.TXT (read-only), NOEXT, .hidden, the directory B with INNER.DAT.
class FindTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    Put("A.TXT", "12345");
    Put("RO.TXT", "r", 0444);
    Put("NOEXT", "");
    Put(".hidden", "h");
    Put("B/INNER.DAT", "i");
    MapC();
  }
};

TEST_F(FindTest, PatternsAndAttributeMasks) {
  struct Case {
    std::string pattern;
    uint8_t mask;
    int error;
    Names names;
  };
  // Mask 0 shows only plain files; the directory and hidden bits add B and HIDDEN~1. A volume mask
  // finds nothing. `C:\*` matches only names without an extension. A subdirectory's listing also
  // shows `.` and `..` when directories are asked for. A file used as a directory, or an unmapped
  // drive, gives kPathNotFound.
  const Case cases[] = {
      {"C:\\*.*", 0x00, 0, {"A.TXT", "NOEXT", "RO.TXT"}},
      {"C:\\*.*", kAttrDirectory, 0, {"A.TXT", "B", "NOEXT", "RO.TXT"}},
      {"C:\\*.*", kAttrHidden, 0, {"A.TXT", "HIDDEN~1", "NOEXT", "RO.TXT"}},
      {"C:\\*.*", kAttrAny, 0, {"A.TXT", "B", "HIDDEN~1", "NOEXT", "RO.TXT"}},
      {"C:\\*.*", kAttrVolume, kNoMoreFiles, {}},
      {"C:\\*", kAttrAny, 0, {"B", "HIDDEN~1", "NOEXT"}},
      {"C:\\?.TXT", 0x00, 0, {"A.TXT"}},
      {"c:\\a.txt", kAttrAny, 0, {"A.TXT"}},
      {"C:\\B", 0x00, kNoMoreFiles, {}},
      {"C:\\B", kAttrDirectory, 0, {"B"}},
      {"C:\\B\\*.*", kAttrDirectory, 0, {".", "..", "INNER.DAT"}},
      {"C:\\B\\*.*", 0x00, 0, {"INNER.DAT"}},
      {"\\B\\..\\B\\I*.*", 0x00, 0, {"INNER.DAT"}},
      {"C:\\Z*.*", kAttrAny, kNoMoreFiles, {}},
      {"C:\\NOSUCH\\*.*", kAttrAny, kPathNotFound, {}},
      {"C:\\A.TXT\\*.*", kAttrAny, kPathNotFound, {}},
      {"X:\\*.*", kAttrAny, kPathNotFound, {}},
  };
  for (const Case& c : cases) {
    int error = -1;
    EXPECT_EQ(FindAll(c.pattern, c.mask, error), c.names) << c.pattern << " " << int(c.mask);
    EXPECT_EQ(error, c.error) << c.pattern << " " << int(c.mask);
  }
}

TEST_F(FindTest, BufferHoldsTheEntryInDosLayout) {
  // 31 seconds is odd; DOS stamps keep seconds in steps of two, so the buffer shows 30.
  SetHostMtime(Native("A.TXT"), LocalTime(2021, 6, 15, 13, 45, 31));
  FindBuffer found;
  // The 0xEE fill exposes any byte the search leaves unwritten, such as the padding after the
  // name.
  found.bytes.fill(0xEE);
  ASSERT_EQ(dos_.FindFirst("C:\\A.TXT", 0, found), 0);
  uint32_t stamp = PackDosTime({2021, 6, 15, 13, 45, 30});
  // The attribute is byte 21. The low half of the packed stamp sits at 22 and the high half at 24,
  // each little-endian. The size takes four bytes from 26, and the name starts at 30, NUL-padded
  // to 13 bytes.
  EXPECT_EQ(found.bytes[21], 0x20);
  EXPECT_EQ(found.bytes[22] | found.bytes[23] << 8, static_cast<int>(stamp & 0xFFFF));
  EXPECT_EQ(found.bytes[24] | found.bytes[25] << 8, static_cast<int>(stamp >> 16));
  EXPECT_EQ(found.bytes[26], 5);
  EXPECT_EQ(found.bytes[27] | found.bytes[28] | found.bytes[29], 0);
  const uint8_t name[13] = {'A', '.', 'T', 'X', 'T', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(name, name + 13, found.bytes.begin() + 30));
  EXPECT_EQ(found.Stamp(), stamp);
  EXPECT_EQ(found.Size(), 5u);

  ASSERT_EQ(dos_.FindFirst("C:\\RO.TXT", 0, found), 0);
  // Read-only adds 0x01 to a plain file's 0x20 and hidden adds 0x02. A directory shows 0x10 alone
  // and size 0, since EntryFromStat leaves a directory's size unset.
  EXPECT_EQ(found.Attr(), 0x21);
  ASSERT_EQ(dos_.FindFirst("C:\\HIDDEN~1", kAttrHidden, found), 0);
  EXPECT_EQ(found.Attr(), 0x22);
  ASSERT_EQ(dos_.FindFirst("C:\\B", kAttrDirectory, found), 0);
  EXPECT_EQ(found.Attr(), 0x10);
  EXPECT_EQ(found.Size(), 0u);
}

TEST_F(FindTest, SearchesRunSideBySideAndEndWithNoMoreFiles) {
  FindBuffer outer, inner;
  ASSERT_EQ(dos_.FindFirst("C:\\*.*", kAttrDirectory, outer), 0);
  EXPECT_EQ(outer.Name(), "A.TXT");
  ASSERT_EQ(dos_.FindFirst("C:\\B\\*.*", 0, inner), 0);
  ASSERT_EQ(dos_.FindNext(outer), 0);
  EXPECT_EQ(outer.Name(), "B");
  // Copying the buffer copies the search position, so `saved` and `outer` go on separately from B
  // and both reach NOEXT.
  FindBuffer saved = outer;  // the state lives in the buffer, as with DOS
  EXPECT_EQ(inner.Name(), "INNER.DAT");
  // Once ended, a search keeps answering kNoMoreFiles.
  EXPECT_EQ(dos_.FindNext(inner), kNoMoreFiles);
  EXPECT_EQ(dos_.FindNext(inner), kNoMoreFiles);
  ASSERT_EQ(dos_.FindNext(outer), 0);
  EXPECT_EQ(outer.Name(), "NOEXT");
  ASSERT_EQ(dos_.FindNext(saved), 0);
  EXPECT_EQ(saved.Name(), "NOEXT");
  FindBuffer blank;
  // A buffer that no FindFirst filled holds no search and ends at once.
  EXPECT_EQ(dos_.FindNext(blank), kNoMoreFiles);
}

TEST_F(DosTest, StampsAreSetAndReadInTwoSecondSteps) {
  MapC();
  int handle = 0;
  ASSERT_EQ(dos_.Create("C:\\STAMP.DAT", handle), 0);
  uint32_t stamp = PackDosTime({1999, 12, 31, 23, 59, 58});
  // SetFileTime records the stamp and clears written_after_stamp. The Write below sets that flag
  // again, so Close applies the stamp once more and the host keeps 23:59:58.
  ASSERT_EQ(dos_.SetFileTime(handle, stamp), 0);
  size_t written = 0;
  // A write after setting the stamp does not move it: the set stamp is kept at close.
  ASSERT_EQ(dos_.Write(handle, "data", 4, written), 0);
  ASSERT_EQ(dos_.Close(handle), 0);
  struct stat info;
  ASSERT_EQ(stat(Native("STAMP.DAT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, LocalTime(1999, 12, 31, 23, 59, 58));

  struct Case {
    int second, read_back;
  };
  // Host seconds read back rounded down to even: 31 becomes 30 and 59 becomes 58.
  for (Case c : {Case{30, 30}, Case{31, 30}, Case{59, 58}, Case{0, 0}}) {
    SetHostMtime(Native("STAMP.DAT"), LocalTime(2010, 3, 4, 5, 6, c.second));
    ASSERT_EQ(dos_.Open("C:\\STAMP.DAT", OpenMode::kRead, handle), 0);
    uint32_t read = 0;
    ASSERT_EQ(dos_.GetFileTime(handle, read), 0);
    EXPECT_EQ(read, PackDosTime({2010, 3, 4, 5, 6, c.read_back})) << c.second;
    ASSERT_EQ(dos_.Close(handle), 0);
  }
}

TEST_F(DosTest, ReadWriteSeekAndSize) {
  MapC();
  int handle = 0;
  ASSERT_EQ(dos_.Create("C:\\FILE.DAT", handle), 0);
  // FreeSlot finds slot 0 first, so the first handle is kFirstHandle.
  EXPECT_EQ(handle, 5);
  size_t moved = 0;
  ASSERT_EQ(dos_.Write(handle, "hello world", 11, moved), 0);
  EXPECT_EQ(moved, 11u);
  ASSERT_EQ(dos_.Seek(handle, 6), 0);
  char buffer[16] = {};
  // Of 11 bytes, reading from position 6 leaves "world", 5 bytes; the next read, at the end, gets
  // 0.
  ASSERT_EQ(dos_.Read(handle, buffer, sizeof buffer, moved), 0);
  EXPECT_EQ(std::string(buffer, moved), "world");
  ASSERT_EQ(dos_.Read(handle, buffer, sizeof buffer, moved), 0);
  EXPECT_EQ(moved, 0u);
  // Writing nothing cuts the file at the current position.
  ASSERT_EQ(dos_.Seek(handle, 5), 0);
  // A zero-byte Write cuts the file at position 5, leaving "hello".
  ASSERT_EQ(dos_.Write(handle, "", 0, moved), 0);
  int64_t size = 0;
  ASSERT_EQ(dos_.FileSize(handle, size), 0);
  EXPECT_EQ(size, 5);
  ASSERT_EQ(dos_.Close(handle), 0);
  EXPECT_EQ(ReadFile(Native("FILE.DAT")), "hello");
  // Create on an existing file opens it with O_TRUNC.
  ASSERT_EQ(dos_.Create("C:\\FILE.DAT", handle), 0);  // truncates
  ASSERT_EQ(dos_.Close(handle), 0);
  EXPECT_EQ(ReadFile(Native("FILE.DAT")), "");
}

TEST_F(DosTest, CopyMovesBytesBetweenPositionsAsAReadAndAWriteWould) {
  // The same file system for C and D, and one in memory where the machine has one (the
  // copy then goes through a buffer of its own).
  std::vector<std::string> targets = {base_ + "/d"};
  std::optional<TempDir> ram;
  // /dev/shm, where present, gives D a memory file system apart from C's.
  if (fs::is_directory("/dev/shm")) targets.push_back(ram.emplace("/dev/shm").path);
  std::string source_bytes;
  // The bytes vary with position, so data copied from a wrong offset would show.
  for (int i = 0; i < 40000; ++i) source_bytes += static_cast<char>(i * 7 + i / 251);
  Put("SOURCE.DAT", source_bytes);
  for (const std::string& target_dir : targets) {
    fs::create_directories(target_dir);
    ASSERT_EQ(dos_.Configure({{{'C', root_}, {'D', target_dir}}, 0, ""}), "");
    int from = 0, to = 0;
    ASSERT_EQ(dos_.Open("C:\\SOURCE.DAT", OpenMode::kReadWrite, from), 0);
    ASSERT_EQ(dos_.Create("D:\\TARGET.DAT", to), 0);
    size_t moved = 0;
    ASSERT_EQ(dos_.Write(to, "head", 4, moved), 0);
    ASSERT_EQ(dos_.Seek(from, 100), 0);
    // The source stands at 100 and the target at 4, after "head".
    ASSERT_EQ(dos_.Copy(from, to, 16384, moved), 0);
    EXPECT_EQ(moved, 16384u);
    // Short only where the source ends; both positions have moved on.
    ASSERT_EQ(dos_.Copy(from, to, 30000, moved), 0);
    // 30000 bytes are asked for, but only 40000 - 100 - 16384 = 23516 remain.
    EXPECT_EQ(moved, 40000u - 100 - 16384);
    ASSERT_EQ(dos_.Write(to, "tail", 4, moved), 0);
    // Nothing left to copy: the target is cut at its position, as by a write of nothing.
    ASSERT_EQ(dos_.Seek(to, 2), 0);
    // The target stands at 2 and the source at its end: nothing moves, and the target is cut to
    // "he", dropping "tail" and everything copied.
    ASSERT_EQ(dos_.Copy(from, to, 16384, moved), 0);
    EXPECT_EQ(moved, 0u);
    ASSERT_EQ(dos_.Close(to), 0);
    ASSERT_EQ(dos_.Seek(from, 0), 0);
    ASSERT_EQ(dos_.Create("D:\\TARGET2.DAT", to), 0);
    ASSERT_EQ(dos_.Copy(from, to, 100, moved), 0);
    ASSERT_EQ(dos_.Close(to), 0);
    ASSERT_EQ(dos_.Close(from), 0);
    EXPECT_EQ(ReadFile(target_dir + "/TARGET2.DAT"), source_bytes.substr(0, 100)) << target_dir;
    EXPECT_EQ(ReadFile(target_dir + "/TARGET.DAT"), "he") << target_dir;
  }
}

TEST_F(DosTest, CopyWantsAReadableSourceAndAWritableTarget) {
  Put("A.DAT", "aaaa");
  Put("B.DAT", "bbbb");
  MapC();
  int read_only = 0, write_only = 0, both = 0;
  ASSERT_EQ(dos_.Open("C:\\A.DAT", OpenMode::kRead, read_only), 0);
  ASSERT_EQ(dos_.Open("C:\\B.DAT", OpenMode::kWrite, write_only), 0);
  ASSERT_EQ(dos_.Create("C:\\C.DAT", both), 0);
  // moved starts at 7 to show that a refused copy resets it to 0.
  size_t moved = 7;
  EXPECT_EQ(dos_.Copy(write_only, both, 4, moved), kAccessDenied);
  EXPECT_EQ(moved, 0u);
  EXPECT_EQ(dos_.Copy(both, read_only, 4, moved), kAccessDenied);
  // Only handles 5, 6 and 7 are open, so 19 names no file; 0 lies below kFirstHandle.
  EXPECT_EQ(dos_.Copy(read_only, 19, 4, moved), kInvalidHandle);
  EXPECT_EQ(dos_.Copy(0, both, 4, moved), kInvalidHandle);
  EXPECT_EQ(ReadFile(Native("B.DAT")), "bbbb");
}

TEST_F(DosTest, HandlesRunOutAndBadHandlesAreRefused) {
  Put("F.TXT", "f");
  MapC();
  std::vector<int> handles;
  int handle = 0;
  // kMaxOpenFiles is 20, so the handles run from 5 to 24.
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(dos_.Open("C:\\F.TXT", OpenMode::kRead, handle), 0) << i;
    EXPECT_EQ(handle, 5 + i);
    handles.push_back(handle);
  }
  EXPECT_EQ(dos_.Open("C:\\F.TXT", OpenMode::kRead, handle), kTooManyOpenFiles);
  // OpenHostFile looks for a free slot before opening, so Create fails without making G.TXT.
  EXPECT_EQ(dos_.Create("C:\\G.TXT", handle), kTooManyOpenFiles);
  EXPECT_FALSE(fs::exists(Native("G.TXT")));
  ASSERT_EQ(dos_.Close(9), 0);
  // Closing 9 frees slot 4, the lowest free one, so the next open gets 9 again.
  ASSERT_EQ(dos_.Open("C:\\F.TXT", OpenMode::kRead, handle), 0);
  EXPECT_EQ(handle, 9);

  char byte;
  size_t moved = 0;
  uint32_t stamp = 0;
  int64_t size = 0;
  // 0 and 4 lie below the first handle, 25 is one past the last, and -1 is negative.
  for (int bad : {0, 4, 25, -1}) {
    EXPECT_EQ(dos_.Read(bad, &byte, 1, moved), kInvalidHandle) << bad;
    EXPECT_EQ(dos_.Write(bad, &byte, 1, moved), kInvalidHandle) << bad;
    EXPECT_EQ(dos_.Seek(bad, 0), kInvalidHandle) << bad;
    EXPECT_EQ(dos_.FileSize(bad, size), kInvalidHandle) << bad;
    EXPECT_EQ(dos_.GetFileTime(bad, stamp), kInvalidHandle) << bad;
    EXPECT_EQ(dos_.SetFileTime(bad, stamp), kInvalidHandle) << bad;
    EXPECT_EQ(dos_.Close(bad), kInvalidHandle) << bad;
  }
  ASSERT_EQ(dos_.Close(5), 0);
  // Close resets the slot so its fd is -1, and a second close finds no file there.
  EXPECT_EQ(dos_.Close(5), kInvalidHandle);
}

TEST_F(DosTest, DirectoryAndFileErrors) {
  Put("DIR/FULL/X.TXT", "x");
  MapC();
  int handle = 0;
  struct Case {
    const char* what;
    int error, expected;
  };
  // Every call runs, in order, while the array is built and before any check; none of them changes
  // the tree. A directory that is not empty is refused with kAccessDenied, and a file given to
  // RemoveDir or ChangeDir is not a directory, so kPathNotFound.
  const Case cases[] = {
      {"mkdir existing", dos_.MakeDir("C:\\DIR"), kAccessDenied},
      {"mkdir over file", dos_.MakeDir("C:\\DIR\\FULL\\X.TXT"), kAccessDenied},
      {"mkdir root", dos_.MakeDir("C:\\"), kAccessDenied},
      {"mkdir missing parent", dos_.MakeDir("C:\\NONE\\SUB"), kPathNotFound},
      {"rmdir not empty", dos_.RemoveDir("C:\\DIR\\FULL"), kAccessDenied},
      {"rmdir missing", dos_.RemoveDir("C:\\NONE"), kPathNotFound},
      {"rmdir file", dos_.RemoveDir("C:\\DIR\\FULL\\X.TXT"), kPathNotFound},
      {"open dir", dos_.Open("C:\\DIR", OpenMode::kRead, handle), kAccessDenied},
      {"create dir", dos_.Create("C:\\DIR", handle), kAccessDenied},
      {"open missing", dos_.Open("C:\\DIR\\NONE.TXT", OpenMode::kRead, handle), kFileNotFound},
      {"open missing parent", dos_.Open("C:\\NONE\\X.TXT", OpenMode::kRead, handle), kPathNotFound},
      {"create missing parent", dos_.Create("C:\\NONE\\X.TXT", handle), kPathNotFound},
      {"delete missing", dos_.Delete("C:\\NONE.TXT"), kFileNotFound},
      {"delete missing parent", dos_.Delete("C:\\NONE\\X.TXT"), kPathNotFound},
      {"delete dir", dos_.Delete("C:\\DIR"), kAccessDenied},
      {"chdir to file", dos_.ChangeDir("C:\\DIR\\FULL\\X.TXT"), kPathNotFound},
      {"chdir missing", dos_.ChangeDir("C:\\NONE"), kPathNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
  EXPECT_TRUE(fs::exists(Native("DIR/FULL/X.TXT")));

  ASSERT_EQ(dos_.Delete("C:\\DIR\\FULL\\X.TXT"), 0);
  ASSERT_EQ(dos_.ChangeDir("C:\\DIR\\FULL"), 0);
  // RemoveDir refuses a drive's current directory with 16, kRemoveCurrentDir.
  EXPECT_EQ(dos_.RemoveDir("C:\\DIR\\FULL"), 16);  // the current directory stays
  ASSERT_EQ(dos_.ChangeDir(".."), 0);
  // Relative to C:\DIR, FULL is now empty and no longer current.
  EXPECT_EQ(dos_.RemoveDir("FULL"), 0);
  EXPECT_FALSE(fs::exists(Native("DIR/FULL")));
}

TEST_F(DosTest, RenameMovesWithinADrive) {
  Put("OLD.TXT", "old");
  Put("TAKEN.TXT", "taken");
  MakeHostDir("SUB");
  MakeHostDir("d");
  ASSERT_EQ(dos_.Configure({{{'C', root_}, {'D', Native("d")}}, 0, ""}), "");
  // A rename never replaces an existing entry.
  EXPECT_EQ(dos_.Rename("C:\\OLD.TXT", "C:\\TAKEN.TXT"), kAccessDenied);
  EXPECT_EQ(dos_.Rename("C:\\NONE.TXT", "C:\\X.TXT"), kFileNotFound);
  EXPECT_EQ(dos_.Rename("C:\\OLD.TXT", "C:\\NONE\\X.TXT"), kPathNotFound);
  // Drives differ, so 17, kNotSameDevice.
  EXPECT_EQ(dos_.Rename("C:\\OLD.TXT", "D:\\X.TXT"), 17);
  // The new entry is made under its upper-case DOS name, SUB/NEW.TXT.
  ASSERT_EQ(dos_.Rename("c:\\old.txt", "c:\\sub\\new.txt"), 0);
  EXPECT_EQ(ReadFile(Native("SUB/NEW.TXT")), "old");
  EXPECT_FALSE(fs::exists(Native("OLD.TXT")));
}

TEST_F(DosTest, TheCurrentDirectoryStaysWhereItIs) {
  MakeHostDir("A/B");
  MapC();
  ASSERT_EQ(dos_.ChangeDir("C:\\A\\B"), 0);
  struct Case {
    std::string path;
    int rename, remove;
  };
  // "C:" and "." both name C:\A\B, and C:\A lies on the way to it, so renaming any of them is
  // refused with 16. Removing C:\A fails first because it is not empty. The root can be neither
  // renamed nor removed.
  const Case cases[] = {
      {"C:", 16, 16},  // the drive alone names its current directory
      {".", 16, 16},
      {"C:\\A\\B", 16, 16},
      {"C:\\A", 16, kAccessDenied},  // on the way to it; not empty for RemoveDir
      {"C:\\", kAccessDenied, kAccessDenied},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_.Rename(c.path, "C:\\X"), c.rename) << c.path;
    EXPECT_EQ(dos_.RemoveDir(c.path), c.remove) << c.path;
  }
  EXPECT_TRUE(fs::is_directory(Native("A/B")));
  EXPECT_FALSE(fs::exists(Native("X")));
  EXPECT_EQ(dos_.CurrentPath(), "C:\\A\\B\\");
  ASSERT_EQ(dos_.ChangeDir("C:\\"), 0);
  // With the current directory back at the root, A can be renamed, taking B with it.
  EXPECT_EQ(dos_.Rename("C:\\A", "C:\\X"), 0);
  EXPECT_TRUE(fs::is_directory(Native("X/B")));
}

TEST_F(DosTest, EachDriveKeepsItsOwnDirectory) {
  MakeHostDir("C1/C2");
  MakeHostDir("d/SUB/DEEPER");
  ASSERT_EQ(dos_.Configure({{{'C', root_}, {'D', Native("d")}}, 0, ""}), "");
  ASSERT_EQ(dos_.ChangeDir("C1"), 0);
  ASSERT_EQ(dos_.ChangeDir("D:\\SUB"), 0);  // changes D's directory and selects D
  EXPECT_EQ(dos_.CurrentDrive(), 3);
  // DEEPER is taken relative to SUB, because D is now current.
  ASSERT_EQ(dos_.ChangeDir("DEEPER"), 0);
  ASSERT_EQ(dos_.ChangeDir("C:"), 0);  // selects C and keeps its directory
  EXPECT_EQ(dos_.CurrentPath(), "C:\\C1\\");
  ASSERT_EQ(dos_.ChangeDir("c2"), 0);
  struct Case {
    int drive;
    std::string path;
  };
  // Drive 0 is the current drive C, 3 is C and 4 is D, each with its own directory.
  for (const Case& c : {Case{0, "C:\\C1\\C2"}, Case{3, "C:\\C1\\C2"}, Case{4, "D:\\SUB\\DEEPER"}}) {
    std::string path;
    ASSERT_EQ(dos_.GetDir(c.drive, path), 0);
    EXPECT_EQ(path, c.path) << c.drive;
  }
  std::string native_path;
  ASSERT_EQ(dos_.NativePath("D:X.DAT", native_path), 0);  // relative to D's own directory
  EXPECT_EQ(native_path, Native("d/SUB/DEEPER/X.DAT"));
}

TEST(DosErrors, HostErrorsMapToDosNumbers) {
  struct Case {
    int native_errno;
    bool parent_missing;
    int dos;
  };
  // ENOENT gives 2, or 3 when parent_missing is set; ENOTDIR gives 3 on its own.
  const Case cases[] = {
      {ENOENT, false, 2}, {ENOENT, true, 3}, {ENOTDIR, false, 3},  {EACCES, false, 5},
      {EPERM, false, 5},  {EROFS, false, 5}, {EISDIR, false, 5},   {EMFILE, false, 4},
      {ENFILE, false, 4}, {EBADF, false, 6}, {ENOSPC, false, 101}, {EFBIG, false, 101}, {EIO, false, 5},
      {ETXTBSY, false, 5},  // a running program's file, opened for writing
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorFromErrno(c.native_errno, c.parent_missing), c.dos);
}

// Records the hook calls in order, so a test can check that Suspend came before Resume around a
// run.
struct RecordingHooks : Dos::ExecHooks {
  std::string calls;
  void Suspend() override { calls += "S"; }
  void Resume() override { calls += "R"; }
};

// The script writes its arguments and working directory to ARGS.TXT where it runs.
const char kScript[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$0\" \"$@\" \"$(pwd)\" > ARGS.TXT\n"
    "exit 7\n";

TEST_F(DosTest, ExecRunsTheProgramWithoutAShell) {
  MakeHostDir("WORK");
  struct Case {
    std::string run_with;
    mode_t mode;
    int error;
  };
  // Case one is an executable script with no run_with. Case two runs a non-executable script
  // through "/bin/sh  -e", whose double blank SplitBlanks skips. Case three is a non-executable
  // script without run_with, refused by the execute-bit check.
  const Case cases[] = {{"", 0755, 0}, {"/bin/sh  -e", 0644, 0}, {"", 0644, kAccessDenied}};
  RecordingHooks hooks;
  for (const Case& c : cases) {
    Put("run.sh", kScript, c.mode);
    fs::remove(Native("WORK/ARGS.TXT"));
    MapC(c.run_with);
    hooks.calls.clear();
    dos_.SetExecHooks(&hooks);
    ASSERT_EQ(dos_.ChangeDir("C:\\WORK"), 0);
    int exit_code = -1;
    // The tail splits at blanks and \r into /p, $(touch and PWNED);x, which are passed as they
    // stand. No shell reads them, so the substitution never runs and no file is made.
    ASSERT_EQ(dos_.Exec("C:\\RUN.SH", " /p  $(touch PWNED);x\r", exit_code), c.error) << c.run_with;
    if (c.error != 0) continue;
    EXPECT_EQ(exit_code, 7);
    EXPECT_EQ(hooks.calls, "SR");
    EXPECT_EQ(ReadFile(Native("WORK/ARGS.TXT")),
              Native("run.sh") + "\n/p\n$(touch\nPWNED);x\n" + Native("WORK") + "\n");
    EXPECT_FALSE(fs::exists(Native("WORK/PWNED")));
  }
  int exit_code = -1;
  EXPECT_EQ(dos_.Exec("C:\\NONE.EXE", "", exit_code), kFileNotFound);
  EXPECT_EQ(dos_.Exec("C:\\WORK", "", exit_code), kAccessDenied);
  MapC("/no/such/interpreter");
  // The interpreter is missing: the child writes execvp's errno to the pipe before exiting, so
  // Exec returns kFileNotFound instead of an exit code.
  EXPECT_EQ(dos_.Exec("C:\\RUN.SH", "", exit_code), kFileNotFound);
}

TEST_F(DosTest, SetFileStampStampsAnOpenableFileAndIgnoresOthers) {
  MapC();
  Put("QVRHST.EXE", "x");
  // 46 seconds is even, so the stamp reads back unchanged.
  uint32_t stamp = PackDosTime({1994, 3, 17, 14, 22, 46});
  SetFileStamp(dos_, "C:\\QVRHST.EXE", stamp);
  // SetFileStamp reports nothing back; a missing file and an unmapped drive are passed over.
  SetFileStamp(dos_, "C:\\MISSING.EXE", stamp);  // nothing reported
  SetFileStamp(dos_, "Q:\\NODRIVE.EXE", stamp);
  int handle = 0;
  uint32_t read_back = 0;
  ASSERT_EQ(dos_.Open("C:\\QVRHST.EXE", OpenMode::kRead, handle), 0);
  ASSERT_EQ(dos_.GetFileTime(handle, read_back), 0);
  dos_.Close(handle);
  EXPECT_EQ(read_back, stamp);
}

}  // namespace
}  // namespace qvr
