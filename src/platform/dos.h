#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_failure.h"
#include "platform/file_system.h"
#include "platform/little_endian.h"

namespace qvr {

/// DOS file attributes.
enum DosAttr : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrAny = 0x3F,
};

/// The 43-byte find buffer (disk transfer area) of find first/next, in the DOS layout:
/// bytes 0-20 the search state, 21 attribute, 22 time, 24 date, 26 size (32-bit), 30 the
/// zero-terminated name (up to 13 bytes).
struct FindBuffer {
  std::array<uint8_t, 43> bytes{};
  uint8_t Attr() const { return bytes[21]; }
  uint16_t Time() const { return GetLe16(&bytes[22]); }
  uint16_t Date() const { return GetLe16(&bytes[24]); }
  /// Date and time as one packed DOS stamp (date in the high word).
  uint32_t Stamp() const { return static_cast<uint32_t>(Date()) << 16 | Time(); }
  uint32_t Size() const;
  std::string Name() const;
};

/// DOS file services over machine directories: each mapped drive letter is a machine directory.
/// Paths are DOS paths (drive, backslashes, `.` and `..`, any case); every operation returns
/// a DOS error number, 0 on success, and leaves the decision whether a failure is fatal to
/// the caller. The machine is reached only through a FileSystem; the directories met are
/// remembered (DirCache) until a change made here (create, delete, rename, make or remove a
/// directory, a started program) forgets them, so entries that other programs add meanwhile
/// are missing from searches with wildcards until then (a name asked for is looked for
/// afresh).
class Dos {
 public:
  /// What becomes of the host's current directory when it lies on no mapped drive.
  enum class OffDriveDir : uint8_t {
    kStartOnC,    ///< it stays off the drives; DOS starts in the root of C
    kMapAsDrive,  ///< it is mapped as A (or the first free letter from B on) and is current
  };
  struct Config {
    std::map<char, std::string> drives;  ///< upper-case letter -> machine directory
    char lastdrive = 0;                  ///< 0: E or the highest mapped letter, whichever later
    std::string run_with;                ///< empty: run machine files directly
    /// The programs map it, so that a package is installed from its own folder; tests that
    /// map only their own directories keep to them.
    OffDriveDir off_drive_dir = OffDriveDir::kStartOnC;
  };

  /// Works on `files`: the machine's own, or a stand-in of a test.
  explicit Dos(FileSystem& files = MachineFiles());
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  /// Maps the drives; an empty map maps C to the machine's current directory. The current
  /// drive and directory follow the machine's current directory when it lies inside a mapped
  /// drive, or when it is mapped as a drive of its own (OffDriveDir); else they are C:\ (the
  /// first drive's root when C is not mapped), also when that directory cannot be read or all
  /// the letters that LASTDRIVE admits are taken. Returns an error text (empty when all is
  /// well), e.g. for a directory that does not exist.
  std::string Configure(const Config& config);

  // Drives and directories.
  /// The current drive, 0 = A.
  int CurrentDrive() const;
  /// Selects a drive (0 = A) when it is mapped; returns the number of drive letters.
  int SelectDrive(int drive);
  /// The current directory of a drive (0 = current, 1 = A) as a full path: "C:\" or "C:\COMM".
  int GetDir(int drive, std::string& path) const;
  /// Changes the current directory; a path with a drive letter also selects that drive
  /// ("C:" alone selects the drive and keeps its directory).
  int ChangeDir(const std::string& path);
  int MakeDir(const std::string& path);
  int RemoveDir(const std::string& path);

  // Files. Handles are small numbers as DOS gives them (5 and up).
  /// Opens an existing file. A file without write permission cannot be opened for writing
  /// (error 5), for root as well.
  int Open(const std::string& path, OpenMode mode, int& handle);
  /// Creates a file, or truncates an existing one, open for reading and writing.
  int Create(const std::string& path, int& handle);
  /// The error Create would give for `path`, found without touching anything (0 when it would
  /// make or empty a file there), and whether something of that name is there now.
  int CheckCreate(const std::string& path, bool& exists) const;
  int Read(int handle, void* buffer, size_t count, size_t& got);
  int Write(int handle, const void* buffer, size_t count, size_t& written);
  /// Told after each step of a long Copy how many bytes it has moved so far.
  struct CopySteps {
    virtual ~CopySteps() = default;
    virtual void StepDone(size_t copied) = 0;
  };
  /// Moves up to `count` bytes from the position of one open file to that of another, as a
  /// read into a buffer and a write of what was read: both positions move on by `copied`,
  /// which falls short of `count` only where the source ends (a copy of nothing cuts the
  /// target at its position, as a write of nothing does). The bytes go from file to file
  /// inside the machine where it can, without a trip through the program, in steps of
  /// `kCopyStepBytes`. An end request (EndRequestHandlers) is looked at before each step and
  /// throws ProgramExit, what was copied so far left in the target for the caller's clean-up
  /// as the stack unwinds; `steps`, when given, hears how far the copy has come after each.
  int Copy(int from, int to, size_t count, size_t& copied, CopySteps* steps = nullptr);
  /// Small enough that a step takes no more than about 50 ms where the disk writes only
  /// 10 MB a second, so that the page is drawn and an end request answered in time; large
  /// enough that the calls cost nothing beside the bytes they move.
  static constexpr size_t kCopyStepBytes = size_t{512} << 10;
  /// Moves to an absolute byte position.
  int Seek(int handle, int64_t position);
  int FileSize(int handle, int64_t& size);
  int Close(int handle);
  /// The file's date and time as a packed DOS stamp, and setting it (2-second steps).
  int GetFileTime(int handle, uint32_t& stamp);
  int SetFileTime(int handle, uint32_t stamp);
  int Delete(const std::string& path);
  /// Renames or moves a file or directory within its drive; nothing already there is
  /// replaced (error 5). A drive's current directory ("C:" alone names it) and every directory
  /// on the way to it stay in place (error 16), as RemoveDir keeps the current directory.
  int Rename(const std::string& from, const std::string& to);

  /// Find first/next: entries matching a pattern with `*` and `?` whose attributes the mask
  /// admits (as DOS: ordinary files always, hidden, system and directories only when asked).
  int FindFirst(const std::string& pattern, uint8_t attr_mask, FindBuffer& found);
  int FindNext(FindBuffer& found);

  /// Runs a program and waits for it ("execute and wait"); `exit_code` is its end code.
  /// Ctrl-C belongs to the program while it runs. An end request (EndRequestHandlers) made
  /// before it starts, or by SIGTERM or SIGHUP while it runs, throws ProgramExit: then
  /// without starting it, or once it has ended and the terminal has been taken back.
  int Exec(const std::string& path, const std::string& tail, int& exit_code);
  /// Called around Exec to hand the terminal to the program and take it back.
  struct ExecHooks {
    virtual ~ExecHooks() = default;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
  };
  void SetExecHooks(ExecHooks* hooks);

  /// The machine path a DOS path names (the file need not exist; its parent must). Error 3 for
  /// a bad drive, forbidden characters or a missing parent directory.
  int NativePath(const std::string& dos_path, std::string& native_path) const;
  /// The full DOS path a path names from the current drive and directory ("C:\PKG\QVR"
  /// for "C:QVR" while C:\PKG is current), so that it keeps naming the same place after a
  /// change of directory. Error 3 for a bad drive or forbidden characters.
  int FullPath(const std::string& dos_path, std::string& full_path) const;
  /// The DOS path of the current directory with a trailing backslash ("C:\COMM\").
  std::string CurrentPath() const;
  /// The file system DOS works on, for a caller's own work on machine paths beside it.
  FileSystem& Files();
  /// How the latest file operation ended: its DOS error (kDosOk when it succeeded), the file
  /// and the host's errno, for a message that says which file and why. The operations on
  /// files, directories and paths note it; starting programs and searches do not. A failure
  /// met while an exception unwinds the stack (clean-up on the way out) leaves it alone.
  const DosFailure& LastFailure() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// Gives a file a packed DOS date and time; a file that cannot be opened is left alone, as a
/// result that the caller lets pass.
void SetFileStamp(Dos& dos, const std::string& name, uint32_t stamp);

/// Maps a machine errno value to a DOS error number; `parent_missing` turns ENOENT into 3.
int DosErrorFromErrno(int native_errno, bool parent_missing = false);

}  // namespace qvr
