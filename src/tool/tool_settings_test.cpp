#include "tool/tool_settings.h"

#include <gtest/gtest.h>
#include <sstream>

#include "platform/test_files.h"
#include "formats/real48.h"
#include "formats/settings_layout.h"
#include "formats/stand_in.h"

namespace qvr {
namespace {

class SettingsCommandTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir + "/" + name;
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return SettingsCommand(args, out, err);
  }

  TempDir temp;
  std::string dir = temp.path;
  std::ostringstream out, err;
};

// A stand-in main program whose block holds paths, odd booleans and a text with a control
// code, so that each kind of value shows.
std::vector<uint8_t> MainProgramWithPaths() {
  std::vector<uint8_t> file = MakeStandInProgram(StandInKind::kMainProgram);
  // Finds the block the same way the command does, so the settings written here land where they
  // will be read.
  size_t block_at =
      kHostFile.window_start + FindMarker(file.data() + kHostFile.window_start, kWindowLength);
  HostSettings host;
  host.PathCount = 2;
  host.PathTable[1].SetPadded("C:\\DL\\");
  host.PathTable[2].SetPadded("D:\\UP\\");
  // Lies past PathCount 2, so it must not appear in the output.
  host.PathTable[3].SetPadded("E:\\NOT\\SHOWN\\");
  host.BaudRate = 9600;
  host.HangupString.SetPadded("ATH0\r");
  BlockStore store;
  PutHostBlock(store, host);
  std::copy_n(store.BlockBuffer.begin(), kHostFile.block_length, file.begin() + block_at);
  // 4870 is the last byte of the 4871-byte block; a value of 2, neither 0 nor 1, makes the printer
  // show the raw byte.
  file[block_at + 4870] = 2;  // HostTrailingFlag
  return file;
}

TEST_F(SettingsCommandTest, PrintsEveryFieldOfEitherBlock) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"QVRHST.EXE",
       MainProgramWithPaths(),
       {"settings block of the main program QVRHST.EXE, 4871 bytes at offset 43167\n",
        "\nHostBytes[1..21]: 7, 7, 7, 7, 7, 7, 7, 8, 1, 1, 0, 7, 0, 7, 7, 7, 7, 7, 0, 0, 0\n",
        "\nHostWords[1..5]: 2, 1500, 0, 1, 0\n",
        "\nHostFlags[1..39]: true at 1, 5, 7-11, 13-26, 28-30\n",
        "\nHostChars[1..10]: 43h 'C', 4Eh 'N', 08h, 7Fh, 7Ch '|', 7Eh '~', 60h '`', 5Eh '^', 20h ' "
        "', 20h ' '\n",
        "\nDialingDirectoryFile: \"SUPP\\QVRHST.FON\"\n", "\nHangupString: \"ATH0\\x0D\"\n",
        "\nEscapeString: \"+++\"\n", "\nBaudRate: 9600\n", "\nHostWords2[1..2]: 35, 5\n",
        "\nPathCount: 2\n",
        "\nDefaultUploadPath: \"\"\nPathTable: 2 of 120 entries in use\nPathTable[1]: "
        "\"C:\\DL\\\"\nPathTable[2]: \"D:\\UP\\\"\nHostTrailingFlag: false (byte 2)\n",
        "\nPathTableEnabled (HostFlags[24]): true\n"}},
      {"qvrfer.com",
       MakeStandInProgram(StandInKind::kTransferDriver),
       {"settings block of the transfer driver QVRFER.COM, 217 bytes at offset 11267\n",
        "\nDriverBytes[1..12]: 5, 8, 112, 16, 120, 30, 26, 31, 28, 31, 26, 28\n",
        "\nDriverFlags[1..17]: true at 3, 6-10, 13-17\n",
        "\nDriverBytes2[1..6]: 32, 7, 83, 1, 1, 82\n", "\nDriverRate1: 0\nDriverRate2: 0\n",
        "\nDriverLogFile: \"LOGS\\QVRFER.LOG\"\n", "\nDriverTextFile: \"XFER.TXT\"\n",
        "\nDriverHomeDir: \"\"\nDriverString4: \"\"\nDriverDownloadPath: \"\"\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run({Write(c.name, c.bytes)}), 0) << err.str();
    for (const auto& line : c.lines)
      EXPECT_NE(out.str().find(line), std::string::npos) << line << out.str();
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(out.str().find("NOT"), std::string::npos);  // entries past PathCount are not shown
}

TEST_F(SettingsCommandTest, FileOfAnotherNameIsTakenByTheLayoutThatFits) {
  std::vector<uint8_t> driver = MakeStandInProgram(StandInKind::kTransferDriver);
  size_t rate2_at = 11267 + 41;
  // Changing only the first and last of the six bytes gives a real that decodes to 450, but whose
  // end bytes match none of the installer's rates.
  driver[rate2_at] = 0x89;
  driver[rate2_at + 5] = 0x61;
  EXPECT_EQ(Run({Write("DRIVER.BIN", driver)}), 0);
  EXPECT_NE(out.str().find("transfer driver QVRFER.COM"), std::string::npos);
  EXPECT_NE(out.str().find("DriverRate2: 450 (the installer reads 0: code 89h 61h matches no rate)\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(Run({Write("MAIN.BIN", MakeStandInProgram(StandInKind::kMainProgram))}), 0);
  EXPECT_NE(out.str().find("main program QVRHST.EXE"), std::string::npos);
}

// The installer tells a rate by its first and last byte; the tool shows what all six hold.
TEST_F(SettingsCommandTest, RatesShowTheExactNumberTheirBytesHold) {
  // Rate 1 lies 35 bytes into the driver block, six bytes before rate 2.
  const size_t rate1_at = 11267 + 35;
  struct Case {
    double rate;
    std::string line;
  } cases[] = {
      {57600, "DriverRate1: 57600\n"},
      {301, "DriverRate1: 301 (the installer reads 300: it compares the first and last byte, 89h "
            "16h)\n"},
      {1200.5, "DriverRate1: 1200.5 (the installer reads 1200: it compares the first and last "
               "byte, 8Bh 16h)\n"},
      {450, "DriverRate1: 450 (the installer reads 0: code 89h 61h matches no rate)\n"},
      {0, "DriverRate1: 0\n"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> driver = MakeStandInProgram(StandInKind::kTransferDriver);
    // All six bytes are written, so the decoded value equals the case's rate exactly.
    Real48 real = EncodeReal48(c.rate);
    std::copy(real.bytes.begin(), real.bytes.end(), driver.begin() + rate1_at);
    EXPECT_EQ(Run({Write("QVRFER.COM", driver)}), 0);
    EXPECT_NE(out.str().find(c.line), std::string::npos) << c.line << out.str();
  }
}

TEST_F(SettingsCommandTest, NoBlockAndBadUsage) {
  // Named QVRHST.EXE, this file is tried only as a main program and is too short for that window.
  // Cut by 30 bytes, it loses the end of its block.
  std::vector<uint8_t> driver = MakeStandInProgram(StandInKind::kTransferDriver);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{Write("QVRHST.EXE", driver)},
       1,
       "holds no settings block:\n  as the main program QVRHST.EXE: the file ends before the "
       "8192-byte window at "
       "offset 42900\n"},
      {{Write("PLAIN.TXT", std::vector<uint8_t>(60000, 'x'))},
       1,
       "holds no settings block:\n  as the main program QVRHST.EXE: no \"-->\" in the 8192-byte "
       "window at offset "
       "42900\n  as the transfer driver QVRFER.COM: no \"-->\" in the 8192-byte window at offset "
       "11000\n"},
      {{Write("QVRFER.COM", std::vector<uint8_t>(driver.begin(), driver.end() - 30))},
       1,
       "the block after \"-->\" at offset 11264 would run past the bytes of the 8192-byte window"},
      {{}, 2, "usage: qvrtool settings FILE"},
      {{"a", "b"}, 2, "usage: qvrtool settings FILE"},
      {{dir + "/MISSING.EXE"}, 2, "MISSING.EXE: cannot read: No such file or directory\n"},
  };
  // Code 1 means no block was found and 2 means bad usage or an unreadable file; in every case
  // nothing is printed on out.
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_TRUE(err.str().rfind("qvrtool: ", 0) == 0 || err.str().rfind("usage: qvrtool ", 0) == 0)
        << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace qvr
