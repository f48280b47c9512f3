#pragma once

namespace qvr {

/// DOS error numbers, and the run time's own I/O error numbers (100 and up).
enum DosError : int {
  kDosOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInvalidDrive = 15,
  kRemoveCurrentDir = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kReadPastEof = 100,
  kDiskWriteError = 101,
  kFileNotOpen = 103,
  kHeapOverflow = 203,
};

}  // namespace qvr
