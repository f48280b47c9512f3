#include "tool/tool_demo.h"

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "formats/stand_in.h"
#include "platform/dos_time.h"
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

bool WriteStamped(const fs::path& path, const std::string& bytes, std::ostream& err) {
  // The date the package was made in the old days.
  const time_t made = HostTimeFromDos(PackDosTime({1995, 6, 1, 12, 0, 0}));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  utimbuf times{made, made};
  if (!out || utime(path.c_str(), &times) != 0) {
    err << "qvrtool: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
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
    fs::path path = stage / member.name;
    if (!WriteStamped(path, std::string(member.bytes.begin(), member.bytes.end()), err))
      return false;
    files.push_back(path.string());
  }
  return true;
}

// An old phone directory beside the package, for the converter.
bool WriteSamplePhonebook(const fs::path& dir, std::ostream& err) {
  std::error_code error;
  fs::create_directories(dir / "SUPP", error);
  return WriteStamped(dir / "SUPP" / "QVR.P", SamplePhonebook(), err);
}

bool CopyInstallerInto(const std::string& installer_path, const fs::path& dir, std::ostream& err) {
  std::error_code error;
  fs::path target = dir / "QVRINST.EXE";
  fs::copy_file(installer_path, target, fs::copy_options::overwrite_existing, error);
  if (error) {
    err << "qvrtool: cannot copy the installer " << installer_path << ": " << error.message()
        << "\n";
    return false;
  }
  return true;
}

}  // namespace

int Demo(const std::vector<std::string>& args, const std::string& kit_dir, std::ostream& out,
         std::ostream& err) {
  if (args.size() != 1) {
    err << "qvrtool: usage: qvrtool demo DIR\n";
    return 2;
  }
  fs::path dir = args[0];
  std::error_code error;
  fs::create_directories(dir, error);
  fs::path stage = dir / "QVRDEMO.TMP";
  fs::create_directories(stage, error);
  if (error) {
    err << "qvrtool: cannot create " << stage.string() << ": " << error.message() << "\n";
    return 1;
  }
  std::vector<std::string> files;
  int code = 1;
  if (StageMembers(stage, (fs::path(kit_dir) / "qvrtool").string(), files, err)) {
    std::vector<std::string> pack_args{(dir / "QUIVER_R.HST").string()};
    pack_args.insert(pack_args.end(), files.begin(), files.end());
    std::ostringstream pack_out;
    code = Pack(pack_args, pack_out, err);
    if (code == 0 && !CopyInstallerInto((fs::path(kit_dir) / "qvrinst").string(), dir, err))
      code = 1;
    if (code == 0 && !WriteSamplePhonebook(dir, err)) code = 1;
  }
  fs::remove_all(stage, error);
  if (code == 0)
    out << "Demo package in " << dir.string()
        << ": QUIVER_R.HST, QVRINST.EXE and an old phone directory SUPP/QVR.P.\n"
        << "Try it: cd " << dir.string() << " && ./QVRINST.EXE --run-with sh\n";
  return code;
}

int DemoCommand(const std::vector<std::string>& args) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return Demo(args, self.parent_path().string(), std::cout, std::cerr);
}

}  // namespace qvr
