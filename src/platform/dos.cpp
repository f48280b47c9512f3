#include "platform/dos.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "platform/dos_state.h"
#include "platform/quote.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

std::string DriveText(int drive, const std::vector<std::string>& parts) {
  std::string text = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "\\" : "") + parts[i];
  return text;
}

// The DOS names of the machine directories from a drive's root down to `native_dir`, as far
// as they can be named.
std::vector<std::string> DosNamesBelow(const DosState& state, const std::string& root,
                                       const std::string& native_dir) {
  std::vector<std::string> parts;
  std::string dir = root;
  std::string_view rest(native_dir);
  rest.remove_prefix(root.size());
  while (!rest.empty()) {
    size_t start = rest.find_first_not_of('/');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    std::string name(rest.substr(0, rest.find('/')));
    rest.remove_prefix(name.size());
    std::shared_ptr<const DirListing> listing;
    if (state.cache.Get(root, dir, listing) != 0) break;
    auto it = std::find_if(
        listing->entries.begin(), listing->entries.end(),
        [&](const ListedEntry& e) { return e.native_name == name && e.directory; });
    if (it == listing->entries.end()) break;
    parts.push_back(it->dos_name);
    dir = JoinNativePath(dir, name);
  }
  return parts;
}

// The machine's current directory, symbolic links resolved; empty when it cannot be read.
std::string CurrentNativeDirectory(FileSystem& files) {
  std::string real;
  return files.RealPath(".", real) == 0 ? real : std::string();
}

// The drive that holds a host directory, the deepest mapping winning; -1 for none.
int DriveHolding(const DosState& state, const std::string& dir) {
  int best = -1;
  for (int d = 0; d < 26; ++d) {
    if (!state.drives[d] || dir.empty() || !IsInsideDir(state.drives[d]->root, dir)) continue;
    if (best < 0 || state.drives[d]->root.size() > state.drives[best]->root.size()) best = d;
  }
  return best;
}

// Maps the host's current directory when no drive holds it: as A, where DOS had the floppy
// a package was installed from, or when A is taken as the first free letter from B on that
// the LASTDRIVE asked for admits. Nothing is mapped when the directory cannot be read or no
// letter is free: the start then falls back as if it had not been asked.
void MapCurrentDirectory(DosState& state, char lastdrive) {
  std::string cwd = CurrentNativeDirectory(state.file_system);
  if (cwd.empty() || DriveHolding(state, cwd) >= 0) return;
  const int last = lastdrive == 0 ? 25 : UpperAscii(lastdrive) - 'A';
  for (int d = 0; d <= last && d < 26; ++d) {
    if (state.drives[d]) continue;
    state.drives[d] = DosDrive{cwd, {}};
    return;
  }
}

// Starts in the machine's current directory when a drive holds it (the deepest mapping wins),
// else in the root of C, or of the first drive when C is not mapped.
void FollowCurrentDirectory(DosState& state) {
  std::string cwd = CurrentNativeDirectory(state.file_system);
  int best = DriveHolding(state, cwd);
  if (best >= 0) {
    state.current_drive = best;
    state.drives[best]->dir = DosNamesBelow(state, state.drives[best]->root, cwd);
    return;
  }
  auto first = std::find_if(state.drives.begin(), state.drives.end(),
                            [](const auto& drive) { return drive.has_value(); });
  state.current_drive = state.drives[2] ? 2 : static_cast<int>(first - state.drives.begin());
}

// The path of an existing machine directory with symbolic links resolved; else the errno.
int RealDirectory(FileSystem& files, const std::string& path, std::string& real) {
  FileStatus status;
  if (int error = files.Stat(path, true, status)) return error;
  if (status.kind != FileKind::kDirectory) return ENOTDIR;
  return files.RealPath(path, real);
}

std::string MapDrives(DosState& state, const std::map<char, std::string>& drives) {
  for (const auto& [letter, dir] : drives) {
    char upper = UpperAscii(letter);
    std::string option = "--drive " + std::string(1, letter) + ":";
    if (upper < 'A' || upper > 'Z') return option + " not a drive letter";
    std::string real;
    int error = RealDirectory(state.file_system, dir, real);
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
  int last = UpperAscii(lastdrive) - 'A';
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

}  // namespace

Dos::Dos(FileSystem& files) : state_(std::make_unique<State>(files)) {}

Dos::~Dos() { CloseAllFiles(*state_); }

FileSystem& Dos::Files() { return state_->file_system; }

std::string Dos::Configure(const Config& config) {
  CloseAllFiles(*state_);
  ExecHooks* hooks = state_->hooks;
  state_ = std::make_unique<State>(state_->file_system);
  state_->hooks = hooks;
  state_->run_with = config.run_with;
  std::map<char, std::string> drives = config.drives;
  if (drives.empty()) {
    std::string cwd = CurrentNativeDirectory(state_->file_system);
    if (cwd.empty()) return "cannot read the current directory";
    drives['C'] = cwd;
  }
  std::string error = MapDrives(*state_, drives);
  if (error.empty() && config.off_drive_dir == OffDriveDir::kMapAsDrive)
    MapCurrentDirectory(*state_, config.lastdrive);
  if (error.empty()) error = SetDriveCount(*state_, config.lastdrive);
  if (!error.empty()) {
    state_->drives = {};
    return error;
  }
  FollowCurrentDirectory(*state_);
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
  ForgetFailure(*state_);
  DosPath parsed;
  int error = ParseDosPath(*state_, path, false, parsed);
  if (error != 0) return Refuse(*state_, path, error);
  if (!parsed.drive_only) {
    Located located;
    error = Locate(*state_, parsed, located);
    if (error == 0 && (!located.exists || !(located.entry.attr & kAttrDirectory)))
      error = kPathNotFound;
    if (error != 0) return Refuse(*state_, path, error);
    state_->drives[parsed.drive]->dir = parsed.parts;
  }
  if (parsed.has_drive) state_->current_drive = parsed.drive;
  return kDosOk;
}

void Dos::SetExecHooks(ExecHooks* hooks) { state_->hooks = hooks; }

int Dos::NativePath(const std::string& dos_path, std::string& native_path) const {
  ForgetFailure(*state_);
  Located located;
  int error = LocateDosPath(*state_, dos_path, located);
  if (error != 0) return Refuse(*state_, dos_path, error);
  native_path = located.native_path;
  return kDosOk;
}

int Dos::FullPath(const std::string& dos_path, std::string& full_path) const {
  ForgetFailure(*state_);
  DosPath parsed;
  int error = ParseDosPath(*state_, dos_path, false, parsed);
  if (error != 0) return Refuse(*state_, dos_path, error);
  full_path = DriveText(parsed.drive, parsed.parts);
  return kDosOk;
}

const DosFailure& Dos::LastFailure() const { return state_->failure; }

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
      // EACCES, EPERM, EROFS, EISDIR, ETXTBSY (a running program's file opened for writing)
      // and whatever else the host refuses.
      return kAccessDenied;
  }
}

}  // namespace qvr
