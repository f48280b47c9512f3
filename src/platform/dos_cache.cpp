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

void Forget(const DosState& state, const std::string& native_dir) {
  auto kept = state.directory_cache.find(native_dir);
  if (kept == state.directory_cache.end()) return;
  int watch = kept->second.watch;
  state.directory_cache.erase(kept);
  if (watch < 0) return;
  UnwatchHostDirectory(state, watch);
  // One directory reached by two paths has one watch: it went with either.
  std::erase_if(state.directory_cache, [watch](const auto& other) {
    return other.second.watch == watch;
  });
}

// When too many directories are kept, those not used lately go: all but the last half of
// the limit, so that this happens once in that many new directories.
void Trim(const DosState& state) {
  auto& cache = state.directory_cache;
  if (cache.size() <= kCachedDirectories) return;
  uint64_t recent = state.directory_uses - kCachedDirectories / 2;
  std::vector<std::string> old;
  for (const auto& [native_dir, kept] : cache)
    if (kept.last_use <= recent) old.push_back(native_dir);
  for (const std::string& native_dir : old) Forget(state, native_dir);
}

void Store(const DosState& state, const std::string& native_dir, const DirectoryStamp& stamp,
           int watch, const std::vector<DosEntry>& entries) {
  CachedDirectory& kept = state.directory_cache[native_dir];
  kept.stamp = stamp;
  kept.entries = entries;
  std::sort(kept.entries.begin(), kept.entries.end(), ByDosName);
  kept.last_use = ++state.directory_uses;
  kept.watch = watch;
  Trim(state);
}

// A watched directory is unchanged while its watch reports nothing, which is checked once
// for all before each path; any other one while its stamp stays.
bool StillValid(const CachedDirectory& kept, const std::string& native_dir) {
  if (kept.watch >= 0) return true;
  DirectoryStamp stamp;
  bool settled = false;
  return StampHostDirectory(native_dir, stamp, settled) == 0 && stamp == kept.stamp;
}

}  // namespace

void KeepDirectory(const DosState& state, const std::string& native_dir,
                   const DirectoryStamp& stamp, bool settled,
                   const std::vector<DosEntry>& entries) {
  // A change in the same step of the machine's clock as the stamp would not show in it.
  if (!settled) return;
  Forget(state, native_dir);
  // The watch reports changes from now on; one made since the directory was read shows in
  // its stamp.
  int watch = WatchHostDirectory(state, native_dir);
  DirectoryStamp now;
  bool now_settled = false;
  if (watch >= 0 && (StampHostDirectory(native_dir, now, now_settled) != 0 || !(now == stamp))) {
    UnwatchHostDirectory(state, watch);
    return;
  }
  Store(state, native_dir, stamp, watch, entries);
}

void ForgetChangedDirectories(const DosState& state) {
  if (WatchedDirectoriesChanged(state)) ForgetDirectories(state);
}

void ForgetDirectories(const DosState& state) {
  state.directory_cache.clear();
  CloseDirectoryWatches(state);
}

bool FindDosEntry(const DosState& state, const std::string& root, const std::string& native_dir,
                  const std::string& name, DosEntry& found) {
  auto kept = state.directory_cache.find(native_dir);
  if (kept != state.directory_cache.end() && StillValid(kept->second, native_dir)) {
    kept->second.last_use = ++state.directory_uses;
    const DosEntry* entry = FindKeptByName(kept->second.entries, name);
    if (entry) found = *entry;
    return entry != nullptr;
  }
  // Watched before it is read, a directory is kept however lately it changed.
  Forget(state, native_dir);
  int watch = WatchHostDirectory(state, native_dir);
  DirectoryStamp stamp;
  bool settled = false;
  bool stamped = StampHostDirectory(native_dir, stamp, settled) == 0;
  std::vector<DosEntry> entries;
  if (ReadDosDirectory(root, native_dir, entries) != 0) {
    if (watch >= 0) UnwatchHostDirectory(state, watch);
    return false;
  }
  if (watch >= 0 || (stamped && settled)) Store(state, native_dir, stamp, watch, entries);
  const DosEntry* entry = FindByName(entries, name);
  if (entry) found = *entry;
  return entry != nullptr;
}

}  // namespace qvr
