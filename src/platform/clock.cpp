#include "platform/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>

#include "platform/end_request.h"

namespace qvr {

namespace {

// Sleeps up to `delay`; a signal cuts the sleep short, so that an end request is seen at once.
void Sleep(std::chrono::microseconds delay) {
  timespec wanted{static_cast<time_t>(delay.count() / 1000000),
                  static_cast<long>(delay.count() % 1000000) * 1000L};
  nanosleep(&wanted, nullptr);
}

}  // namespace

void Clock::Pause(int delay_ms) {
  ThrowIfEndRequested();
  page_.Show();
  if (delay_ms <= 0) return;
  if (virtual_time_) {
    virtual_ms_ += delay_ms;
    return;
  }
  // In slices, so that the front end can answer a resize during a long pause; against a
  // deadline, since any signal (a resize too) ends a slice early.
  using namespace std::chrono;
  constexpr microseconds kSlice = milliseconds(50);
  const auto deadline = steady_clock::now() + milliseconds(delay_ms);
  for (auto now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
    Sleep(std::min(kSlice, duration_cast<microseconds>(deadline - now)));
    ThrowIfEndRequested();
    page_.Show();
  }
}

}  // namespace qvr
