#include "settings/settings_blocks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "screen/screen.h"

namespace qvr {

namespace {

[[noreturn]] void CloseAndFail(App& app, int handle, int code) {
  CheckIo(app.machine.dos.Close(handle));
  FatalError(app.screen, code);
}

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

// The driver fields that follow a field of the main program's when the blocks are written,
// by their 1-based indexes; one driver flag holds the main program's flag the other way round.
struct FlagCopy {
  int driver_flag;
  int host_flag;
  bool inverted;
};
constexpr std::array<FlagCopy, 5> kCopiedFlags = {
    {{4, 20, true}, {3, 17, false}, {6, 15, false}, {7, 22, false}, {5, 37, false}}};
struct ByteCopy {
  int driver_byte;  ///< in DriverBytes2
  int host_byte;    ///< in HostBytes
};
constexpr std::array<ByteCopy, 2> kCopiedBytes = {{{5, 10}, {4, 11}}};
/// The driver flag that says whether the main program has a modem initialisation string.
constexpr int kModemInitFlag = 13;

void SetDerivedDriverFields(App& app) {
  const HostSettings& host = app.settings.HostSettings;
  DriverSettings& driver = app.settings.DriverSettings;
  for (const ByteCopy& copy : kCopiedBytes)
    driver.DriverBytes2[copy.driver_byte] = host.HostBytes[copy.host_byte];
  driver.DriverRate1 = host.BaudRate;
  for (const FlagCopy& copy : kCopiedFlags)
    driver.DriverFlags[copy.driver_flag] = host.HostFlags[copy.host_flag] != copy.inverted;
  driver.DriverFlags[kModemInitFlag] = host.ModemInitString.bytes[0] != 0;
  StoreNulPadded(driver.DriverHomeDir, app.install.InstallDir, app.shell.NulPad);
  StoreNulPadded(driver.DriverDownloadPath, host.DefaultDownloadPath.Text(), app.shell.NulPad);
}

// The block assembled at the start of BlockBuffer goes to its place in the file, in one
// write of exactly its length; then the file is closed.
void WriteBlock(App& app, OpenBlock& open, int block_length) {
  Dos& dos = app.machine.dos;
  CheckIo(dos.Seek(open.handle, open.block_position));
  size_t written = 0;
  CheckIo(dos.Write(open.handle, open.store.BlockBuffer.data(), block_length, written));
  // A write that moved fewer bytes ran out of disk space.
  if (written != static_cast<size_t>(block_length)) CheckIo(kDiskWriteError);
  CheckIo(dos.Close(open.handle));
}

// The stamp a directory search finds, or none when the search finds nothing.
std::optional<uint32_t> FindStamp(App& app, const std::string& path) {
  FindBuffer found;
  if (app.machine.dos.FindFirst(path, kAttrAny, found) != 0) return std::nullopt;
  return found.Stamp();
}

}  // namespace

OpenBlock FindSettingsMarker(App& app, const std::string& path, const SettingsFileLayout& file) {
  Dos& dos = app.machine.dos;
  OpenBlock open;
  BlockStore& store = open.store;
  if (dos.Open(path, OpenMode::kReadWrite, open.handle) != 0)
    FatalError(app.screen, file.error_base);
  if (dos.Seek(open.handle, file.window_start) != 0)
    CloseAndFail(app, open.handle, file.error_base + 1);
  CheckIo(dos.Read(open.handle, store.BlockBuffer.data(), kWindowLength, store.BytesRead));
  int block_index0 = FindMarker(store.BlockBuffer.data(), store.BytesRead);
  if (block_index0 < 0) CloseAndFail(app, open.handle, file.error_base + 1);
  // A block that runs past the bytes read belongs to a damaged (cut short) file.
  if (static_cast<size_t>(block_index0 + file.block_length) > store.BytesRead)
    CloseAndFail(app, open.handle, file.error_base + 1);
  store.BlockIndex = block_index0 + 1;
  open.block_position = file.window_start + block_index0;
  return open;
}

void ReadSettingsBlocks(App& app, const std::string& directory) {
  Dos& dos = app.machine.dos;
  OpenBlock open = FindSettingsMarker(app, directory + kHostFile.name, kHostFile);
  GetHostBlock(open.store, app.settings.HostSettings);
  CheckIo(dos.Close(open.handle));
  ApplyPathTableRule(app.settings.HostSettings);

  open = FindSettingsMarker(app, directory + kDriverFile.name, kDriverFile);
  GetDriverBlock(open.store, app.settings.DriverSettings);
  CheckIo(dos.Close(open.handle));
}

void WriteSettingsBlocks(App& app, const std::string& directory) {
  const std::string program_path = directory + kHostFile.name;
  const std::string driver_path = directory + kDriverFile.name;
  std::optional<uint32_t> program_stamp = FindStamp(app, program_path);
  std::optional<uint32_t> driver_stamp = FindStamp(app, driver_path);

  OpenBlock open = FindSettingsMarker(app, program_path, kHostFile);
  ApplyPathTableRule(app.settings.HostSettings);
  open.store.BlockIndex = 1;
  PutHostBlock(open.store, app.settings.HostSettings);
  WriteBlock(app, open, kHostFile.block_length);

  open = FindSettingsMarker(app, driver_path, kDriverFile);
  SetDerivedDriverFields(app);
  open.store.BlockIndex = 1;
  PutDriverBlock(open.store, app.settings.DriverSettings);
  WriteBlock(app, open, kDriverFile.block_length);

  // Only a stamp that the search found is given back; without one the file keeps the
  // stamp of the write.
  if (program_stamp) SetFileStamp(app.machine.dos, program_path, *program_stamp);
  if (driver_stamp) SetFileStamp(app.machine.dos, driver_path, *driver_stamp);
}

}  // namespace qvr
