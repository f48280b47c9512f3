// The DOS file services on a POSIX machine: directory listing, file handles and starting
// programs.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/inotify.h>
#endif
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/dos.h"
#include "platform/dos_state.h"
#include "platform/dos_time.h"

namespace qvr {
namespace {

constexpr int kRemoveCurrentDir = 16;
constexpr int kNotSameDevice = 17;

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

DosEntry EntryFromStat(const std::string& host_name, const struct stat& info) {
  DosEntry entry;
  entry.host_name = host_name;
  bool directory = S_ISDIR(info.st_mode);
  entry.attr = directory ? kAttrDirectory : kAttrArchive;
  // Root may write anything; DOS's read-only bit follows the permission bits alone.
  if ((info.st_mode & 0222) == 0) entry.attr |= kAttrReadOnly;
  entry.stamp = DosTimeFromHost(info.st_mtime);
  if (!directory) entry.size = static_cast<uint32_t>(std::min<off_t>(info.st_size, 0xFFFFFFFF));
  return entry;
}

// A symbolic link is followed when it stays on its drive, and, for a directory, when it
// does not lead back up to where it stands: such a loop would make the tree endless.
bool FollowLink(const std::string& root, const std::string& real_dir, const std::string& link,
                struct stat& info) {
  std::string target = RealPath(link);
  if (target.empty() || !IsInsideDir(root, target) || stat(link.c_str(), &info) != 0) return false;
  return !S_ISDIR(info.st_mode) || !IsInsideDir(target, real_dir);
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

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

int ApplyStamp(int fd, uint32_t stamp) {
  struct timespec times[2] = {{0, UTIME_OMIT}, {HostTimeFromDos(stamp), 0}};
  return futimens(fd, times) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int OpenHostFile(DosState& state, const std::string& native_path, int flags, OpenMode mode,
                 int& handle) {
  int slot = FreeSlot(state);
  if (slot < 0) return kTooManyOpenFiles;
  int fd = open(native_path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return DosErrorFromErrno(errno);
  state.files[slot] = DosFile{fd, mode, std::nullopt, false};
  handle = kFirstHandle + slot;
  return kDosOk;
}

bool IsCurrentDir(const DosState& state, const DosPath& path) {
  return state.drives[path.drive]->dir == path.parts;
}

std::vector<std::string> SplitBlanks(const std::string& text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t\r", pos)) != std::string::npos) {
    size_t end = std::min(text.find_first_of(" \t\r", pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// Child side of RunAndWait: only calls that are safe between fork and exec.
[[noreturn]] void ExecChild(char* const argv[], const char* dir, int report_fd,
                            const struct sigaction& old_int, const struct sigaction& old_quit) {
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  if (chdir(dir) == 0) execvp(argv[0], argv);
  int error = errno;
  ssize_t ignored = write(report_fd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Waits for the child; an errno written to the pipe before its exec means it never ran.
int WaitForChild(pid_t pid, int report_fd, int& exit_code) {
  int child_errno = 0;
  ssize_t got;
  do {
    got = read(report_fd, &child_errno, sizeof child_errno);
  } while (got < 0 && errno == EINTR);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof child_errno)) return DosErrorFromErrno(child_errno);
  exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return kDosOk;
}

// Runs argv without a shell in `dir` and waits. As with DOS, Ctrl-C while the program runs
// belongs to the program, so this process ignores it meanwhile.
int RunAndWait(std::vector<std::string> argv, const std::string& dir, int& exit_code) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  int report[2];
  if (pipe(report) != 0) return DosErrorFromErrno(errno);
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  fcntl(report[1], F_SETFD, FD_CLOEXEC);
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t pid = fork();
  if (pid == 0) ExecChild(args.data(), dir.c_str(), report[1], old_int, old_quit);
  int fork_errno = errno;
  close(report[1]);
  int error = pid < 0 ? DosErrorFromErrno(fork_errno) : WaitForChild(pid, report[0], exit_code);
  close(report[0]);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return error;
}

#if defined(__APPLE__)
const struct timespec& ModifiedAt(const struct stat& info) { return info.st_mtimespec; }
const struct timespec& ChangedAt(const struct stat& info) { return info.st_ctimespec; }
#else
const struct timespec& ModifiedAt(const struct stat& info) { return info.st_mtim; }
const struct timespec& ChangedAt(const struct stat& info) { return info.st_ctim; }
#endif

// The stamp of a directory from its status, taken at `now` or later.
void StampFromStatus(const struct stat& info, const struct timespec& now, DirectoryStamp& stamp,
                     bool& settled) {
  const struct timespec& modified = ModifiedAt(info);
  const struct timespec& changed = ChangedAt(info);
  stamp = DirectoryStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                         modified.tv_sec, modified.tv_nsec, changed.tv_sec, changed.tv_nsec};
  // A file system keeps times to some step; a change within the step of the last one would
  // leave the stamp as it is. Times without a fraction of a second come from one with steps
  // of a second or two (FAT), the others from steps of at most 10 ms.
  bool whole_seconds = modified.tv_nsec == 0 && changed.tv_nsec == 0;
  int64_t step_ns = whole_seconds ? 2'000'000'000 : 20'000'000;
  auto ns = [](const struct timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  settled = ns(now) - std::max(ns(modified), ns(changed)) > step_ns;
}

// The coarse clock, where there is one, is the one the kernel stamps files with.
struct timespec CoarseNow() {
  struct timespec now {};
#if defined(CLOCK_REALTIME_COARSE)
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  clock_gettime(CLOCK_REALTIME, &now);
#endif
  return now;
}

}  // namespace

int ListHostDirectory(const std::string& root, const std::string& host_dir,
                      std::vector<DosEntry>& entries, DirectoryStatus* status) {
  struct timespec now = CoarseNow();
  std::unique_ptr<DIR, DirCloser> dir(opendir(host_dir.c_str()));
  if (!dir) return DosErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
  struct stat own;
  if (status && fstat(dirfd(dir.get()), &own) == 0) {
    status->dos_stamp = DosTimeFromHost(own.st_mtime);
    StampFromStatus(own, now, status->stamp, status->settled);
  }
  // Resolved only for a directory that holds a link: most hold none.
  std::string real_dir;
  while (const dirent* item = readdir(dir.get())) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    // Relative to the open directory: the path to it is not walked again for each entry.
    if (fstatat(dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      if (real_dir.empty()) real_dir = RealPath(host_dir);
      if (!FollowLink(root, real_dir, JoinHostPath(host_dir, name), info)) continue;
    }
    // Devices, pipes and sockets have no place on a DOS drive.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    entries.push_back(EntryFromStat(name, info));
  }
  return kDosOk;
}

int StampHostDirectory(const std::string& native_dir, DirectoryStamp& stamp, bool& settled) {
  struct timespec now = CoarseNow();
  struct stat info;
  if (stat(native_dir.c_str(), &info) != 0) return DosErrorFromErrno(errno);
  StampFromStatus(info, now, stamp, settled);
  return kDosOk;
}

#if defined(__linux__)

int WatchHostDirectory(const DosState& state, const std::string& native_dir) {
  if (state.directory_watches == -1) {
    state.directory_watches = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without watches (too many instances, say) kept directories are stamped on each lookup.
    if (state.directory_watches < 0) state.directory_watches = -2;
  }
  if (state.directory_watches < 0) return -1;
  constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  int watch = inotify_add_watch(state.directory_watches, native_dir.c_str(), kEntryChanges);
  return watch >= 0 ? watch : -1;
}

void UnwatchHostDirectory(const DosState& state, int watch) {
  if (state.directory_watches >= 0) inotify_rm_watch(state.directory_watches, watch);
}

bool WatchedDirectoriesChanged(const DosState& state) {
  if (state.directory_watches < 0) return false;
  bool changed = false;
  alignas(struct inotify_event) char reports[4096];
  ssize_t got;
  while ((got = read(state.directory_watches, reports, sizeof reports)) > 0) {
    for (ssize_t at = 0; at < got;) {
      const auto* report = reinterpret_cast<const struct inotify_event*>(reports + at);
      // The end of a watch this program removed itself is no change.
      if (report->mask != IN_IGNORED) changed = true;
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + report->len);
    }
  }
  return changed;
}

void CloseDirectoryWatches(const DosState& state) {
  if (state.directory_watches >= 0) {
    close(state.directory_watches);
    state.directory_watches = -1;
  }
}

#else

// Without watches kept directories are stamped on each lookup.
int WatchHostDirectory(const DosState&, const std::string&) { return -1; }
void UnwatchHostDirectory(const DosState&, int) {}
bool WatchedDirectoriesChanged(const DosState&) { return false; }
void CloseDirectoryWatches(const DosState&) {}

#endif

int StatHostEntry(const std::string& native_path, DosEntry& entry) {
  struct stat info;
  if (stat(native_path.c_str(), &info) != 0) return DosErrorFromErrno(errno);
  entry = EntryFromStat("", info);
  return kDosOk;
}

int HostRealDirectory(const std::string& path, std::string& real) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  real = RealPath(path);
  return real.empty() ? errno : 0;
}

std::string HostCurrentDirectory() { return RealPath("."); }

void CloseAllFiles(DosState& state) {
  for (DosFile& file : state.files) {
    if (file.fd >= 0) close(file.fd);
    file = DosFile{};
  }
}

int Dos::MakeDir(const std::string& path) {
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return error;
  if (located.exists) return kAccessDenied;
  return mkdir(located.native_path.c_str(), 0777) == 0 ? kDosOk : DosErrorFromErrno(errno, true);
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
  return rmdir(located.native_path.c_str()) == 0 ? kDosOk : DosErrorFromErrno(errno, true);
}

int Dos::Open(const std::string& path, OpenMode mode, int& handle) {
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return error;
  if (!located.exists) return kFileNotFound;
  if (located.entry.attr & kAttrDirectory) return kAccessDenied;
  // Checked here, not left to the machine, because root could write the file anyway.
  if (mode != OpenMode::kRead && (located.entry.attr & kAttrReadOnly)) return kAccessDenied;
  int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
  return OpenHostFile(*state_, located.native_path, flags, mode, handle);
}

int Dos::Create(const std::string& path, int& handle) {
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return error;
  if (located.exists && (located.entry.attr & (kAttrDirectory | kAttrReadOnly))) {
    return kAccessDenied;
  }
  // A new file must really be new: whatever the listing left out under that machine name (a
  // link off the drive, a device) is not opened through it.
  int flags = O_RDWR | O_CREAT | O_TRUNC | (located.exists ? 0 : O_EXCL);
  return OpenHostFile(*state_, located.native_path, flags, OpenMode::kReadWrite, handle);
}

int Dos::Read(int handle, void* buffer, size_t count, size_t& got) {
  got = 0;
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  if (file->mode == OpenMode::kWrite) return kAccessDenied;
  while (got < count) {
    ssize_t n = read(file->fd, static_cast<char*>(buffer) + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return kDosOk;
}

int Dos::Write(int handle, const void* buffer, size_t count, size_t& written) {
  written = 0;
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  if (file->mode == OpenMode::kRead) return kAccessDenied;
  file->written_after_stamp = true;
  // Writing nothing cuts (or stretches) the file to the current position, as in DOS.
  if (count == 0) {
    off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd, position) != 0) return DosErrorFromErrno(errno);
    return kDosOk;
  }
  while (written < count) {
    ssize_t n = write(file->fd, static_cast<const char*>(buffer) + written, count - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return DosErrorFromErrno(n < 0 ? errno : ENOSPC);
    written += static_cast<size_t>(n);
  }
  return kDosOk;
}

int Dos::Seek(int handle, int64_t position) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  return lseek(file->fd, position, SEEK_SET) < 0 ? DosErrorFromErrno(errno) : kDosOk;
}

int Dos::FileSize(int handle, int64_t& size) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  struct stat info;
  if (fstat(file->fd, &info) != 0) return DosErrorFromErrno(errno);
  size = info.st_size;
  return kDosOk;
}

int Dos::Close(int handle) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  int error = kDosOk;
  if (file->stamp && file->written_after_stamp) error = ApplyStamp(file->fd, *file->stamp);
  if (close(file->fd) != 0 && error == kDosOk) error = DosErrorFromErrno(errno);
  *file = DosFile{};
  return error;
}

int Dos::GetFileTime(int handle, uint32_t& stamp) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  struct stat info;
  if (fstat(file->fd, &info) != 0) return DosErrorFromErrno(errno);
  stamp = DosTimeFromHost(info.st_mtime);
  return kDosOk;
}

int Dos::SetFileTime(int handle, uint32_t stamp) {
  DosFile* file = FileOf(*state_, handle);
  if (!file) return kInvalidHandle;
  file->stamp = stamp;
  file->written_after_stamp = false;
  return ApplyStamp(file->fd, stamp);
}

int Dos::Delete(const std::string& path) {
  Located located;
  int error = LocateDosPath(*state_, path, located);
  if (error != 0) return error;
  if (!located.exists) return kFileNotFound;
  if (located.entry.attr & (kAttrDirectory | kAttrReadOnly)) return kAccessDenied;
  return unlink(located.native_path.c_str()) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int Dos::Rename(const std::string& from, const std::string& to) {
  DosPath from_path, to_path;
  Located source, target;
  int error = ParseDosPath(*state_, from, false, from_path);
  if (error == 0) error = ParseDosPath(*state_, to, false, to_path);
  if (error != 0) return error;
  if (from_path.drive != to_path.drive) return kNotSameDevice;
  if (from_path.parts.empty() || to_path.parts.empty()) return kAccessDenied;
  error = Locate(*state_, from_path, source);
  if (error != 0) return error;
  if (!source.exists) return kFileNotFound;
  error = Locate(*state_, to_path, target);
  if (error != 0) return error;
  // Nothing already there is replaced, not even an entry DOS cannot see.
  struct stat info;
  if (target.exists || lstat(target.native_path.c_str(), &info) == 0) return kAccessDenied;
  return rename(source.native_path.c_str(), target.native_path.c_str()) == 0 ? kDosOk
                                                                         : DosErrorFromErrno(errno);
}

int Dos::Exec(const std::string& path, const std::string& tail, int& exit_code) {
  Located program, here;
  int error = LocateDosPath(*state_, path, program);
  if (error != 0) return error;
  if (!program.exists) return kFileNotFound;
  if (program.entry.attr & kAttrDirectory) return kAccessDenied;
  const DosDrive& drive = *state_->drives[state_->current_drive];
  error = Locate(*state_, DosPath{state_->current_drive, false, false, drive.dir}, here);
  if (error != 0 || !here.exists) return kPathNotFound;
  std::vector<std::string> argv = SplitBlanks(state_->run_with);
  struct stat info;
  // The execute bits decide, also for root, who may run any file that has one of them.
  if (argv.empty() && (stat(program.native_path.c_str(), &info) != 0 || !(info.st_mode & 0111))) {
    return kAccessDenied;
  }
  argv.push_back(program.native_path);
  for (std::string& word : SplitBlanks(tail)) argv.push_back(word);
  if (state_->hooks) state_->hooks->Suspend();
  error = RunAndWait(std::move(argv), here.native_path, exit_code);
  if (state_->hooks) state_->hooks->Resume();
  return error;
}

}  // namespace qvr
