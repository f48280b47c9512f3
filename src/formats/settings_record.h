#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/pstring.h"

namespace qvr {

/// A fixed array numbered from 1, the way the settings' field tables number their elements
/// (`HostFlags[24]` is the 24th flag).
template <class T, int N>
struct Array1 {
  std::array<T, N> items{};

  T& operator[](int index) { return items[index - 1]; }
  const T& operator[](int index) const { return items[index - 1]; }
  static constexpr int size() { return N; }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
};

/// N flags, true in the given inclusive ranges of 1-based indices and false elsewhere.
template <int N>
constexpr Array1<bool, N> TrueAt(std::initializer_list<std::pair<int, int>> ranges) {
  Array1<bool, N> flags;
  for (auto [first, last] : ranges)
    for (int i = first; i <= last; ++i) flags[i] = true;
  return flags;
}

/// A string field holding text with zero bytes behind it, as every default string is held.
template <int N>
PString<N> PaddedString(const std::string& text) {
  PString<N> field;
  field.SetPadded(text);
  return field;
}

/// The most directories the main program's path table holds.
inline constexpr int kMaxPaths = 120;

/// The settings that the main program QVRHST.EXE carries in its own file. Only the paths,
/// the path table and its flag, the line rate, the modem initialisation string and the few
/// values copied into the transfer driver mean anything to the installer; the rest is moved
/// unchanged.
struct HostSettings {
  Array1<uint8_t, 21> HostBytes{{7, 7, 7, 7, 7, 7, 7, 8, 1, 1, 0, 7, 0, 7, 7, 7, 7, 7, 0, 0, 0}};
  Array1<uint16_t, 5> HostWords{{2, 1500, 0, 1, 0}};
  Array1<bool, 39> HostFlags = TrueAt<39>({{1, 1}, {5, 5}, {7, 11}, {13, 26}, {28, 30}});
  Array1<uint8_t, 10> HostChars{{0x43, 0x4E, 0x08, 0x7F, 0x7C, 0x7E, 0x60, 0x5E, 0x20, 0x20}};
  PString<65> DialingDirectoryFile = PaddedString<65>("SUPP\\QVRHST.FON");
  PString<65> CollectFile = PaddedString<65>("COLLECT.TXT");
  PString<65> DefaultDownloadPath;
  PString<65> ModemInitString = PaddedString<65>("ATE0Q0M0X4V1S7=60S0=0|");
  PString<65> DialPrefix = PaddedString<65>("ATDT");
  PString<65> HangupString = PaddedString<65>("ATH0|");
  PString<65> ExternalCommand1 = PaddedString<65>("CIS $1 $2 $P $D $S -x -v");
  PString<65> ExternalCommand2 = PaddedString<65>("ICEX -d");
  PString<65> HostString9 = PaddedString<65>("|");
  PString<30> VoiceString = PaddedString<30>("VOICE");
  PString<30> NoDialToneString = PaddedString<30>("NO DIAL TONE");
  PString<30> BusyString = PaddedString<30>("BUSY");
  PString<30> ConnectString = PaddedString<30>("CONNECT");
  PString<30> NoCarrierString = PaddedString<30>("NO CARRIER");
  PString<30> EscapeString = PaddedString<30>("+++");
  uint16_t BaudRate = 2400;
  Array1<uint16_t, 2> HostWords2{{35, 5}};
  /// Entries of PathTable in use, 0 to 120 (a damaged block may hold more).
  uint8_t PathCount = 0;
  PString<32> DefaultUploadPath;
  Array1<PString<32>, kMaxPaths> PathTable;
  bool HostTrailingFlag = false;
};

/// HostFlags[24] enables the path table in the main program.
inline constexpr int kPathTableEnabledFlag = 24;
inline bool& PathTableEnabled(HostSettings& host) { return host.HostFlags[kPathTableEnabledFlag]; }
inline bool PathTableEnabled(const HostSettings& host) {
  return host.HostFlags[kPathTableEnabledFlag];
}

/// The settings that the transfer driver QVRFER.COM carries in its own file. Rates are held
/// as whole numbers per second, 0 for none.
struct DriverSettings {
  Array1<uint8_t, 12> DriverBytes{
      {0x05, 0x08, 0x70, 0x10, 0x78, 0x1E, 0x1A, 0x1F, 0x1C, 0x1F, 0x1A, 0x1C}};
  Array1<bool, 17> DriverFlags = TrueAt<17>({{3, 3}, {6, 10}, {13, 17}});
  Array1<uint8_t, 6> DriverBytes2{{0x20, 0x07, 0x53, 0x01, 0x01, 0x52}};
  uint32_t DriverRate1 = 0;
  uint32_t DriverRate2 = 0;
  PString<33> DriverLogFile = PaddedString<33>("LOGS\\QVRFER.LOG");
  PString<33> DriverTextFile = PaddedString<33>("XFER.TXT");
  PString<33> DriverHomeDir;
  PString<33> DriverString4;
  PString<33> DriverDownloadPath;
};

/// The installer's working copy of both programs' settings. One lives for the whole run and
/// is never reset: what a read or a drive table build put there stays for later steps.
struct SettingsRecord {
  qvr::HostSettings HostSettings;
  qvr::DriverSettings DriverSettings;
};

}  // namespace qvr
