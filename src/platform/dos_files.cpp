// Files under DOS handles: open, create, read, write, seek, stamps, close.
#include <algorithm>

#include "platform/dos_state.h"
#include "platform/dos_time.h"
#include "platform/end_request.h"

namespace qvr {
namespace {

DosFile* FileOf(DosState& state, int handle) {
  int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kMaxOpenFiles || state.files[slot].fd < 0) return nullptr;
  return &state.files[slot];
}

int FreeSlot(const DosState& state) {
  for (int slot = 0; slot < kMaxOpenFiles; ++slot) {
    if (state.files[slot].fd < 0) return slot;
  }
  return -1;
}

// Puts a just opened descriptor under the handle of `slot`.
int TakeHandle(DosState& state, int slot, int error, int fd, OpenMode mode, int& handle) {
  if (error != 0) return DosErrorFromErrno(error);
  state.files[slot] = DosFile{fd, mode, std::nullopt, false};
  handle = kFirstHandle + slot;
  return kDosOk;
}

int ApplyStamp(DosState& state, int fd, uint32_t stamp) {
  int error = state.file_system.SetTime(fd, HostTimeFromDos(stamp));
  return error == 0 ? kDosOk : DosErrorFromErrno(error);
}

// Writing nothing cuts (or stretches) the file to the current position, as in DOS.
int CutAtPosition(DosState& state, int fd) {
  int64_t position = 0;
  int error = state.file_system.Tell(fd, position);
  if (error == 0) error = state.file_system.Truncate(fd, position);
  return error == 0 ? kDosOk : DosErrorFromErrno(error);
}

}  // namespace

void CloseAllFiles(DosState& state) {
  for (DosFile& file : state.files) {
    if (file.fd >= 0) state.file_system.Close(file.fd);
    file = DosFile{};
  }
}

int Dos::Open(const std::string& path, OpenMode mode, int& handle) {
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return error;
  if (!located.exists) return kFileNotFound;
  if (located.entry.attr & kAttrDirectory) return kAccessDenied;
  // Checked here, not left to the machine, because root could write the file anyway.
  if (mode != OpenMode::kRead && (located.entry.attr & kAttrReadOnly)) return kAccessDenied;
  int slot = FreeSlot(*state_);
  if (slot < 0) return kTooManyOpenFiles;
  int fd = -1;
  error = state_->file_system.Open(located.native_path, mode, fd);
  return TakeHandle(*state_, slot, error, fd, mode, handle);
}

namespace {

int CheckCreateAt(const DosState& state, const std::string& path, Located& located) {
  int error = LocateDosPath(state, path, located);
  if (error != 0) return error;
  if (located.exists && (located.entry.attr & (kAttrDirectory | kAttrReadOnly))) {
    return kAccessDenied;
  }
  return kDosOk;
}

}  // namespace

int Dos::CheckCreate(const std::string& path, bool& exists) const {
  Located located;
  int error = CheckCreateAt(*state_, path, located);
  exists = located.exists;
  return error;
}

int Dos::Create(const std::string& path, int& handle) {
  Located located;
  int error = CheckCreateAt(*state_, path, located);
  if (error != 0) return error;
  int slot = FreeSlot(*state_);
  if (slot < 0) return kTooManyOpenFiles;
  // A new file must really be new: whatever the listing left out under that machine name (a
  // link off the drive, a device) is not opened through it.
  int fd = -1;
  error = state_->file_system.Create(located.native_path, !located.exists, fd);
  if (!located.exists) state_->cache.Forget(located.dir);
  return TakeHandle(*state_, slot, error, fd, OpenMode::kReadWrite, handle);
}

int Dos::Read(int handle, void* buffer, size_t count, size_t& got) {
  got = 0;
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  if (file->mode == OpenMode::kWrite) return kAccessDenied;
  int error = state_->file_system.Read(file->fd, buffer, count, got);
  return error == 0 ? kDosOk : DosErrorFromErrno(error);
}

int Dos::Write(int handle, const void* buffer, size_t count, size_t& written) {
  written = 0;
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  if (file->mode == OpenMode::kRead) return kAccessDenied;
  file->written_after_stamp = true;
  if (count == 0) return CutAtPosition(*state_, file->fd);
  int error = state_->file_system.Write(file->fd, buffer, count, written);
  return error == 0 ? kDosOk : DosErrorFromErrno(error);
}

int Dos::Copy(int from, int to, size_t count, size_t& copied, CopySteps* steps) {
  copied = 0;
  DosFile* source = FileOf(*state_, from);
  DosFile* target = FileOf(*state_, to);
  if (!source || !target) return kInvalidHandle;
  if (source->mode == OpenMode::kWrite || target->mode == OpenMode::kRead) return kAccessDenied;
  target->written_after_stamp = true;
  // In steps, so that a copy of hundreds of MB still ends at once when the program is asked
  // to end, and shows how far it has come while it runs.
  while (copied < count) {
    ThrowIfEndRequested();
    size_t step = std::min(kCopyStepBytes, count - copied), moved = 0;
    int error = state_->file_system.Copy(source->fd, target->fd, step, moved);
    copied += moved;
    if (error != 0) return DosErrorFromErrno(error);
    if (steps) steps->StepDone(copied);
    if (moved < step) break;  // the source has ended
  }
  // Nothing to copy: the write of nothing that it stands for cuts the target.
  return copied > 0 ? kDosOk : CutAtPosition(*state_, target->fd);
}

int Dos::Seek(int handle, int64_t position) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  int error = state_->file_system.Seek(file->fd, position);
  return error == 0 ? kDosOk : DosErrorFromErrno(error);
}

int Dos::FileSize(int handle, int64_t& size) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  FileStatus status;
  int error = state_->file_system.StatOpen(file->fd, status);
  if (error != 0) return DosErrorFromErrno(error);
  size = status.size;
  return kDosOk;
}

int Dos::Close(int handle) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  int error = kDosOk;
  if (file->stamp && file->written_after_stamp) error = ApplyStamp(*state_, file->fd, *file->stamp);
  // The handle is free again whatever the machine reports, as the descriptor is.
  int close_error = state_->file_system.Close(file->fd);
  if (close_error != 0 && error == kDosOk) error = DosErrorFromErrno(close_error);
  *file = DosFile{};
  return error;
}

int Dos::GetFileTime(int handle, uint32_t& stamp) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  FileStatus status;
  int error = state_->file_system.StatOpen(file->fd, status);
  if (error != 0) return DosErrorFromErrno(error);
  stamp = DosTimeFromHost(status.modified);
  return kDosOk;
}

int Dos::SetFileTime(int handle, uint32_t stamp) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  file->stamp = stamp;
  file->written_after_stamp = false;
  return ApplyStamp(*state_, file->fd, stamp);
}

}  // namespace qvr
