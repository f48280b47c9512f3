/*
 * Builds the default protocol list in a fixed order. Every row first becomes a "---" placeholder,
 * then row 1 becomes Ascii, the fifteen driver protocols fill rows 2 to 16 and the outside
 * programs fill rows 17 to 23. Each of these rows is mirrored one bank further on with second-bank
 * commands and Flags[1] set to 1. Later steps overwrite only some fields, so placeholder values
 * stay in the rest. Bimodem goes last, into the second bank's first row.
 */
#include "formats/protocol_list.h"

#include <string>

namespace qvr {
namespace {

using Factor = std::array<uint8_t, 6>;

/// The protocols built into the transfer driver, in the order of their rows.
struct DriverProtocol {
  char letter;
  const char* name;
  Factor factor;
  bool in_g_set;  ///< streaming ("-G") variant: flag byte 1
};

constexpr Factor kFactor0625{0x80, 0x00, 0x00, 0x00, 0x00, 0x20};
constexpr Factor kFactor0805{0x80, 0x48, 0xE1, 0x7A, 0x14, 0x4E};
constexpr Factor kFactor085{0x80, 0x9A, 0x99, 0x99, 0x99, 0x59};
constexpr Factor kFactor083{0x80, 0xAE, 0x47, 0xE1, 0x7A, 0x54};
constexpr Factor kFactor079{0x80, 0xD7, 0xA3, 0x70, 0x3D, 0x4A};
constexpr Factor kFactor072{0x80, 0x1F, 0x85, 0xEB, 0x51, 0x38};
constexpr Factor kFactor074{0x80, 0x0A, 0xD7, 0xA3, 0x70, 0x3D};
constexpr Factor kFactor075{0x80, 0x00, 0x00, 0x00, 0x00, 0x40};

const DriverProtocol kDriverProtocols[] = {
    {'X', "Xmodem Chk", kFactor0625, false},
    {'C', "Xmodem Crc", kFactor0625, false},
    {'W', "WXmodem", {0x80, 0x8F, 0xC2, 0xF5, 0x28, 0x3C}, false},
    {'Y', "1K-Xmodem", kFactor072, false},
    {'J', "Jmodem 8K", {0x80, 0xE1, 0x7A, 0x14, 0xAE, 0x47}, false},
    {'K', "QVRmodem", kFactor079, false},
    {'S', "Zephyr", kFactor0805, false},
    {'M', "Zephyr-G", kFactor085, true},
    {'Q', "1K Ymodem-G", kFactor083, true},
    {'E', "Cascade", kFactor0805, false},
    {'D', "Cascade-G", kFactor085, true},
    {'B', "Breeze", kFactor0805, false},
    {'F', "Breeze-G", kFactor085, true},
    {'H', "Tempest", kFactor083, false},
    {'I', "Tempest-G", {0x80, 0xA4, 0x70, 0x3D, 0x0A, 0x57}, true},
};

// Defined before kOutsideProtocols, whose initializers concatenate it, so within this file it is
// built first.
const std::string kDszHead = "DSZ port %1 speed %2 D handshake both ";

/// An outside transfer program's row of the first bank; `flags` are flag bytes 1, 3, 7
/// and 8, the only ones that differ between these rows.
struct OutsideProtocol {
  // A first-bank row from 17 to 23; its second-bank row is this plus kProtocolBankSize.
  int row;
  const char* name;
  std::string send;
  std::string receive;
  Factor factor;
  std::array<uint8_t, 4> flags;
};

const OutsideProtocol kOutsideProtocols[] = {
    {17, "PC-Kermit", "KERMIT S %1 %2 %5", "KERMIT R %1 %2 %5",
     {0x7F, 0x66, 0x66, 0x66, 0x66, 0x66}, {0, 1, 1, 0}},
    {18, "Lynx", "LYNX S /%2 /%1 /H /S %5", "LYNX R /%2 /%1 %B /H /S %4", kFactor074, {0, 0, 1, 1}},
    {19, "Puma", "PUMA p%1 s %5", "PUMA p%1 r %5", kFactor079, {0, 0, 0, 1}},
    {20, "DSZ TrueYmdm", kDszHead + "sb-k %5", kDszHead + "rb-y %4", kFactor072, {0, 1, 0, 1}},
    {21, "DSZ Ymodem-G", kDszHead + "sb %5", kDszHead + "rb-gy %4",
     {0x80, 0x3D, 0x0A, 0xD7, 0xA3, 0x50}, {1, 1, 0, 1}},
    {22, "DSZ Zmodem", kDszHead + "sz-r %5", kDszHead + "rz-ry %5", kFactor075, {0, 1, 0, 1}},
    {23, "DSZ MobyTurbo", kDszHead + "sz-mr %5", kDszHead + "rz-mry %5", kFactor075, {0, 1, 0, 1}},
};

constexpr int kLynxSecondBankRow = 54;

// Rows are numbered from 1, while the list is indexed from 0.
ProtocolEntry& Row(ProtocolList& list, int row) { return list[row - 1]; }

void SetPlaceholders(ProtocolList& list) {
  for (int row = 1; row <= kProtocolCount; ++row) {
    ProtocolEntry& entry = Row(list, row);
    entry.Name.SetPadded("---");
    entry.SendCommand.SetPadded("");
    entry.ReceiveCommand.SetPadded("");
    entry.AuxText.SetPadded("");
    entry.Factor = {};
    uint8_t bank = row > kProtocolBankSize ? 1 : 0;
    // Only flag byte 2 depends on the bank: 0 up to kProtocolBankSize and 1 past it. Rows whose
    // flags are later set one by one keep the other bytes from here.
    entry.Flags = {0, bank, 0, 1, 1, 1, 0, 1};
  }
}

// Driver protocol j fills row j + 1 and, with the second bank's suffixes, row j + 37.
void SetDriverRows(ProtocolList& list) {
  const std::string send_prefix = "QVRFER p%1 s%2 u%3 S";
  const std::string receive_prefix = "QVRFER p%1 s%2 u%3 R";
  int j = 1;
  for (const DriverProtocol& driver : kDriverProtocols) {
    const std::string letter(1, driver.letter);
    ProtocolEntry& first = Row(list, j + 1);
    first.Name.SetPadded(driver.name);
    first.Factor = driver.factor;
    first.Flags[0] = driver.in_g_set ? 1 : 0;
    // For 'X' this gives "QVRFER p%1 s%2 u%3 SX-Sk%6%7%8%9%A f %5".
    first.SendCommand.SetPadded(send_prefix + letter + "-Sk%6%7%8%9%A f %5");
    first.ReceiveCommand.SetPadded(receive_prefix + letter + "-Sk%6%7%8%9%A%B f %5");
    ProtocolEntry& second = Row(list, j + 1 + kProtocolBankSize);
    // The whole first row is copied, flags included, so Flags[1] must be set again after the copy.
    // The second bank uses -B in place of -S and ends its receive command with %4.
    second = first;
    second.SendCommand.SetPadded(send_prefix + letter + "-Bk%6%7%8%9%A f %5");
    second.ReceiveCommand.SetPadded(receive_prefix + letter + "-Bk%6%7%8%9%A%B f %4");
    second.Flags[1] = 1;
    ++j;
  }
}

void SetOutsideRow(ProtocolEntry& entry, const OutsideProtocol& outside, const std::string& send) {
  entry.Name.SetPadded(outside.name);
  entry.SendCommand.SetPadded(send);
  entry.ReceiveCommand.SetPadded(outside.receive);
  entry.Factor = outside.factor;
  // Only flag bytes 1, 3, 7 and 8 are written; the others keep what SetPlaceholders wrote, so this
  // must run after it.
  entry.Flags[0] = outside.flags[0];
  entry.Flags[2] = outside.flags[1];
  entry.Flags[6] = outside.flags[2];
  entry.Flags[7] = outside.flags[3];
}

// The second bank's Lynx sends with %4 and the two Zmodem receivers end in %4 there.
void SetOutsideRows(ProtocolList& list) {
  for (const OutsideProtocol& outside : kOutsideProtocols) {
    SetOutsideRow(Row(list, outside.row), outside, outside.send);
    int second_row = outside.row + kProtocolBankSize;
    if (second_row == kLynxSecondBankRow) {
      // Lynx's second-bank row is filled in place rather than copied, so its Flags[1] keeps the
      // placeholder's 1, since second_row lies past the first bank.
      SetOutsideRow(Row(list, second_row), outside, "LYNX S /%2 /%1 /H /S %4");
    } else {
      Row(list, second_row) = Row(list, outside.row);
      Row(list, second_row).Flags[1] = 1;
    }
  }
  // These run after the loop so that they overwrite the receive commands the bank copy gave rows
  // 58 and 59.
  Row(list, 58).ReceiveCommand.SetPadded(kDszHead + "rz-ry %4");
  Row(list, 59).ReceiveCommand.SetPadded(kDszHead + "rz-mry %4");
}

}  // namespace

ProtocolList DefaultProtocolList() {
  ProtocolList list;
  SetPlaceholders(list);
  Row(list, 1).Name.SetPadded("Ascii");
  Row(list, 1).Flags[7] = 0;
  SetDriverRows(list);
  SetOutsideRows(list);
  // The first bank has no Bimodem row: Ascii stands in its place there.
  ProtocolEntry& bimodem = Row(list, kProtocolBankSize + 1);
  bimodem.Name.SetPadded("Bimodem");
  bimodem.SendCommand.SetPadded("BIMODEM");
  bimodem.ReceiveCommand.SetPadded("BIMODEM");
  bimodem.Factor = {};
  bimodem.Flags[7] = 0;
  return list;
}

}  // namespace qvr
