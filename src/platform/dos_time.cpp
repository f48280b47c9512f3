/*
 * Converts between machine time and packed DOS stamps. Host time goes through localtime_r into
 * DosDateTime fields and is then packed; a packed stamp is unpacked into a std::tm that mktime
 * reads as local time.
 */
#include "platform/dos_time.h"

namespace qvr {

uint32_t PackDosTime(const DosDateTime& t) {
  uint32_t date = ((t.year - 1980) & 0x7F) << 9 | (t.month & 0x0F) << 5 | (t.day & 0x1F);
  // Seconds are stored halved, so an odd second is lost: 59 packs as 29 and unpacks as 58.
  uint32_t time = (t.hour & 0x1F) << 11 | (t.minute & 0x3F) << 5 | ((t.second / 2) & 0x1F);
  return date << 16 | time;
}

DosDateTime UnpackDosTime(uint32_t packed) {
  DosDateTime t;
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  t.year = 1980 + static_cast<int>(date >> 9);
  t.month = (date >> 5) & 0x0F;
  t.day = date & 0x1F;
  t.hour = time >> 11;
  t.minute = (time >> 5) & 0x3F;
  t.second = (time & 0x1F) * 2;
  return t;
}

uint32_t DosTimeFromHost(std::time_t host_time) {
  std::tm local{};
  localtime_r(&host_time, &local);
  DosDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
  // DOS cannot stamp a file before 1980.
  if (t.year < 1980) t = DosDateTime{};
  return PackDosTime(t);
}

std::time_t HostTimeFromDos(uint32_t packed) {
  DosDateTime t = UnpackDosTime(packed);
  std::tm local{};
  local.tm_year = t.year - 1900;
  local.tm_mon = t.month - 1;
  local.tm_mday = t.day;
  local.tm_hour = t.hour;
  local.tm_min = t.minute;
  local.tm_sec = t.second;
  // -1 lets mktime work out whether daylight saving applies.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace qvr
