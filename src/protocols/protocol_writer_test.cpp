/*
 * Writes the list into a temporary C: drive and checks its raw bytes. The file must hold 72
 * records of 163 bytes, each with length-prefixed strings, a Real48 transfer factor and eight flag
 * bytes. It also checks that the two banks of driver rows match and that a missing directory gives
 * a run-time error.
 */
#include "protocols/protocol_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "platform/test_files.h"
#include "app/test_app.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Field offsets and widths of a stored row (length byte included).
struct Field {
  int offset;
  int width;
};
// Name takes bytes 0 to 13, send 14 to 74, receive 75 to 135 and aux 136 to 148. Each width counts
// its length byte.
constexpr Field kName{0, 14}, kSend{14, 61}, kReceive{75, 61}, kAux{136, 13};
// The factor fills bytes 149 to 154, and the flags fill 155 to 162, ending the 163-byte row.
constexpr int kFactorOffset = 149, kFlagsOffset = 155;

// Encodes a value as a Real48 (bias 129, 39-bit fraction rounded to nearest, sign in the top
// bit of byte 5), written here from the number format so that the stored bytes are checked
// against an independent conversion of the decimals.
std::vector<uint8_t> Real48Bytes(double value) {
  // Zero is stored as six zero bytes.
  if (value == 0) return std::vector<uint8_t>(6, 0);
  int exponent = 0;
  // frexp gives value = m × 2^e with m in [0.5, 1). Real48 keeps 1.f × 2^(e−1), so the fraction is
  // 2m − 1 scaled to 39 bits. For 0.625, m is 0.625 and e is 0, so the fraction is 0.25 × 2^39 =
  // 2^37 and the exponent byte is 128.
  double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  double scaled = std::ldexp(mantissa * 2 - 1, 39);
  auto fraction = static_cast<uint64_t>(std::llround(scaled));
  // Rounding can carry the fraction up to 2^39 when 2m − 1 lies just under 1; the value is then
  // exactly 1.0 times the next power of two.
  if (fraction >> 39) {
    fraction = 0;
    ++exponent;
  }
  std::vector<uint8_t> bytes{static_cast<uint8_t>(exponent - 1 + 129)};
  // Bytes 1 to 5 hold the 39-bit fraction, lowest byte first. Bit 39, the top bit of byte 5, is
  // still clear here and is free for the sign.
  for (int i = 0; i < 5; ++i) bytes.push_back(static_cast<uint8_t>(fraction >> (8 * i)));
  if (value < 0) bytes[5] |= 0x80;
  return bytes;
}

class ProtocolListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SUPP must exist because WriteProtocolList only creates the file, not the directory.
    fs::create_directories(dir_ / "QVR" / "SUPP");
    // Maps drive C to the scratch directory, so that C:\QVR\SUPP\QVRPROTS.LST is the file at
    // ListPath.
    t_.machine.dos.Configure({{{'C', dir_.string()}}, 0, ""});
    t_.app.install.InstallDir = "C:\\QVR\\";
  }

  fs::path ListPath() const { return dir_ / "QVR" / "SUPP" / "QVRPROTS.LST"; }
  void ReadList() { bytes_ = ReadFile(ListPath()); }
  const uint8_t* RowBytes(int row) const {
    // Rows are 1-based, 163 bytes each, with no header before the first.
    return reinterpret_cast<const uint8_t*>(bytes_.data()) + (row - 1) * 163;
  }
  std::string Text(int row, Field field) const {
    const uint8_t* p = RowBytes(row) + field.offset;
    // The first byte of a field is the text length, and the text follows it.
    return std::string(p + 1, p + 1 + p[0]);
  }
  std::vector<uint8_t> Factor(int row) const {
    return {RowBytes(row) + kFactorOffset, RowBytes(row) + kFactorOffset + 6};
  }
  std::string Flags(int row) const {
    std::string flags;
    // Each flag byte is 0 or 1 in the expected rows and is shown as a digit, so a row's flags
    // compare as a string like "00011101".
    for (int i = 0; i < 8; ++i) flags += static_cast<char>('0' + RowBytes(row)[kFlagsOffset + i]);
    return flags;
  }

  TempDir temp_;
  // This depends on temp_ being declared first: members are built in declaration order, so temp_
  // has made its directory before its path is copied.
  fs::path dir_ = temp_.path;
  TestApp t_;
  std::string bytes_;
};

TEST_F(ProtocolListTest, ReplacesAnOlderListWithTheSeventyTwoDefaultRows) {
  WriteFile(ListPath(), std::string(20000, 'Z'));
  WriteProtocolList(t_.app);
  ReadList();
  // 72 × 163 = 11736, less than the 20000 bytes written before. The size shows that the older file
  // was cut, not overwritten in place.
  ASSERT_EQ(bytes_.size(), 11736u);
  // The bytes behind every string's text are zero.
  for (int row = 1; row <= 72; ++row) {
    for (Field field : {kName, kSend, kReceive, kAux}) {
      const uint8_t* p = RowBytes(row) + field.offset;
      // A length equal to the width would run into the next field, because the width includes the
      // length byte.
      ASSERT_LT(p[0], field.width) << "row " << row;
      for (int i = 1 + p[0]; i < field.width; ++i)
        ASSERT_EQ(p[i], 0) << "row " << row << " offset " << field.offset + i;
    }
    EXPECT_EQ(Text(row, kAux), "") << "row " << row;
  }
}

TEST_F(ProtocolListTest, RowsHoldTheirNamesCommandsFactorsAndFlags) {
  WriteProtocolList(t_.app);
  ReadList();
  ASSERT_EQ(bytes_.size(), 11736u);
  const std::string dsz = "DSZ port %1 speed %2 D handshake both ";
  struct Case {
    int row;
    std::string name, send, receive;
    double factor;
    std::string flags;
  };
  const Case cases[] = {
      {1, "Ascii", "", "", 0, "00011100"},
      {2, "Xmodem Chk", "QVRFER p%1 s%2 u%3 SX-Sk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RX-Sk%6%7%8%9%A%B f %5", 0.625, "00011101"},
      {4, "WXmodem", "QVRFER p%1 s%2 u%3 SW-Sk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RW-Sk%6%7%8%9%A%B f %5", 0.735, "00011101"},
      {6, "Jmodem 8K", "QVRFER p%1 s%2 u%3 SJ-Sk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RJ-Sk%6%7%8%9%A%B f %5", 0.78, "00011101"},
      {8, "Zephyr", "QVRFER p%1 s%2 u%3 SS-Sk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RS-Sk%6%7%8%9%A%B f %5", 0.805, "00011101"},
      {9, "Zephyr-G", "QVRFER p%1 s%2 u%3 SM-Sk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RM-Sk%6%7%8%9%A%B f %5", 0.85, "10011101"},
      {10, "1K Ymodem-G", "QVRFER p%1 s%2 u%3 SQ-Sk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RQ-Sk%6%7%8%9%A%B f %5", 0.83, "10011101"},
      {16, "Tempest-G", "QVRFER p%1 s%2 u%3 SI-Sk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RI-Sk%6%7%8%9%A%B f %5", 0.84, "10011101"},
      {17, "PC-Kermit", "KERMIT S %1 %2 %5", "KERMIT R %1 %2 %5", 0.45, "00111110"},
      {18, "Lynx", "LYNX S /%2 /%1 /H /S %5", "LYNX R /%2 /%1 %B /H /S %4", 0.74, "00011111"},
      {19, "Puma", "PUMA p%1 s %5", "PUMA p%1 r %5", 0.79, "00011101"},
      {20, "DSZ TrueYmdm", dsz + "sb-k %5", dsz + "rb-y %4", 0.72, "00111101"},
      {21, "DSZ Ymodem-G", dsz + "sb %5", dsz + "rb-gy %4", 0.815, "10111101"},
      {22, "DSZ Zmodem", dsz + "sz-r %5", dsz + "rz-ry %5", 0.75, "00111101"},
      {23, "DSZ MobyTurbo", dsz + "sz-mr %5", dsz + "rz-mry %5", 0.75, "00111101"},
      {24, "---", "", "", 0, "00011101"},
      {36, "---", "", "", 0, "00011101"},
      {37, "Bimodem", "BIMODEM", "BIMODEM", 0, "01011100"},
      {38, "Xmodem Chk", "QVRFER p%1 s%2 u%3 SX-Bk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RX-Bk%6%7%8%9%A%B f %4", 0.625, "01011101"},
      {45, "Zephyr-G", "QVRFER p%1 s%2 u%3 SM-Bk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RM-Bk%6%7%8%9%A%B f %4", 0.85, "11011101"},
      {51, "Tempest", "QVRFER p%1 s%2 u%3 SH-Bk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RH-Bk%6%7%8%9%A%B f %4", 0.83, "01011101"},
      {52, "Tempest-G", "QVRFER p%1 s%2 u%3 SI-Bk%6%7%8%9%A f %5",
       "QVRFER p%1 s%2 u%3 RI-Bk%6%7%8%9%A%B f %4", 0.84, "11011101"},
      {53, "PC-Kermit", "KERMIT S %1 %2 %5", "KERMIT R %1 %2 %5", 0.45, "01111110"},
      {54, "Lynx", "LYNX S /%2 /%1 /H /S %4", "LYNX R /%2 /%1 %B /H /S %4", 0.74, "01011111"},
      {55, "Puma", "PUMA p%1 s %5", "PUMA p%1 r %5", 0.79, "01011101"},
      {56, "DSZ TrueYmdm", dsz + "sb-k %5", dsz + "rb-y %4", 0.72, "01111101"},
      {57, "DSZ Ymodem-G", dsz + "sb %5", dsz + "rb-gy %4", 0.815, "11111101"},
      {58, "DSZ Zmodem", dsz + "sz-r %5", dsz + "rz-ry %4", 0.75, "01111101"},
      {59, "DSZ MobyTurbo", dsz + "sz-mr %5", dsz + "rz-mry %4", 0.75, "01111101"},
      {60, "---", "", "", 0, "01011101"},
      {72, "---", "", "", 0, "01011101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    EXPECT_EQ(Text(c.row, kName), c.name);
    EXPECT_EQ(Text(c.row, kSend), c.send);
    EXPECT_EQ(Text(c.row, kReceive), c.receive);
    EXPECT_EQ(Factor(c.row), Real48Bytes(c.factor));
    EXPECT_EQ(Flags(c.row), c.flags);
  }
  // The exact length guards against stray bytes being counted into the length; "QVRFER p%1 s%2 u%3
  // RX-Sk%6%7%8%9%A%B f %5" is 41 characters.
  EXPECT_EQ(Text(2, kReceive).size(), 41u);
}

TEST_F(ProtocolListTest, FirstAndSecondBankDriverRowsDifferOnlyInBankAndSuffixes) {
  WriteProtocolList(t_.app);
  ReadList();
  ASSERT_EQ(bytes_.size(), 11736u);
  // Driver protocol j sits in row j + 1 in the first bank and row j + 37 in the second. Their
  // flags differ only in the second digit. The first digit is 1 for j = 8, 9, 11, 13 and 15. For
  // example, j = 8 is 'M': row 9 has 10011101 and row 45 has 11011101.
  const std::string letters = "XCWYJKSMQEDBFHI";
  const double factors[] = {0.625, 0.625, 0.735, 0.72, 0.78, 0.79, 0.805, 0.85,
                            0.83, 0.805, 0.85, 0.805, 0.85, 0.83, 0.84};
  for (int j = 1; j <= 15; ++j) {
    SCOPED_TRACE("driver protocol " + std::to_string(j));
    const std::string c(1, letters[j - 1]);
    bool g = j == 8 || j == 9 || j == 11 || j == 13 || j == 15;
    EXPECT_EQ(Text(j + 1, kSend), "QVRFER p%1 s%2 u%3 S" + c + "-Sk%6%7%8%9%A f %5");
    EXPECT_EQ(Text(j + 37, kReceive), "QVRFER p%1 s%2 u%3 R" + c + "-Bk%6%7%8%9%A%B f %4");
    EXPECT_EQ(Text(j + 37, kName), Text(j + 1, kName));
    EXPECT_EQ(Factor(j + 1), Real48Bytes(factors[j - 1]));
    EXPECT_EQ(Factor(j + 37), Factor(j + 1));
    EXPECT_EQ(Flags(j + 1), std::string(g ? "1" : "0") + "0011101");
    EXPECT_EQ(Flags(j + 37), std::string(g ? "1" : "0") + "1011101");
  }
}

TEST_F(ProtocolListTest, MissingSuppDirectoryIsTheRunTimeErrorReport) {
  fs::remove_all(dir_ / "QVR" / "SUPP");
  try {
    WriteProtocolList(t_.app);
    FAIL() << "no run-time error";
  } catch (const RunError& error) {
    // The refused create leaves no file behind.
    EXPECT_EQ(error.code, kPathNotFound);
  }
  EXPECT_FALSE(fs::exists(ListPath()));
}

}  // namespace
}  // namespace qvr
