/*
 * Drives RunOnMachine through the ways a run can end and checks the exit code and what reached
 * standard error. Each test builds options, hands over a body that returns or throws, and captures
 * standard error around the call. The cases cover ProgramExit with and without a reason, a key
 * script that runs short or cannot be read, heap exhaustion in the body or while opening the
 * terminal, a DOS call's failure passed through CheckIo, and a file size limit. The limit test
 * changes a process-wide resource limit and puts the old one back after the run.
 */
#include "platform/run_on_machine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <new>

#include "platform/run_error.h"
#include "platform/frontend.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

struct RunResult {
  int code;
  std::string err;  ///< what the run wrote to standard error
};

// Capture has to start before the call and be collected after it, since only output written
// between the two is kept.
RunResult RunCapturingErrors(const Options& options, const std::function<int(Machine&)>& body,
                       TerminalOpener open_terminal = nullptr) {
  testing::internal::CaptureStderr();
  int code = RunOnMachine(options, body, open_terminal);
  return {code, testing::internal::GetCapturedStderr()};
}

// An empty key script lets a body that reads no key end normally, while leaving keys unset makes
// the first read end the run with 250.
Options Headless(std::optional<std::string> keys = std::nullopt) {
  Options options;
  options.program = "qvrinst";
  options.headless = true;
  options.keys = std::move(keys);
  return options;
}

TEST(RunOnMachineTest, EveryEndHasItsCodeAndItsLine) {
  struct Case {
    const char* what;
    Options options;
    std::function<int(Machine&)> body;
    RunResult expected;
  } cases[] = {
      {"normal end", Headless(""), [](Machine&) { return 0; }, {0, ""}},
      {"fatal error explained", Headless(""),
       [](Machine&) -> int { throw ProgramExit{1, "Fatal error 4: QVRFER.COM is missing"}; },
       {1, "Fatal error 4: QVRFER.COM is missing\n"}},
      {"halt without words", Headless(""), [](Machine&) -> int { throw ProgramExit{1}; },
       {1, ""}},
      {"key script ran out", Headless("x"),
       [](Machine& m) {
         // The script "x" holds one key, so this second read finds none and the run ends with 250
         // instead of the body's result.
         m.keyboard.ReadKey();
         return m.keyboard.ReadKey();
       },
       {250, "key script ended\n"}},
      {"headless without keys", Headless(),
       [](Machine& m) { return m.keyboard.ReadKey(); },
       {250, "no keys to read: --headless without --keys\n"}},
      {"bad key script", Headless("{Ent\ner}"), [](Machine&) { return 0; },
       {2, "qvrinst: key script: unknown key {Ent\\x0aer}\n"}},
      {"heap exhausted in the program", Headless(""),
       [](Machine&) -> int { throw std::bad_alloc(); }, {203, "Runtime error 203"}},
  };
  for (auto& c : cases) {
    RunResult run = RunCapturingErrors(c.options, c.body);
    EXPECT_EQ(run.code, c.expected.code) << c.what;
    // Only the prefix is compared because the heap report goes on past "Runtime error 203"; the
    // line-feed count then demands exactly one line, or none where nothing is expected.
    EXPECT_EQ(run.err.substr(0, c.expected.err.size()), c.expected.err) << c.what;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.expected.err.empty() ? 0 : 1)
        << c.what;
  }
}

TEST(RunOnMachineTest, HeapExhaustedWhileSettingUpIsTheRunTimeError203) {
  Options options = Headless();
  // Turning headless off makes the runner call the opener, whose bad_alloc shows that setup also
  // ends with 203.
  options.headless = false;
  RunResult run = RunCapturingErrors(
      options, [](Machine&) { return 0; },
      [](bool, std::string&) -> std::unique_ptr<Frontend> { throw std::bad_alloc(); });
  EXPECT_EQ(run.code, 203);
  EXPECT_EQ(run.err.rfind("Runtime error 203 at ", 0), 0u) << run.err;
}

TEST(RunOnMachineTest, AFatalEndKeepsItsScreenInTheScreenFiles) {
  TempDir dir;
  Options options = Headless("");
  options.screen_file = dir / "s.txt";
  RunResult run = RunCapturingErrors(options, [](Machine& m) -> int {
    m.page.Put(2, 24, 'Q', 0x0E);
    throw ProgramExit{1, "Fatal error 1: QVRHST.EXE is missing"};
  });
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Fatal error 1: QVRHST.EXE is missing\n");
  std::string text = ReadFile(dir / "s.txt");
  // The cell written at column 2 makes its line " Q" once trailing blanks are cut, so it sits
  // between two line feeds.
  EXPECT_NE(text.find("\n Q\n"), std::string::npos) << text;  // the screen stays as ordered
}

// The report line is followed by the file and the reason where the number is a DOS call's
// result; a number the run time found itself has nothing more to say, even when a DOS call
// with that number failed and was let pass just before.
TEST(RunOnMachineTest, ARunTimeErrorOfADosCallNamesTheFileAndTheReason) {
  TempDir dir;
  WriteFile(dir / "RUN.EXE", "a program");
  // Owner read only, so the read-write open below fails with a permission error.
  std::filesystem::permissions(dir / "RUN.EXE", std::filesystem::perms::owner_read);
  Options options = Headless("");
  options.drives = {{'C', dir.path}};
  struct Case {
    const char* what;
    bool checked;  // CheckIo's report, or the run time's own
    const char* second_line;
  } cases[] = {{"checked", true, "C:\\RUN.EXE: Permission denied\n"}, {"own", false, ""}};
  for (const Case& c : cases) {
    RunResult run = RunCapturingErrors(options, [&](Machine& machine) -> int {
      int handle = -1;
      int error = machine.dos.Open("C:\\RUN.EXE", OpenMode::kReadWrite, handle);
      // In the checked case CheckIo reports the failed open; otherwise the error is let pass and
      // the thrown RunError alone gives the number, so no second line follows.
      if (c.checked) CheckIo(error);
      throw RunError(kAccessDenied);
    });
    EXPECT_EQ(run.code, kAccessDenied) << c.what;
    const size_t end = run.err.find('\n');
    ASSERT_NE(end, std::string::npos) << c.what;
    EXPECT_EQ(run.err.rfind("Runtime error 5 at ", 0), 0u) << run.err;
    // Everything after the report line must be the expected second line exactly, or nothing at
    // all.
    EXPECT_EQ(run.err.substr(end + 1), c.second_line) << c.what;
  }
}

// Both programs run through here: a file size limit must fail their writes as a full disk,
// not end them with SIGXFSZ (which would end this test program too).
TEST(RunOnMachineTest, FileSizeLimitIsTheFullDiskError) {
  TempDir dir;
  Options options = Headless("");
  options.drives = {{'C', dir.path}};
  struct rlimit saved {};
  // The limit holds for the whole test process, so the old one is saved here and restored right
  // after the run, before the expectations.
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  // 4096 bytes is below the 8192 written in the body, so the write crosses the limit.
  limit.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limit);
  RunResult run = RunCapturingErrors(options, [](Machine& machine) {
    int handle = -1;
    CheckIo(machine.dos.Create("C:\\BIG.DAT", handle));
    std::string bytes(8192, 'x');
    size_t written = 0;
    CheckIo(machine.dos.Write(handle, bytes.data(), bytes.size(), written));
    return 0;
  });
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(run.code, kDiskWriteError);
  EXPECT_EQ(run.err.rfind("Runtime error 101 at ", 0), 0u) << run.err;
  // The report line ends in a full stop, then the file and the reason follow on their own line.
  EXPECT_NE(run.err.find(".\nC:\\BIG.DAT: File too large\n"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace qvr
