#include "tool/tool_demo.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "formats/master_table.h"
#include "formats/settings_layout.h"
#include "formats/stand_in.h"
#include "platform/dos_time.h"
#include "platform/host_file.h"
#include "platform/quote.h"
#include "tool/tool.h"
#include "tool/sample_phonebook.h"
#include "tool/tool_pack.h"

namespace qvr {
namespace fs = std::filesystem;
namespace {

constexpr const char* kReadMe =
    "QVR HST - demonstration package\r\n"
    "\r\n"
    "QVRHST.EXE and QVRFER.COM in this package are stand-ins: they carry the\r\n"
    "settings blocks that the installer reads and rewrites. Started (with sh),\r\n"
    "QVRHST.EXE shows the settings its file carries and waits for a key; it\r\n"
    "runs the kit's qvrtool, which must be on PATH.\r\n"
    "\r\n"
    "Basalt Ridge Software\r\n";

// A word for sh that stands for exactly `text`.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

// The first lines of the demo's QVRHST.EXE: run as a shell script, it hands its own file and
// its arguments to the stand-in report of the qvrtool on PATH, so that the package and what
// was installed from it keep working when the kit moves. Without qvrtool it says so and
// waits in a terminal, where the installer would draw over the line at once. The shell reads
// no further.
constexpr const char* kStandInLauncher =
    "#!/bin/sh\n"
    "command -v qvrtool >/dev/null 2>&1 && exec qvrtool stand-in \"$0\" \"$@\"\n"
    "echo \"QVRHST.EXE, the demo's stand-in: qvrtool is not on PATH;"
    " put the kit's build folder on PATH\" >&2\n"
    "[ -t 0 ] && printf 'Press Enter to go back to the installer ...' >&2 && read -r _\n"
    "exit 127\n";

// Where the demo's old phone directory goes in the package folder.
constexpr const char* kPhonebookPath = "SUPP/QVR.P";

// The date the package was made in the old days.
time_t MadeTime() { return HostTimeFromDos(PackDosTime({1995, 6, 1, 12, 0, 0})); }

// One member file in the stage, with its time stamp; false with `why` set.
bool WriteStaged(const std::string& path, const std::vector<uint8_t>& bytes, time_t made,
                 std::string& why) {
  HostOutput output;
  if (!output.Begin(path, why) || !output.Write(std::string(bytes.begin(), bytes.end()), why) ||
      !output.Commit(why))
    return false;
  utimbuf times{made, made};
  if (::utime(path.c_str(), &times) == 0) return true;
  why = std::strerror(errno);
  return false;
}

bool StageMembers(const fs::path& stage, std::vector<std::string>& files, std::ostream& err) {
  struct Member {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::string read_me = kReadMe;
  Member members[] = {
      {"QVRHST.EXE", MakeStandInProgram(StandInKind::kMainProgram, kStandInLauncher)},
      {"QVRFER.COM", MakeStandInProgram(StandInKind::kTransferDriver)},
      {"QVRHST.DOC", std::vector<uint8_t>(read_me.begin(), read_me.end())},
  };
  for (const Member& member : members) {
    std::string path = (stage / member.name).string(), why;
    if (!WriteStaged(path, member.bytes, MadeTime(), why)) {
      CannotWrite(err, path, why);
      return false;
    }
    files.push_back(path);
  }
  return true;
}

// An old phone directory beside the package, for the converter.
bool WriteSamplePhonebook(const fs::path& dir, std::ostream& err) {
  std::error_code error;
  fs::create_directories(dir / "SUPP", error);
  const std::string phonebook = SamplePhonebook();
  std::string path = (dir / kPhonebookPath).string(), why;
  if (WriteStaged(path, std::vector<uint8_t>(phonebook.begin(), phonebook.end()), MadeTime(), why))
    return true;
  CannotWrite(err, path, why);
  return false;
}

bool CopyInstallerInto(const std::string& installer_path, const fs::path& dir, std::ostream& err) {
  std::error_code error;
  fs::path target = dir / "QVRINST.EXE";
  fs::copy_file(installer_path, target, fs::copy_options::overwrite_existing, error);
  if (error) {
    err << "qvrtool: " << QuoteInput(installer_path) << ": cannot copy the installer: "
        << error.message() << "\n";
    return false;
  }
  return true;
}

// Whether the file at `path` is a master file that the demo made: its first member is a
// stand-in QVRHST.EXE, as the demo packs it. A package made by another version of the kit
// counts too, so that `make demo` goes on working over the demo/ an older kit left.
bool IsDemoMaster(const std::string& path) {
  HostInput input;
  std::string record_bytes, head, why;
  if (!input.Open(path, why) || !input.ReadAt(0, kMemberEntrySize, record_bytes, why) ||
      record_bytes.size() < kMemberEntrySize)
    return false;
  const MemberEntry first = DecodeDirectory(record_bytes, 1)[0];
  if (first.Name.Text() != kHostFile.name || !MemberDataInside(first, input.Size())) return false;
  size_t length = static_cast<size_t>(std::min<int64_t>(first.Size, kHostFile.window_start));
  return input.ReadAt(first.Offset, length, head, why) &&
         IsStandInProgram(StandInKind::kMainProgram, head);
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Empty when the demo may write into `dir`: none of its files is there yet, or `dir` is a
// demo package made before, whose files are the demo's own to replace. Otherwise the first
// entry that is someone else's; the demo then writes nothing, since it cannot tell a file
// the user keeps from one to throw away.
std::string NotTheDemos(const fs::path& dir) {
  std::error_code error;
  if (Exists(dir / "SUPP") && !fs::is_directory(dir / "SUPP", error)) return (dir / "SUPP").string();
  if (IsDemoMaster((dir / kMasterFileName).string())) return "";
  for (const char* name : {kMasterFileName, kInstallerFileName, kPhonebookPath})
    if (Exists(dir / name)) return (dir / name).string();
  return "";
}

// The package made in `dir` from a stage of its own, which goes again whatever happens.
int MakePackage(const fs::path& dir, const std::string& kit_dir, std::ostream& err) {
  std::string stage_name = (dir / "QVRDEMO.XXXXXX").string();
  if (::mkdtemp(stage_name.data()) == nullptr) return CannotWrite(err, dir.string(), std::strerror(errno));
  const fs::path stage = stage_name;
  std::vector<std::string> files;
  int code = kToolFailed;
  if (StageMembers(stage, files, err)) {
    std::vector<std::string> pack_args{(dir / kMasterFileName).string()};
    pack_args.insert(pack_args.end(), files.begin(), files.end());
    std::ostringstream pack_out;
    // Whatever stops the package from being made, the package is what cannot be written.
    code = PackCommand(pack_args, pack_out, err) == kToolDone ? kToolDone : kToolFailed;
    if (code == kToolDone && !CopyInstallerInto((fs::path(kit_dir) / "qvrinst").string(), dir, err))
      code = kToolFailed;
    if (code == kToolDone && !WriteSamplePhonebook(dir, err)) code = kToolFailed;
  }
  std::error_code error;
  fs::remove_all(stage, error);
  return code;
}

void PrintTryIt(const fs::path& dir, const std::string& kit_dir, std::ostream& out) {
  out << "Demo package in " << QuoteInput(dir.string())
      << ": QUIVER_R.HST, QVRINST.EXE and an old phone directory SUPP/QVR.P.\n"
      << "Its QVRHST.EXE runs the qvrtool it finds on PATH.\n"
      << "Try it: cd " << QuoteInput(dir.string()) << " && PATH=" << ShellQuoted(kit_dir)
      << ":\"$PATH\" ./QVRINST.EXE --run-with sh\n";
}

}  // namespace

int Demo(const std::vector<std::string>& args, const std::string& kit_dir, std::ostream& out,
         std::ostream& err) {
  if (args.size() != 1) return UsageError(err, "demo");
  const fs::path dir = args[0];
  std::string taken = NotTheDemos(dir);
  if (!taken.empty()) {
    err << "qvrtool: " << QuoteInput(taken)
        << ": not the demo's own file; nothing written (give qvrtool demo a new folder)\n";
    return kToolRefused;
  }
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    err << "qvrtool: " << QuoteInput(dir.string()) << ": cannot create: " << error.message()
        << "\n";
    return kToolFailed;
  }
  int code = MakePackage(dir, kit_dir, err);
  if (code == kToolDone) PrintTryIt(dir, kit_dir, out);
  return code;
}

int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return Demo(args, self.parent_path().string(), out, err);
}

}  // namespace qvr
