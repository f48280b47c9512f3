// A program file from outside bytes, read for its settings block: the marker found in the
// window, the block taken into the settings and written back, qvrtool's settings printer and
// the demo's stand-in report, and the installer's read and write of both blocks on a drive
// of its own.
//
// The first input byte steers: bits 0-1 the file's name (QVRHST.EXE, QVRFER.COM, another
// name), bit 2 whether the rest is placed at the window of the main program (bit 3: of the
// transfer driver) behind filler, so that short inputs reach the block. The rest is the file.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "app/app.h"
#include "formats/settings_layout.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_time.h"
#include "platform/run_error.h"
#include "settings/settings_blocks.h"
#include "tool/tool_settings.h"
#include "tool/tool_stand_in.h"

namespace qvr::fuzz {
namespace {

namespace fs = std::filesystem;

struct ProgramFile {
  std::string name;
  std::string bytes;
};

ProgramFile MakeFile(const std::string& input) {
  if (input.empty()) return {"QVRHST.EXE", ""};
  static const char* const kNames[] = {"QVRHST.EXE", "QVRFER.COM", "PROGRAM.BIN", "QVRHST.EXE"};
  const uint8_t steer = static_cast<uint8_t>(input[0]);
  ProgramFile file{kNames[steer & 3], input.substr(1)};
  if (steer & 4) {
    const int64_t start = steer & 8 ? kDriverFile.window_start : kHostFile.window_start;
    file.bytes.insert(0, static_cast<size_t>(start), 'Z');
  }
  return file;
}

// Where a layout's block lies in the file, as the installer finds it; npos for none.
size_t BlockAt(const std::string& bytes, const SettingsFileLayout& layout) {
  const size_t start = static_cast<size_t>(layout.window_start);
  if (bytes.size() <= start) return std::string::npos;
  const size_t count = std::min<size_t>(kWindowLength, bytes.size() - start);
  const int marker_end = FindMarker(reinterpret_cast<const uint8_t*>(bytes.data()) + start, count);
  if (marker_end < 0 || static_cast<size_t>(marker_end + layout.block_length) > count)
    return std::string::npos;
  return start + static_cast<size_t>(marker_end);
}

// Reads a block, writes it back and reads that again: what the installer writes must read
// back as the settings it wrote.
template <class Settings, class Get, class Put>
void RoundTrip(BlockStore& store, const SettingsFileLayout& layout, Get get, Put put) {
  Settings settings;
  const int first = store.BlockIndex;
  get(store, settings);
  Check(store.BlockIndex - first == layout.block_length, "the reader takes the whole block");
  BlockStore written, rewritten;
  put(written, settings);
  Settings again;
  written.BlockIndex = 1;
  get(written, again);
  put(rewritten, again);
  Check(std::equal(written.BlockBuffer.begin(), written.BlockBuffer.begin() + layout.block_length,
                   rewritten.BlockBuffer.begin()),
        "a written block reads back as the settings written");
}

// The block behind the marker, taken into the settings and written back.
void ReadBlock(const std::string& bytes, const SettingsFileLayout& layout) {
  const size_t at = BlockAt(bytes, layout);
  if (at == std::string::npos) return;
  Check(at >= 3 && bytes.compare(at - 3, 3, "-->") == 0, "the block follows the marker");
  BlockStore store;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), layout.block_length,
              store.BlockBuffer.begin());
  if (&layout == &kHostFile)
    RoundTrip<HostSettings>(store, layout, GetHostBlock, PutHostBlock);
  else
    RoundTrip<DriverSettings>(store, layout, GetDriverBlock, PutDriverBlock);
}

void PrintSettings(const ProgramFile& file) {
  const std::string path = FreshDir("print") + "/" + file.name;
  WriteFile(path, file.bytes);
  NullStream out, err;
  SettingsCommand({path}, out, err);
  StandInReport({path, "/p"}, out, err);
}

uint32_t DosStamp(const std::string& path) {
  struct stat info {};
  Check(stat(path.c_str(), &info) == 0, "a program file is there");
  return DosTimeFromHost(info.st_mtime);
}

// A program file after its block may have been written: the same size, the same bytes
// outside its block, and after a write that ended well the same DOS time stamp.
void CheckInPlace(const std::string& path, const std::string& before, uint32_t stamp_before,
                  const SettingsFileLayout& layout, bool done) {
  const std::string after = ReadFile(path);
  Check(after.size() == before.size(), "a program file keeps its size");
  const size_t at = BlockAt(before, layout);
  const size_t end = at == std::string::npos ? 0 : at + static_cast<size_t>(layout.block_length);
  if (at == std::string::npos) {
    Check(after == before, "a file without a block is not written");
  } else {
    Check(after.compare(0, at, before, 0, at) == 0, "nothing before the block changes");
    Check(after.compare(end, std::string::npos, before, end) == 0, "nothing after it changes");
  }
  if (done) Check(DosStamp(path) == stamp_before, "a program file keeps its stamp");
}

// The file as both programs of an installation: their blocks read, then written back in
// place.
void ReadAndWriteBlocks(const ProgramFile& file) {
  const std::string root = FreshDir("drive");
  for (const char* name : {kHostFile.name, kDriverFile.name})
    WriteFile(root + "/" + name, file.bytes);
  const uint32_t host_stamp = DosStamp(root + "/" + kHostFile.name);
  const uint32_t driver_stamp = DosStamp(root + "/" + kDriverFile.name);
  HeadlessMachine host;
  Check(host.machine.dos.Configure({{{'C', root}}, 0, ""}).empty(), "the drive maps");
  App app(host.machine);
  app.install.InstallDir = "C:\\";
  app.shell.NulPad = std::string(70, '\0');
  bool done = false;
  try {
    ReadSettingsBlocks(app, "");
    WriteSettingsBlocks(app, "");
    done = true;
  } catch (const ProgramExit&) {
  } catch (const RunError&) {
  }
  CheckInPlace(root + "/" + kHostFile.name, file.bytes, host_stamp, kHostFile, done);
  CheckInPlace(root + "/" + kDriverFile.name, file.bytes, driver_stamp, kDriverFile, done);
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const ProgramFile file = MakeFile(AsText(data, size));
  ReadBlock(file.bytes, qvr::kHostFile);
  ReadBlock(file.bytes, qvr::kDriverFile);
  PrintSettings(file);
  ReadAndWriteBlocks(file);
  return 0;
}
