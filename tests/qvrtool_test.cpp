// qvrtool's commands as a user meets them: usage, exit codes, inputs that are no plain files,
// names that would act on the terminal, and inputs far bigger than memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "run_program.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Whether the programs run under AddressSanitizer, as g++ and clang each tell it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Every reading command with the arguments that make it read `file`.
std::vector<std::vector<std::string>> Readers(const std::string& file) {
  return {{"qvrtool", "settings", file},  {"qvrtool", "protocols", file},
          {"qvrtool", "phonebook", file}, {"qvrtool", "list", file},
          {"qvrtool", "pack", "OUT.HST", file}};
}

TEST(QvrtoolTest, WhatIsNoPlainFileIsRefusedWithItsReasonAndNeverWaitedOn) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: an open would wait
  struct Case {
    std::string file, reason;
  } cases[] = {
      {"sub", "sub: cannot read: Is a directory\n"},
      {"fifo", "fifo: cannot read: not a regular file\n"},
      {"missing", "missing: cannot read: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    for (const auto& argv : Readers(c.file)) {
      auto result = RunProgram(argv, dir.path);
      EXPECT_EQ(result.exit_code, 2) << argv[1] << " " << c.file;
      EXPECT_EQ(result.err, "qvrtool: " + c.reason) << argv[1];
    }
  }
  EXPECT_FALSE(fs::exists(dir / "OUT.HST"));
}

TEST(QvrtoolTest, OneUsageLineForEveryCommand) {
  TempDir dir;
  struct Case {
    std::vector<std::string> argv;
    std::string usage;
  } cases[] = {
      {{"qvrtool"}, "usage: qvrtool COMMAND ...   (qvrtool --help lists the commands)\n"},
      {{"qvrtool", "pack", "OUT"}, "usage: qvrtool pack OUT FILE... [--into DIR]\n"},
      {{"qvrtool", "list"}, "usage: qvrtool list MASTER\n"},
      {{"qvrtool", "settings", "a", "b"}, "usage: qvrtool settings FILE\n"},
      {{"qvrtool", "protocols"}, "usage: qvrtool protocols FILE | --write-default FILE\n"},
      {{"qvrtool", "phonebook"}, "usage: qvrtool phonebook FILE\n"},
      {{"qvrtool", "demo"}, "usage: qvrtool demo DIR\n"},
      {{"qvrtool", "frobnicate"},
       "qvrtool: unknown command 'frobnicate'\n"
       "usage: qvrtool COMMAND ...   (qvrtool --help lists the commands)\n"},
  };
  for (const Case& c : cases) {
    auto result = RunProgram(c.argv, dir.path);
    EXPECT_EQ(result.exit_code, 2) << c.usage;
    EXPECT_EQ(result.err, c.usage);
    EXPECT_EQ(result.out, "");
  }
  auto help = RunProgram({"qvrtool", "--help"}, dir.path);
  EXPECT_EQ(help.exit_code, 0);
  for (const char* command : {"pack", "list", "settings", "protocols", "phonebook", "demo"})
    EXPECT_THAT(help.out, HasSubstr(std::string("qvrtool ") + command)) << command;
  auto list_help = RunProgram({"qvrtool", "list", "--help"}, dir.path);
  EXPECT_EQ(list_help.exit_code, 0);
  EXPECT_THAT(list_help.out, StartsWith("usage: qvrtool list MASTER\n"));
}

// 0 done; 1 a damaged file, one that holds nothing to show, or an output that cannot be
// written; 2 bad usage or an input that cannot be read.
TEST(QvrtoolTest, OneRuleForTheExitCodes) {
  TempDir dir;
  WriteFile(dir / "A.TXT", "a");
  WriteFile(dir / "EMPTY", "");
  WriteFile(dir / "ODD", std::string(200, 'x'));
  fs::create_directory(dir / "sub");
  struct Case {
    std::vector<std::string> argv;
    int exit_code;
  } cases[] = {
      {{"qvrtool", "pack", "GOOD.HST", "A.TXT"}, 0},
      {{"qvrtool", "list", "GOOD.HST"}, 0},
      {{"qvrtool", "protocols", "--write-default", "P.LST"}, 0},
      {{"qvrtool", "protocols", "P.LST"}, 0},
      {{"qvrtool", "list", "P.LST"}, 1},
      {{"qvrtool", "list", "ODD"}, 1},
      {{"qvrtool", "protocols", "ODD"}, 1},
      {{"qvrtool", "protocols", "EMPTY"}, 1},
      {{"qvrtool", "phonebook", "ODD"}, 1},
      {{"qvrtool", "phonebook", "EMPTY"}, 1},
      {{"qvrtool", "settings", "ODD"}, 1},
      {{"qvrtool", "protocols", "--write-default", "sub"}, 1},
      {{"qvrtool", "pack", "sub", "A.TXT"}, 1},
      {{"qvrtool", "demo", "A.TXT"}, 1},
      {{"qvrtool", "pack", "A.TXT", "A.TXT"}, 2},
      {{"qvrtool", "settings", "MISSING"}, 2},
  };
  for (const Case& c : cases) {
    auto result = RunProgram(c.argv, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.argv[1] << " " << c.argv.back() << ": "
                                             << result.err;
    if (c.exit_code != 0) {
      EXPECT_THAT(result.err, StartsWith("qvrtool: ")) << c.argv[1];
    }
  }
  EXPECT_EQ(ReadFile(dir / "A.TXT"), "a");
}

TEST(QvrtoolTest, NamesInMessagesCannotActOnTheTerminal) {
  TempDir dir;
  const std::string hostile = "\x1b[31mRED\nLINE" + std::string(100, 'x');
  auto result = RunProgram({"qvrtool", "list", hostile}, dir.path);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "qvrtool: \\x1b[31mRED\\x0aLINE" + std::string(60 - 19, 'x') +
                            "...: cannot read: No such file or directory\n");
  auto command = RunProgram({"qvrtool", "\x1b]0;title\x07"}, dir.path);
  EXPECT_THAT(command.err, StartsWith("qvrtool: unknown command '\\x1b]0;title\\x07'\n"));
}

// Each command with a file far bigger than the memory it may use: readers that need only a
// window or one record at a time read no more; sizes that cannot fit are refused unread.
// The files are sparse, so they take no room on the disk.
TEST(QvrtoolTest, HugeInputsUnderAMemoryLimit) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
  }
  TempDir dir;
  const int64_t huge = 3'000'000'000;
  for (const char* name : {"BIG.EXE", "BIG.LST", "BIG.FON", "BIG.DAT", "BIG.HST"}) {
    WriteFile(dir / name, "");
    fs::resize_file(dir / name, huge);
  }
  // A block marker in the main program's window; the block behind it is all zeros.
  {
    std::fstream file(dir / "BIG.EXE", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(42900 + 100);
    file << "-->";
  }
  WriteFile(dir / "LIST.LST", "");
  fs::resize_file(dir / "LIST.LST", 163 * 800'000);  // more than the limit, read in steps
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err;
  } cases[] = {
      {{"settings", "BIG.EXE"}, 0, ""},
      {{"protocols", "BIG.LST"}, 1, "qvrtool: BIG.LST: size 3000000000 is not a multiple of 163 bytes\n"},
      {{"phonebook", "BIG.FON"}, 1, "qvrtool: BIG.FON: size 3000000000 is not a multiple of 98 bytes\n"},
      {{"pack", "OUT.HST", "BIG.DAT"}, 2, "qvrtool: the files make 3000000026 bytes"},
      {{"list", "BIG.HST"}, 1, "qvrtool: BIG.HST: not a master file"},
      {{"protocols", "LIST.LST"}, 0, "qvrtool: LIST.LST: note: 800000 entries; the installer writes 72\n"},
  };
  const std::string limited = "ulimit -v 100000 && exec \"$0\" \"$@\" >/dev/null";
  for (const Case& c : cases) {
    std::vector<std::string> argv = {"/bin/sh", "-c", limited, std::string(QVR_BIN_DIR) + "/qvrtool"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto result = RunProgram(argv, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args[0] << ": " << result.err;
    EXPECT_THAT(result.err, StartsWith(c.err)) << c.args[0];
  }
  EXPECT_FALSE(fs::exists(dir / "OUT.HST"));
}

}  // namespace
}  // namespace qvr
