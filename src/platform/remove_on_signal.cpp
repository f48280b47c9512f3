#include "platform/remove_on_signal.h"

#include <unistd.h>

#include <atomic>
#include <iterator>
#include <utility>

namespace qvr {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Prepared before the handlers are installed: a handler may only read it and call unlink.
std::atomic<const char*> registered_path{nullptr};

void RemoveAndReraise(int signal_number) {
  if (const char* path = registered_path.load()) unlink(path);
  // SA_RESETHAND has put the default action back; the signal stays blocked until the
  // handler returns and then ends the program as it would have.
  raise(signal_number);
}

sigset_t HeldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kSignals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t held = HeldSignals();
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

RemoveOnSignal::RemoveOnSignal(std::string path) : path_(std::move(path)) {
  registered_path.store(path_.c_str());
  struct sigaction action {};
  action.sa_handler = RemoveAndReraise;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &saved_[i]);
    if (saved_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

RemoveOnSignal::~RemoveOnSignal() {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  registered_path.store(nullptr);
}

}  // namespace qvr
