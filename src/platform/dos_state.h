#pragma once
// The inside of the DOS file services, shared by their parts: paths (dos_paths.cpp), drives
// (dos.cpp), searches (dos_find.cpp), files (dos_files.cpp) and programs (dos_exec.cpp).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_dir_cache.h"
#include "platform/dos_failure.h"
#include "platform/file_system.h"

namespace qvr {

/// One entry of a machine directory as DOS shows it, its status as read just now.
struct DosEntry {
  std::string native_name;
  std::string dos_name;
  uint8_t attr = 0;
  uint32_t stamp = 0;  ///< packed DOS date and time
  uint32_t size = 0;
};

/// A mapped drive: its machine directory (symbolic links resolved) and its current directory
/// as DOS names from the root.
struct DosDrive {
  std::string root;
  std::vector<std::string> dir;
};

/// A file open under a DOS handle.
struct DosFile {
  int fd = -1;
  OpenMode mode = OpenMode::kRead;
  std::string path;  ///< as the program named it, for the failures of later operations
  /// A stamp set through the handle; later writes would move the machine's time, so it is put
  /// back when the file is closed, as DOS keeps a set stamp.
  std::optional<uint32_t> stamp;
  bool written_after_stamp = false;
};

inline constexpr int kFirstHandle = 5;
inline constexpr int kMaxOpenFiles = 20;
/// Searches are never closed by DOS programs; the oldest are dropped beyond this many.
inline constexpr size_t kMaxSearches = 256;

struct DosState {
  explicit DosState(FileSystem& machine_files) : file_system(machine_files), cache(machine_files) {}

  FileSystem& file_system;
  /// Filled by lookups, which are logically const.
  mutable DirCache cache;
  std::array<std::optional<DosDrive>, 26> drives;
  int current_drive = 2;
  int drive_count = 5;
  std::string run_with;
  std::array<DosFile, kMaxOpenFiles> files;
  /// Search id (kept in the find buffer) -> the entries found, in the order handed out.
  std::map<uint32_t, std::vector<DosEntry>> searches;
  uint32_t next_search_id = 1;
  Dos::ExecHooks* hooks = nullptr;
  /// How the latest file operation failed; noted by lookups too, which are logically const.
  mutable DosFailure failure;
};

struct Dos::State : DosState {
  using DosState::DosState;
};

/// A DOS path taken apart: the drive and the DOS names from its root, `.` and `..` applied.
struct DosPath {
  int drive = 0;
  bool has_drive = false;   ///< the text named the drive
  bool drive_only = false;  ///< the text was a drive alone ("C:")
  std::vector<std::string> parts;
};

/// Where a DOS path leads on the machine.
struct Located {
  std::string dir;          ///< machine directory that holds the target (a root: the root itself)
  std::string native_path;  ///< an existing entry's machine path, else dir + the DOS name
  bool exists = false;
  DosEntry entry;  ///< when it exists
};

// Paths.
/// Takes a DOS path apart; `pattern` admits `*` and `?` in its last name. Error 3 for a
/// drive that is not mapped or a name DOS forbids.
int ParseDosPath(const DosState& state, const std::string& text, bool pattern, DosPath& path);
/// Walks a parsed path on the machine; error 3 when a directory on the way is missing.
int Locate(const DosState& state, const DosPath& path, Located& located);
/// ParseDosPath and Locate in one.
int LocateDosPath(const DosState& state, const std::string& text, Located& located);
/// The status of a machine entry as DOS shows it, under the names given; the errno when it
/// cannot be read.
int StatDosEntry(const DosState& state, const std::string& native_path, const ListedEntry& names,
                 DosEntry& entry);
/// Whether `path` is `dir` or lies below it (both absolute, without symbolic links).
bool IsInsideDir(std::string_view dir, std::string_view path);
std::string JoinNativePath(const std::string& dir, const std::string& name);

// Files.
void CloseAllFiles(DosState& state);

// Failures (Dos::LastFailure). Clean-up on the way out of a failure, while an exception
// unwinds the stack, neither notes nor forgets anything: the failure being reported stays.
/// Begins a file operation: the failure of the one before is forgotten.
void ForgetFailure(const DosState& state);
/// Notes that DOS refused an operation on `path` by its own rules; returns `error`.
int Refuse(const DosState& state, const std::string& path, int error);
/// The host's result of an operation on `path` as a DOS error: 0 stays 0; an errno is noted
/// as the reason and mapped (`parent_missing` turns ENOENT into error 3).
int HostResult(const DosState& state, const std::string& path, int host_errno,
               bool parent_missing = false);

}  // namespace qvr
