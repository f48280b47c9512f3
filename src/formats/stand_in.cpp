#include "formats/stand_in.h"

#include <algorithm>
#include <string>

#include "formats/settings_layout.h"

namespace qvr {

namespace {

// How far into the search window the marker's label starts; any place that leaves room for
// the block behind it would do.
constexpr int kMarkerOffset = 256;

void Append(std::vector<uint8_t>& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

const SettingsFileLayout& LayoutOf(StandInKind kind) {
  return kind == StandInKind::kMainProgram ? kHostFile : kDriverFile;
}

// What a reader of the file sees first, and what tells a stand-in from a real program.
std::string Note(StandInKind kind) {
  return std::string("Stand-in for ") + LayoutOf(kind).name +
         ". It carries the settings block that the installer reads and writes.\r\n\x1A";
}

}  // namespace

std::vector<uint8_t> MakeStandInProgram(StandInKind kind, const std::string& launcher) {
  bool main_program = kind == StandInKind::kMainProgram;
  const SettingsFileLayout& file = LayoutOf(kind);

  std::vector<uint8_t> bytes;
  Append(bytes, launcher);
  Append(bytes, Note(kind));
  // The launcher is never cut; one that reaches into the window moves the marker further in.
  bytes.resize(std::max<size_t>(bytes.size(), file.window_start) + kMarkerOffset, 0);
  Append(bytes, "SETTINGS-->");

  // The defaults as a file would hold them: a path table without paths is not enabled.
  SettingsRecord defaults;
  PathTableEnabled(defaults.HostSettings) = false;
  BlockStore store;
  if (main_program) {
    PutHostBlock(store, defaults.HostSettings);
  } else {
    PutDriverBlock(store, defaults.DriverSettings);
  }
  bytes.insert(bytes.end(), store.BlockBuffer.begin(),
               store.BlockBuffer.begin() + file.block_length);
  Append(bytes, "<--SETTINGS\r\n");
  return bytes;
}

bool IsStandInProgram(StandInKind kind, std::string_view head) {
  return head.find(Note(kind)) != std::string_view::npos;
}

}  // namespace qvr
