#include "conv/convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <ostream>
#include <vector>

#include "common/dos.h"
#include "common/run_error.h"

namespace qvr {
namespace {

constexpr const char* kOldPath = "SUPP/QVR.P";
constexpr const char* kNewPath = "SUPP/QVRHST.FON";
// The new directory is written under this name beside the old one and renamed over it once
// complete, so that a failure midway leaves an existing SUPP\QVRHST.FON as it was.
constexpr const char* kTempPath = "SUPP/QVRHST.$$$";
constexpr size_t kOldSize = sizeof(OldDirectoryEntry);
constexpr size_t kNewSize = sizeof(DirectoryEntry);
// Records moved per read and write: a few hundred kilobytes per system call.
constexpr size_t kChunkRecords = 4096;

/// The converter's open files for one run. Closes what is still open when the run ends
/// early, and removes an unfinished temporary file.
struct ConvertFiles {
  int old_fd = -1;
  int temp_fd = -1;
  bool temp_created = false;
  bool renamed = false;

  ~ConvertFiles() {
    if (old_fd >= 0) ::close(old_fd);
    if (temp_fd >= 0) ::close(temp_fd);
    if (temp_created && !renamed) ::unlink(kTempPath);
  }
};

// The run-time error for a failed host call, from its errno.
[[noreturn]] void ThrowHostError(std::source_location loc = std::source_location::current()) {
  throw RunError(DosErrorFromErrno(errno), loc);
}

// DOS cannot open a read-only file for reading and writing; on the host that must hold
// even for root, so the permission bits are checked as well.
bool IsWritableFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0;
}

int OpenOldDirectory() {
  struct stat info {};
  if (::stat(kOldPath, &info) != 0 || !IsWritableFile(info)) return -1;
  return ::open(kOldPath, O_RDWR);
}

// False when an existing SUPP\QVRHST.FON could not be truncated on DOS: read-only or a
// directory.
bool NewDirectoryReplaceable() {
  struct stat info {};
  if (::stat(kNewPath, &info) != 0) return errno == ENOENT;
  return IsWritableFile(info);
}

std::string FieldText(const char* chars, size_t width) { return std::string(chars, width); }

// A trimmed text into a field whose bytes behind the text are blanks.
template <int N>
void SetBlankFilled(PString<N>& field, const std::string& text) {
  field.bytes.fill(' ');
  field.SetText(text);
}

void ReadFully(int fd, uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t got = ::read(fd, buffer + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowHostError();
    // The file grew shorter while being read: a read past its end.
    if (got == 0) throw RunError(kReadPastEof);
    done += static_cast<size_t>(got);
  }
}

void WriteFully(int fd, const uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t put = ::write(fd, buffer + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowHostError();
    if (put == 0) throw RunError(kDiskWriteError);
    done += static_cast<size_t>(put);
  }
}

// Converts every record of the old file into the temporary file, a chunk at a time.
void ConvertRecords(ConvertFiles& files, uint64_t record_count) {
  std::vector<uint8_t> old_chunk(kChunkRecords * kOldSize);
  std::vector<uint8_t> new_chunk(kChunkRecords * kNewSize);
  uint64_t left = record_count;
  while (left > 0) {
    size_t records = static_cast<size_t>(std::min<uint64_t>(left, kChunkRecords));
    ReadFully(files.old_fd, old_chunk.data(), records * kOldSize);
    for (size_t i = 0; i < records; ++i) {
      OldDirectoryEntry old;
      std::memcpy(&old, old_chunk.data() + i * kOldSize, kOldSize);
      DirectoryEntry entry = ConvertEntry(old);
      std::memcpy(new_chunk.data() + i * kNewSize, &entry, kNewSize);
    }
    WriteFully(files.temp_fd, new_chunk.data(), records * kNewSize);
    left -= records;
  }
}

// Opens both files; the old one's size must be whole records. Returns the record count.
uint64_t OpenFiles(std::ostream& out, ConvertFiles& files) {
  files.old_fd = OpenOldDirectory();
  if (files.old_fd < 0) ReportError(out, 1);
  struct stat info {};
  if (::fstat(files.old_fd, &info) != 0) ThrowHostError();
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size % kOldSize != 0) ReportError(out, 3);
  if (!NewDirectoryReplaceable()) ReportError(out, 2);
  files.temp_fd = ::open(kTempPath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (files.temp_fd < 0) ReportError(out, 2);
  files.temp_created = true;
  return size / kOldSize;
}

void CloseFiles(ConvertFiles& files) {
  int old_fd = std::exchange(files.old_fd, -1);
  if (::close(old_fd) != 0) ThrowHostError();
  int temp_fd = std::exchange(files.temp_fd, -1);
  if (::close(temp_fd) != 0) ThrowHostError();
  if (::rename(kTempPath, kNewPath) != 0) ThrowHostError();
  files.renamed = true;
}

void WriteSummary(std::ostream& out, uint64_t pages) {
  out << " Done!\n\n";
  out << "Your new SUPP\\QVRHST.FON has been created and contains " << pages << " pages.\n\n";
  out << "You may want to save your old SUPP\\QVR.P phone directory just in case!\n\n";
  out.flush();
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool ParseNumber(const std::string& text, int32_t& value) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }
  if (pos == text.size()) return false;
  // Past this limit the magnitude is outside the signed 32-bit range whatever its sign.
  constexpr uint64_t kLimit = uint64_t{1} << 31;
  uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    int digit = c >= '0' && c <= '9'                   ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f'   ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                                       : -1;
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) return false;
  }
  if (!negative && magnitude == kLimit) return false;
  int64_t signed_value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  value = static_cast<int32_t>(signed_value);
  return true;
}

DirectoryEntry ConvertEntry(const OldDirectoryEntry& old) {
  DirectoryEntry entry{};
  SetBlankFilled(entry.TextA, TrimBlanks(FieldText(old.TextA.data(), old.TextA.size())));
  SetBlankFilled(entry.TextB, TrimBlanks(FieldText(old.TextB.data(), old.TextB.size())));
  SetBlankFilled(entry.TextG, FieldText(old.TextG.data(), old.TextG.size()));
  SetBlankFilled(entry.Empty8, "");
  int32_t number_c = 0;
  if (!ParseNumber(TrimBlanks(FieldText(old.TextC.data(), old.TextC.size())), number_c)) {
    number_c = 0;
  }
  entry.NumberC = {static_cast<uint8_t>(number_c), static_cast<uint8_t>(number_c >> 8)};
  entry.CharD = static_cast<uint8_t>(old.CharD);
  // Digit characters become their values; anything else wraps modulo 256 (a blank gives 240).
  entry.DigitE = static_cast<uint8_t>(old.DigitE - '0');
  entry.DigitF = static_cast<uint8_t>(old.DigitF - '0');
  entry.DigitI = static_cast<uint8_t>(old.DigitI - '0');
  int32_t number_h = 0;
  entry.NumberH = ParseNumber(TrimBlanks(FieldText(old.TextH.data(), old.TextH.size())), number_h)
                      ? static_cast<uint8_t>(number_h)
                      : 2;
  return entry;
}

uint64_t PageCount(uint64_t records) {
  return records / EntriesPerPage + (records % EntriesPerPage != 0 ? 1 : 0);
}

void ReportError(std::ostream& out, int code) {
  out << "\nERROR: ";
  if (code == 1) out << "Cannot open SUPP\\QVR.P";
  if (code == 2) out << "Cannot create SUPP\\QVRHST.FON";
  if (code == 3) out << "SUPP\\QVR.P is damaged: its size is not a multiple of 81 bytes";
  out << "\n";
  out.flush();
  throw ProgramExit{code};
}

void ConvertDirectory(std::ostream& out) {
  out << "QVR v8.8 to QVR HST v1.xx Dialing Directory Conversion Utility\n";
  out << "Copyright (C) 1993 Basalt Ridge Software. All rights reserved.\n";
  ConvertFiles files;
  // The count is wider than DOS's 16 bits so that a directory of more than 65535 entries
  // still reports its true page count.
  uint64_t record_count = OpenFiles(out, files);
  out << "Working. . .";
  out.flush();
  ConvertRecords(files, record_count);
  CloseFiles(files);
  WriteSummary(out, PageCount(record_count));
}

int RunConvertDirectory(std::ostream& out, std::ostream& err) {
  try {
    ConvertDirectory(out);
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const RunError& error) {
    out.flush();
    err << error.ReportLine() << "\n";
    return error.code;
  } catch (const std::bad_alloc&) {
    out.flush();
    err << RunError(kHeapOverflow).ReportLine() << "\n";
    return kHeapOverflow;
  }
}

}  // namespace qvr
