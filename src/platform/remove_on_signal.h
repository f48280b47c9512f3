#pragma once
// A file that must not outlive an interrupted program: INT, TERM and HUP remove it first.
#include <signal.h>

#include <string>

namespace qvr {

/// Holds INT, TERM and HUP back in this thread while it lives; one that comes meanwhile is
/// taken when it ends. Makes creating a file and registering it for removal one step, and
/// renaming it and letting it go another.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

/// While it lives, INT, TERM and HUP remove the file at `path` and then end the program as
/// they would have without it, so that the shell sees 128 plus the signal's number. A signal
/// that was ignored stays ignored. One at a time; create and destroy it inside SignalsHeld.
class RemoveOnSignal {
 public:
  explicit RemoveOnSignal(std::string path);
  ~RemoveOnSignal();
  RemoveOnSignal(const RemoveOnSignal&) = delete;
  RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

 private:
  std::string path_;  ///< the handler reads it, so it stays unchanged while registered
  struct sigaction saved_[3];
};

}  // namespace qvr
