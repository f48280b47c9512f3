#pragma once
#include <cstdint>

#include "platform/text_page.h"

namespace qvr {

/// Pauses: real time in the terminal, virtual time (no waiting) in headless runs.
class Clock {
 public:
  Clock(TextPage& page, bool virtual_time) : page_(page), virtual_time_(virtual_time) {}
  /// Shows the page, then waits `delay_ms` (or only counts it). Throws ProgramExit when an
  /// end is requested before or during the pause (EndRequestHandlers): a real pause wakes
  /// when the signal comes.
  void Pause(int delay_ms);
  /// Milliseconds paused so far in virtual time.
  int64_t VirtualMs() const { return virtual_ms_; }

 private:
  TextPage& page_;
  bool virtual_time_;
  int64_t virtual_ms_ = 0;
};

}  // namespace qvr
