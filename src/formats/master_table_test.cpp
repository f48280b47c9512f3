/*
 * Checks the member record codec byte for byte, the name check against paths that stay inside or
 * leave the install directory, and the data-range check against a 60-byte file, edge cases
 * included.
 */
#include "formats/master_table.h"

#include <gtest/gtest.h>

#include <climits>

namespace qvr {
namespace {

TEST(MemberEntryTest, RecordLayoutAndOverlongNameLength) {
  MemberEntry entry;
  entry.Name.SetPadded("QVRHST.EXE");
  entry.Size = 0x01020304;
  entry.Offset = -2;
  entry.Time = 0x1CEF6DB2;
  entry.Count = 9;
  MemberRecord record = EncodeMemberEntry(entry);
  // Size 0x01020304 is stored low byte first as 04 03 02 01 at 13, and offset -2 as FE FF FF FF at
  // 17. The length byte 10 leads the name, which is zero-padded through byte 12.
  MemberRecord expected = {10,  'Q',  'V',  'R',  'H',  'S',  'T',  '.',  'E',
                           'X', 'E',  0,    0,    0x04, 0x03, 0x02, 0x01, 0xFE,
                           0xFF, 0xFF, 0xFF, 0xB2, 0x6D, 0xEF, 0x1C, 9};
  EXPECT_EQ(record, expected);
  MemberEntry back = DecodeMemberEntry(record);
  EXPECT_EQ(back.Name.Text(), "QVRHST.EXE");
  EXPECT_EQ(back.Size, 0x01020304);
  EXPECT_EQ(back.Offset, -2);
  EXPECT_EQ(back.Time, 0x1CEF6DB2u);
  EXPECT_EQ(back.Count, 9);

  record[0] = 200;  // a length byte past the field reads the twelve characters only
  EXPECT_EQ(DecodeMemberEntry(record).Name.Text(), std::string("QVRHST.EXE\0\0", 12));
}

TEST(MemberNameProblemTest, OnlyNamesInsideTheInstallDirectoryPass) {
  struct Case {
    const char* name;
    bool inside;
  } cases[] = {
      {"QVRHST.EXE", true}, {"SUPP\\QVR.P", true},    {"A..B", true},
      {"..\\..\\EVIL", false}, {"C:\\X", false},      {"C:X", false},
      {"\\X", false},       {"/X", false},           {"SUPP\\..\\..\\Y", false},
      {"SUPP/..", false},   {"..", false},
  };
  // "A..B" passes because only a whole ".." step fails; "C:X" fails on the colon alone.
  for (auto& c : cases) EXPECT_EQ(MemberNameProblem(c.name).empty(), c.inside) << c.name;
}

TEST(MemberDataInsideTest, AnEmptyMemberIsInsideWhereverItPoints) {
  struct Case {
    int32_t size, offset;
    bool inside;
  } cases[] = {
      {10, 50, true},  {10, 51, false}, {0, 60, true},       {0, 1000, true},
      {0, INT32_MAX, true}, {1, INT32_MAX, false}, {-1, 0, false}, {0, -1, false},
  };
  for (auto& c : cases) {
    MemberEntry entry;
    entry.Size = c.size;
    entry.Offset = c.offset;
    // With a file size of 60, a size of 10 at offset 50 ends exactly at 60 and passes; at offset
    // 51 it ends at 61 and fails.
    EXPECT_EQ(MemberDataInside(entry, 60), c.inside) << c.size << " at " << c.offset;
  }
}

}  // namespace
}  // namespace qvr
