#pragma once
// Numbers in the kit's files and in DOS structures are stored low byte first.
#include <cstdint>

namespace qvr {

inline uint16_t GetLe16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t GetLe32(const uint8_t* bytes) {
  return static_cast<uint32_t>(GetLe16(bytes)) | static_cast<uint32_t>(GetLe16(bytes + 2)) << 16;
}
inline void PutLe16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}
inline void PutLe32(uint8_t* bytes, uint32_t value) {
  PutLe16(bytes, static_cast<uint16_t>(value));
  PutLe16(bytes + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace qvr
