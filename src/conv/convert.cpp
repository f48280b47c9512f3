#include "conv/convert.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "conv/block_writer.h"
#include "conv/temporary_file.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/run_on_machine.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

constexpr const char* kOldPath = "C:\\SUPP\\QVR.P";
constexpr const char* kNewPath = "C:\\SUPP\\QVRHST.FON";
constexpr size_t kOldSize = sizeof(OldDirectoryEntry);
constexpr size_t kNewSize = sizeof(DirectoryEntry);
// Entries per block: a few hundred kilobytes per read and per write, few enough that the
// blocks stay in the processor's cache between reading, converting and writing.
constexpr size_t kBlockRecords = 4096;

/// The converter's open files for one run: the old directory under a DOS handle, the new one
/// as a temporary file until it is complete. Closes what is still open when the run ends
/// early; the temporary file then goes.
struct ConvertFiles {
  explicit ConvertFiles(Dos& run_dos) : dos(run_dos) {}
  ~ConvertFiles() {
    if (old_handle >= 0) dos.Close(old_handle);
  }

  Dos& dos;
  int old_handle = -1;
  TemporaryFile temp;
};

// False when an existing SUPP\QVRHST.FON could not be truncated on DOS: read-only or a
// directory. A name DOS does not see (a link leading off the drive) counts as free, since
// the rename replaces the entry and never writes through it.
bool NewDirectoryReplaceable(Dos& dos) {
  int handle = -1;
  int error = dos.Open(kNewPath, OpenMode::kReadWrite, handle);
  if (error == kDosOk) dos.Close(handle);
  return error == kDosOk || error == kFileNotFound;
}

void ReadFully(Dos& dos, int handle, void* buffer, size_t count) {
  size_t got = 0;
  CheckIo(dos.Read(handle, buffer, count, got));
  // The file grew shorter while being read: a read past its end.
  if (got != count) throw RunError(kReadPastEof);
}

// The buffers of one block: old records read, new records converted.
struct BlockBuffers {
  std::vector<OldDirectoryEntry> old = std::vector<OldDirectoryEntry>(kBlockRecords);
  std::vector<DirectoryEntry> converted = std::vector<DirectoryEntry>(kBlockRecords);
};

// Converts every record of the old file into the temporary file, a block at a time. The
// sets of buffers take turns: while this thread reads a block and converts its first half,
// the writer converts the second halves of the blocks before and writes them.
void ConvertRecords(ConvertFiles& files, uint64_t record_count) {
  files.temp.PlaceMark(record_count * kNewSize);
  BlockBuffers buffers[BlockWriter::kDepth];  // made before the writer, so that they outlive its last block
  BlockWriter writer(files.temp.Descriptor(), files.dos.Files());
  for (uint64_t done = 0, turn = 0; done < record_count; turn = (turn + 1) % BlockWriter::kDepth) {
    size_t records = static_cast<size_t>(std::min<uint64_t>(record_count - done, kBlockRecords));
    BlockBuffers& block = buffers[turn];
    ReadFully(files.dos, files.old_handle, block.old.data(), records * kOldSize);
    size_t here = records / 2;
    ConvertEntries(block.old.data(), here, block.converted.data());
    writer.Write({reinterpret_cast<const uint8_t*>(block.converted.data()), records * kNewSize,
                  done * kNewSize, block.old.data() + here, records - here,
                  block.converted.data() + here});
    done += records;
  }
  writer.Finish();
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
  if (!files.temp.Open(files.dos)) ReportError(output, 2);
  return static_cast<uint64_t>(size) / kOldSize;
}

void CloseFiles(ConvertFiles& files, uint64_t record_count) {
  CheckIo(files.dos.Close(std::exchange(files.old_handle, -1)));
  // Looked up only now, so that the rename replaces whatever entry DOS sees under the name,
  // in its own case.
  std::string new_path;
  CheckIo(files.dos.NativePath(kNewPath, new_path));
  files.temp.Commit(record_count * kNewSize, new_path);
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
  CloseFiles(files, record_count);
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
