#include "platform/end_request.h"

#include <atomic>

namespace qvr {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The latest signal wins, so that a SIGTERM is not lost behind a Ctrl-C that is forgotten.
std::atomic<int> g_end_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "written by a signal handler");

void NoteEndSignal(int signal_number) { g_end_signal = signal_number; }

}  // namespace

EndRequestHandlers::EndRequestHandlers() {
  g_end_signal = 0;
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &action, &saved_[i]);
}

EndRequestHandlers::~EndRequestHandlers() {
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &saved_[i], nullptr);
  g_end_signal = 0;
}

void ThrowIfEndRequested() {
  if (int signal_number = g_end_signal) throw ProgramExit{128 + signal_number};
}

void ForgetInterrupt() {
  int interrupt = SIGINT;
  g_end_signal.compare_exchange_strong(interrupt, 0);
}

}  // namespace qvr
