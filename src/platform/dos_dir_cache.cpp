#include "platform/dos_dir_cache.h"

#include <algorithm>
#include <utility>

#include "platform/dos_names.h"
#include "platform/dos_state.h"

namespace qvr {
namespace {

// What a symbolic link in `dir` leads to, when it is followed: only when it stays on its
// drive, and, for a directory, when it does not lead back up to where it stands, since such
// a loop would make the tree endless. kOther when it is not followed.
FileKind LinkedKind(FileSystem& files, const std::string& root, const std::string& real_dir,
                    const std::string& link) {
  std::string target;
  FileStatus status;
  if (files.RealPath(link, target) != 0 || !IsInsideDir(root, target)) return FileKind::kOther;
  if (files.Stat(link, true, status) != 0) return FileKind::kOther;
  if (status.kind == FileKind::kDirectory && IsInsideDir(target, real_dir)) return FileKind::kOther;
  return status.kind;
}

// Gives the entries their DOS names: aliases are made in sorted order of the machine names,
// so that they are the same on every run. Entries left without a name (only a directory
// with millions of like names runs out of aliases) stay unseen.
void NameEntries(std::vector<ListedEntry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
    return a.native_name < b.native_name;
  });
  std::vector<std::string> native_names;
  native_names.reserve(entries.size());
  for (const ListedEntry& entry : entries) native_names.push_back(entry.native_name);
  std::vector<std::string> dos_names = AssignDosNames(native_names);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].dos_name = std::move(dos_names[i]);
  std::erase_if(entries, [](const ListedEntry& entry) { return entry.dos_name.empty(); });
  std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
    return a.dos_name < b.dos_name;
  });
}

// The heap block of a name too long for the string's own buffer.
size_t NameBytes(const std::string& name) {
  return name.capacity() > std::string().capacity() ? name.capacity() + 1 : 0;
}

// About what a kept listing takes: its entries and names, the key, and the nodes and
// counters around them (some 200 bytes).
size_t ListingBytes(const std::string& key, const DirListing& listing) {
  size_t bytes = 200 + NameBytes(key) + listing.entries.capacity() * sizeof(ListedEntry);
  for (const ListedEntry& entry : listing.entries) {
    bytes += NameBytes(entry.native_name) + NameBytes(entry.dos_name);
  }
  return bytes;
}

// Whether a slot's key is that of `dir` on the drive of `root`, without making the key.
bool IsKey(const std::string& key, const std::string& dir, const std::string& root) {
  return key.size() == dir.size() + 1 + root.size() && key.compare(0, dir.size(), dir) == 0 &&
         key[dir.size()] == '\0' && key.compare(dir.size() + 1, root.size(), root) == 0;
}

// The directory a key names: the part before the drive root.
std::string_view DirOfKey(const std::string& key) {
  return std::string_view(key).substr(0, key.find('\0'));
}

}  // namespace

const ListedEntry* DirListing::Find(std::string_view dos_name) const {
  auto found = std::lower_bound(
      entries.begin(), entries.end(), dos_name,
      [](const ListedEntry& entry, std::string_view name) { return entry.dos_name < name; });
  return found != entries.end() && found->dos_name == dos_name ? &*found : nullptr;
}

int DirCache::Get(const std::string& root, const std::string& dir,
                  std::shared_ptr<const DirListing>& listing, bool* was_kept) {
  // A walk down a tree looks up the same few directories, those on the way to where it
  // stands, again and again: they are among the ones used last.
  int probed = 0;
  for (auto use = uses_.begin(); use != uses_.end() && probed < kRecentProbes; ++use, ++probed) {
    if (!IsKey(**use, dir, root)) continue;
    if (was_kept) *was_kept = true;
    uses_.splice(uses_.begin(), uses_, use);
    listing = slots_.find(**use)->second.listing;
    return 0;
  }
  std::string key = dir + '\0' + root;
  auto found = slots_.find(key);
  if (was_kept) *was_kept = found != slots_.end();
  if (found != slots_.end()) {
    uses_.splice(uses_.begin(), uses_, found->second.use);
    listing = found->second.listing;
    return 0;
  }
  auto loaded = std::make_shared<DirListing>();
  if (int error = Load(root, dir, *loaded)) return error;
  size_t bytes = ListingBytes(key, *loaded);
  auto slot = slots_.emplace(std::move(key), Slot{loaded, {}, bytes}).first;
  uses_.push_front(&slot->first);
  slot->second.use = uses_.begin();
  bytes_held_ += bytes;
  DropOldest(dir);
  listing = std::move(loaded);
  return 0;
}

int DirCache::Reload(const std::string& root, const std::string& dir,
                     std::shared_ptr<const DirListing>& listing) {
  auto found = slots_.find(dir + '\0' + root);
  if (found != slots_.end()) Erase(found);
  return Get(root, dir, listing);
}

void DirCache::Forget(const std::string& dir) {
  if (linked_directories_) return Clear();
  EraseRange(dir + '\0', dir + '\1');
}

void DirCache::ForgetTree(const std::string& dir) {
  Forget(dir);
  // '0' follows '/': the range holds exactly the paths below `dir`.
  EraseRange(dir + '/', dir + '0');
}

void DirCache::Clear() {
  slots_.clear();
  uses_.clear();
  bytes_held_ = 0;
  linked_directories_ = false;
}

int DirCache::Load(const std::string& root, const std::string& dir, DirListing& listing) {
  std::vector<ListedName> names;
  if (int error = files_.List(dir, names)) return error;
  listing.entries.reserve(names.size());
  std::string real_dir;
  for (ListedName& item : names) {
    FileKind kind = item.kind;
    if (kind == FileKind::kLink) {
      if (real_dir.empty()) files_.RealPath(dir, real_dir);
      kind = LinkedKind(files_, root, real_dir, JoinNativePath(dir, item.name));
      if (kind == FileKind::kDirectory) linked_directories_ = true;
    }
    // Devices, pipes and sockets have no place on a DOS drive.
    if (kind != FileKind::kFile && kind != FileKind::kDirectory) continue;
    listing.entries.push_back({std::move(item.name), "", kind == FileKind::kDirectory});
  }
  NameEntries(listing.entries);
  listing.entries.shrink_to_fit();
  return 0;
}

void DirCache::Erase(Slots::iterator slot) {
  bytes_held_ -= slot->second.bytes;
  uses_.erase(slot->second.use);
  slots_.erase(slot);
}

void DirCache::EraseRange(const std::string& from, const std::string& to) {
  auto slot = slots_.lower_bound(from);
  while (slot != slots_.end() && slot->first < to) Erase(slot++);
}

void DirCache::DropOldest(const std::string& dir) {
  // The listing just read (in front) stays, however large, and so do the directories on the
  // way to it, which the lookups that follow pass through.
  auto kept = uses_.end();
  while (bytes_held_ > max_bytes_ && std::prev(kept) != uses_.begin()) {
    auto oldest = std::prev(kept);
    auto slot = slots_.find(**oldest);
    if (IsInsideDir(DirOfKey(slot->first), dir)) {
      kept = oldest;
      continue;
    }
    Erase(slot);
  }
}

}  // namespace qvr
