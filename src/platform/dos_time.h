#pragma once
#include <cstdint>
#include <ctime>

namespace qvr {

/// A DOS date and time packed in 32 bits: the low word the time (hour 15-11, minute 10-5,
/// seconds / 2 in 4-0), the high word the date (year - 1980 in 15-9, month 8-5, day 4-0).
struct DosDateTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

uint32_t PackDosTime(const DosDateTime& t);
DosDateTime UnpackDosTime(uint32_t packed);
/// Machine time (seconds since the epoch) as a packed DOS stamp in local time, to 2 seconds.
uint32_t DosTimeFromHost(std::time_t host_time);
/// A packed DOS stamp as machine time, read as local time.
std::time_t HostTimeFromDos(uint32_t packed);

}  // namespace qvr
