/*
 * Keeps the drive table as a file of fixed 34-byte records, with the path's bytes at the front and
 * the mark in the last byte. Records made during the scan collect in AppendedRecords and are
 * written in blocks of 120. ReopenDriveTable writes the remainder before switching to the
 * read-write handle that SeekTableRecord, ReadTableRecord and WriteTableRecord use. Every I/O
 * result goes through CheckIo except in CloseDriveTable, which also deletes the file.
 */
#include "drivetable/table_file.h"

#include <algorithm>

#include "platform/run_error.h"

namespace qvr {

std::array<uint8_t, DriveTableRecord::kBytes> DriveTableRecord::ToBytes() const {
  // The array is zero-filled first, so any byte not covered by the path or the mark is zero.
  std::array<uint8_t, kBytes> bytes{};
  std::copy(Path.bytes.begin(), Path.bytes.end(), bytes.begin());
  bytes[kBytes - 1] = Marked;
  return bytes;
}

DriveTableRecord DriveTableRecord::FromBytes(const std::array<uint8_t, kBytes>& bytes) {
  DriveTableRecord record;
  std::copy_n(bytes.begin(), record.Path.bytes.size(), record.Path.bytes.begin());
  record.Marked = bytes[kBytes - 1];
  return record;
}

void CreateDriveTable(DriveTableBuilder& builder) {
  Dos& dos = builder.app.machine.dos;
  // The full path is kept, so CloseDriveTable deletes the file where it was made even after the
  // current directory changes.
  builder.TablePath = dos.CurrentPath() + kDriveTableName;
  CheckIo(dos.Create(builder.TablePath, builder.TableHandle));
  // A failed Create never gets here, so TableOpen stays false.
  builder.TableOpen = true;
}

namespace {

// A record written alone costs a system call; the scan appends one per directory.
constexpr size_t kAppendBlockRecords = 120;

void WriteWhole(DriveTableBuilder& builder, const uint8_t* bytes, size_t count) {
  size_t written = 0;
  CheckIo(builder.app.machine.dos.Write(builder.TableHandle, bytes, count, written));
  // Records that do not fit whole ran out of disk space.
  if (written != count) CheckIo(kDiskWriteError);
}

}  // namespace

void AppendTableRecord(DriveTableBuilder& builder) {
  std::array<uint8_t, DriveTableRecord::kBytes> bytes = builder.CurrentRecord.ToBytes();
  builder.AppendedRecords.insert(builder.AppendedRecords.end(), bytes.begin(), bytes.end());
  // 120 records of 34 bytes make 4080 bytes per write. With 250 appends, two blocks are written
  // here and the last 10 records go out with ReopenDriveTable.
  if (builder.AppendedRecords.size() >= kAppendBlockRecords * DriveTableRecord::kBytes)
    FlushTableRecords(builder);
}

void FlushTableRecords(DriveTableBuilder& builder) {
  if (builder.AppendedRecords.empty()) return;
  WriteWhole(builder, builder.AppendedRecords.data(), builder.AppendedRecords.size());
  builder.AppendedRecords.clear();
}

void ReopenDriveTable(DriveTableBuilder& builder) {
  Dos& dos = builder.app.machine.dos;
  FlushTableRecords(builder);
  // TableOpen is cleared before Close, so a failing close does not leave CloseDriveTable closing
  // the handle again.
  builder.TableOpen = false;
  CheckIo(dos.Close(builder.TableHandle));
  CheckIo(dos.Open(builder.TablePath, OpenMode::kReadWrite, builder.TableHandle));
  builder.TableOpen = true;
}

void SeekTableRecord(DriveTableBuilder& builder, int entry) {
  // Records are numbered from 1, so entry 2 starts at byte 34. The offset is computed in 64 bits.
  CheckIo(builder.app.machine.dos.Seek(builder.TableHandle,
                                    int64_t{entry - 1} * DriveTableRecord::kBytes));
}

void ReadTableRecord(DriveTableBuilder& builder) {
  std::array<uint8_t, DriveTableRecord::kBytes> bytes{};
  size_t got = 0;
  CheckIo(builder.app.machine.dos.Read(builder.TableHandle, bytes.data(), bytes.size(), got));
  // A record file read where no whole record stands is a read past its end.
  if (got != bytes.size()) CheckIo(kReadPastEof);
  builder.CurrentRecord = DriveTableRecord::FromBytes(bytes);
}

void WriteTableRecord(DriveTableBuilder& builder) {
  std::array<uint8_t, DriveTableRecord::kBytes> bytes = builder.CurrentRecord.ToBytes();
  WriteWhole(builder, bytes.data(), bytes.size());
}

void CloseDriveTable(DriveTableBuilder& builder) {
  Dos& dos = builder.app.machine.dos;
  // Neither the close nor the delete result is checked.
  if (builder.TableOpen) dos.Close(builder.TableHandle);
  builder.TableOpen = false;
  // The file goes, and with it what was still to be written to it.
  builder.AppendedRecords.clear();
  // An empty TablePath means no table was created or it is already deleted, so a second call does
  // nothing.
  if (!builder.TablePath.empty()) dos.Delete(builder.TablePath);
  builder.TablePath.clear();
}

}  // namespace qvr
