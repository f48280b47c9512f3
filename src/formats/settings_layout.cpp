#include "formats/settings_layout.h"

#include <algorithm>

#include "formats/real48.h"
#include "platform/little_endian.h"

namespace qvr {

void PutByte(BlockStore& store, uint8_t value) {
  store.BlockBuffer.at(store.BlockIndex - 1) = value;
  ++store.BlockIndex;
}

uint8_t GetByte(BlockStore& store) {
  uint8_t value = store.BlockBuffer.at(store.BlockIndex - 1);
  ++store.BlockIndex;
  return value;
}

bool GetBoolean(BlockStore& store) { return GetByte(store) == 1; }

uint16_t GetWord(BlockStore& store) {
  // The elements of a braced list are read in order: the low byte first.
  const uint8_t bytes[2] = {GetByte(store), GetByte(store)};
  return GetLe16(bytes);
}

void PutRate(BlockStore& store, uint32_t rate) {
  if (rate == 0) {
    for (int i = 0; i < 6; ++i) PutByte(store, 0);
    return;
  }
  for (size_t i = 1; i < RateTable.size(); ++i) {
    if (RateTable[i] != rate) continue;
    PutByte(store, RateCodes[i].first);
    for (int j = 0; j < 4; ++j) PutByte(store, 0);
    PutByte(store, RateCodes[i].last);
    return;
  }
  // A rate outside the table (an odd BaudRate taken over from an old block) is still a
  // number the driver can read: store its exact value rather than a wrong one.
  for (uint8_t byte : EncodeReal48(rate).bytes) PutByte(store, byte);
}

uint32_t GetRate(BlockStore& store) {
  uint8_t first = GetByte(store);
  store.BlockIndex += 4;
  uint8_t last = GetByte(store);
  if (first == 0) return 0;
  for (size_t i = 1; i < RateCodes.size(); ++i) {
    if (RateCodes[i].first == first && RateCodes[i].last == last) return RateTable[i];
  }
  return 0;
}

int FindMarker(const uint8_t* window, size_t count) {
  // A sliding three-character hold that starts as blanks, so a marker cannot be assembled
  // from anything before the window.
  uint8_t held[3] = {' ', ' ', ' '};
  for (size_t i = 0; i < count; ++i) {
    held[0] = held[1];
    held[1] = held[2];
    held[2] = window[i];
    if (held[0] == '-' && held[1] == '-' && held[2] == '>') return static_cast<int>(i + 1);
  }
  return -1;
}

namespace {

// Moves fields out of the block: booleans true only for 1, pads skipped, strings whole.
struct BlockReader {
  BlockStore& store;

  template <int N>
  void Bytes(const char*, Array1<uint8_t, N>& values) {
    for (auto& value : values) value = GetByte(store);
  }
  template <int N>
  void Chars(const char* name, Array1<uint8_t, N>& values) {
    Bytes(name, values);
  }
  template <int N>
  void Words(const char*, Array1<uint16_t, N>& values) {
    for (auto& value : values) value = GetWord(store);
  }
  template <int N>
  void Flags(const char*, Array1<bool, N>& values) {
    for (auto& value : values) value = GetBoolean(store);
  }
  template <int N>
  void String(const char*, PString<N>& field) {
    for (auto& byte : field.bytes) byte = GetByte(store);
  }
  void Word(const char*, uint16_t& value) { value = GetWord(store); }
  void Byte(const char*, uint8_t& value) { value = GetByte(store); }
  void Flag(const char*, bool& value) { value = GetBoolean(store); }
  void Pad() { GetByte(store); }
  void Rate(const char*, uint32_t& rate) { rate = GetRate(store); }
  void Paths(const char* name, uint8_t, Array1<PString<32>, kMaxPaths>& table) {
    for (auto& entry : table) String(name, entry);
  }
};

// Moves fields into the block: booleans as held, pads 0, unused path entries zero.
struct BlockWriter {
  BlockStore& store;

  template <int N>
  void Bytes(const char*, const Array1<uint8_t, N>& values) {
    for (uint8_t value : values) PutByte(store, value);
  }
  template <int N>
  void Chars(const char* name, const Array1<uint8_t, N>& values) {
    Bytes(name, values);
  }
  template <int N>
  void Words(const char* name, const Array1<uint16_t, N>& values) {
    for (uint16_t value : values) Word(name, value);
  }
  template <int N>
  void Flags(const char* name, const Array1<bool, N>& values) {
    for (bool value : values) Flag(name, value);
  }
  template <int N>
  void String(const char*, const PString<N>& field) {
    for (uint8_t byte : field.bytes) PutByte(store, byte);
  }
  void Word(const char*, uint16_t value) {
    uint8_t bytes[2];
    PutLe16(bytes, value);
    for (uint8_t byte : bytes) PutByte(store, byte);
  }
  void Byte(const char*, uint8_t value) { PutByte(store, value); }
  void Flag(const char*, bool value) { PutByte(store, value ? 1 : 0); }
  void Pad() { PutByte(store, 0); }
  void Rate(const char*, uint32_t rate) { PutRate(store, rate); }
  void Paths(const char* name, uint8_t count, const Array1<PString<32>, kMaxPaths>& table) {
    // A count above 120 comes only from a damaged block; the table has 120 entries.
    int used = std::min<int>(count, kMaxPaths);
    for (int i = 1; i <= used; ++i) String(name, table[i]);
    for (int i = used + 1; i <= kMaxPaths; ++i) String(name, PString<32>{});
  }
};

}  // namespace

void GetHostBlock(BlockStore& store, HostSettings& host) {
  BlockReader reader{store};
  HostBlockFields(reader, host);
}

void GetDriverBlock(BlockStore& store, DriverSettings& driver) {
  BlockReader reader{store};
  DriverBlockFields(reader, driver);
}

void PutHostBlock(BlockStore& store, const HostSettings& host) {
  BlockWriter writer{store};
  HostBlockFields(writer, host);
}

void PutDriverBlock(BlockStore& store, const DriverSettings& driver) {
  BlockWriter writer{store};
  DriverBlockFields(writer, driver);
}

}  // namespace qvr
