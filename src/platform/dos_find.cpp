// Find first/next: the entries of a directory matching a pattern and an attribute mask, one
// per call, in the DOS find buffer.
#include <algorithm>

#include "platform/dos_names.h"
#include "platform/dos_state.h"
#include "platform/little_endian.h"

namespace qvr {
namespace {

constexpr uint8_t kSpecialAttrs = kAttrHidden | kAttrSystem | kAttrDirectory;
constexpr size_t kNameOffset = 30;
constexpr size_t kSearchIdOffset = 13;
constexpr size_t kNextIndexOffset = 17;

// DOS hands out hidden, system and directory entries only when the mask asks for them; a
// mask of the volume bit alone asks for the volume label, and there is none.
bool MaskAdmits(uint8_t attr_mask, uint8_t attr) {
  if (attr_mask == kAttrVolume) return false;
  return (attr & kSpecialAttrs & ~attr_mask) == 0;
}

// The attributes that decide whether a mask admits an entry, as far as its names tell them.
uint8_t ListedAttrs(const ListedEntry& entry) {
  uint8_t attr = entry.directory ? kAttrDirectory : 0;
  return entry.native_name[0] == '.' ? attr | kAttrHidden : attr;
}

// The matches in DOS order: "." and ".." first, then by name, as the listing keeps them.
// Only they are looked at on the machine, each read just now.
void CollectMatches(const DosState& state, const DirListing& listing, const Located& dir,
                    bool root, const std::string& find_template, uint8_t attr_mask,
                    std::vector<DosEntry>& matches) {
  matches.clear();
  // Every directory but the root lists itself and its parent, stamped as the directory.
  if (!root) {
    for (const char* name : {".", ".."}) {
      DosEntry entry{"", name, kAttrDirectory, dir.entry.stamp, 0};
      if (MatchesTemplate(find_template, name) && MaskAdmits(attr_mask, entry.attr)) {
        matches.push_back(entry);
      }
    }
  }
  for (const ListedEntry& listed : listing.entries) {
    if (!MatchesTemplate(find_template, listed.dos_name)) continue;
    if (!MaskAdmits(attr_mask, ListedAttrs(listed))) continue;
    DosEntry entry;
    std::string native_path = JoinNativePath(dir.native_path, listed.native_name);
    if (StatDosEntry(state, native_path, listed, entry) != 0) continue;
    if (MaskAdmits(attr_mask, entry.attr)) matches.push_back(std::move(entry));
  }
}

int MatchingEntries(const DosState& state, int drive, const Located& dir,
                    const std::string& find_template, uint8_t attr_mask,
                    std::vector<DosEntry>& matches) {
  const std::string& root = state.drives[drive]->root;
  std::shared_ptr<const DirListing> listing;
  bool was_kept = false;
  if (state.cache.Get(root, dir.native_path, listing, &was_kept) != 0) return kPathNotFound;
  bool at_root = dir.native_path == root;
  CollectMatches(state, *listing, dir, at_root, find_template, attr_mask, matches);
  // A name asked for without wildcards, as a test whether a file is there, is looked for in
  // a fresh listing before it counts as missing: another program may have made it.
  bool one_name = find_template.find('?') == std::string::npos;
  if (matches.empty() && one_name && was_kept) {
    if (state.cache.Reload(root, dir.native_path, listing) != 0) return kPathNotFound;
    CollectMatches(state, *listing, dir, at_root, find_template, attr_mask, matches);
  }
  return kDosOk;
}

void FillEntry(FindBuffer& found, const DosEntry& entry) {
  found.bytes[21] = entry.attr;
  PutLe16(&found.bytes[22], static_cast<uint16_t>(entry.stamp & 0xFFFF));
  PutLe16(&found.bytes[24], static_cast<uint16_t>(entry.stamp >> 16));
  PutLe32(&found.bytes[26], entry.size);
  std::fill(found.bytes.begin() + kNameOffset, found.bytes.end(), 0);
  std::copy_n(entry.dos_name.begin(), std::min<size_t>(entry.dos_name.size(), 12),
              found.bytes.begin() + kNameOffset);
}

// Bytes 0-20 hold the search as DOS keeps it there: the drive (1 = A), the 11-character
// template, the mask, then this layer's search id and the index of the next entry.
void FillSearchState(FindBuffer& found, int drive, const std::string& find_template,
                     uint8_t attr_mask, uint32_t id) {
  found.bytes.fill(0);
  found.bytes[0] = static_cast<uint8_t>(drive + 1);
  std::copy_n(find_template.begin(), 11, found.bytes.begin() + 1);
  found.bytes[12] = attr_mask;
  PutLe32(&found.bytes[kSearchIdOffset], id);
  PutLe32(&found.bytes[kNextIndexOffset], 1);
}

}  // namespace

uint32_t FindBuffer::Size() const { return GetLe32(&bytes[26]); }

std::string FindBuffer::Name() const {
  auto begin = bytes.begin() + kNameOffset;
  return std::string(begin, std::find(begin, bytes.end(), 0));
}

int Dos::FindFirst(const std::string& pattern, uint8_t attr_mask, FindBuffer& found) {
  DosPath path;
  int error = ParseDosPath(*state_, pattern, true, path);
  if (error != 0) return error;
  if (path.drive_only || path.parts.empty()) return kPathNotFound;
  std::string find_template = FindTemplate(path.parts.back());
  path.parts.pop_back();
  Located dir;
  if (Locate(*state_, path, dir) != 0 || !dir.exists || !(dir.entry.attr & kAttrDirectory)) {
    return kPathNotFound;
  }
  std::vector<DosEntry> matches;
  error = MatchingEntries(*state_, path.drive, dir, find_template, attr_mask, matches);
  if (error != 0) return error;
  if (matches.empty()) return kNoMoreFiles;
  uint32_t id = state_->next_search_id++;
  if (state_->next_search_id == 0) state_->next_search_id = 1;
  FillSearchState(found, path.drive, find_template, attr_mask, id);
  FillEntry(found, matches.front());
  state_->searches[id] = std::move(matches);
  if (state_->searches.size() > kMaxSearches) state_->searches.erase(state_->searches.begin());
  return kDosOk;
}

int Dos::FindNext(FindBuffer& found) {
  uint32_t id = GetLe32(&found.bytes[kSearchIdOffset]);
  uint32_t next = GetLe32(&found.bytes[kNextIndexOffset]);
  auto search = state_->searches.find(id);
  if (search == state_->searches.end()) return kNoMoreFiles;
  if (next >= search->second.size()) {
    state_->searches.erase(search);
    return kNoMoreFiles;
  }
  FillEntry(found, search->second[next]);
  PutLe32(&found.bytes[kNextIndexOffset], next + 1);
  return kDosOk;
}

}  // namespace qvr
