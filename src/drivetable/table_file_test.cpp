/*
 * Checks the table file: the byte layout of its records, that buffered appends all land in order
 * once the table is reopened, and error 100 for a read past the last record. It also checks that
 * Create empties an old file and that closing deletes the file where it was created.
 */
#include "drivetable/table_file.h"

#include <gtest/gtest.h>

#include "drivetable/test_build.h"

namespace qvr {
namespace {

using TableFileTest = DriveTreeTest;

TEST_F(TableFileTest, RecordsAre34BytesOfLengthPathZerosAndMark) {
  CreateDriveTable(builder);
  builder.CurrentRecord.Path.SetPadded("C:\\DOS\\LONGER");
  WriteTableRecord(builder);
  builder.CurrentRecord.Path.SetPadded("C:");
  builder.CurrentRecord.Marked = 1;
  WriteTableRecord(builder);
  builder.CurrentRecord.Path.SetPadded("C:\\" + std::string(40, 'X'));  // cut to 32
  builder.CurrentRecord.Marked = 0;
  WriteTableRecord(builder);
  ReopenDriveTable(builder);

  // Each record is a length byte, the text, zeros up to 32 characters and the mark. 0x0D is the 13
  // characters of the first path, and the 43-character third path is cut to 32, so its length byte
  // is 0x20.
  std::string expected = std::string("\x0D") + "C:\\DOS\\LONGER" + std::string(19, '\0') + '\0' +
                         "\x02" "C:" + std::string(30, '\0') + '\x01' + "\x20" "C:\\" +
                         std::string(29, 'X') + '\0';
  EXPECT_EQ(ReadFile(TablePath()), expected);

  SeekTableRecord(builder, 2);
  ReadTableRecord(builder);
  EXPECT_EQ(builder.CurrentRecord.Path.Text(), "C:");
  EXPECT_EQ(builder.CurrentRecord.Marked, 1);
  // A record written back at its place changes only that record.
  builder.CurrentRecord.Marked = 0;
  SeekTableRecord(builder, 2);
  WriteTableRecord(builder);
  // Byte 67 is the mark of record 2, the only byte the write-back changes.
  expected[2 * 34 - 1] = '\0';
  EXPECT_EQ(ReadFile(TablePath()), expected);
}

TEST_F(TableFileTest, AppendedRecordsAreAllInTheFileInOrderOnceItIsReopened) {
  CreateDriveTable(builder);
  std::vector<TableEntry> expected = NumberedEntries(250);
  for (const TableEntry& entry : expected) {
    builder.CurrentRecord.Path.SetPadded(entry.path);
    AppendTableRecord(builder);
  }
  ReopenDriveTable(builder);
  EXPECT_EQ(TableOnDisk(), expected);
  // The last record sits in the final partial block, which only the reopen writes.
  SeekTableRecord(builder, 250);
  ReadTableRecord(builder);
  EXPECT_EQ(builder.CurrentRecord.Path.Text(), "C:\\D0250");
}

TEST_F(TableFileTest, ReadingPastTheLastRecordIsRunTimeError100) {
  OpenTable({{"C:", 0}});
  // With one record, record 2 starts at the end of the file, so the read gets no bytes.
  SeekTableRecord(builder, 2);
  try {
    ReadTableRecord(builder);
    FAIL() << "read past the end";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, 100);
  }
}

TEST_F(TableFileTest, CreateEmptiesAnOldTableAndCloseDeletesIt) {
  WriteFile(TablePath(), std::string(340, 'x'));
  CreateDriveTable(builder);
  EXPECT_TRUE(builder.TableOpen);
  EXPECT_EQ(ReadFile(TablePath()), "");
  CloseDriveTable(builder);
  EXPECT_FALSE(builder.TableOpen);
  EXPECT_FALSE(TableExists());
  CloseDriveTable(builder);  // a second close finds nothing to do
  EXPECT_FALSE(TableExists());
}

TEST_F(TableFileTest, TheTableIsDeletedWhereItWasMadeWhateverIsCurrentLater) {
  MapDrives("CD");
  CreateDriveTable(builder);
  // Changing to drive D must not change where CloseDriveTable deletes.
  ASSERT_EQ(t.machine.dos.ChangeDir("D:\\"), 0);
  CloseDriveTable(builder);
  EXPECT_FALSE(TableExists());
}

}  // namespace
}  // namespace qvr
