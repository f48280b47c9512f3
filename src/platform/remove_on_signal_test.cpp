/*
 * Runs each case in a forked child so that a real signal can end it, and checks the child's wait
 * status in the parent together with whether the registered file survived. The signal is raised
 * while SignalsHeld blocks it, so it is delivered only when the held scope ends, after
 * registration or after letting go, as the stage says.
 */
#include "platform/remove_on_signal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// kRegistered keeps the file registered when the signal comes, kIgnoredBefore sets SIG_IGN before
// registering, and kLetGo drops the registration before the signal is delivered.
enum class Stage { kRegistered, kIgnoredBefore, kLetGo };

// Runs in a child process: registers `path` as the stage says, then sends itself `signal`.
// Returns the child's wait status.
int SignalChild(const std::string& path, int signal_number, Stage stage) {
  pid_t pid = fork();
  if (pid == 0) {
    if (stage == Stage::kIgnoredBefore) std::signal(signal_number, SIG_IGN);
    std::unique_ptr<RemoveOnSignal> remove;
    {
      SignalsHeld held;
      remove = std::make_unique<RemoveOnSignal>(path);
      if (stage == Stage::kLetGo) remove.reset();
      // Held back until `held` ends: the signal is taken only then.
      raise(signal_number);
      // The file vanishing while the signal is still held back gives exit code 3, which the
      // parent's checks catch.
      if (!fs::exists(path)) _exit(3);
    }
    // Reaching here means the delivered signal did not end the child.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(RemoveOnSignalTest, SignalsRemoveTheFileAndEndTheProgramAsThemselves) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    WriteFile(dir / "QVRHST.$$$", "unfinished");
    int status = SignalChild(dir / "QVRHST.$$$", signal_number, Stage::kRegistered);
    // Ending by the same signal shows that the handler re-raised it after removing the file.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_FALSE(fs::exists(dir / "QVRHST.$$$"));
  }
}

TEST(RemoveOnSignalTest, IgnoredSignalsStayIgnoredAndTheEarlierHandlersComeBack) {
  struct Case {
    Stage stage;
    bool ends_by_signal;
  } cases[] = {{Stage::kIgnoredBefore, false}, {Stage::kLetGo, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ends_by_signal ? "let go" : "ignored before");
    TempDir dir;
    WriteFile(dir / "QVRHST.$$$", "unfinished");
    int status = SignalChild(dir / "QVRHST.$$$", SIGHUP, c.stage);
    // An ignored signal lets the child exit 0; after letting go, the default action ends it. In
    // both cases the file is kept.
    EXPECT_EQ(WIFSIGNALED(status), c.ends_by_signal) << status;
    if (!c.ends_by_signal) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(ReadFile(dir / "QVRHST.$$$"), "unfinished");
  }
}

}  // namespace
}  // namespace qvr
