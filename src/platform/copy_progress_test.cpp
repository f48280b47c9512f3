#include "platform/copy_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/end_request.h"
#include "platform/faulty_file_system.h"
#include "platform/test_display.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

TEST(CopyStatusTextTest, NamesTheCopyWithItsBytesAndPercentage) {
  struct Case {
    std::string what;
    uint64_t copied;
    uint64_t size;
    std::string text;
  };
  const std::string long_dir = "C:\\" + std::string(60, 'D') + "\\";
  const Case cases[] = {
      {"C:\\QVR\\BIG.DAT", 0, 314572800, "C:\\QVR\\BIG.DAT  0 of 314,572,800 bytes  0%"},
      {"C:\\QVR\\BIG.DAT", 157286400, 314572800,
       "C:\\QVR\\BIG.DAT  157,286,400 of 314,572,800 bytes  50%"},
      {"C:\\QVR\\QVR.P", 999, 1000, "C:\\QVR\\QVR.P  999 of 1,000 bytes  99%"},
      {"C:\\QVR\\EMPTY.DAT", 0, 0, "C:\\QVR\\EMPTY.DAT  0 of 0 bytes  100%"},
      // Cut in front to 80 characters, so that the name and the figures stay.
      {long_dir + "BIG.DAT", 1, 2,
       "..." + std::string(50, 'D') + "\\BIG.DAT  1 of 2 bytes  50%"},
  };
  for (const Case& c : cases) EXPECT_EQ(CopyStatusText(c.what, c.copied, c.size), c.text);
}

// A disk on which every copy step takes 60 ms, longer than the page may wait; after the
// step numbered `signal_after` it raises SIGTERM, as if the user asked the program to end.
class SlowCopy : public FaultyFileSystem {
 public:
  int Copy(int from_fd, int to_fd, size_t count, size_t& copied) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    int error = FaultyFileSystem::Copy(from_fd, to_fd, count, copied);
    if (Calls(FileCall::kCopy) == signal_after) raise(SIGTERM);
    return error;
  }
  int signal_after = 0;
};

class CopyProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(temp / "SOURCE.DAT", std::string(kSize, 'x'));
    ASSERT_EQ(dos.Configure({{{'C', std::filesystem::canonical(temp.path).string()}}, 0, ""}), "");
    page.display = &display;
    const std::string line = "Installing C:\\QVR\\BIG.DAT ... ";
    for (size_t i = 0; i < line.size(); ++i) page.Put(1 + static_cast<int>(i), 7, line[i], 0x0A);
  }
  // Copies SOURCE.DAT to BIG.DAT under a CopyProgress, as the installer copies a member.
  void CopyWithProgress() {
    int from = 0, to = 0;
    ASSERT_EQ(dos.Open("C:\\SOURCE.DAT", OpenMode::kRead, from), 0);
    ASSERT_EQ(dos.Create("C:\\BIG.DAT", to), 0);
    {
      CopyProgress progress(page, "C:\\QVR\\BIG.DAT", kSize);
      size_t copied = 0;
      EXPECT_EQ(dos.Copy(from, to, kSize, copied, &progress), 0);
      EXPECT_EQ(copied, kSize);
      progress.End();
    }
    dos.Close(to);
    dos.Close(from);
  }

  // Three steps, the last of five bytes.
  static constexpr size_t kSize = 2 * Dos::kCopyStepBytes + 5;
  TempDir temp;
  SlowCopy files;
  Dos dos{files};
  TextPage page;
  RecordingDisplay display;
};

TEST_F(CopyProgressTest, APageIsShownBeforeTheCopyAndAfterEachSlowStepWithItsStatus) {
  CopyWithProgress();
  const std::string what = "C:\\QVR\\BIG.DAT  ";
  const std::vector<std::string> steps = {what + "524,288 of 1,048,581 bytes  49%",
                                          what + "1,048,576 of 1,048,581 bytes  99%",
                                          what + "1,048,581 of 1,048,581 bytes  100%"};
  std::vector<std::string> given = steps;
  given.push_back("");
  EXPECT_EQ(display.statuses, given);
  // Before the first step the line about the copy is on the screen, with no status yet;
  // after the copy the status is gone.
  std::vector<std::string> at_show = {""};
  at_show.insert(at_show.end(), steps.begin(), steps.end());
  at_show.push_back("");
  EXPECT_EQ(display.status_at_show, at_show);
  ASSERT_FALSE(display.pages.empty());
  EXPECT_EQ(display.pages.front().RowText(7).substr(0, 30), "Installing C:\\QVR\\BIG.DAT ... ");
  // The page itself is never touched by the status.
  EXPECT_EQ(display.pages.back().bytes, page.bytes);
}

TEST_F(CopyProgressTest, AnEndRequestDuringTheCopyTakesTheStatusAway) {
  EndRequestHandlers handlers;
  files.signal_after = 1;
  int code = 0;
  try {
    CopyWithProgress();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 143);
  ASSERT_FALSE(display.statuses.empty());
  EXPECT_EQ(display.statuses.front(), "C:\\QVR\\BIG.DAT  524,288 of 1,048,581 bytes  49%");
  EXPECT_EQ(display.statuses.back(), "");
}

TEST_F(CopyProgressTest, HeadlessTheCopyShowsNothing) {
  page.display = nullptr;
  CopyWithProgress();
  EXPECT_TRUE(display.pages.empty());
  EXPECT_TRUE(display.statuses.empty());
  EXPECT_EQ(ReadFile(temp / "BIG.DAT"), std::string(kSize, 'x'));
}

}  // namespace
}  // namespace qvr
