#include "platform/dos.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/dos_names.h"
#include "platform/dos_state.h"
#include "platform/quote.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

constexpr uint8_t kSpecialAttrs = kAttrHidden | kAttrSystem | kAttrDirectory;
constexpr size_t kNameOffset = 30;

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

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string DriveText(int drive, const std::vector<std::string>& parts) {
  std::string text = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "\\" : "") + parts[i];
  return text;
}

// The DOS names of the machine directories from a drive's root down to `host_dir`, as far as
// they can be named.
std::vector<std::string> DosNamesBelow(const std::string& root, const std::string& host_dir) {
  std::vector<std::string> parts;
  std::string dir = root;
  std::string_view rest(host_dir);
  rest.remove_prefix(root.size());
  while (!rest.empty()) {
    size_t start = rest.find_first_not_of('/');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    std::string name(rest.substr(0, rest.find('/')));
    rest.remove_prefix(name.size());
    std::vector<DosEntry> entries;
    if (ReadDosDirectory(root, dir, entries) != 0) break;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const DosEntry& e) {
      return e.host_name == name && (e.attr & kAttrDirectory);
    });
    if (it == entries.end()) break;
    parts.push_back(it->dos_name);
    dir = JoinHostPath(dir, name);
  }
  return parts;
}

// Starts in the machine's current directory when a drive holds it (the deepest mapping wins),
// else in the root of C, or of the first drive when C is not mapped.
void FollowHostDirectory(DosState& state) {
  std::string cwd = HostCurrentDirectory();
  int best = -1;
  for (int d = 0; d < 26; ++d) {
    if (!state.drives[d] || cwd.empty() || !IsInsideDir(state.drives[d]->root, cwd)) continue;
    if (best < 0 || state.drives[d]->root.size() > state.drives[best]->root.size()) best = d;
  }
  if (best >= 0) {
    state.current_drive = best;
    state.drives[best]->dir = DosNamesBelow(state.drives[best]->root, cwd);
    return;
  }
  auto first = std::find_if(state.drives.begin(), state.drives.end(),
                            [](const auto& drive) { return drive.has_value(); });
  state.current_drive = state.drives[2] ? 2 : static_cast<int>(first - state.drives.begin());
}

std::string MapDrives(DosState& state, const std::map<char, std::string>& drives) {
  for (const auto& [letter, dir] : drives) {
    char upper = UpperLetter(letter);
    std::string option = "--drive " + std::string(1, letter) + ":";
    if (upper < 'A' || upper > 'Z') return option + " not a drive letter";
    std::string real;
    int error = HostRealDirectory(dir, real);
    if (error == ENOTDIR) return option + " '" + QuoteInput(dir) + "' is not a directory";
    if (error != 0) return option + " directory '" + QuoteInput(dir) + "' does not exist";
    state.drives[upper - 'A'] = DosDrive{real, {}};
  }
  return "";
}

std::string SetDriveCount(DosState& state, char lastdrive) {
  int highest = 0;
  for (int d = 0; d < 26; ++d) {
    if (state.drives[d]) highest = d;
  }
  if (lastdrive == 0) {
    state.drive_count = std::max(5, highest + 1);
    return "";
  }
  int last = UpperLetter(lastdrive) - 'A';
  if (last < 0 || last >= 26) {
    return "--lastdrive " + std::string(1, lastdrive) + ": not a drive letter";
  }
  if (last < highest) {
    return "--lastdrive " + std::string(1, static_cast<char>('A' + last)) +
           " leaves out the mapped drive " + std::string(1, static_cast<char>('A' + highest)) + ":";
  }
  state.drive_count = last + 1;
  return "";
}

// DOS hands out hidden, system and directory entries only when the mask asks for them; a
// mask of the volume bit alone asks for the volume label, and there is none.
bool MaskAdmits(uint8_t attr_mask, uint8_t attr) {
  if (attr_mask == kAttrVolume) return false;
  return (attr & kSpecialAttrs & ~attr_mask) == 0;
}

int SortRank(const std::string& dos_name) {
  if (dos_name == ".") return 0;
  return dos_name == ".." ? 1 : 2;
}

int MatchingEntries(const DosState& state, int drive, const Located& dir,
                    const std::string& find_template, uint8_t attr_mask,
                    std::vector<DosEntry>& matches) {
  std::vector<DosEntry> entries;
  DirectoryStatus status;
  if (ReadDosDirectory(state.drives[drive]->root, dir.native_path, entries, &status) != 0) {
    return kPathNotFound;
  }
  // A walk that searches a directory looks up its sub-directories next. Its stamp was taken
  // before it was read, so that a change while it is read shows in a later stamp.
  bool has_sub_directories = std::any_of(entries.begin(), entries.end(), [](const DosEntry& e) {
    return (e.attr & kAttrDirectory) != 0;
  });
  if (has_sub_directories)
    KeepDirectory(state, dir.native_path, status.stamp, status.settled, entries);
  // Every directory but the root lists itself and its parent first, stamped as the directory.
  if (dir.native_path != state.drives[drive]->root) {
    entries.insert(entries.begin(), {DosEntry{"", ".", kAttrDirectory, status.dos_stamp, 0},
                                     DosEntry{"", "..", kAttrDirectory, status.dos_stamp, 0}});
  }
  for (DosEntry& entry : entries) {
    if (MatchesTemplate(find_template, entry.dos_name) && MaskAdmits(attr_mask, entry.attr)) {
      matches.push_back(std::move(entry));
    }
  }
  auto in_dos_order = [](const DosEntry& a, const DosEntry& b) {
    int rank_a = SortRank(a.dos_name);
    int rank_b = SortRank(b.dos_name);
    return rank_a != rank_b ? rank_a < rank_b : a.dos_name < b.dos_name;
  };
  // Mostly the machine's order of the names is the DOS order already.
  if (!std::is_sorted(matches.begin(), matches.end(), in_dos_order))
    std::sort(matches.begin(), matches.end(), in_dos_order);
  return kDosOk;
}

void PutLe(FindBuffer& found, size_t offset, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) found.bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLe(const FindBuffer& found, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | found.bytes[offset + i];
  return value;
}

void FillEntry(FindBuffer& found, const DosEntry& entry) {
  found.bytes[21] = entry.attr;
  PutLe(found, 22, entry.stamp & 0xFFFF, 2);
  PutLe(found, 24, entry.stamp >> 16, 2);
  PutLe(found, 26, entry.size, 4);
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
  PutLe(found, 13, id, 4);
  PutLe(found, 17, 1, 4);
}

}  // namespace

uint32_t FindBuffer::Size() const {
  return static_cast<uint32_t>(bytes[26] | bytes[27] << 8 | bytes[28] << 16) |
         static_cast<uint32_t>(bytes[29]) << 24;
}

std::string FindBuffer::Name() const {
  auto begin = bytes.begin() + kNameOffset;
  return std::string(begin, std::find(begin, bytes.end(), 0));
}

bool IsInsideDir(const std::string& dir, const std::string& path) {
  if (path.compare(0, dir.size(), dir) != 0) return false;
  return path.size() == dir.size() || dir.back() == '/' || path[dir.size()] == '/';
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

int ReadDosDirectory(const std::string& root, const std::string& host_dir,
                     std::vector<DosEntry>& entries, DirectoryStatus* status) {
  entries.clear();
  int error = ListHostDirectory(root, host_dir, entries, status);
  if (error != 0) return error;
  std::sort(entries.begin(), entries.end(),
            [](const DosEntry& a, const DosEntry& b) { return a.host_name < b.host_name; });
  std::vector<std::string> host_names;
  for (const DosEntry& entry : entries) host_names.push_back(entry.host_name);
  std::vector<std::string> dos_names = AssignDosNames(host_names);
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].dos_name = dos_names[i];
    if (entries[i].host_name[0] == '.') entries[i].attr |= kAttrHidden;
  }
  // Only a directory with millions of like names runs out of aliases; the rest stay unseen.
  std::erase_if(entries, [](const DosEntry& entry) { return entry.dos_name.empty(); });
  return kDosOk;
}

int ParseDosPath(const DosState& state, const std::string& text, bool pattern, DosPath& path) {
  path = DosPath{};
  path.drive = state.current_drive;
  std::string_view rest(text);
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = UpperLetter(rest[0]);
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

namespace {

// The target of a path with its attributes, stamp and size as they are now: a lookup may
// have found it in a directory read before its file was written or its permissions changed.
bool FreshAttributes(Located& located) {
  DosEntry now;
  if (StatHostEntry(located.native_path, now) != 0) return false;
  located.entry.attr = now.attr | (located.entry.attr & kAttrHidden);
  located.entry.stamp = now.stamp;
  located.entry.size = now.size;
  return true;
}

}  // namespace

int Locate(const DosState& state, const DosPath& path, Located& located, bool fresh_target) {
  const std::string& root = state.drives[path.drive]->root;
  ForgetChangedDirectories(state);
  located = Located{};
  located.dir = root;
  if (path.parts.empty()) {
    located.native_path = root;
    located.exists = true;
    return StatHostEntry(root, located.entry) == 0 ? kDosOk : kPathNotFound;
  }
  for (size_t i = 0; i + 1 < path.parts.size(); ++i) {
    DosEntry entry;
    if (!FindDosEntry(state, root, located.dir, path.parts[i], entry) ||
        !(entry.attr & kAttrDirectory)) {
      return kPathNotFound;
    }
    located.dir = JoinHostPath(located.dir, entry.host_name);
  }
  bool found = FindDosEntry(state, root, located.dir, path.parts.back(), located.entry);
  located.native_path =
      JoinHostPath(located.dir, found ? located.entry.host_name : path.parts.back());
  located.exists = found && (!fresh_target || FreshAttributes(located));
  return kDosOk;
}

int LocateDosPath(const DosState& state, const std::string& text, Located& located) {
  DosPath path;
  int error = ParseDosPath(state, text, false, path);
  return error != 0 ? error : Locate(state, path, located);
}

Dos::Dos() : state_(std::make_unique<State>()) {}

Dos::~Dos() {
  CloseAllFiles(*state_);
  ForgetDirectories(*state_);
}

std::string Dos::Configure(const Config& config) {
  CloseAllFiles(*state_);
  ForgetDirectories(*state_);
  ExecHooks* hooks = state_->hooks;
  static_cast<DosState&>(*state_) = DosState{};
  state_->hooks = hooks;
  state_->run_with = config.run_with;
  std::map<char, std::string> drives = config.drives;
  if (drives.empty()) {
    std::string cwd = HostCurrentDirectory();
    if (cwd.empty()) return "cannot read the current directory";
    drives['C'] = cwd;
  }
  std::string error = MapDrives(*state_, drives);
  if (error.empty()) error = SetDriveCount(*state_, config.lastdrive);
  if (!error.empty()) {
    state_->drives = {};
    return error;
  }
  FollowHostDirectory(*state_);
  return "";
}

int Dos::CurrentDrive() const { return state_->current_drive; }

int Dos::SelectDrive(int drive) {
  if (drive >= 0 && drive < 26 && state_->drives[drive]) state_->current_drive = drive;
  return state_->drive_count;
}

int Dos::GetDir(int drive, std::string& path) const {
  int index = drive == 0 ? state_->current_drive : drive - 1;
  if (index < 0 || index >= 26 || !state_->drives[index]) return kInvalidDrive;
  path = DriveText(index, state_->drives[index]->dir);
  return kDosOk;
}

int Dos::ChangeDir(const std::string& path) {
  DosPath parsed;
  int error = ParseDosPath(*state_, path, false, parsed);
  if (error != 0) return error;
  if (!parsed.drive_only) {
    Located located;
    error = Locate(*state_, parsed, located);
    if (error != 0) return error;
    if (!located.exists || !(located.entry.attr & kAttrDirectory)) return kPathNotFound;
    state_->drives[parsed.drive]->dir = parsed.parts;
  }
  if (parsed.has_drive) state_->current_drive = parsed.drive;
  return kDosOk;
}

int Dos::FindFirst(const std::string& pattern, uint8_t attr_mask, FindBuffer& found) {
  DosPath path;
  int error = ParseDosPath(*state_, pattern, true, path);
  if (error != 0) return error;
  if (path.drive_only || path.parts.empty()) return kPathNotFound;
  std::string find_template = FindTemplate(path.parts.back());
  path.parts.pop_back();
  // The directory's own stamp comes with its entries, as it is read.
  Located dir;
  if (Locate(*state_, path, dir, false) != 0 || !dir.exists ||
      !(dir.entry.attr & kAttrDirectory)) {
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
  uint32_t id = GetLe(found, 13);
  uint32_t next = GetLe(found, 17);
  auto search = state_->searches.find(id);
  if (search == state_->searches.end()) return kNoMoreFiles;
  if (next >= search->second.size()) {
    state_->searches.erase(search);
    return kNoMoreFiles;
  }
  FillEntry(found, search->second[next]);
  PutLe(found, 17, next + 1, 4);
  return kDosOk;
}

void Dos::SetExecHooks(ExecHooks* hooks) { state_->hooks = hooks; }

int Dos::NativePath(const std::string& dos_path, std::string& native_path) const {
  Located located;
  int error = LocateDosPath(*state_, dos_path, located);
  if (error != 0) return error;
  native_path = located.native_path;
  return kDosOk;
}

std::string Dos::CurrentPath() const {
  std::string path = DriveText(state_->current_drive, {});
  if (state_->drives[state_->current_drive]) GetDir(0, path);
  return path.back() == '\\' ? path : path + "\\";
}

void SetFileStamp(Dos& dos, const std::string& name, uint32_t stamp) {
  int handle = 0;
  if (dos.Open(name, OpenMode::kRead, handle) != 0) return;
  dos.SetFileTime(handle, stamp);
  CheckIo(dos.Close(handle));
}

int DosErrorFromErrno(int native_errno, bool parent_missing) {
  switch (native_errno) {
    case ENOENT:
      return parent_missing ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case ENOSPC:
    case EFBIG:  // a file size limit is a full disk to the program
      return kDiskWriteError;
    default:
      // EACCES, EPERM, EROFS, EISDIR and whatever else the machine refuses.
      return kAccessDenied;
  }
}

}  // namespace qvr
