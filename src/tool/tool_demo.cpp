#include "tool/tool_demo.h"

#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>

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
    "QVRHST.EXE shows the settings its file carries and waits for a key.\r\n"
    "\r\n"
    "Basalt Ridge Software\r\n";

// A word for sh that stands for exactly `text`.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

// The first lines of the demo's QVRHST.EXE: run as a shell script, it hands its own file and
// its arguments to qvrtool's stand-in report; the shell reads no further.
std::string StandInLauncher(const std::string& tool_path) {
  return "#!/bin/sh\nexec " + ShellQuoted(tool_path) + " stand-in \"$0\" \"$@\"\n";
}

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

bool StageMembers(const fs::path& stage, const std::string& tool_path,
                  std::vector<std::string>& files, std::ostream& err) {
  struct Member {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::string read_me = kReadMe;
  Member members[] = {
      {"QVRHST.EXE",
       MakeStandInProgram(StandInKind::kMainProgram, StandInLauncher(tool_path))},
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
  std::string path = (dir / "SUPP" / "QVR.P").string(), why;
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

}  // namespace

int Demo(const std::vector<std::string>& args, const std::string& kit_dir, std::ostream& out,
         std::ostream& err) {
  if (args.size() != 1) return UsageError(err, "demo");
  fs::path dir = args[0];
  std::error_code error;
  fs::create_directories(dir, error);
  fs::path stage = dir / "QVRDEMO.TMP";
  fs::create_directories(stage, error);
  if (error) {
    err << "qvrtool: " << QuoteInput(stage.string()) << ": cannot create: " << error.message()
        << "\n";
    return kToolFailed;
  }
  std::vector<std::string> files;
  int code = kToolFailed;
  if (StageMembers(stage, (fs::path(kit_dir) / "qvrtool").string(), files, err)) {
    std::vector<std::string> pack_args{(dir / "QUIVER_R.HST").string()};
    pack_args.insert(pack_args.end(), files.begin(), files.end());
    std::ostringstream pack_out;
    // Whatever stops the package from being made, the package is what cannot be written.
    code = PackCommand(pack_args, pack_out, err) == kToolDone ? kToolDone : kToolFailed;
    if (code == kToolDone && !CopyInstallerInto((fs::path(kit_dir) / "qvrinst").string(), dir, err))
      code = kToolFailed;
    if (code == kToolDone && !WriteSamplePhonebook(dir, err)) code = kToolFailed;
  }
  fs::remove_all(stage, error);
  if (code == 0)
    out << "Demo package in " << QuoteInput(dir.string())
        << ": QUIVER_R.HST, QVRINST.EXE and an old phone directory SUPP/QVR.P.\n"
        << "Try it: cd " << QuoteInput(dir.string()) << " && ./QVRINST.EXE --run-with sh\n";
  return code;
}

int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return Demo(args, self.parent_path().string(), out, err);
}

}  // namespace qvr
