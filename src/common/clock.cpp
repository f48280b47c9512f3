/*
 * Pause shows the page, then adds the delay to virtual time or sleeps for it.
 */
#include "common/clock.h"

#include <chrono>
#include <thread>

namespace qvr {

void Clock::Pause(int delay_ms) {
  page_.Show();
  if (delay_ms <= 0) return;
  if (virtual_time_) {
    virtual_ms_ += delay_ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
}

}  // namespace qvr
