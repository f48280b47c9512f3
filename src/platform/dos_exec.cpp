// Starting a program and waiting for it ("execute and wait"): a process of the machine, apart
// from the file system the DOS layer otherwise works on.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_state.h"
#include "platform/end_request.h"

namespace qvr {
namespace {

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
// belongs to the program, so this process ignores it meanwhile. A SIGTERM or SIGHUP only
// leaves its end request: the program is waited for (a hang-up of the terminal reaches it
// as well, as does a signal sent to the whole job), so that it never outlives the installer
// with the terminal in its hands.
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

}  // namespace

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
  FileStatus status;
  // The execute bits decide, also for root, who may run any file that has one of them.
  if (argv.empty() && (state_->file_system.Stat(program.native_path, true, status) != 0 ||
                       !(status.permissions & 0111))) {
    return kAccessDenied;
  }
  argv.push_back(program.native_path);
  for (std::string& word : SplitBlanks(tail)) argv.push_back(word);
  // Asked to end before the program starts: it is not started.
  ThrowIfEndRequested();
  if (state_->hooks) state_->hooks->Suspend();
  error = RunAndWait(std::move(argv), here.native_path, exit_code);
  // A Ctrl-C that came around the program's run (it is ignored during it) was meant for it.
  ForgetInterrupt();
  // Taken back even when the end follows: a program ended by the signal may have left the
  // terminal in its own modes, which the front end's close puts right only from its own.
  if (state_->hooks) state_->hooks->Resume();
  // What the program changed on the disk is not known here.
  state_->cache.Clear();
  ThrowIfEndRequested();
  return error;
}

}  // namespace qvr
