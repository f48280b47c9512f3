// DOS paths: taking them apart and walking them on the machine through the directory cache.
#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/dos_state.h"
#include "platform/dos_time.h"

namespace qvr {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The names between separators; empty ones (doubled or trailing separators) are dropped.
std::vector<std::string_view> SplitPieces(std::string_view rest) {
  std::vector<std::string_view> pieces;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (end > 0) pieces.push_back(rest.substr(0, end));
    rest.remove_prefix(std::min(rest.size(), end + 1));
  }
  return pieces;
}

// The entry of a DOS name in a machine directory; nullptr when the directory cannot be read
// or holds no such name.
const ListedEntry* FindListed(const DosState& state, const std::string& root,
                              const std::string& dir, const std::string& dos_name,
                              std::shared_ptr<const DirListing>& listing) {
  bool was_kept = false;
  if (state.cache.Get(root, dir, listing, &was_kept) != 0) return nullptr;
  const ListedEntry* entry = listing->Find(dos_name);
  // Another program may have made the name since the directory was listed: a name asked for
  // is looked for in a fresh listing before it counts as missing.
  if (!entry && was_kept && state.cache.Reload(root, dir, listing) == 0) {
    entry = listing->Find(dos_name);
  }
  return entry;
}

}  // namespace

bool IsInsideDir(std::string_view dir, std::string_view path) {
  if (path.compare(0, dir.size(), dir) != 0) return false;
  return path.size() == dir.size() || dir.back() == '/' || path[dir.size()] == '/';
}

std::string JoinNativePath(const std::string& dir, const std::string& name) {
  return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

int StatDosEntry(const DosState& state, const std::string& native_path, const ListedEntry& names,
                 DosEntry& entry) {
  FileStatus status;
  if (int error = state.file_system.Stat(native_path, true, status)) return error;
  // Something that took the place of a file meanwhile (a pipe, a device) is not there.
  if (status.kind != FileKind::kFile && status.kind != FileKind::kDirectory) return ENOENT;
  bool directory = status.kind == FileKind::kDirectory;
  entry = DosEntry{names.native_name, names.dos_name, directory ? kAttrDirectory : kAttrArchive,
                   DosTimeFromHost(status.modified), 0};
  // Root may write anything; DOS's read-only bit follows the permission bits alone.
  if ((status.permissions & 0222) == 0) entry.attr |= kAttrReadOnly;
  if (!names.native_name.empty() && names.native_name[0] == '.') entry.attr |= kAttrHidden;
  if (!directory) {
    entry.size = static_cast<uint32_t>(std::clamp<int64_t>(status.size, 0, 0xFFFFFFFF));
  }
  return 0;
}

int ParseDosPath(const DosState& state, const std::string& text, bool pattern, DosPath& path) {
  path = DosPath{};
  path.drive = state.current_drive;
  std::string_view rest(text);
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = UpperAscii(rest[0]);
    if (letter < 'A' || letter > 'Z') return kPathNotFound;
    path.drive = letter - 'A';
    path.has_drive = true;
    rest.remove_prefix(2);
  }
  const std::optional<DosDrive>& drive = state.drives[path.drive];
  if (!drive || (rest.empty() && !path.has_drive)) return kPathNotFound;
  path.drive_only = rest.empty();
  if (rest.empty() || !IsSeparator(rest[0])) path.parts = drive->dir;
  std::vector<std::string_view> pieces = SplitPieces(rest);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i] == ".") continue;
    // `..` stops at the root, as DOS does.
    if (pieces[i] == "..") {
      if (!path.parts.empty()) path.parts.pop_back();
      continue;
    }
    std::string name;
    if (!CanonicalDosName(std::string(pieces[i]), pattern && i + 1 == pieces.size(), name)) {
      return kPathNotFound;
    }
    path.parts.push_back(name);
  }
  return kDosOk;
}

int Locate(const DosState& state, const DosPath& path, Located& located) {
  const std::string& root = state.drives[path.drive]->root;
  located = Located{};
  located.dir = root;
  if (path.parts.empty()) {
    located.native_path = root;
    located.exists = true;
    return StatDosEntry(state, root, ListedEntry{}, located.entry) == 0 ? kDosOk : kPathNotFound;
  }
  std::shared_ptr<const DirListing> listing;
  for (size_t i = 0; i + 1 < path.parts.size(); ++i) {
    const ListedEntry* entry = FindListed(state, root, located.dir, path.parts[i], listing);
    if (!entry || !entry->directory) return kPathNotFound;
    located.dir = JoinNativePath(located.dir, entry->native_name);
  }
  const ListedEntry* last = FindListed(state, root, located.dir, path.parts.back(), listing);
  located.exists = last && StatDosEntry(state, JoinNativePath(located.dir, last->native_name),
                                        *last, located.entry) == 0;
  located.native_path =
      JoinNativePath(located.dir, located.exists ? last->native_name : path.parts.back());
  return kDosOk;
}

int LocateDosPath(const DosState& state, const std::string& text, Located& located) {
  DosPath path;
  int error = ParseDosPath(state, text, false, path);
  return error != 0 ? error : Locate(state, path, located);
}

}  // namespace qvr
