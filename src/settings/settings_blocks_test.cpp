/*
 * Checks how the two program files' settings blocks are read and written: each block sits right
 * after the first "-->" marker inside a search window. The tests build the files from filler,
 * marker, block and trailer, then run ReadSettingsBlocks or WriteSettingsBlocks through the
 * fixture's Read and Write. They check the written bytes against offsets fixed here, not taken
 * from the code under test. They also check the rules applied on the way: booleans become 0 or 1,
 * pads are cleared, and the driver fields are copied or derived from the main program's settings.
 * Further cases cover where the marker may lie, the failure exit codes and messages, and file
 * sizes and timestamps.
 */
#include "settings/settings_blocks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <optional>

#include "platform/dos_time.h"
#include "formats/real48.h"
#include "formats/stand_in.h"
#include "settings/test_files.h"

namespace qvr {
namespace {

// Block offsets as the file formats fix them, kept apart from the code under test.
constexpr int kHostWindow = 42900;
// The driver's search window starts at this file offset, as kHostWindow does for the main program.
constexpr int kDriverWindow = 11000;
// Block length in bytes. The last byte is kTrailingFlagAt (4870), so the block covers offsets 0 to
// 4870.
constexpr int kHostBlock = 4871;
constexpr int kDriverBlock = 217;
constexpr int kMarkerEnd = 300;  // where the marker ends in the window of most test files
// Block offsets of pad bytes, which a write always sets to 0 whatever a read found there.
const int kHostPads[] = {21, 81, 707, 739, 771, 803, 835, 867, 875, 909};
constexpr int kHostFlag1 = 32;  // HostFlags[k] at 31 + k
constexpr int kPathCountAt = 874;
// Entry 120 starts at 910 + 33 * 119 = 4837 and ends at 4869, just before the trailing flag at
// 4870.
constexpr int kPathTableAt = 910;  // entry i at 910 + 33 (i - 1)
constexpr int kTrailingFlagAt = 4870;
constexpr int kDriverFlag1 = 12;  // DriverFlags[k] at 11 + k
constexpr int kDriverBytes2At = 29;
constexpr int kRate1At = 35;
constexpr int kRate2At = 41;
constexpr int kHomeDirAt = 115;
constexpr int kDownloadPathAt = 183;

// Deterministic filler from a linear congruential generator. Each byte is bits 16 to 23 of the
// next state, so a given seed always yields the same block.
Bytes Pseudorandom(size_t count, uint32_t seed) {
  Bytes bytes(count);
  for (auto& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

// No bounds check: offset + count must lie within bytes.
Bytes Slice(const Bytes& bytes, size_t offset, size_t count) {
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

// Joins the parts in the order given.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A string field: length byte, text, zeros up to `size` bytes.
Bytes StringField(const std::string& text, size_t size, int length = -1) {
  // Bytes after the text stay zero. text.size() + 1 must not exceed size.
  Bytes field(size, 0);
  // A length of -1 stores the text's own length. Any other value is stored as given, even if it
  // does not match the text.
  field[0] = static_cast<uint8_t>(length < 0 ? text.size() : length);
  std::copy(text.begin(), text.end(), field.begin() + 1);
  return field;
}

// A program file: filler, "-->" ending `marker_end` bytes into the window, the block, and
// `trailer` more bytes.
Bytes ProgramFile(int window_start, int marker_end, const Bytes& block, int trailer = 64) {
  // The filler is 0xEE, and the marker takes the last three bytes before the block. With
  // kHostWindow 42900 and marker_end 300, the filler is 43197 bytes, "-->" sits at 43197..43199,
  // and the block starts at 43200.
  Bytes file(window_start + marker_end - 3, 0xEE);
  file.insert(file.end(), {'-', '-', '>'});
  file.insert(file.end(), block.begin(), block.end());
  // The trailer is 0x55 bytes, so a block that overran its length would show up in the
  // outside-the-block comparison.
  file.insert(file.end(), trailer, 0x55);
  return file;
}

// Every file is written to the fixture's temporary drive C, and the tests pass an empty directory
// so the names are found there.
class SettingsBlocksTest : public TempDriveTest {
 protected:
  // Program files with a pseudorandom block each, marker at kMarkerEnd.
  void WriteProgramFiles(const Bytes& host_block, const Bytes& driver_block) {
    // Both files get the marker kMarkerEnd bytes into their window, which is where HostBlockInFile
    // and DriverBlockInFile slice.
    WriteFile("QVRHST.EXE", ProgramFile(kHostWindow, kMarkerEnd, host_block));
    WriteFile("QVRFER.COM", ProgramFile(kDriverWindow, kMarkerEnd, driver_block));
  }
  Bytes HostBlockInFile() {
    // Rereads the file after a write and takes exactly kHostBlock bytes from the block start.
    return Slice(ReadFile("QVRHST.EXE"), kHostWindow + kMarkerEnd, kHostBlock);
  }
  Bytes DriverBlockInFile() {
    return Slice(ReadFile("QVRFER.COM"), kDriverWindow + kMarkerEnd, kDriverBlock);
  }
  // Reads go into t.app.settings and writes take from it, so a test edits that record between Read
  // and Write.
  void Read() { ReadSettingsBlocks(t.app, ""); }
  void Write() { WriteSettingsBlocks(t.app, ""); }
};

TEST_F(SettingsBlocksTest, DefaultsAreWrittenAtTheirOffsets) {
  // The pseudorandom blocks make sure every default checked below was written and not left over
  // from the file.
  Bytes host_file = ProgramFile(kHostWindow, kMarkerEnd, Pseudorandom(kHostBlock, 1));
  Bytes driver_file = ProgramFile(kDriverWindow, kMarkerEnd, Pseudorandom(kDriverBlock, 2));
  WriteFile("QVRHST.EXE", host_file);
  WriteFile("QVRFER.COM", driver_file);
  // Write with no Read first, so the record still holds its defaults.
  Write();
  // The default record has no paths, so the write turns the path table flag off in the record as
  // well as in the file.
  EXPECT_FALSE(PathTableEnabled(t.app.settings.HostSettings));  // no paths: off in the record too

  Bytes host = HostBlockInFile();
  Bytes driver = DriverBlockInFile();
  // block is a reference to host or driver, which both outlive the loop.
  struct Case {
    const char* what;
    const Bytes& block;
    int offset;
    Bytes expected;
  } cases[] = {
      {"HostBytes, pad", host, 0, {7, 7, 7, 7, 7, 7, 7, 8, 1, 1, 0,
                                   7, 0, 7, 7, 7, 7, 7, 0, 0, 0, 0}},
      {"HostWords", host, 22, {2, 0, 0xDC, 0x05, 0, 0, 1, 0, 0, 0}},
      {"HostFlags, [24] off without paths", host, 32, {1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1,
                                                       1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1,
                                                       0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"HostChars, pad", host, 71, {0x43, 0x4E, 0x08, 0x7F, 0x7C, 0x7E, 0x60, 0x5E, 0x20, 0x20, 0}},
      {"DialingDirectoryFile", host, 82, StringField("SUPP\\QVRHST.FON", 66)},
      {"CollectFile", host, 148, StringField("COLLECT.TXT", 66)},
      {"DefaultDownloadPath", host, 214, StringField("", 66)},
      {"ModemInitString", host, 280, StringField("ATE0Q0M0X4V1S7=60S0=0|", 66)},
      {"DialPrefix", host, 346, StringField("ATDT", 66)},
      {"HangupString", host, 412, StringField("ATH0|", 66)},
      {"ExternalCommand1", host, 478, StringField("CIS $1 $2 $P $D $S -x -v", 66)},
      {"ExternalCommand2", host, 544, StringField("ICEX -d", 66)},
      {"HostString9", host, 610, StringField("|", 66)},
      {"VoiceString, pad", host, 676, StringField("VOICE", 32)},
      {"NoDialToneString, pad", host, 708, StringField("NO DIAL TONE", 32)},
      {"BusyString, pad", host, 740, StringField("BUSY", 32)},
      {"ConnectString, pad", host, 772, StringField("CONNECT", 32)},
      {"NoCarrierString, pad", host, 804, StringField("NO CARRIER", 32)},
      {"EscapeString, pad", host, 836, StringField("+++", 32)},
      {"BaudRate .. pad", host, 868, {0x60, 0x09, 35, 0, 5, 0, 0, 0}},
      {"DefaultUploadPath .. HostTrailingFlag", host, 876, Bytes(kHostBlock - 876, 0)},
      {"DriverBytes",
       driver,
       0,
       {0x05, 0x08, 0x70, 0x10, 0x78, 0x1E, 0x1A, 0x1F, 0x1C, 0x1F, 0x1A, 0x1C}},
      {"DriverFlags", driver, 12, {0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
      {"DriverBytes2", driver, 29, {0x20, 0x07, 0x53, 0x00, 0x01, 0x52}},
      {"DriverRate1, DriverRate2", driver, 35, {0x8C, 0, 0, 0, 0, 0x16, 0, 0, 0, 0, 0, 0}},
      {"DriverLogFile", driver, 47, StringField("LOGS\\QVRFER.LOG", 34)},
      {"DriverTextFile", driver, 81, StringField("XFER.TXT", 34)},
      {"DriverHomeDir .. DriverDownloadPath", driver, 115, Bytes(3 * 34, 0)},
  };
  // Each case names its field, so a mismatch report says which range of the block differs.
  for (const auto& c : cases)
    EXPECT_EQ(Slice(c.block, c.offset, c.expected.size()), c.expected) << c.what;

  // Nothing outside the blocks moves, and the sizes stay.
  auto outside = [](Bytes file, int block_at, int length) {
    std::fill_n(file.begin() + block_at, length, 0);
    return file;
  };
  // Both sides zero the same range, so any change in length or in a byte outside the block makes
  // them differ.
  EXPECT_EQ(outside(ReadFile("QVRHST.EXE"), kHostWindow + kMarkerEnd, kHostBlock),
            outside(host_file, kHostWindow + kMarkerEnd, kHostBlock));
  EXPECT_EQ(outside(ReadFile("QVRFER.COM"), kDriverWindow + kMarkerEnd, kDriverBlock),
            outside(driver_file, kDriverWindow + kMarkerEnd, kDriverBlock));
}

// A read followed by a write gives back every byte of both blocks, except what the rules
// change: booleans become 0 or 1, pads 0, path entries past PathCount zero, the path table
// flag off without paths, and the driver fields derived from the main program's.
TEST_F(SettingsBlocksTest, ReadThenWriteKeepsBytesAndAppliesTheRules) {
  // Path counts 120 and 200 fill or overflow the 120-entry table, so no entry is cleared. A count
  // of 0 turns the table flag off.
  struct Case {
    int path_count;
    bool enabled_after;
  } cases[] = {{0, false}, {3, true}, {120, true}, {200, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path_count);
    // The seed differs per case so each count runs against other random bytes.
    Bytes host_in = Pseudorandom(kHostBlock, 10 + c.path_count);
    // The count byte is written after the random fill so it holds exactly the tested value.
    host_in[kPathCountAt] = static_cast<uint8_t>(c.path_count);
    // The flag is set to 1 in every case, so only the path count decides enabled_after.
    host_in[kHostFlag1 + 23] = 1;  // PathTableEnabled
    // The read takes only a byte of exactly 1 as true, so 2 must read as false.
    host_in[kHostFlag1] = 2;       // a boolean byte that is neither 0 nor 1
    // Host flag 17 is copied to driver flag 3, so setting it checks that copy with a known value.
    host_in[kHostFlag1 + 16] = 1;  // HostFlags[17]
    host_in[kTrailingFlagAt] = 2;
    for (int pad : kHostPads) host_in[pad] = 0xA5;
    // BaudRate is a little-endian word at 868: 0x80 + 0x25 * 256 = 9600.
    host_in[868] = 0x80;  // BaudRate 9600
    host_in[869] = 0x25;
    Bytes driver_in = Pseudorandom(kDriverBlock, 20 + c.path_count);
    // The read expects these bytes to give 57600 even though the four middle bytes are not zero.
    // The expected write puts them back as zeros.
    std::copy_n(Bytes{0x90, 1, 2, 3, 4, 0x61}.begin(), 6, driver_in.begin() + kRate2At);
    WriteProgramFiles(host_in, driver_in);
    // The write takes the driver's home directory from InstallDir.
    t.app.install.InstallDir = "C:\\COMM\\";

    Read();
    // The count is kept as read even above 120; only the entries past it are cleared.
    EXPECT_EQ(t.app.settings.HostSettings.PathCount, c.path_count);
    EXPECT_EQ(PathTableEnabled(t.app.settings.HostSettings), c.enabled_after);
    EXPECT_FALSE(t.app.settings.HostSettings.HostFlags[1]);
    EXPECT_EQ(t.app.settings.DriverSettings.DriverRate2, 57600u);
    Write();

    Bytes host_out = host_in;
    // The expected flags are 1 only where the input byte was exactly 1, matching the read's
    // boolean rule.
    for (int k = 1; k <= 39; ++k) host_out[kHostFlag1 + k - 1] = host_in[kHostFlag1 + k - 1] == 1;
    host_out[kHostFlag1 + 23] = c.enabled_after;
    for (int pad : kHostPads) host_out[pad] = 0;
    // Entries from min(count, 120) + 1 to 120 become zero. A count of 3 clears entries 4 to 120,
    // and counts of 120 or more clear none.
    for (int i = std::min(c.path_count, 120) + 1; i <= 120; ++i)
      std::fill_n(host_out.begin() + kPathTableAt + 33 * (i - 1), 33, 0);
    // The input held 2 here, and the expected write gives 0, as it does for the HostFlags byte
    // that held 2.
    host_out[kTrailingFlagAt] = 0;
    EXPECT_EQ(HostBlockInFile(), host_out);

    // Gives a host flag as the write sees it: 1 only if the random byte was exactly 1.
    auto host_flag = [&](int k) -> uint8_t { return host_in[kHostFlag1 + k - 1] == 1; };
    Bytes driver_out = driver_in;
    for (int k = 1; k <= 17; ++k)
      driver_out[kDriverFlag1 + k - 1] = driver_in[kDriverFlag1 + k - 1] == 1;
    // Driver flags 3 to 7 come from host flags 17, 20 (inverted), 37, 15 and 22, in that order.
    driver_out[kDriverFlag1 + 2] = host_flag(17);
    driver_out[kDriverFlag1 + 3] = !host_flag(20);
    driver_out[kDriverFlag1 + 4] = host_flag(37);
    driver_out[kDriverFlag1 + 5] = host_flag(15);
    driver_out[kDriverFlag1 + 6] = host_flag(22);
    // Driver flag 13 is 1 when the modem init string's length byte, at host offset 280, is
    // non-zero.
    driver_out[kDriverFlag1 + 12] = host_in[280] != 0;
    // The two host bytes are swapped into DriverBytes2: HostBytes[11] goes before HostBytes[10].
    driver_out[kDriverBytes2At + 3] = host_in[10];  // HostBytes[11]
    driver_out[kDriverBytes2At + 4] = host_in[9];   // HostBytes[10]
    // Twelve bytes: the rate pair for BaudRate 9600, then DriverRate2 rewritten from its rate with
    // the middle bytes cleared.
    std::copy_n(Bytes{0x8E, 0, 0, 0, 0, 0x16, 0x90, 0, 0, 0, 0, 0x61}.begin(), 12,
                driver_out.begin() + kRate1At);
    std::copy_n(StringField("C:\\COMM\\", 34).begin(), 34, driver_out.begin() + kHomeDirAt);
    // The length byte is capped at 65 and the text at 33 characters to fit the 34-byte field. A
    // length byte of 200 gives 65, then 33 characters starting at offset 215.
    int download_length = std::min<int>(host_in[214], 65);
    std::string download(host_in.begin() + 215,
                         host_in.begin() + 215 + std::min(download_length, 33));
    std::copy_n(StringField(download, 34).begin(), 34, driver_out.begin() + kDownloadPathAt);
    EXPECT_EQ(DriverBlockInFile(), driver_out);
  }
}

// DriverRate2 is read by recognising its encoded bytes, and DriverRate1 is always set from
// BaudRate on write. Each case gives the six Real48 bytes expected for both rates.
TEST_F(SettingsBlocksTest, RatesReadByTheirCodesAndWrittenFromBaudRate) {
  struct Case {
    uint16_t baud;
    Bytes rate2_in;
    uint32_t rate2;
    Bytes rate1_out;
    Bytes rate2_out;
  } cases[] = {
      {2400, {0x90, 1, 2, 3, 4, 0x61}, 57600, {0x8C, 0, 0, 0, 0, 0x16}, {0x90, 0, 0, 0, 0, 0x61}},
      {0, {0x91, 0, 0, 0, 0, 0x61}, 115200, {0, 0, 0, 0, 0, 0}, {0x91, 0, 0, 0, 0, 0x61}},
      {57600, {0x89, 0, 0, 0, 0, 0x61}, 0, {0x90, 0, 0, 0, 0, 0x61}, {0, 0, 0, 0, 0, 0}},
      {300, {0, 0x12, 0x34, 0x56, 0x78, 0x16}, 0, {0x89, 0, 0, 0, 0, 0x16}, {0, 0, 0, 0, 0, 0}},
      {115, {0x20, 0, 0, 0, 0, 0x20}, 0, {0x87, 0, 0, 0, 0, 0x66}, {0, 0, 0, 0, 0, 0}},
      // Rates outside the table are written as their exact Real48 values.
      {14400, {0x8C, 0, 0, 0, 0, 0x16}, 2400, {0x8E, 0, 0, 0, 0, 0x61}, {0x8C, 0, 0, 0, 0, 0x16}},
      {65535,
       {0x8F, 9, 9, 9, 9, 0x16},
       19200,
       {0x90, 0, 0, 0, 0xFF, 0x7F},
       {0x8F, 0, 0, 0, 0, 0x16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.baud);
    // Seeding with the baud gives each case its own random surroundings.
    Bytes host_in = Pseudorandom(kHostBlock, c.baud);
    host_in[868] = static_cast<uint8_t>(c.baud & 0xFF);
    host_in[869] = static_cast<uint8_t>(c.baud >> 8);
    Bytes driver_in = Pseudorandom(kDriverBlock, c.baud + 1);
    std::copy(c.rate2_in.begin(), c.rate2_in.end(), driver_in.begin() + kRate2At);
    WriteProgramFiles(host_in, driver_in);
    Read();
    EXPECT_EQ(t.app.settings.HostSettings.BaudRate, c.baud);
    EXPECT_EQ(t.app.settings.DriverSettings.DriverRate2, c.rate2);
    Write();
    // The write stores BaudRate into the record's DriverRate1 as well as into the file.
    EXPECT_EQ(t.app.settings.DriverSettings.DriverRate1, c.baud);
    EXPECT_EQ(Slice(DriverBlockInFile(), kRate1At, 12), Concat({c.rate1_out, c.rate2_out}));
  }
}

// The home directory comes from InstallDir and the download path from the host's
// DefaultDownloadPath. Each is written as length, text and zero fill, cut to 33 characters.
TEST_F(SettingsBlocksTest, HomeAndDownloadPathsAreZeroFilledAndCutToTheField) {
  // Forty characters, seven more than the 33 that fit the field.
  const std::string long_dir = "C:\\" + std::string(36, 'D') + "\\";  // 40 characters
  struct Case {
    std::string install_dir;
    std::string download_path;
    bool modem_init;
    Bytes home_out;
    Bytes download_out;
  } cases[] = {
      {"C:\\COMM\\", "C:\\DL\\", true, StringField("C:\\COMM\\", 34), StringField("C:\\DL\\", 34)},
      {"", "", false, StringField("", 34), StringField("", 34)},
      {long_dir, long_dir, true, StringField(long_dir.substr(0, 33), 34),
       StringField(long_dir.substr(0, 33), 34)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.install_dir);
    WriteProgramFiles(Pseudorandom(kHostBlock, 5), Pseudorandom(kDriverBlock, 6));
    // Whatever the fields held before must not show behind the new text.
    t.app.settings.DriverSettings.DriverHomeDir.bytes.fill('x');
    t.app.settings.DriverSettings.DriverDownloadPath.bytes.fill('y');
    t.app.install.InstallDir = c.install_dir;
    t.app.settings.HostSettings.DefaultDownloadPath.SetPadded(c.download_path);
    // An empty string gives a zero length byte, so driver flag 13 must be 0.
    t.app.settings.HostSettings.ModemInitString.SetPadded(c.modem_init ? "ATZ|" : "");
    Write();
    Bytes driver = DriverBlockInFile();
    EXPECT_EQ(Slice(driver, kHomeDirAt, 34), c.home_out);
    EXPECT_EQ(Slice(driver, kDownloadPathAt, 34), c.download_out);
    EXPECT_EQ(driver[kDriverFlag1 + 12], c.modem_init ? 1 : 0);
  }
}

// Where the marker may lie: the files of each case are read and written; a working case
// must take the block after the first marker and leave every other byte in place.
TEST_F(SettingsBlocksTest, MarkerPlacesThatWork) {
  // Both blocks have only DriverLogFile at offset 47 set, so the text read back tells which marker
  // was used.
  const Bytes block_a =
      Concat({Bytes(47, 0), StringField("FIRST", 34), Bytes(kDriverBlock - 81, 0)});
  const Bytes block_b =
      Concat({Bytes(47, 0), StringField("SECOND", 34), Bytes(kDriverBlock - 81, 0)});
  struct Case {
    const char* what;
    Bytes driver_file;
    // block_at is the file offset where the chosen block starts, just after the first marker.
    int block_at;
  } cases[] = {
      {"two markers",
       Concat({ProgramFile(kDriverWindow, 100, block_a, 0), {'-', '-', '>'}, block_b}),
       kDriverWindow + 100},
      {"block ends on the last byte of the file", ProgramFile(kDriverWindow, 5000, block_a, 0),
       kDriverWindow + 5000},
      {"block ends on the last byte of the window",
       ProgramFile(kDriverWindow, 8192 - kDriverBlock, block_a, 4000),
       kDriverWindow + 8192 - kDriverBlock},
      {"marker at the very start of the window", ProgramFile(kDriverWindow, 3, block_a),
       kDriverWindow + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A valid host file is needed because both Read and Write also open the main program.
    WriteFile("QVRHST.EXE", ProgramFile(kHostWindow, kMarkerEnd, Pseudorandom(kHostBlock, 7)));
    WriteFile("QVRFER.COM", c.driver_file);
    Read();
    EXPECT_EQ(t.app.settings.DriverSettings.DriverLogFile.Text(), "FIRST");
    t.app.settings.DriverSettings.DriverLogFile.SetPadded("NEW");
    Write();
    Bytes after = ReadFile("QVRFER.COM");
    // The write must keep the file's size, including when the block ends the file.
    ASSERT_EQ(after.size(), c.driver_file.size());
    EXPECT_EQ(Slice(after, c.block_at + 47, 34), StringField("NEW", 34));
    Bytes before = c.driver_file;
    std::fill_n(after.begin() + c.block_at, kDriverBlock, 0);
    std::fill_n(before.begin() + c.block_at, kDriverBlock, 0);
    // EXPECT_TRUE instead of EXPECT_EQ keeps the failure message short for files tens of kilobytes
    // long.
    EXPECT_TRUE(after == before) << "bytes outside the block changed";
  }
}

// Every failure ends the run with exit code 1. The code field only separates the cases: 1 and 2
// show their message on row 24 from column 2, while 4 and 5 are driver failures that show nothing.
TEST_F(SettingsBlocksTest, FailuresEndWithTheirCodeAndMessage) {
  const std::string kCannotLocate = "Cannot locate QVRHST.EXE";
  const std::string kReinstall = "Something is wrong with QVRHST.EXE. Please reinstall.";
  const Bytes good_host = ProgramFile(kHostWindow, kMarkerEnd, Pseudorandom(kHostBlock, 8));
  const Bytes good_driver = ProgramFile(kDriverWindow, kMarkerEnd, Pseudorandom(kDriverBlock, 9));
  // The file is long enough to hold the window but has no marker anywhere.
  Bytes no_marker(kHostWindow + 9000, 0xEE);
  // The marker starts before the window, so a search from the window start finds only ">".
  Bytes straddling(kHostWindow + 6000, 0xEE);  // "--" before the window, ">" its first byte
  std::copy_n(Bytes{'-', '-', '>'}.begin(), 3, straddling.begin() + kHostWindow - 2);
  struct Case {
    const char* what;
    // nullopt means the file is left out; both files are removed before every case.
    std::optional<Bytes> host;  // nullopt: missing
    std::optional<Bytes> driver;
    bool read_only_host, read_only_driver;
    int code;
    std::string message;
  } cases[] = {
      {"host missing", std::nullopt, good_driver, false, false, 1, kCannotLocate},
      {"host read-only", good_host, good_driver, true, false, 1, kCannotLocate},
      {"host shorter than the window start", Bytes(kHostWindow - 1, 0x2D), good_driver, false,
       false, 2, kReinstall},
      {"host without marker", no_marker, good_driver, false, false, 2, kReinstall},
      {"host marker across the window start", straddling, good_driver, false, false, 2, kReinstall},
      {"host marker on the last byte read", ProgramFile(kHostWindow, 8192, {}, 100), good_driver,
       false, false, 2, kReinstall},
      {"host block one byte short", ProgramFile(kHostWindow, 100, Bytes(kHostBlock - 1, 0), 0),
       good_driver, false, false, 2, kReinstall},
      {"driver missing", good_host, std::nullopt, false, false, 4, ""},
      {"driver read-only", good_host, good_driver, false, true, 4, ""},
      {"driver shorter than the window start", good_host, Bytes(500, 0), false, false, 5, ""},
      {"driver block one byte short", good_host,
       ProgramFile(kDriverWindow, 100, Bytes(kDriverBlock - 1, 0), 0), false, false, 5, ""},
  };
  // The same cases run for both Read and Write.
  for (bool writing : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (writing ? " (write)" : " (read)"));
      // Clears row 24 so the message check cannot pick up text from an earlier case.
      for (int col = 1; col <= 80; ++col) t.machine.page.Put(col, 24, ' ', 0x07);
      std::filesystem::remove(NativePath("QVRHST.EXE"));
      std::filesystem::remove(NativePath("QVRFER.COM"));
      if (c.host) WriteFile("QVRHST.EXE", *c.host);
      if (c.driver) WriteFile("QVRFER.COM", *c.driver);
      if (c.read_only_host) chmod(NativePath("QVRHST.EXE").c_str(), 0444);
      if (c.read_only_driver) chmod(NativePath("QVRFER.COM").c_str(), 0444);
      TextPage before = t.machine.page;

      // Any exit code must stop the lambda through ExitCodeOf, so no case may return normally.
      EXPECT_EQ(ExitCodeOf([&] { writing ? Write() : Read(); }), 1);
      if (c.message.empty()) {
        // Codes 4 and 5 must leave the whole page unchanged, not just row 24.
        EXPECT_EQ(t.machine.page.bytes, before.bytes);  // codes 4 and 5 show nothing
      } else {
        EXPECT_EQ(t.Text(2, 24, static_cast<int>(c.message.size())), c.message);
      }
      // The main program is written completely before the driver is opened.
      bool host_patched = writing && c.code >= 4;
      // On a driver failure during Write the host block has already been written, so the file must
      // differ. Every other case leaves it as it was.
      if (c.host) {
        EXPECT_EQ(ReadFile("QVRHST.EXE") != *c.host, host_patched);
      }
      if (c.driver) {
        // A failing run never changes the driver file.
        EXPECT_EQ(ReadFile("QVRFER.COM"), *c.driver);
      }
      // Restores write permission so the next case can remove and rewrite the files.
      chmod(NativePath("QVRHST.EXE").c_str(), 0644);
      chmod(NativePath("QVRFER.COM").c_str(), 0644);
    }
  }
}

TEST_F(SettingsBlocksTest, FilesKeepTheirSizeAndStamps) {
  WriteProgramFiles(Pseudorandom(kHostBlock, 11), Pseudorandom(kDriverBlock, 12));
  // Going through PackDosTime makes the times representable as DOS times, which have two-second
  // steps, hence the even seconds.
  const std::time_t host_time = HostTimeFromDos(PackDosTime({1994, 6, 15, 12, 34, 56}));
  const std::time_t driver_time = HostTimeFromDos(PackDosTime({1995, 1, 2, 3, 4, 6}));
  utimbuf host_times{host_time, host_time}, driver_times{driver_time, driver_time};
  utime(NativePath("QVRHST.EXE").c_str(), &host_times);
  utime(NativePath("QVRFER.COM").c_str(), &driver_times);
  Bytes host_before = ReadFile("QVRHST.EXE"), driver_before = ReadFile("QVRFER.COM");

  // A Read on its own must leave both files byte for byte as they were.
  Read();
  EXPECT_EQ(ReadFile("QVRHST.EXE"), host_before);  // reading changes no file
  EXPECT_EQ(ReadFile("QVRFER.COM"), driver_before);
  // A changed field forces a real write, so the kept timestamps cannot come from an unchanged
  // file.
  t.app.settings.HostSettings.BusyString.SetPadded("BUSY!");
  Write();

  struct stat host_stat {
  }, driver_stat{};
  ASSERT_EQ(stat(NativePath("QVRHST.EXE").c_str(), &host_stat), 0);
  ASSERT_EQ(stat(NativePath("QVRFER.COM").c_str(), &driver_stat), 0);
  // The write restores each file's modification time after changing its contents.
  EXPECT_EQ(host_stat.st_mtime, host_time);
  EXPECT_EQ(driver_stat.st_mtime, driver_time);
  EXPECT_EQ(static_cast<size_t>(host_stat.st_size), host_before.size());
  EXPECT_EQ(static_cast<size_t>(driver_stat.st_size), driver_before.size());
  // Confirms the write did change the host file while keeping its stamp and size.
  EXPECT_NE(ReadFile("QVRHST.EXE"), host_before);
}

TEST_F(SettingsBlocksTest, DirectoryArgumentNamesTheFiles) {
  std::filesystem::create_directory(NativePath("OLD"));
  WriteFile("OLD/QVRHST.EXE", ProgramFile(kHostWindow, kMarkerEnd, Pseudorandom(kHostBlock, 13)));
  WriteFile("OLD/QVRFER.COM",
            ProgramFile(kDriverWindow, kMarkerEnd, Pseudorandom(kDriverBlock, 14)));
  // Starting from 1, a value no file here holds, shows that the read replaced BaudRate from the
  // OLD files.
  t.app.settings.HostSettings.BaudRate = 1;
  ReadSettingsBlocks(t.app, "C:\\OLD\\");
  Bytes host = ReadFile("OLD/QVRHST.EXE");
  EXPECT_EQ(t.app.settings.HostSettings.BaudRate,
            host[kHostWindow + kMarkerEnd + 868] + 256 * host[kHostWindow + kMarkerEnd + 869]);
}

// Serialises a record with PutHostBlock or PutDriverBlock and returns the first BlockIndex - 1
// bytes of the buffer, so records are compared as the bytes a write would put in a file.
Bytes StandInBlockBytes(const SettingsRecord& record, bool host) {
  BlockStore store;
  host ? PutHostBlock(store, record.HostSettings) : PutDriverBlock(store, record.DriverSettings);
  return Bytes(store.BlockBuffer.begin(), store.BlockBuffer.begin() + store.BlockIndex - 1);
}

TEST_F(SettingsBlocksTest, StandInsCarryTheDefaultsAndSurviveAWrite) {
  // The files from MakeStandInProgram must carry exactly the default settings.
  Bytes host_file = MakeStandInProgram(StandInKind::kMainProgram);
  Bytes driver_file = MakeStandInProgram(StandInKind::kTransferDriver);
  WriteFile("QVRHST.EXE", host_file);
  WriteFile("QVRFER.COM", driver_file);
  // Fields that the read must replace.
  t.app.settings.HostSettings.BaudRate = 0;
  t.app.settings.DriverSettings.DriverTextFile.SetPadded("OTHER");

  ReadSettingsBlocks(t.app, "");
  SettingsRecord expected;
  // A default record has no paths, so its path table flag is turned off to match what a write of
  // it stores.
  PathTableEnabled(expected.HostSettings) = false;
  EXPECT_EQ(StandInBlockBytes(t.app.settings, true), StandInBlockBytes(expected, true));
  EXPECT_EQ(StandInBlockBytes(t.app.settings, false), StandInBlockBytes(expected, false));

  t.app.install.InstallDir = "C:\\QVR\\";
  WriteSettingsBlocks(t.app, "");
  // Only the InstallDir-derived home directory can change the driver, so only its size is
  // compared.
  EXPECT_EQ(ReadFile("QVRHST.EXE"), host_file);  // the defaults come back unchanged
  EXPECT_EQ(ReadFile("QVRFER.COM").size(), driver_file.size());
  ReadSettingsBlocks(t.app, "");
  // Rereading shows the write put InstallDir into DriverHomeDir.
  EXPECT_EQ(t.app.settings.DriverSettings.DriverHomeDir.Text(), "C:\\QVR\\");
}

}  // namespace
}  // namespace qvr
