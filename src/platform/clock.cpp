#include "platform/clock.h"

#include <algorithm>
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
  // In slices, so that the front end can notice Ctrl-C or a resize during a long pause.
  constexpr int kSliceMs = 50;
  for (int left_ms = delay_ms; left_ms > 0; left_ms -= kSliceMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left_ms, kSliceMs)));
    page_.Show();
  }
}

}  // namespace qvr
