/*
 * Tests ListCommand on master files built record by record. Damaged directories and entries must
 * give exit code 1 with a reason. Entries that still install must give 0 with notes only. A file
 * with no members but trailing bytes is refused, and an unreadable file or a wrong argument count
 * gives 2.
 */
#include "tool/tool_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/master_table.h"
#include "formats/protocol_list.h"
#include "tool/command_test.h"

namespace qvr {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A master file built by hand: records (count in record 1), then raw data.
std::string HandMaster(std::vector<MemberEntry> entries, int count, const std::string& data) {
  std::string bytes;
  for (size_t k = 0; k < entries.size(); ++k) {
    // The count goes only into record 1 and may disagree with the number of records written, which
    // is how the cases fake counts of 0, 2 or 11.
    entries[k].Count = k == 0 ? static_cast<uint8_t>(count) : 0;
    MemberRecord record = EncodeMemberEntry(entries[k]);
    bytes.append(record.begin(), record.end());
  }
  // The data follows the records directly, so after one record the first data byte is at 26, the
  // offset most cases give.
  return bytes + data;
}

MemberEntry HandEntry(const std::string& name, int32_t size, int32_t offset) {
  MemberEntry e;
  e.Name.SetPadded(name);
  e.Size = size;
  e.Offset = offset;
  return e;
}

using ListTest = CommandTest;

// With one 26-byte record plus "xyz" the file has 29 bytes. So a count of 2 claiming 52 bytes, 10
// bytes at offset 26 (ending at 36), and 1 byte at offset 30 all overrun it. Lower-case "supp"
// still names the folder SUPP, and control characters appear escaped in the message as "\x1b" and
// "\x0a".
TEST_F(ListTest, DescribesADamagedMasterFile) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"short", "shorter than one directory record (5 bytes)"},
      {HandMaster({HandEntry("A", 1, 26)}, 11, "x"), "the member count is 11"},
      {HandMaster({HandEntry("A", 1, 52)}, 2, "xyz"), "2 records needs 52 bytes, the file has 29"},
      {HandMaster({HandEntry("A", 10, 26)}, 1, "xyz"), "data runs past the end"},
      {HandMaster({HandEntry("A", 1, 30)}, 1, "xyz"), "data runs past the end"},
      {HandMaster({HandEntry("A", -1, 26)}, 1, "x"), "negative size -1"},
      {HandMaster({HandEntry("A", 1, -26)}, 1, "x"), "negative offset -26"},
      {HandMaster({HandEntry("..\\..\\EVIL", 1, 26)}, 1, "x"), "climbs out"},
      {HandMaster({HandEntry("C:\\X", 1, 26)}, 1, "x"), "names a drive"},
      {HandMaster({HandEntry("\\X", 1, 26)}, 1, "x"), "starts at the root"},
      {HandMaster({HandEntry("A*B", 1, 26)}, 1, "x"), "name \"A*B\" cannot be a DOS file name"},
      {HandMaster({HandEntry("SUPP\\", 1, 26)}, 1, "x"), "cannot be a DOS file name"},
      {HandMaster({HandEntry("supp", 1, 26)}, 1, "x"),
       "member 1: name \"supp\" is the folder SUPP that the installer makes: no file can take "
       "its name\n"},
      {HandMaster({HandEntry(".\\LOGS", 1, 26)}, 1, "x"), "is the folder LOGS that the installer makes"},
      {HandMaster({HandEntry("A\x1b[2J\n", 1, 26)}, 1, "x"), "name \"A\\x1b[2J\\x0a\" cannot be"},
  };
  for (auto& c : cases) {
    MakeFile("BAD.HST", c.bytes);
    EXPECT_EQ(Run(ListCommand, {Path("BAD.HST")}), 1) << c.message;
    EXPECT_THAT(err_, HasSubstr(c.message));
    // Each case must show both its own reason and the closing "damaged master file" line.
    EXPECT_THAT(err_, HasSubstr("damaged master file"));
  }
}

// Entries the installer unpacks all the same: notes on standard error, exit code 0.
TEST_F(ListTest, NotesOddEntriesThatStillInstall) {
  MemberEntry overlong = HandEntry("ABCDEFGH.TXT", 1, 26);
  // The length byte claims 200 while the padded name has 12 characters.
  overlong.Name.bytes[0] = 200;
  struct Case {
    std::string bytes;
    // In the cases below, two members may share offset 52, since overlapping data installs. A
    // zero-size member at offset 1000 of a 26-byte file covers nothing while record 1 fills the
    // file, so it draws no output. ".\a.txt" reaches A.TXT, so member 3 names member 1 across
    // member 2. In the last case the two records cover bytes 0 to 51, B.TXT covers 56 and 57, and
    // A.TXT covers 62, so 52 to 55 is the first gap.
    const char* note;  // empty: nothing to say
  } cases[] = {
      {HandMaster({overlong}, 1, "x"), "note: member 1: name length byte 200, 12 characters used"},
      {HandMaster({HandEntry("ABC.DEFG", 1, 26)}, 1, "x"),
       "note: member 1: name \"ABC.DEFG\" is not a strict DOS 8.3 name"},
      {HandMaster({HandEntry("A", 1, 52), HandEntry("S\\LONGNAME9", 1, 52)}, 2, "x"),
       "note: member 2: name \"S\\LONGNAME9\" is not a strict DOS 8.3 name"},
      {HandMaster({HandEntry(".\\X", 1, 26)}, 1, "x"), "note: member 1: name \".\\X\" is not a strict"},
      {HandMaster({HandEntry("EMPTY.TXT", 0, 1000)}, 1, ""), ""},
      {HandMaster({HandEntry("DATA\\X.TXT", 1, 26)}, 1, "x"),
       "note: member 1: folder DATA is not made by the installer (only SUPP and LOGS are)"},
      {HandMaster({HandEntry("qvrinst.exe", 1, 26)}, 1, "x"),
       "note: member 1: the installer copies itself over it when it installs into another "
       "directory\n"},
      {HandMaster({HandEntry("A.TXT", 1, 52), HandEntry("B.TXT", 1, 53), HandEntry(".\\a.txt", 1, 54)},
                  3, "xyz"),
       "note: member 3: the same file as member 1, A.TXT: the installer writes it twice and this "
       "member stays\n"},
      {HandMaster({HandEntry("LONGNAME1.T", 1, 52), HandEntry("LONGNAME2.T", 1, 52)}, 2, "x"),
       "note: member 2: the same file as member 1, LONGNAME.T"},
      {HandMaster({HandEntry("A.TXT", 1, 26)}, 1, "xyz"),
       "note: bytes 27 to 28 (2) belong to no member\n"},
      {HandMaster({HandEntry("A.TXT", 1, 62), HandEntry("B.TXT", 2, 56)}, 2, std::string(12, 'z')),
       "note: bytes 52 to 55 (4) belong to no member\n"},
  };
  for (auto& c : cases) {
    MakeFile("ODD.HST", c.bytes);
    EXPECT_EQ(Run(ListCommand, {Path("ODD.HST")}), 0) << c.note << err_;
    EXPECT_THAT(err_, HasSubstr(c.note));
    EXPECT_THAT(err_, Not(HasSubstr("damaged")));
    // HasSubstr of an empty note always holds, so that case demands an empty `err` instead.
    if (*c.note == '\0') {
      EXPECT_EQ(err_, "");
    }
  }
}

// A protocol list read as a master file: its byte 25 gives 0 members, and everything behind
// the first record belongs to none; such a file is no master file.
TEST_F(ListTest, AFileWithNoMembersButMoreBytesIsNoMasterFile) {
  const ProtocolList list = DefaultProtocolList();
  MakeFile("QVRPROTS.LST", std::string(reinterpret_cast<const char*>(list.data()), sizeof list));
  EXPECT_EQ(Run(ListCommand, {Path("QVRPROTS.LST")}), 1);
  EXPECT_EQ(out_, "");
  EXPECT_THAT(err_, HasSubstr("QVRPROTS.LST: not a master file: its member count is 0, yet 11710 "
                              "bytes follow the directory record\n"));

  // One record with count 0 and no data is exactly 26 bytes, which passes. Its entry A is not
  // decoded, so no table row " 1  " appears.
  MakeFile("ZERO.HST", HandMaster({HandEntry("A", 1, 26)}, 0, ""));
  EXPECT_EQ(Run(ListCommand, {Path("ZERO.HST")}), 0) << err_;
  EXPECT_THAT(out_, HasSubstr("0 members, 26 bytes"));
  EXPECT_THAT(out_, Not(HasSubstr(" 1  ")));
  EXPECT_EQ(err_, "");
}

TEST_F(ListTest, AFileThatCannotBeReadOrBadUsage) {
  // 2 is the exit code for an unreadable file and for bad usage, as against 1 for damage.
  EXPECT_EQ(Run(ListCommand, {Path("nothing.hst")}), 2);
  EXPECT_THAT(err_, HasSubstr("nothing.hst: cannot read: No such file or directory\n"));
  EXPECT_EQ(Run(ListCommand, {}), 2);
  EXPECT_EQ(err_, "usage: qvrtool list MASTER\n");
}

}  // namespace
}  // namespace qvr
