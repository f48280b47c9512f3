#pragma once
// Ending the program on SIGINT, SIGTERM and SIGHUP by unwinding its stack, so that files
// it is writing are cleaned up and the terminal is given back, instead of dying on the spot.
#include <signal.h>

#include "platform/run_error.h"

namespace qvr {

/// While it lives, SIGINT, SIGTERM and SIGHUP leave an end request instead of ending the
/// program; the places where the program waits look at it (ThrowIfEndRequested). Made once
/// for a run, before the terminal is taken over, so that curses leaves these signals to it;
/// when it goes, the handlers found are back and the request is forgotten. The handlers do
/// not restart an interrupted call, so that a wait wakes when the signal comes.
class EndRequestHandlers {
 public:
  EndRequestHandlers();
  ~EndRequestHandlers();
  EndRequestHandlers(const EndRequestHandlers&) = delete;
  EndRequestHandlers& operator=(const EndRequestHandlers&) = delete;

 private:
  struct sigaction saved_[3];  ///< the handlers found for SIGINT, SIGTERM and SIGHUP
};

/// Throws ProgramExit with 128 plus the signal's number (130, 143, 129) when an end was
/// requested.
void ThrowIfEndRequested();

/// Forgets a request that Ctrl-C made: one typed while a started program ran was meant for
/// that program. A SIGTERM or SIGHUP stays.
void ForgetInterrupt();

}  // namespace qvr
