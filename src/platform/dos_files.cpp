// Files under DOS handles: open, create, read, write, seek, stamps, close.
#include <algorithm>
#include <cerrno>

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

// Puts a descriptor just opened for `path` under the handle of `slot`.
int TakeHandle(DosState& state, const std::string& path, int slot, int error, int fd,
               OpenMode mode, int& handle) {
  if (error != 0) return HostResult(state, path, error);
  state.files[slot] = DosFile{fd, mode, path, std::nullopt, false};
  handle = kFirstHandle + slot;
  return kDosOk;
}

int ApplyStamp(DosState& state, const DosFile& file, uint32_t stamp) {
  return HostResult(state, file.path, state.file_system.SetTime(file.fd, HostTimeFromDos(stamp)));
}

// Writing nothing cuts (or stretches) the file to the current position, as in DOS.
int CutAtPosition(DosState& state, const DosFile& file) {
  int64_t position = 0;
  int error = state.file_system.Tell(file.fd, position);
  if (error == 0) error = state.file_system.Truncate(file.fd, position);
  return HostResult(state, file.path, error);
}

// A handle's file; nullptr, noted as the failure, for a handle that is not open.
DosFile* OpenFileOf(DosState& state, int handle) {
  ForgetFailure(state);
  DosFile* file = FileOf(state, handle);
  if (!file) Refuse(state, "handle " + std::to_string(handle), kInvalidHandle);
  return file;
}

}  // namespace

void CloseAllFiles(DosState& state) {
  for (DosFile& file : state.files) {
    if (file.fd >= 0) state.file_system.Close(file.fd);
    file = DosFile{};
  }
}

int Dos::Open(const std::string& path, OpenMode mode, int& handle) {
  ForgetFailure(*state_);
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return Refuse(*state_, path, error);
  if (!located.exists) return Refuse(*state_, path, kFileNotFound);
  // DOS refuses these before the host is asked; the reason noted is the one the host gives
  // (to anyone but root, for a file without write permission).
  if (located.entry.attr & kAttrDirectory) return HostResult(*state_, path, EISDIR);
  // Checked here, not left to the machine, because root could write the file anyway.
  if (mode != OpenMode::kRead && (located.entry.attr & kAttrReadOnly))
    return HostResult(*state_, path, EACCES);
  int slot = FreeSlot(*state_);
  if (slot < 0) return Refuse(*state_, path, kTooManyOpenFiles);
  int fd = -1;
  error = state_->file_system.Open(located.native_path, mode, fd);
  return TakeHandle(*state_, path, slot, error, fd, mode, handle);
}

namespace {

int CheckCreateAt(const DosState& state, const std::string& path, Located& located) {
  ForgetFailure(state);
  int error = LocateDosPath(state, path, located);
  if (error != 0) return Refuse(state, path, error);
  if (!located.exists) return kDosOk;
  // Refused before the host is asked, with the host's reason, as Open does.
  if (located.entry.attr & kAttrDirectory) return HostResult(state, path, EISDIR);
  if (located.entry.attr & kAttrReadOnly) return HostResult(state, path, EACCES);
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
  if (slot < 0) return Refuse(*state_, path, kTooManyOpenFiles);
  // A new file must really be new: whatever the listing left out under that machine name (a
  // link off the drive, a device) is not opened through it.
  int fd = -1;
  error = state_->file_system.Create(located.native_path, !located.exists, fd);
  if (!located.exists) state_->cache.Forget(located.dir);
  return TakeHandle(*state_, path, slot, error, fd, OpenMode::kReadWrite, handle);
}

int Dos::Read(int handle, void* buffer, size_t count, size_t& got) {
  got = 0;
  DosFile* file = OpenFileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  if (file->mode == OpenMode::kWrite) return Refuse(*state_, file->path, kAccessDenied);
  return HostResult(*state_, file->path, state_->file_system.Read(file->fd, buffer, count, got));
}

int Dos::Write(int handle, const void* buffer, size_t count, size_t& written) {
  written = 0;
  DosFile* file = OpenFileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  if (file->mode == OpenMode::kRead) return Refuse(*state_, file->path, kAccessDenied);
  file->written_after_stamp = true;
  if (count == 0) return CutAtPosition(*state_, *file);
  return HostResult(*state_, file->path,
                    state_->file_system.Write(file->fd, buffer, count, written));
}

int Dos::Copy(int from, int to, size_t count, size_t& copied, CopySteps* steps) {
  copied = 0;
  DosFile* source = OpenFileOf(*state_, from);
  DosFile* target = source ? OpenFileOf(*state_, to) : nullptr;
  if (!source || !target) return kInvalidHandle;
  if (source->mode == OpenMode::kWrite) return Refuse(*state_, source->path, kAccessDenied);
  if (target->mode == OpenMode::kRead) return Refuse(*state_, target->path, kAccessDenied);
  target->written_after_stamp = true;
  // In steps, so that a copy of hundreds of MB still ends at once when the program is asked
  // to end, and shows how far it has come while it runs.
  while (copied < count) {
    ThrowIfEndRequested();
    size_t step = std::min(kCopyStepBytes, count - copied), moved = 0;
    int error = state_->file_system.Copy(source->fd, target->fd, step, moved);
    copied += moved;
    // The host does not say which side failed; the bytes were on their way to the target.
    if (error != 0) return HostResult(*state_, target->path, error);
    if (steps) steps->StepDone(copied);
    if (moved < step) break;  // the source has ended
  }
  // Nothing to copy: the write of nothing that it stands for cuts the target.
  return copied > 0 ? kDosOk : CutAtPosition(*state_, *target);
}

int Dos::Seek(int handle, int64_t position) {
  DosFile* file = OpenFileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  return HostResult(*state_, file->path, state_->file_system.Seek(file->fd, position));
}

int Dos::FileSize(int handle, int64_t& size) {
  DosFile* file = OpenFileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  FileStatus status;
  int error = HostResult(*state_, file->path, state_->file_system.StatOpen(file->fd, status));
  if (error == 0) size = status.size;
  return error;
}

int Dos::Close(int handle) {
  DosFile* file = OpenFileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  int error = kDosOk;
  if (file->stamp && file->written_after_stamp) error = ApplyStamp(*state_, *file, *file->stamp);
  // The handle is free again whatever the machine reports, as the descriptor is.
  int close_error = state_->file_system.Close(file->fd);
  if (error == kDosOk) error = HostResult(*state_, file->path, close_error);
  *file = DosFile{};
  return error;
}

int Dos::GetFileTime(int handle, uint32_t& stamp) {
  DosFile* file = OpenFileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  FileStatus status;
  int error = HostResult(*state_, file->path, state_->file_system.StatOpen(file->fd, status));
  if (error == 0) stamp = DosTimeFromHost(status.modified);
  return error;
}

int Dos::SetFileTime(int handle, uint32_t stamp) {
  DosFile* file = OpenFileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  file->stamp = stamp;
  file->written_after_stamp = false;
  return ApplyStamp(*state_, *file, stamp);
}

}  // namespace qvr
