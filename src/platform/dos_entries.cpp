// Changing the names in directories: make and remove directories, delete and rename. Each
// change makes the directory cache forget what it changes.
#include <algorithm>
#include <cerrno>

#include "platform/dos_state.h"

namespace qvr {
namespace {

bool IsCurrentDir(const DosState& state, const DosPath& path) {
  return state.drives[path.drive]->dir == path.parts;
}

// Whether a path is its drive's current directory or lies on the way to it.
bool HoldsCurrentDir(const DosState& state, const DosPath& path) {
  const std::vector<std::string>& current = state.drives[path.drive]->dir;
  return path.parts.size() <= current.size() &&
         std::equal(path.parts.begin(), path.parts.end(), current.begin());
}

}  // namespace

int Dos::MakeDir(const std::string& path) {
  ForgetFailure(*state_);
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return Refuse(*state_, path, error);
  if (located.exists) return HostResult(*state_, path, EEXIST);
  error = state_->file_system.MakeDir(located.native_path);
  state_->cache.Forget(located.dir);
  return HostResult(*state_, path, error, true);
}

int Dos::RemoveDir(const std::string& path) {
  ForgetFailure(*state_);
  DosPath parsed;
  Located located;
  int error = ParseDosPath(*state_, path, false, parsed);
  if (error == 0) error = Locate(*state_, parsed, located);
  if (error != 0) return Refuse(*state_, path, error);
  if (!located.exists || !(located.entry.attr & kAttrDirectory))
    return Refuse(*state_, path, kPathNotFound);
  if (parsed.parts.empty()) return Refuse(*state_, path, kAccessDenied);
  // DOS keeps a drive's current directory in place.
  if (IsCurrentDir(*state_, parsed)) return Refuse(*state_, path, kRemoveCurrentDir);
  error = state_->file_system.RemoveDir(located.native_path);
  state_->cache.Forget(located.dir);
  state_->cache.ForgetTree(located.native_path);
  return HostResult(*state_, path, error, true);
}

int Dos::Delete(const std::string& path) {
  ForgetFailure(*state_);
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return Refuse(*state_, path, error);
  if (!located.exists) return Refuse(*state_, path, kFileNotFound);
  if (located.entry.attr & (kAttrDirectory | kAttrReadOnly))
    return Refuse(*state_, path, kAccessDenied);
  error = state_->file_system.Remove(located.native_path);
  state_->cache.Forget(located.dir);
  return HostResult(*state_, path, error);
}

namespace {

// Rename's checks; the DOS error, noted for the name it concerns.
int CheckRename(const DosState& state, const std::string& from, const std::string& to,
                Located& source, Located& target) {
  DosPath from_path, to_path;
  int error = ParseDosPath(state, from, false, from_path);
  if (error != 0) return Refuse(state, from, error);
  error = ParseDosPath(state, to, false, to_path);
  if (error != 0) return Refuse(state, to, error);
  if (from_path.drive != to_path.drive) return Refuse(state, to, kNotSameDevice);
  if (from_path.parts.empty()) return Refuse(state, from, kAccessDenied);
  if (to_path.parts.empty()) return Refuse(state, to, kAccessDenied);
  // The current directory stays in place, as with RemoveDir ("C:" alone names it), and so
  // does every directory on the way to it, which would leave it behind.
  if (HoldsCurrentDir(state, from_path)) return Refuse(state, from, kRemoveCurrentDir);
  error = Locate(state, from_path, source);
  if (error == 0 && !source.exists) error = kFileNotFound;
  if (error != 0) return Refuse(state, from, error);
  error = Locate(state, to_path, target);
  if (error != 0) return Refuse(state, to, error);
  // Nothing already there is replaced, not even an entry DOS cannot see.
  FileStatus status;
  if (target.exists || state.file_system.Stat(target.native_path, false, status) == 0)
    return HostResult(state, to, EEXIST);
  return kDosOk;
}

}  // namespace

int Dos::Rename(const std::string& from, const std::string& to) {
  ForgetFailure(*state_);
  Located source, target;
  int error = CheckRename(*state_, from, to, source, target);
  if (error != 0) return error;
  error = state_->file_system.Rename(source.native_path, target.native_path);
  state_->cache.Forget(source.dir);
  state_->cache.Forget(target.dir);
  state_->cache.ForgetTree(source.native_path);
  return HostResult(*state_, to, error);
}

}  // namespace qvr
