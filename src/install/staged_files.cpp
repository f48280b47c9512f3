#include "install/staged_files.h"

#include <exception>

#include "platform/dos_errors.h"
#include "platform/run_error.h"

namespace qvr {

namespace {

constexpr int kMaxNumber = 9999;

std::string DirOf(const std::string& path) {
  // DOS takes a slash for a backslash.
  return path.substr(0, path.find_last_of("\\/") + 1);
}

}  // namespace

StagedFiles::StagedFiles(Dos& dos) : dos_(dos), exceptions_at_start_(std::uncaught_exceptions()) {}

StagedFiles::~StagedFiles() {
  if (std::uncaught_exceptions() > exceptions_at_start_) {
    RollBack();
  } else {
    Finish();
  }
}

int StagedFiles::Create(const std::string& target, int& handle, std::string& staged_path) {
  bool exists = false;
  // Refused as the target itself would be, so that a read-only file or a directory of the
  // name gives the same error as ever rather than being moved aside.
  int error = dos_.CheckCreate(target, exists);
  // Kept in full, as the current directory may change before the files are put in place.
  std::string full_target;
  if (error == 0) error = dos_.FullPath(target, full_target);
  if (error != 0) return error;
  staged_path = FreshName(DirOf(full_target), "NEW");
  if (staged_path.empty()) return kAccessDenied;
  error = dos_.Create(staged_path, handle);
  if (error == 0) entries_.push_back({staged_path, full_target, "", false});
  return error;
}

void StagedFiles::Commit() {
  // A failure is the run-time error; the destructor rolls back as it unwinds, which leaves
  // the DOS layer's note of what failed for the error report.
  for (Entry& entry : entries_) CheckIo(PutInPlace(entry));
}

void StagedFiles::Finish() {
  for (const Entry& entry : entries_) {
    if (!entry.placed) dos_.Delete(entry.staged);
    // The installation is done by now; an old file that cannot be removed is only a
    // leftover under a name of ours, not a reason to call the installation failed.
    if (!entry.old.empty()) dos_.Delete(entry.old);
  }
  entries_.clear();
}

bool StagedFiles::Exists(const std::string& path) {
  bool exists = false;
  dos_.CheckCreate(path, exists);
  return exists;
}

std::string StagedFiles::FreshName(const std::string& dir, const char* extension) {
  for (; next_number_ <= kMaxNumber; ++next_number_) {
    const std::string digits = std::to_string(next_number_);
    const std::string path = dir + "QVR$" + std::string(4 - digits.size(), '0') + digits + "." + extension;
    if (!Exists(path)) return path;
  }
  return "";
}

int StagedFiles::PutInPlace(Entry& entry) {
  // DOS renames onto nothing, so the file being replaced steps aside first.
  if (Exists(entry.target)) {
    std::string old = FreshName(DirOf(entry.target), "OLD");
    if (old.empty()) return kAccessDenied;
    int error = dos_.Rename(entry.target, old);
    if (error != 0) return error;
    entry.old = old;
  }
  int error = dos_.Rename(entry.staged, entry.target);
  if (error == 0) entry.placed = true;
  return error;
}

void StagedFiles::RollBack() {
  // Backwards, so that two files of one name give back what was there before the first. On
  // the way out of a failure nothing more can be reported: each step is tried regardless.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    dos_.Delete(entry->placed ? entry->target : entry->staged);
    if (!entry->old.empty()) dos_.Rename(entry->old, entry->target);
  }
  entries_.clear();
}

}  // namespace qvr
