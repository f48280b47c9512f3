#pragma once
// The settings blocks that the main program and the transfer driver carry inside their
// program files: where they lie, their fields in file order and their byte forms.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/settings_record.h"

namespace qvr {

/// The line rates a block can hold, entry 1 (index 0) meaning none.
inline constexpr std::array<uint32_t, 10> RateTable = {0,    300,   1200,  2400,  4800,
                                                       9600, 19200, 38400, 57600, 115200};

/// First and last byte of a rate's six bytes; the four between are zero for every rate of
/// RateTable, so these two tell the rates apart.
struct RateCode {
  uint8_t first;
  uint8_t last;
};
/// The code of each RateTable entry, by the same index. Entry 1 (two blanks) is never written.
inline constexpr std::array<RateCode, 10> RateCodes = {{{0x20, 0x20},
                                                        {0x89, 0x16},
                                                        {0x8B, 0x16},
                                                        {0x8C, 0x16},
                                                        {0x8D, 0x16},
                                                        {0x8E, 0x16},
                                                        {0x8F, 0x16},
                                                        {0x90, 0x16},
                                                        {0x90, 0x61},
                                                        {0x91, 0x61}}};

/// Where one program file keeps its settings block: the block follows the first "-->" in a
/// window of the file.
struct SettingsFileLayout {
  const char* name;
  int64_t window_start;
  int error_base;  ///< FatalError code when the file cannot be opened; +1 when no block
  int block_length;
};
inline constexpr int kWindowLength = 8192;
inline constexpr SettingsFileLayout kHostFile{"QVRHST.EXE", 42900, 1, 4871};
inline constexpr SettingsFileLayout kDriverFile{"QVRFER.COM", 11000, 4, 217};

/// The working storage of one operation on one block: the window as read, and for writing
/// the block as assembled.
struct BlockStore {
  std::array<uint8_t, kWindowLength> BlockBuffer{};
  int BlockIndex = 1;     ///< 1-based position of the next byte to take or put
  size_t BytesRead = 0;  ///< bytes of the window actually read
};

void PutByte(BlockStore& store, uint8_t value);
uint8_t GetByte(BlockStore& store);
/// True only for a byte of 1.
bool GetBoolean(BlockStore& store);
/// Low byte first.
uint16_t GetWord(BlockStore& store);
/// Six bytes: zeros for 0, the RateCodes form for a RateTable rate, else its exact Real48.
void PutRate(BlockStore& store, uint32_t rate);
/// Six bytes read by their first and last byte: 0 when the first is 0 or no code matches.
uint32_t GetRate(BlockStore& store);

/// The 0-based index of the byte after the first "-->" in the first `count` bytes of the
/// window, or -1 when there is none.
int FindMarker(const uint8_t* window, size_t count);

/// The fields of the QVRHST.EXE block in file order, handed to `io` with their names (Io
/// supplies Bytes, Chars, Words, Flags, String, Word, Byte, Flag, Pad, Paths and Rate).
/// `Settings` is HostSettings, const or not.
template <class Io, class Settings>
void HostBlockFields(Io& io, Settings& host) {
  io.Bytes("HostBytes", host.HostBytes);
  io.Pad();
  io.Words("HostWords", host.HostWords);
  io.Flags("HostFlags", host.HostFlags);
  io.Chars("HostChars", host.HostChars);
  io.Pad();
  io.String("DialingDirectoryFile", host.DialingDirectoryFile);
  io.String("CollectFile", host.CollectFile);
  io.String("DefaultDownloadPath", host.DefaultDownloadPath);
  io.String("ModemInitString", host.ModemInitString);
  io.String("DialPrefix", host.DialPrefix);
  io.String("HangupString", host.HangupString);
  io.String("ExternalCommand1", host.ExternalCommand1);
  io.String("ExternalCommand2", host.ExternalCommand2);
  io.String("HostString9", host.HostString9);
  io.String("VoiceString", host.VoiceString);
  io.Pad();
  io.String("NoDialToneString", host.NoDialToneString);
  io.Pad();
  io.String("BusyString", host.BusyString);
  io.Pad();
  io.String("ConnectString", host.ConnectString);
  io.Pad();
  io.String("NoCarrierString", host.NoCarrierString);
  io.Pad();
  io.String("EscapeString", host.EscapeString);
  io.Pad();
  io.Word("BaudRate", host.BaudRate);
  io.Words("HostWords2", host.HostWords2);
  io.Byte("PathCount", host.PathCount);
  io.Pad();
  io.String("DefaultUploadPath", host.DefaultUploadPath);
  io.Pad();
  io.Paths("PathTable", host.PathCount, host.PathTable);
  io.Flag("HostTrailingFlag", host.HostTrailingFlag);
}

/// The fields of the QVRFER.COM block in file order, as HostBlockFields.
template <class Io, class Driver>
void DriverBlockFields(Io& io, Driver& driver) {
  io.Bytes("DriverBytes", driver.DriverBytes);
  io.Flags("DriverFlags", driver.DriverFlags);
  io.Bytes("DriverBytes2", driver.DriverBytes2);
  io.Rate("DriverRate1", driver.DriverRate1);
  io.Rate("DriverRate2", driver.DriverRate2);
  io.String("DriverLogFile", driver.DriverLogFile);
  io.String("DriverTextFile", driver.DriverTextFile);
  io.String("DriverHomeDir", driver.DriverHomeDir);
  io.String("DriverString4", driver.DriverString4);
  io.String("DriverDownloadPath", driver.DriverDownloadPath);
}

/// Takes a block at BlockIndex into the fields. Booleans are true only for a byte of 1, pad
/// bytes are skipped, strings and all 120 path entries come whole.
void GetHostBlock(BlockStore& store, HostSettings& host);
void GetDriverBlock(BlockStore& store, DriverSettings& driver);
/// Puts a block at BlockIndex: pads as 0, path entries past PathCount (at most 120 are
/// written) as zero bytes.
void PutHostBlock(BlockStore& store, const HostSettings& host);
void PutDriverBlock(BlockStore& store, const DriverSettings& driver);

}  // namespace qvr
