#include "platform/clock.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <thread>

#include "platform/end_request.h"
#include "platform/test_exit.h"

namespace qvr {
namespace {

// Long enough that a pause which missed the request makes the test time out.
constexpr int kLongPauseMs = 10 * 60 * 1000;

// The exit code a pause ended with; -1 when it ran its course.
int PauseExit(Clock& clock, int delay_ms) {
  return ExitCodeOf([&] { clock.Pause(delay_ms); });
}

TEST(ClockTest, ARequestMadeBeforeThePauseEndsIt) {
  struct Case { bool virtual_time; int signal_number, code; } cases[] = {
      {false, SIGINT, 130}, {false, SIGTERM, 143}, {false, SIGHUP, 129},
      {true, SIGTERM, 143}, {true, SIGHUP, 129},
  };
  for (const Case& c : cases) {
    TextPage page;
    Clock clock(page, c.virtual_time);
    EndRequestHandlers handlers;
    raise(c.signal_number);
    EXPECT_EQ(PauseExit(clock, kLongPauseMs), c.code) << c.signal_number << c.virtual_time;
    EXPECT_EQ(clock.VirtualMs(), 0);
  }
}

TEST(ClockTest, ASignalDuringARealPauseEndsIt) {
  TextPage page;
  Clock clock(page, false);
  EndRequestHandlers handlers;
  pthread_t pausing = pthread_self();
  // Sent to the pausing thread itself, once it is (most likely) asleep.
  std::thread sender([pausing] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pthread_kill(pausing, SIGHUP);
  });
  EXPECT_EQ(PauseExit(clock, kLongPauseMs), 129);
  sender.join();
}

TEST(ClockTest, WithoutARequestThePauseRunsItsCourse) {
  TextPage page;
  EndRequestHandlers handlers;
  Clock headless(page, true);
  EXPECT_EQ(PauseExit(headless, 1500), -1);
  EXPECT_EQ(PauseExit(headless, 500), -1);
  EXPECT_EQ(headless.VirtualMs(), 2000);
  Clock real(page, false);
  EXPECT_EQ(PauseExit(real, 20), -1);
}

}  // namespace
}  // namespace qvr
