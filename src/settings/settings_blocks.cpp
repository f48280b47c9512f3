#include "settings/settings_blocks.h"

#include <algorithm>
#include <optional>

#include "common/real48.h"
#include "shell/screen.h"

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
  uint8_t low = GetByte(store);
  return static_cast<uint16_t>(low + 256 * GetByte(store));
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

[[noreturn]] void CloseAndFail(App& app, int handle, int code) {
  CheckIo(app.host.dos.Close(handle));
  FatalError(app.screen, code);
}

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
    PutByte(store, static_cast<uint8_t>(value & 0xFF));
    PutByte(store, static_cast<uint8_t>(value >> 8));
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

// The default (true with no paths) must never reach a file, nor survive a read.
void ApplyPathTableRule(HostSettings& host) {
  if (PathTableEnabled(host) && host.PathCount == 0) PathTableEnabled(host) = false;
}

// Text followed by NulPad, cut to the field, then the length byte set to the text's length.
// A text longer than the field is cut to it, so the length byte never exceeds the field.
template <int N>
void StoreNulPadded(PString<N>& field, const std::string& text, const std::string& nul_pad) {
  field.SetText((text + nul_pad).substr(0, N));
  field.bytes[0] = static_cast<uint8_t>(std::min<size_t>(text.size(), N));
}

void SetDerivedDriverFields(App& app) {
  const HostSettings& host = app.settings.HostSettings;
  DriverSettings& driver = app.settings.DriverSettings;
  driver.DriverBytes2[5] = host.HostBytes[10];
  driver.DriverRate1 = host.BaudRate;
  driver.DriverFlags[4] = !host.HostFlags[20];
  driver.DriverFlags[3] = host.HostFlags[17];
  driver.DriverFlags[13] = host.ModemInitString.bytes[0] != 0;
  driver.DriverFlags[6] = host.HostFlags[15];
  driver.DriverFlags[7] = host.HostFlags[22];
  driver.DriverFlags[5] = host.HostFlags[37];
  driver.DriverBytes2[4] = host.HostBytes[11];
  StoreNulPadded(driver.DriverHomeDir, app.InstallDir, app.shell.NulPad);
  StoreNulPadded(driver.DriverDownloadPath, host.DefaultDownloadPath.Text(), app.shell.NulPad);
}

// The block assembled at the start of BlockBuffer goes to its place in the file, in one
// write of exactly its length; then the file is closed.
void WriteBlock(App& app, BlockStore& store, int block_length) {
  Dos& dos = app.host.dos;
  CheckIo(dos.Seek(store.handle, store.block_position));
  size_t written = 0;
  CheckIo(dos.Write(store.handle, store.BlockBuffer.data(), block_length, written));
  // A write that moved fewer bytes ran out of disk space.
  if (written != static_cast<size_t>(block_length)) CheckIo(kDiskWriteError);
  CheckIo(dos.Close(store.handle));
}

// The stamp a directory search finds, or none when the search finds nothing.
std::optional<uint32_t> FindStamp(App& app, const std::string& path) {
  FindBuffer found;
  if (app.host.dos.FindFirst(path, kAttrAny, found) != 0) return std::nullopt;
  return found.Stamp();
}

}  // namespace

BlockStore FindSettingsMarker(App& app, const std::string& path, const SettingsFileLayout& file) {
  Dos& dos = app.host.dos;
  BlockStore store;
  if (dos.Open(path, OpenMode::kReadWrite, store.handle) != 0)
    FatalError(app.screen, file.error_base);
  if (dos.Seek(store.handle, file.window_start) != 0)
    CloseAndFail(app, store.handle, file.error_base + 1);
  CheckIo(dos.Read(store.handle, store.BlockBuffer.data(), kWindowLength, store.bytes_read));
  int block_index0 = FindMarker(store.BlockBuffer.data(), store.bytes_read);
  if (block_index0 < 0) CloseAndFail(app, store.handle, file.error_base + 1);
  // A block that runs past the bytes read belongs to a damaged (cut short) file.
  if (static_cast<size_t>(block_index0 + file.block_length) > store.bytes_read)
    CloseAndFail(app, store.handle, file.error_base + 1);
  store.BlockIndex = block_index0 + 1;
  store.block_position = file.window_start + block_index0;
  return store;
}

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

void ReadSettingsBlocks(App& app, const std::string& directory) {
  Dos& dos = app.host.dos;
  BlockStore store = FindSettingsMarker(app, directory + kHostFile.name, kHostFile);
  GetHostBlock(store, app.settings.HostSettings);
  CheckIo(dos.Close(store.handle));
  ApplyPathTableRule(app.settings.HostSettings);

  store = FindSettingsMarker(app, directory + kDriverFile.name, kDriverFile);
  GetDriverBlock(store, app.settings.DriverSettings);
  CheckIo(dos.Close(store.handle));
}

void WriteSettingsBlocks(App& app, const std::string& directory) {
  const std::string host_path = directory + kHostFile.name;
  const std::string driver_path = directory + kDriverFile.name;
  std::optional<uint32_t> host_stamp = FindStamp(app, host_path);
  std::optional<uint32_t> driver_stamp = FindStamp(app, driver_path);

  BlockStore store = FindSettingsMarker(app, host_path, kHostFile);
  ApplyPathTableRule(app.settings.HostSettings);
  store.BlockIndex = 1;
  PutHostBlock(store, app.settings.HostSettings);
  WriteBlock(app, store, kHostFile.block_length);

  store = FindSettingsMarker(app, driver_path, kDriverFile);
  SetDerivedDriverFields(app);
  store.BlockIndex = 1;
  PutDriverBlock(store, app.settings.DriverSettings);
  WriteBlock(app, store, kDriverFile.block_length);

  // Only a stamp that the search found is given back; without one the file keeps the
  // stamp of the write.
  if (host_stamp) SetFileStamp(app.screen, host_path, *host_stamp);
  if (driver_stamp) SetFileStamp(app.screen, driver_path, *driver_stamp);
}

}  // namespace qvr
