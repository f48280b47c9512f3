#pragma once
#include "drivetable/drive_table_builder.h"

namespace qvr {

// The table file QVRDRV.TBL as a file of 34-byte records, numbered from 1. Every failure
// but those of closing and deleting ends the program with the run-time error report.

/// Creates the table file afresh in the current directory (an existing one is emptied) and
/// keeps it open; TableOpen is then true.
void CreateDriveTable(DriveTableBuilder& builder);
/// Adds CurrentRecord behind the records appended so far. Appended records reach the file in
/// blocks, all of them before the table is reopened.
void AppendTableRecord(DriveTableBuilder& builder);
/// Writes the appended records that have not reached the file yet.
void FlushTableRecords(DriveTableBuilder& builder);
/// Writes what was appended, closes the table file and opens it again for reading and
/// writing.
void ReopenDriveTable(DriveTableBuilder& builder);
/// Moves to the record numbered `entry`.
void SeekTableRecord(DriveTableBuilder& builder, int entry);
/// Reads the record at the file position into CurrentRecord (error 100 when there is none)
/// and moves on to the next.
void ReadTableRecord(DriveTableBuilder& builder);
/// Writes CurrentRecord at the file position and moves on to the next.
void WriteTableRecord(DriveTableBuilder& builder);
/// Closes the table file when it is open and deletes it when it was created, ignoring
/// errors of both; TableOpen is then false and TablePath empty.
void CloseDriveTable(DriveTableBuilder& builder);

}  // namespace qvr
