#pragma once
#include <array>
#include <cstdint>

#include "platform/pstring.h"

namespace qvr {

inline constexpr int kProtocolEntrySize = 163;
inline constexpr int kProtocolCount = 72;
/// Rows 1-36 are the first bank, rows 37-72 the second.
inline constexpr int kProtocolBankSize = 36;

/// One slot of the protocol list SUPP\QVRPROTS.LST, exactly as stored (163 bytes).
struct ProtocolEntry {
  PString<13> Name;
  PString<60> SendCommand;     ///< command line template for sending
  PString<60> ReceiveCommand;  ///< command line template for receiving
  PString<12> AuxText;         ///< empty in every default row
  std::array<uint8_t, 6> Factor{};  ///< a Real48 number, six zero bytes for none
  std::array<uint8_t, 8> Flags{};   ///< flag bytes 1 to 8 at index 0 to 7
};

// Written to the file as it lies in memory, so the layout must be the stored one.
static_assert(sizeof(ProtocolEntry) == kProtocolEntrySize);

/// The whole list: rows 1 to 72 at index 0 to 71.
using ProtocolList = std::array<ProtocolEntry, kProtocolCount>;

/// The default list that a plain installation writes; the bytes behind each string's
/// length are zero.
ProtocolList DefaultProtocolList();

}  // namespace qvr
