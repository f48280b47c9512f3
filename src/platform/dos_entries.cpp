// Changing the names in directories: make and remove directories, delete and rename. Each
// change makes the directory cache forget what it changes.
#include <algorithm>

#include "platform/dos_state.h"

namespace qvr {
namespace {

constexpr int kRemoveCurrentDir = 16;
constexpr int kNotSameDevice = 17;

bool IsCurrentDir(const DosState& state, const DosPath& path) {
  return state.drives[path.drive]->dir == path.parts;
}

// Whether a path is its drive's current directory or lies on the way to it.
bool HoldsCurrentDir(const DosState& state, const DosPath& path) {
  const std::vector<std::string>& current = state.drives[path.drive]->dir;
  return path.parts.size() <= current.size() &&
         std::equal(path.parts.begin(), path.parts.end(), current.begin());
}

int ErrorOf(int native_error, bool parent_missing = false) {
  return native_error == 0 ? kDosOk : DosErrorFromErrno(native_error, parent_missing);
}

}  // namespace

int Dos::MakeDir(const std::string& path) {
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return error;
  if (located.exists) return kAccessDenied;
  error = state_->file_system.MakeDir(located.native_path);
  state_->cache.Forget(located.dir);
  return ErrorOf(error, true);
}

int Dos::RemoveDir(const std::string& path) {
  DosPath parsed;
  Located located;
  int error = ParseDosPath(*state_, path, false, parsed);
  if (error == 0) error = Locate(*state_, parsed, located);
  if (error != 0) return error;
  if (!located.exists || !(located.entry.attr & kAttrDirectory)) return kPathNotFound;
  if (parsed.parts.empty()) return kAccessDenied;
  // DOS keeps a drive's current directory in place.
  if (IsCurrentDir(*state_, parsed)) return kRemoveCurrentDir;
  error = state_->file_system.RemoveDir(located.native_path);
  state_->cache.Forget(located.dir);
  state_->cache.ForgetTree(located.native_path);
  return ErrorOf(error, true);
}

int Dos::Delete(const std::string& path) {
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return error;
  if (!located.exists) return kFileNotFound;
  if (located.entry.attr & (kAttrDirectory | kAttrReadOnly)) return kAccessDenied;
  error = state_->file_system.Remove(located.native_path);
  state_->cache.Forget(located.dir);
  return ErrorOf(error);
}

int Dos::Rename(const std::string& from, const std::string& to) {
  DosPath from_path, to_path;
  Located source, target;
  int error = ParseDosPath(*state_, from, false, from_path);
  if (error == 0) error = ParseDosPath(*state_, to, false, to_path);
  if (error != 0) return error;
  if (from_path.drive != to_path.drive) return kNotSameDevice;
  if (from_path.parts.empty() || to_path.parts.empty()) return kAccessDenied;
  // The current directory stays in place, as with RemoveDir ("C:" alone names it), and so
  // does every directory on the way to it, which would leave it behind.
  if (HoldsCurrentDir(*state_, from_path)) return kRemoveCurrentDir;
  error = Locate(*state_, from_path, source);
  if (error != 0) return error;
  if (!source.exists) return kFileNotFound;
  error = Locate(*state_, to_path, target);
  if (error != 0) return error;
  // Nothing already there is replaced, not even an entry DOS cannot see.
  FileStatus status;
  if (target.exists || state_->file_system.Stat(target.native_path, false, status) == 0) {
    return kAccessDenied;
  }
  error = state_->file_system.Rename(source.native_path, target.native_path);
  state_->cache.Forget(source.dir);
  state_->cache.Forget(target.dir);
  state_->cache.ForgetTree(source.native_path);
  return ErrorOf(error);
}

}  // namespace qvr
