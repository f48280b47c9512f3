/*
 * Tests the end-request handlers by raising each signal in-process and reading the exit code that
 * ThrowIfEndRequested would throw. Each case makes its own EndRequestHandlers, whose destructor
 * clears the request, so no case leaks a request into the next.
 */
#include "platform/end_request.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <vector>

namespace qvr {
namespace {

// The exit code an end request gives, or nullopt when none is pending.
std::optional<int> PendingExit() {
  try {
    ThrowIfEndRequested();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

TEST(EndRequestTest, EachSignalLeavesARequestWithTheShellsCode) {
  struct Case { int signal_number, code; } cases[] = {
      {SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const Case& c : cases) {
    EndRequestHandlers handlers;
    EXPECT_EQ(PendingExit(), std::nullopt) << c.signal_number;
    // raise runs the handler before it returns, so the request is already set when PendingExit
    // looks.
    raise(c.signal_number);
    EXPECT_EQ(PendingExit(), c.code) << c.signal_number;
  }
}

TEST(EndRequestTest, OnlyACtrlCIsForgotten) {
  struct Case { std::vector<int> signals; std::optional<int> code; } cases[] = {
      {{SIGINT}, std::nullopt},
      {{SIGTERM}, 143},
      {{SIGHUP}, 129},
      {{SIGINT, SIGTERM}, 143},  // the later SIGTERM is not lost behind the Ctrl-C
  };
  for (const Case& c : cases) {
    EndRequestHandlers handlers;
    // A later signal overwrites the stored one, so with SIGINT then SIGTERM only SIGTERM remains,
    // and ForgetInterrupt leaves it in place.
    for (int signal_number : c.signals) raise(signal_number);
    ForgetInterrupt();
    EXPECT_EQ(PendingExit(), c.code) << c.signals.back();
  }
}

int g_seen_by_previous = 0;
void PreviousHandler(int signal_number) { g_seen_by_previous = signal_number; }

TEST(EndRequestTest, WhenTheHandlersGoThePreviousOnesAreBackAndTheRequestIsForgotten) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {}, original {};
    previous.sa_handler = PreviousHandler;
    sigemptyset(&previous.sa_mask);
    sigaction(signal_number, &previous, &original);
    g_seen_by_previous = 0;
    {
      EndRequestHandlers handlers;
      raise(signal_number);
    }
    // The signal raised under the handlers reached only the end request, not the handler installed
    // before them.
    EXPECT_EQ(g_seen_by_previous, 0) << signal_number;
    EXPECT_EQ(PendingExit(), std::nullopt) << signal_number;
    g_seen_by_previous = 0;
    raise(signal_number);
    EXPECT_EQ(g_seen_by_previous, signal_number);
    EXPECT_EQ(PendingExit(), std::nullopt) << signal_number;
    // Restores the disposition the process had before this case.
    sigaction(signal_number, &original, nullptr);
  }
}

}  // namespace
}  // namespace qvr
