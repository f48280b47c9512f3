#pragma once
// The inside of the DOS file services, shared by the portable part (dos.cpp) and the
// machine part (dos_posix.cpp).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos.h"

namespace qvr {

/// One entry of a machine directory as DOS shows it.
struct DosEntry {
  std::string host_name;
  std::string dos_name;
  uint8_t attr = 0;
  uint32_t stamp = 0;  ///< packed DOS date and time
  uint32_t size = 0;
};

/// What changes when an entry of a machine directory is added, removed or renamed: the
/// directory's identity and its modification and change times.
struct DirectoryStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modified_s = 0;
  int64_t modified_ns = 0;
  int64_t changed_s = 0;
  int64_t changed_ns = 0;
  bool operator==(const DirectoryStamp&) const = default;
};

/// The entries of a machine directory as read, kept so that names are found in it again
/// without reading it anew while its stamp stays the same.
struct CachedDirectory {
  DirectoryStamp stamp;
  std::vector<DosEntry> entries;
  uint64_t last_use = 0;
  /// The machine's watch on the directory, which reports every change of its entries;
  /// -1 when there is none and the stamp is compared on every lookup instead.
  int watch = -1;
};

/// A directory's own status, taken as it is opened for reading, before its entries are read.
struct DirectoryStatus {
  uint32_t dos_stamp = 0;  ///< its packed DOS date and time
  DirectoryStamp stamp;
  bool settled = false;  ///< see StampHostDirectory
};

/// Directories kept at once: more than the path of any directory a walk stands in.
inline constexpr size_t kCachedDirectories = 64;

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
  std::array<std::optional<DosDrive>, 26> drives;
  int current_drive = 2;
  int drive_count = 5;
  std::string run_with;
  std::array<DosFile, kMaxOpenFiles> files;
  /// Search id (kept in the find buffer) -> the entries found, in the order handed out.
  std::map<uint32_t, std::vector<DosEntry>> searches;
  uint32_t next_search_id = 1;
  Dos::ExecHooks* hooks = nullptr;
  /// Directories read for finding names in paths, by machine path. Every lookup of a path
  /// would otherwise read each directory on the way; a walk down a tree makes as many
  /// lookups as it has directories. Only names and the directory bit are taken from here.
  mutable std::unordered_map<std::string, CachedDirectory> directory_cache;
  mutable uint64_t directory_uses = 0;
  /// Where the watches on kept directories report changes; -1 before the first watch,
  /// -2 when the machine cannot watch directories.
  mutable int directory_watches = -1;
};

struct Dos::State : DosState {};

/// A DOS path taken apart: the drive and the DOS names from its root, `.` and `..` applied.
struct DosPath {
  int drive = 0;
  bool has_drive = false;   ///< the text named the drive
  bool drive_only = false;  ///< the text was a drive alone ("C:")
  std::vector<std::string> parts;
};

/// Where a DOS path leads on the machine.
struct Located {
  std::string dir;        ///< machine directory that holds the target (a root: the root itself)
  std::string native_path;  ///< an existing entry's machine path, else dir + the DOS name
  bool exists = false;
  DosEntry entry;  ///< when it exists
};

// Portable part.
/// Takes a DOS path apart; `pattern` admits `*` and `?` in its last name. Error 3 for a
/// drive that is not mapped or a name DOS forbids.
int ParseDosPath(const DosState& state, const std::string& text, bool pattern, DosPath& path);
/// Walks a parsed path on the machine; error 3 when a directory on the way is missing. The
/// target's attributes, stamp and size are as now; without `fresh_target` only its name and
/// directory bit are sure to be (for a directory that is read next).
int Locate(const DosState& state, const DosPath& path, Located& located,
           bool fresh_target = true);
/// ParseDosPath and Locate in one.
int LocateDosPath(const DosState& state, const std::string& text, Located& located);
/// The entries of a machine directory with their DOS names and attributes, sorted by machine name.
int ReadDosDirectory(const std::string& root, const std::string& host_dir,
                     std::vector<DosEntry>& entries, DirectoryStatus* status = nullptr);
/// Finds an entry by DOS name in a machine directory, reading the directory only when it
/// has changed since it was last read (or was not kept). The entry's name and directory bit
/// are as now; its other attributes, stamp and size may be older.
bool FindDosEntry(const DosState& state, const std::string& root, const std::string& native_dir,
                  const std::string& name, DosEntry& found);
/// Keeps the entries of a directory, read after it was stamped, for later lookups (a
/// directory that is not settled is not kept).
void KeepDirectory(const DosState& state, const std::string& native_dir,
                   const DirectoryStamp& stamp, bool settled, const std::vector<DosEntry>& entries);
/// Drops every kept directory when a watched one has changed; called before each lookup of
/// a path.
void ForgetChangedDirectories(const DosState& state);
/// Drops every kept directory and its watch.
void ForgetDirectories(const DosState& state);
/// Whether `path` is `dir` or lies below it (both absolute, without symbolic links).
bool IsInsideDir(const std::string& dir, const std::string& path);
std::string JoinHostPath(const std::string& dir, const std::string& name);

// Machine part.
/// The files and directories of a machine directory (machine name, directory and read-only bits,
/// stamp, size). A symbolic link is followed only when it stays inside `root`; other kinds
/// of entries are left out.
int ListHostDirectory(const std::string& root, const std::string& host_dir,
                      std::vector<DosEntry>& entries, DirectoryStatus* status = nullptr);
/// The stamp of a machine directory, and whether it is settled: changed long enough ago that
/// a later change cannot carry the same times, so that what is read from it now may be kept.
int StampHostDirectory(const std::string& native_dir, DirectoryStamp& stamp, bool& settled);
/// Puts a watch on a machine directory that reports every change of its entries from now on;
/// -1 when the machine cannot.
int WatchHostDirectory(const DosState& state, const std::string& native_dir);
void UnwatchHostDirectory(const DosState& state, int watch);
/// Whether a watched directory has reported a change since the last call (reading the
/// reports).
bool WatchedDirectoriesChanged(const DosState& state);
/// Ends all watches.
void CloseDirectoryWatches(const DosState& state);
/// Attributes, stamp and size of one machine entry.
int StatHostEntry(const std::string& native_path, DosEntry& entry);
/// The path of an existing machine directory with symbolic links resolved; else the errno.
int HostRealDirectory(const std::string& path, std::string& real);
/// The machine's current directory, symbolic links resolved; empty when it cannot be read.
std::string HostCurrentDirectory();
void CloseAllFiles(DosState& state);

}  // namespace qvr
