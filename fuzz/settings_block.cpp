// A program file from outside bytes, read for its settings block: the marker found in the
// window, the block taken into the settings and put back, qvrtool's settings printer, and
// the installer's read and write of both blocks on a drive of its own.
//
// The first input byte steers: bits 0-1 the file's name (QVRHST.EXE, QVRFER.COM, another
// name), bit 2 whether the rest is placed at the window of the main program (bit 3: of the
// transfer driver) behind filler, so that short inputs reach the block. The rest is the file.
#include <algorithm>
#include <filesystem>

#include "app/app.h"
#include "formats/settings_layout.h"
#include "fuzz/fuzz_support.h"
#include "platform/run_error.h"
#include "settings/settings_blocks.h"
#include "tool/tool_settings.h"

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

// The window of one layout as the installer reads it, then the block behind the marker.
void ReadWindow(const std::string& bytes, const SettingsFileLayout& layout) {
  const size_t start = static_cast<size_t>(layout.window_start);
  if (bytes.size() <= start) return;
  BlockStore store;
  store.BytesRead = std::min<size_t>(kWindowLength, bytes.size() - start);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), store.BytesRead,
              store.BlockBuffer.begin());
  const int marker_end = FindMarker(store.BlockBuffer.data(), store.BytesRead);
  if (marker_end < 0 || static_cast<size_t>(marker_end + layout.block_length) > store.BytesRead)
    return;
  Check(marker_end >= 3 && bytes.compare(start + marker_end - 3, 3, "-->") == 0,
        "the marker is where FindMarker says");
  store.BlockIndex = marker_end + 1;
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
}

// The file as both programs of an installation: their blocks read, then written back in
// place. A program file never changes its size.
void ReadAndWriteBlocks(const ProgramFile& file) {
  const std::string root = FreshDir("drive");
  for (const char* name : {kHostFile.name, kDriverFile.name}) WriteFile(root + "/" + name, file.bytes);
  HeadlessMachine host;
  Check(host.machine.dos.Configure({{{'C', root}}, 0, ""}).empty(), "the drive maps");
  App app(host.machine);
  app.install.InstallDir = "C:\\";
  app.shell.NulPad = std::string(70, '\0');
  try {
    ReadSettingsBlocks(app, "");
    WriteSettingsBlocks(app, "");
  } catch (const ProgramExit&) {
  } catch (const RunError&) {
  }
  for (const char* name : {kHostFile.name, kDriverFile.name})
    Check(fs::file_size(root + "/" + name) == file.bytes.size(), "a program file keeps its size");
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const ProgramFile file = MakeFile(AsText(data, size));
  ReadWindow(file.bytes, qvr::kHostFile);
  ReadWindow(file.bytes, qvr::kDriverFile);
  PrintSettings(file);
  ReadAndWriteBlocks(file);
  return 0;
}
