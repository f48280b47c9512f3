// The directory cache of the DOS file services: names looked up in paths without reading
// every directory on the way each time.
#include <algorithm>

#include "platform/dos_state.h"

namespace qvr {
namespace {

bool ByDosName(const DosEntry& a, const DosEntry& b) { return a.dos_name < b.dos_name; }

const DosEntry* FindByName(const std::vector<DosEntry>& entries, const std::string& name) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const DosEntry& entry) { return entry.dos_name == name; });
  return it == entries.end() ? nullptr : &*it;
}

// Kept entries stand in the order of their DOS names, which is all a lookup needs.
const DosEntry* FindKeptByName(const std::vector<DosEntry>& entries, const std::string& name) {
  auto it = std::lower_bound(entries.begin(), entries.end(), name,
                             [](const DosEntry& entry, const std::string& key) {
                               return entry.dos_name < key;
                             });
  return it != entries.end() && it->dos_name == name ? &*it : nullptr;
}

// When too many directories are kept, those not used lately go: all but the last half of
// the limit, so that this happens once in that many new directories.
void Trim(const DosState& state) {
  auto& cache = state.directory_cache;
  if (cache.size() <= kCachedDirectories) return;
  uint64_t recent = state.directory_uses - kCachedDirectories / 2;
  std::erase_if(cache, [recent](const auto& kept) { return kept.second.last_use <= recent; });
}

}  // namespace

void KeepDirectory(const DosState& state, const std::string& native_dir,
                   const DirectoryStamp& stamp, const std::vector<DosEntry>& entries) {
  CachedDirectory& kept = state.directory_cache[native_dir];
  kept.stamp = stamp;
  kept.entries = entries;
  std::sort(kept.entries.begin(), kept.entries.end(), ByDosName);
  kept.last_use = ++state.directory_uses;
  Trim(state);
}

bool FindDosEntry(const DosState& state, const std::string& root, const std::string& native_dir,
                  const std::string& name, DosEntry& found) {
  DirectoryStamp stamp;
  bool settled = false;
  bool stamped = StampHostDirectory(native_dir, stamp, settled) == 0;
  auto kept = state.directory_cache.find(native_dir);
  if (stamped && kept != state.directory_cache.end() && kept->second.stamp == stamp) {
    kept->second.last_use = ++state.directory_uses;
    const DosEntry* entry = FindKeptByName(kept->second.entries, name);
    if (entry) found = *entry;
    return entry != nullptr;
  }
  std::vector<DosEntry> entries;
  if (ReadDosDirectory(root, native_dir, entries) != 0) return false;
  if (stamped && settled) KeepDirectory(state, native_dir, stamp, entries);
  const DosEntry* entry = FindByName(entries, name);
  if (entry) found = *entry;
  return entry != nullptr;
}

}  // namespace qvr
