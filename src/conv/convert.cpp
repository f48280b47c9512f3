#include "conv/convert.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/run_on_machine.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

constexpr const char* kOldPath = "C:\\SUPP\\QVR.P";
constexpr const char* kNewPath = "C:\\SUPP\\QVRHST.FON";
// The new directory is written under a name beside the old one and renamed over it once
// complete, so that a failure midway leaves an existing SUPP\QVRHST.FON as it was. The
// first of these extensions that nothing in SUPP holds yet is taken.
constexpr const char* kTempBase = "C:\\SUPP\\QVRHST.";
constexpr int kTempNames = 100;
constexpr size_t kOldSize = sizeof(OldDirectoryEntry);
constexpr size_t kNewSize = sizeof(DirectoryEntry);
// Records moved per read and write: a few hundred kilobytes per system call.
constexpr size_t kChunkRecords = 4096;

/// The converter's open files for one run: the old directory under a DOS handle, the
/// temporary file as a machine file. Closes what is still open when the run ends early, and
/// removes the temporary file this run created unless it became the new directory.
struct ConvertFiles {
  explicit ConvertFiles(Dos& run_dos) : dos(run_dos) {}

  Dos& dos;
  int old_handle = -1;
  int temp_fd = -1;
  std::string temp_path;  ///< machine path of the file this run created; empty before
  bool renamed = false;

  ~ConvertFiles() {
    if (old_handle >= 0) dos.Close(old_handle);
    if (temp_fd >= 0) ::close(temp_fd);
    if (!temp_path.empty() && !renamed) ::unlink(temp_path.c_str());
  }
};

// The run-time error for a failed machine call, from its errno.
[[noreturn]] void ThrowHostError(SourceLocation loc = SourceLocation::Current()) {
  throw RunError(DosErrorFromErrno(errno), loc);
}

// False when an existing SUPP\QVRHST.FON could not be truncated on DOS: read-only or a
// directory. A name DOS does not see (a link leading off the drive) counts as free, since
// the rename replaces the entry and never writes through it.
bool NewDirectoryReplaceable(Dos& dos) {
  int handle = -1;
  int error = dos.Open(kNewPath, OpenMode::kReadWrite, handle);
  if (error == kDosOk) dos.Close(handle);
  return error == kDosOk || error == kFileNotFound;
}

std::string TempExtension(int attempt) {
  if (attempt == 0) return "$$$";
  return "$" + std::string(1, static_cast<char>('0' + attempt / 10)) +
         static_cast<char>('0' + attempt % 10);
}

// Creates the temporary file under a name that does not exist yet in any case, so that no
// file of the user's is truncated or removed and no link is written through. Returns the
// descriptor, or -1.
int CreateTempFile(Dos& dos, std::string& native_path) {
  for (int attempt = 0; attempt < kTempNames; ++attempt) {
    std::string path;
    if (dos.NativePath(kTempBase + TempExtension(attempt), path) != kDosOk) return -1;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      native_path = path;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void ReadFully(Dos& dos, int handle, uint8_t* buffer, size_t count) {
  size_t got = 0;
  CheckIo(dos.Read(handle, buffer, count, got));
  // The file grew shorter while being read: a read past its end.
  if (got != count) throw RunError(kReadPastEof);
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
    ReadFully(files.dos, files.old_handle, old_chunk.data(), records * kOldSize);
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
uint64_t OpenFiles(ConvertOutput& output, ConvertFiles& files) {
  if (files.dos.Open(kOldPath, OpenMode::kReadWrite, files.old_handle) != kDosOk) {
    files.old_handle = -1;
    ReportError(output, 1);
  }
  int64_t size = 0;
  CheckIo(files.dos.FileSize(files.old_handle, size));
  if (static_cast<uint64_t>(size) % kOldSize != 0) ReportError(output, 3);
  if (!NewDirectoryReplaceable(files.dos)) ReportError(output, 2);
  files.temp_fd = CreateTempFile(files.dos, files.temp_path);
  if (files.temp_fd < 0) ReportError(output, 2);
  return static_cast<uint64_t>(size) / kOldSize;
}

void CloseFiles(ConvertFiles& files) {
  CheckIo(files.dos.Close(std::exchange(files.old_handle, -1)));
  if (::close(std::exchange(files.temp_fd, -1)) != 0) ThrowHostError();
  // Looked up only now, so that the rename replaces whatever entry DOS sees under the name,
  // in its own case.
  std::string new_path;
  CheckIo(files.dos.NativePath(kNewPath, new_path));
  if (::rename(files.temp_path.c_str(), new_path.c_str()) != 0) ThrowHostError();
  files.renamed = true;
}

// Writes a message to standard output and to the console, where a line end is CR LF.
void WriteMessage(ConvertOutput& output, const std::string& text) {
  output.out << text;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    output.console.WriteLn(text.substr(start, end - start));
  }
  output.console.Write(text.substr(start));
}

void WriteSummary(ConvertOutput& output, uint64_t pages) {
  WriteMessage(output, " Done!\n\n");
  WriteMessage(output, "Your new SUPP\\QVRHST.FON has been created and contains " +
                           std::to_string(pages) + " pages.\n\n");
  WriteMessage(output, "You may want to save your old SUPP\\QVR.P phone directory just in case!\n\n");
  // Messages that could not be written make the run a failure, as a failed console write
  // was one on DOS.
  output.out.flush();
  if (!output.out) throw RunError(kDiskWriteError);
}

}  // namespace

void ReportError(ConvertOutput& output, int code) {
  WriteMessage(output, "\nERROR: ");
  if (code == 1) WriteMessage(output, "Cannot open SUPP\\QVR.P");
  if (code == 2) WriteMessage(output, "Cannot create SUPP\\QVRHST.FON");
  if (code == 3) {
    WriteMessage(output, "SUPP\\QVR.P is damaged: its size is not a multiple of 81 bytes");
  }
  WriteMessage(output, "\n");
  output.out.flush();
  throw ProgramExit{code};
}

void ConvertDirectory(Dos& dos, ConvertOutput& output) {
  output.console.SetAttr(0x07);
  WriteMessage(output, "QVR v8.8 to QVR HST v1.xx Dialing Directory Conversion Utility\n");
  WriteMessage(output, "Copyright (C) 1993 Basalt Ridge Software. All rights reserved.\n");
  ConvertFiles files{dos};
  // The count is wider than DOS's 16 bits so that a directory of more than 65535 entries
  // still reports its true page count.
  uint64_t record_count = OpenFiles(output, files);
  WriteMessage(output, "Working. . .");
  output.out.flush();
  ConvertRecords(files, record_count);
  CloseFiles(files);
  WriteSummary(output, PageCount(record_count));
}

int RunConvertDirectory(const Options& options, std::ostream& out) {
  // The converter reads no keys and has no dialogue: the terminal is never taken over.
  Options headless = options;
  headless.headless = true;
  return RunOnMachine(headless, [&out](Machine& machine) {
    ConvertOutput output{out, machine.console};
    ConvertDirectory(machine.dos, output);
    return 0;
  });
}

}  // namespace qvr
