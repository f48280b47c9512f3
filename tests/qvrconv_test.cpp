// The converter as a user starts it: in a directory holding SUPP, messages on standard output,
// exit codes, the new phone directory's bytes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/text_page.h"
#include "run_program.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Every run that gets past argument checking starts its standard output with these two lines, so
// whole outputs are compared as kBanner plus the messages that follow.
const std::string kBanner =
    "QVR v8.8 to QVR HST v1.xx Dialing Directory Conversion Utility\n"
    "Copyright (C) 1993 Basalt Ridge Software. All rights reserved.\n";

// An old entry: name, number, speed " 2400", D, E, F, init string, 8 unread, H "5 ", I.
std::string OldEntry(const std::string& name) {
  // Field widths add up to one record: 25 + 15 + 5 + 3 + 20 + 8 + 2 + 1 + 2 = 81. A name such as "
  // BBS 1" (7 characters) is padded with 18 spaces, and a longer name is cut to 25.
  std::string entry = (name + std::string(25, ' ')).substr(0, 25) + "555-0100       " + " 2400" +
                      "D81" + "ATZ                 " + "xxxxxxxx" + "5 " + "0" + "xx";
  EXPECT_EQ(entry.size(), 81u);
  return entry;
}

std::string NewEntry(const std::string& name) {
  // Each text field is a count byte followed by a fixed-width area. For "BBS 1" that is the byte
  // 5, the name, then 20 spaces. The whole record sums to 26 + 17 + 21 + 9 + 25 = 98 bytes.
  std::string entry = static_cast<char>(name.size()) + name + std::string(25 - name.size(), ' ');
  // The literal is split after "\x08" because a hex escape takes every hex digit that follows, so
  // "\x08555" would be read as a single escape. The same holds for "\x14" before "A" and "\x09"
  // before "D".
  entry += "\x08" "555-0100" + std::string(8, ' ');
  entry += "\x14" "ATZ                 ";
  entry += std::string(1, '\0') + std::string(8, ' ');
  // The length argument of 6 is required because the literal contains "\x00", which would end it
  // if it were read as a C string.
  entry += std::string("\x60\x09" "D\x08\x01\x00", 6) + std::string(18, '\0') + "\x05";
  EXPECT_EQ(entry.size(), 98u);
  return entry;
}

// The names in a machine directory, sorted.
std::vector<std::string> SortedNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Sorting makes the comparison against literal name lists independent of the order in which the
  // directory is read.
  std::sort(names.begin(), names.end());
  return names;
}

// Old names carry two leading spaces and the expected new ones do not, so the converter is
// expected to drop them. The earlier 10000-byte QVRHST.FON must be replaced entirely by 39 × 98 =
// 3822 bytes, leaving none of its old bytes, and QVR.P must stay untouched.
TEST(QvrconvTest, ConvertsTheOldDirectoryAndReportsItsPages) {
  TempDir dir;
  fs::create_directory(dir / "SUPP");
  std::string old_file, new_file;
  for (int n = 1; n <= 39; ++n) {
    old_file += OldEntry("  BBS " + std::to_string(n));
    new_file += NewEntry("BBS " + std::to_string(n));
  }
  WriteFile(dir / "SUPP/QVR.P", old_file);
  WriteFile(dir / "SUPP/QVRHST.FON", std::string(10000, 'Q'));
  auto result = RunProgram({"qvrconv"}, dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, kBanner +
                            "Working. . . Done!\n\n"
                            "Your new SUPP\\QVRHST.FON has been created and contains 3 pages.\n\n"
                            "You may want to save your old SUPP\\QVR.P phone directory just in "
                            "case!\n\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), new_file);
  EXPECT_EQ(ReadFile(dir / "SUPP/QVR.P"), old_file);
}

// Each case checks four things: its exit code, the message on standard output after the banner and
// a blank line, nothing on standard error, and an earlier QVRHST.FON left as it was with no
// QVRHST.$$$ left behind.
TEST(QvrconvTest, ReportedErrorsHaveTheirExitCodesAndLeaveTheNewFileAlone) {
  enum Setup { kNoSupp, kNoOldFile, kReadOnlyOld, kDamagedOld, kReadOnlyNew };
  struct Case {
    Setup setup;
    int exit_code;
    std::string message;
  } cases[] = {
      {kNoSupp, 1, "ERROR: Cannot open SUPP\\QVR.P"},
      {kNoOldFile, 1, "ERROR: Cannot open SUPP\\QVR.P"},
      {kReadOnlyOld, 1, "ERROR: Cannot open SUPP\\QVR.P"},
      {kDamagedOld, 3, "ERROR: SUPP\\QVR.P is damaged: its size is not a multiple of 81 bytes"},
      {kReadOnlyNew, 2, "ERROR: Cannot create SUPP\\QVRHST.FON"},
  };
  const std::string kept = "an earlier phone directory";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " (case " + std::to_string(c.setup) + ")");
    TempDir dir;
    if (c.setup != kNoSupp) {
      fs::create_directory(dir / "SUPP");
      WriteFile(dir / "SUPP/QVRHST.FON", kept);
    }
    if (c.setup == kReadOnlyOld || c.setup == kReadOnlyNew) {
      WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS"));
      // With mode 0444, a read-only QVR.P must also be reported as "Cannot open", and a read-only
      // QVRHST.FON as "Cannot create" with exit 2.
      chmod((dir / (c.setup == kReadOnlyOld ? "SUPP/QVR.P" : "SUPP/QVRHST.FON")).c_str(), 0444);
    }
    // One record plus 5 bytes makes 86 bytes, which is not a multiple of 81, so the file counts as
    // damaged and gives exit 3.
    if (c.setup == kDamagedOld) WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS") + "12345");
    auto result = RunProgram({"qvrconv"}, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.out, kBanner + "\n" + c.message + "\n");
    EXPECT_EQ(result.err, "");
    // When SUPP is missing, the converter must not create it.
    if (c.setup == kNoSupp) {
      EXPECT_FALSE(fs::exists(dir / "SUPP"));
    } else {
      EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), kept);
      EXPECT_FALSE(fs::exists(dir / "SUPP/QVRHST.$$$"));
    }
  }
}

// An empty QVR.P still counts as a success: the earlier QVRHST.FON is replaced by an empty file
// and 0 pages are reported.
TEST(QvrconvTest, EmptyOldDirectoryGivesAnEmptyNewOneOfNoPages) {
  TempDir dir;
  fs::create_directory(dir / "SUPP");
  WriteFile(dir / "SUPP/QVR.P", "");
  WriteFile(dir / "SUPP/QVRHST.FON", "an earlier phone directory");
  auto result = RunProgram({"qvrconv"}, dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("Working. . . Done!\n\nYour new SUPP\\QVRHST.FON has been created "
                            "and contains 0 pages.\n"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(fs::exists(dir / "SUPP/QVRHST.FON"));
  EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), "");
}

// 100 records × 98 bytes = 9800 bytes, more than the limit allows. The run must end with exit 101
// after "Working. . ." with no newline, leave the earlier QVRHST.FON unchanged, and remove its
// temporary file.
TEST(QvrconvTest, FileSizeLimitIsTheRunTimeErrorReportAndKeepsTheNewFile) {
  TempDir dir;
  fs::create_directory(dir / "SUPP");
  std::string old_file;
  for (int n = 0; n < 100; ++n) old_file += OldEntry("BBS " + std::to_string(n));
  WriteFile(dir / "SUPP/QVR.P", old_file);
  WriteFile(dir / "SUPP/QVRHST.FON", "an earlier phone directory");
  // A file size limit of 4096 bytes (8 blocks of 512, or more) keeps the new file of 9800
  // bytes from growing as a full disk would. The converter itself keeps SIGXFSZ from ending
  // it on the spot (exit 153, the temporary file left behind).
  auto result = RunProgram({"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\"",
                            std::string(QVR_BIN_DIR) + "/qvrconv"},
                           dir.path);
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_EQ(result.out, kBanner + "Working. . .");
  EXPECT_EQ(result.err.rfind("Runtime error " + std::to_string(result.exit_code) + " at ", 0), 0u)
      << result.err;
  EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), "an earlier phone directory");
  // Only the two original names may remain, which shows the temporary file was removed after the
  // failed write.
  EXPECT_EQ(SortedNames(dir / "SUPP"), (std::vector<std::string>{"QVR.P", "QVRHST.FON"}));
}

// Each case occupies the usual temporary name, as a link leading outside, as a file, or in lower
// case, and in the file cases also QVRHST.$01. The converter must pick a name that is still free,
// never write through a link, and leave every existing file untouched.
TEST(QvrconvTest, TemporaryFileNeverTakesANameThatExists) {
  TempDir dir, outside;
  WriteFile(outside / "TARGET", "a file outside the directory");
  struct Case {
    std::string name;
    bool link_outside;
  } cases[] = {{"QVRHST.$$$", true}, {"QVRHST.$$$", false}, {"qvrhst.$$$", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.link_outside ? " as a link leading outside" : " as a file"));
    // `dir` and `outside` are shared by all cases, so SUPP is rebuilt each time, while TARGET
    // stays the same file so that any write to it through the link in any case would show.
    fs::remove_all(dir / "SUPP");
    fs::create_directory(dir / "SUPP");
    WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS ONE"));
    if (c.link_outside) {
      fs::create_symlink(outside / "TARGET", dir / ("SUPP/" + c.name));
    } else {
      WriteFile(dir / ("SUPP/" + c.name), "the user's own file");
      WriteFile(dir / "SUPP/QVRHST.$01", "another file of the user's");
    }
    auto result = RunProgram({"qvrconv"}, dir.path);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), NewEntry("BBS ONE"));
    EXPECT_FALSE(fs::is_symlink(dir / "SUPP/QVRHST.FON"));
    EXPECT_EQ(ReadFile(outside / "TARGET"), "a file outside the directory");
    if (c.link_outside) {
      EXPECT_TRUE(fs::is_symlink(dir / ("SUPP/" + c.name)));
      EXPECT_EQ(SortedNames(dir / "SUPP"),
                (std::vector<std::string>{"QVR.P", "QVRHST.$$$", "QVRHST.FON"}));
    } else {
      EXPECT_EQ(ReadFile(dir / ("SUPP/" + c.name)), "the user's own file");
      EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.$01"), "another file of the user's");
      // The four names are QVR.P, the user's two files and QVRHST.FON, so whatever temporary name
      // the converter used is gone after the run.
      EXPECT_EQ(SortedNames(dir / "SUPP").size(), 4u);
    }
  }
}

TEST(QvrconvTest, NamesAreFoundInAnyCaseAndLinksLeadingOutsideAreNotFollowed) {
  enum Setup { kLowerCase, kLowerCaseNew, kOldLinkOutside, kSuppLinkOutside, kOldLinkInside,
               kNewLinkOutside };
  struct Case {
    Setup setup;
    int exit_code;
    std::vector<std::string> supp_names;  // what the directory holding SUPP\ ends up with
  } cases[] = {
      {kLowerCase, 0, {"qvr.p", "qvrhst.fon"}},
      {kLowerCaseNew, 0, {"QVR.P", "qvrhst.fon"}},
      {kOldLinkOutside, 1, {"QVR.P"}},
      {kSuppLinkOutside, 1, {"QVR.P"}},
      {kOldLinkInside, 0, {"QVR.P", "QVRHST.FON"}},
      {kNewLinkOutside, 0, {"QVR.P", "QVRHST.FON"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.setup));
    TempDir dir, outside;
    WriteFile(outside / "QVR.P", OldEntry("OUTSIDE"));
    WriteFile(outside / "QVRHST.FON", "outside");
    std::string supp = c.setup == kLowerCase ? "supp" : "SUPP";
    if (c.setup == kSuppLinkOutside) {
      // Since SUPP itself is this link, listing SUPP afterwards lists `outside`, which is why this
      // case expects only {"QVR.P"} there.
      fs::create_directory_symlink(outside.path, dir / supp);
    } else {
      fs::create_directory(dir / supp);
    }
    switch (c.setup) {
      case kLowerCase:
        WriteFile(dir / "supp/qvr.p", OldEntry("BBS ONE"));
        WriteFile(dir / "supp/qvrhst.fon", "an earlier phone directory");
        break;
      case kLowerCaseNew:
        WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS ONE"));
        WriteFile(dir / "SUPP/qvrhst.fon", "an earlier phone directory");
        break;
      case kOldLinkOutside:
        fs::create_symlink(outside / "QVR.P", dir / "SUPP/QVR.P");
        break;
      case kSuppLinkOutside:
        break;
      case kOldLinkInside:
        WriteFile(dir / "OLD.P", OldEntry("BBS ONE"));
        fs::create_symlink("../OLD.P", dir / "SUPP/QVR.P");
        break;
      case kNewLinkOutside:
        WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS ONE"));
        fs::create_symlink(outside / "QVRHST.FON", dir / "SUPP/QVRHST.FON");
        break;
    }
    auto result = RunProgram({"qvrconv"}, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    if (c.exit_code == 0) {
      // In every successful case, element 1 of supp_names is the name of the new phone directory.
      EXPECT_EQ(ReadFile(dir / (supp + "/" + c.supp_names[1])), NewEntry("BBS ONE"));
      EXPECT_EQ(SortedNames(dir / supp), c.supp_names);
    } else {
      EXPECT_EQ(result.out, kBanner + "\nERROR: Cannot open SUPP\\QVR.P\n");
    }
    // In every case, `outside` keeps exactly its two files, and its QVRHST.FON keeps its contents.
    EXPECT_EQ(SortedNames(outside.path), (std::vector<std::string>{"QVR.P", "QVRHST.FON"}));
    EXPECT_EQ(ReadFile(outside / "QVRHST.FON"), "outside");
  }
}

// The screen as the text file of --screen gives it for messages `shown` from the top row.
std::string ScreenText(std::string shown) {
  // A final newline is added first so that the last message line counts as a row. Newlines are
  // then added until there are 25, one per screen row; for example, the error output of 4 lines
  // gets 21 blank ones.
  if (shown.empty() || shown.back() != '\n') shown += '\n';
  while (std::count(shown.begin(), shown.end(), '\n') < 25) shown += '\n';
  return shown;
}

TEST(QvrconvTest, ScreenFilesShowTheMessagesOnEveryPath) {
  const std::string success = kBanner +
                              "Working. . . Done!\n\n"
                              "Your new SUPP\\QVRHST.FON has been created and contains 1 pages.\n\n"
                              "You may want to save your old SUPP\\QVR.P phone directory just in "
                              "case!\n\n";
  enum Setup { kConverts, kNoOldFile, kOutputFull };
  struct Case {
    Setup setup;
    int exit_code;
    std::string out, shown;
  } cases[] = {
      {kConverts, 0, success, success},
      {kNoOldFile, 1, kBanner + "\nERROR: Cannot open SUPP\\QVR.P\n",
       kBanner + "\nERROR: Cannot open SUPP\\QVR.P\n"},
      {kOutputFull, 101, "", success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.setup));
    TempDir dir, screens;
    fs::create_directory(dir / "SUPP");
    if (c.setup != kNoOldFile) WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS ONE"));
    std::vector<std::string> argv = {"qvrconv", "--mono", "--headless", "--keys", "{Enter}",
                                     "--screen", screens / "screen.txt",
                                     "--screen-raw", screens / "screen.raw"};
    if (c.setup == kOutputFull) {
      argv[0] = std::string(QVR_BIN_DIR) + "/qvrconv";
      // The shell runs the converter with its arguments as "$0" and "$@", with standard output
      // going to /dev/full so that every write fails. The screen files must still show the whole
      // success text even though `out` is empty and the exit code is 101.
      argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"});
    }
    auto result = RunProgram(argv, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(ReadFile(screens / "screen.txt"), ScreenText(c.shown));
    std::string raw = ReadFile(screens / "screen.raw");
    // 4000 bytes is 80 columns × 25 rows × 2, one character byte followed by one attribute byte;
    // with --mono the attribute checked here is 0x07.
    ASSERT_EQ(raw.size(), 4000u);
    EXPECT_EQ(raw.substr(0, 8), std::string("Q\x07V\x07R\x07 \x07", 8));
    // Row 4 holds the error message, row 5 the page count.
    int row = c.setup == kNoOldFile ? 4 : 5;
    // Counting rows from 1: the two banner lines, then either a blank row with the error in row 4,
    // or "Working. . . Done!", a blank row and "Your new…" in row 5.
    EXPECT_EQ(raw.substr(TextPage::Offset(1, row), 4),
              std::string(c.setup == kNoOldFile ? "E\x07R\x07" : "Y\x07o\x07", 4));
  }
}

// When the conversion goes through, the failed write to standard output becomes run-time error 101
// after QVRHST.FON has been written. Without an old file, the run still ends with exit 1.
TEST(QvrconvTest, FailedWriteToStandardOutputIsTheRunTimeError) {
  struct Case {
    bool old_file;
    int exit_code;
  } cases[] = {{true, 101}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_file ? "converts" : "no old file");
    TempDir dir;
    fs::create_directory(dir / "SUPP");
    if (c.old_file) WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS ONE"));
    auto result = RunProgram({"/bin/sh", "-c", "exec \"$0\" >/dev/full",
                              std::string(QVR_BIN_DIR) + "/qvrconv"},
                             dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code);
    if (c.exit_code == 101) {
      EXPECT_EQ(result.err.rfind("Runtime error 101 at ", 0), 0u) << result.err;
      EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), NewEntry("BBS ONE"));
    }
  }
}

// Any argument is refused with exit 2 and one line on standard error. This includes a word after
// an accepted option and a word after "--" that looks like an option. SUPP gains no file.
TEST(QvrconvTest, ArgumentsAreRefused) {
  const std::vector<std::string> cases[] = {
      {"qvrconv", "SUPP\\QVR.P"}, {"qvrconv", "--mono", "x"}, {"qvrconv", "--", "--mono"}};
  for (const auto& argv : cases) {
    SCOPED_TRACE(argv.back());
    TempDir dir;
    fs::create_directory(dir / "SUPP");
    WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS"));
    auto result = RunProgram(argv, dir.path);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "qvrconv: takes no arguments (see --help)\n");
    EXPECT_EQ(SortedNames(dir / "SUPP"), (std::vector<std::string>{"QVR.P"}));
  }
}

// Both options only print: each output starts with its expected text, and no QVRHST.FON is
// created.
TEST(QvrconvTest, HelpAndVersionTouchNoFiles) {
  struct Case {
    std::string option, start;
  } cases[] = {{"--help", "Usage: qvrconv [options]\n"}, {"--version", "qvrconv v1.10"}};
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "SUPP");
    WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS"));
    auto result = RunProgram({"qvrconv", c.option}, dir.path);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out.rfind(c.start, 0), 0u) << result.out;
    EXPECT_FALSE(fs::exists(dir / "SUPP/QVRHST.FON"));
  }
}

// A directory holding SUPP with an old directory large enough that converting it takes a
// while, and an earlier new one.
struct LargeDirectory {
  LargeDirectory() {
    fs::create_directory(dir / "SUPP");
    std::string entry = OldEntry("BBS"), old_file;
    old_file.reserve(entry.size() * kEntries);
    for (int n = 0; n < kEntries; ++n) old_file += entry;
    WriteFile(dir / "SUPP/QVR.P", old_file);
    WriteFile(dir / "SUPP/QVRHST.FON", "an earlier phone directory");
  }
  // 500000 records × 81 bytes = 40500000 bytes of old directory, large enough that a signal can
  // arrive while the temporary file is being written.
  static constexpr int kEntries = 500000;
  TempDir dir;
};

// Starts qvrconv in `cwd` with its output discarded, waits until a megabyte of records has
// been written into the temporary file `temp_name` in SUPP (its blocks on disk: its size is
// the whole directory's from the start), sends `signal_number` and waits for the end.
// Returns the wait status.
int SignalWhileConverting(const std::string& cwd, const std::string& temp_name, int signal_number) {
  pid_t pid = fork();
  if (pid == 0) {
    // The child discards all three standard streams and exits with 126 if it cannot enter `cwd`,
    // or 127 if the exec fails.
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::string program = std::string(QVR_BIN_DIR) + "/qvrconv";
    execl(program.c_str(), "qvrconv", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string temp = cwd + "/SUPP/" + temp_name;
  int status = 0;
  // The loop polls roughly once per millisecond for up to about a minute. st_blocks counts
  // 512-byte units, so the check waits until more than 1 MiB is actually on disk rather than
  // relying on the file size.
  for (int waited_ms = 0; waited_ms < 60000; ++waited_ms) {
    struct stat info;
    if (stat(temp.c_str(), &info) == 0 && info.st_blocks * 512 > (1 << 20)) break;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;  // ended before the signal
    usleep(1000);
  }
  // After a timeout, the signal is sent anyway, and the test then checks whatever the status
  // shows.
  kill(pid, signal_number);
  waitpid(pid, &status, 0);
  return status;
}

// For INT, TERM and HUP, the converter must remove its temporary file and then still end by that
// same signal. SUPP must keep only its two original files, unchanged.
TEST(QvrconvTest, SignalWhileConvertingRemovesTheTemporaryFile) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    LargeDirectory large;
    int status = SignalWhileConverting(large.dir.path, "QVRHST.$$$", signal_number);
    // Ended by the signal itself: the shell shows 128 plus its number.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(SortedNames(large.dir / "SUPP"), (std::vector<std::string>{"QVR.P", "QVRHST.FON"}));
    EXPECT_EQ(ReadFile(large.dir / "SUPP/QVRHST.FON"), "an earlier phone directory");
  }
}

// Because the user's QVRHST.$$$ already exists, the killed run writes QVRHST.$01, and the test
// waits on that name. The next run must get rid of that leftover while keeping the user's file.
TEST(QvrconvTest, NextRunTakesOverTheFileOfAKilledRunButNotTheUsers) {
  LargeDirectory large;
  WriteFile(large.dir / "SUPP/QVRHST.$$$", "the user's own file");
  // KILL cannot be caught: the temporary file stays behind.
  int status = SignalWhileConverting(large.dir.path, "QVRHST.$01", SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  // This requires the leftover to exist, so that the second run really has a killed run's file to
  // take over.
  ASSERT_TRUE(fs::exists(large.dir / "SUPP/QVRHST.$01"));

  // A short old directory for the next run, which has to take over the large leftover.
  WriteFile(large.dir / "SUPP/QVR.P", OldEntry("BBS ONE") + OldEntry("BBS TWO"));
  auto result = RunProgram({"qvrconv"}, large.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(SortedNames(large.dir / "SUPP"),
            (std::vector<std::string>{"QVR.P", "QVRHST.$$$", "QVRHST.FON"}));
  EXPECT_EQ(ReadFile(large.dir / "SUPP/QVRHST.$$$"), "the user's own file");
  EXPECT_EQ(ReadFile(large.dir / "SUPP/QVRHST.FON"), NewEntry("BBS ONE") + NewEntry("BBS TWO"));
}

}  // namespace
}  // namespace qvr
