#include "tool/tool_demo.h"

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/dos_time.h"
#include "formats/stand_in.h"
#include "tool/tool_pack.h"

namespace qvr {
namespace fs = std::filesystem;
namespace {

constexpr const char* kReadMe =
    "QVR HST - demonstration package\r\n"
    "\r\n"
    "QVRHST.EXE and QVRFER.COM in this package are stand-ins: they carry the\r\n"
    "settings blocks that the installer reads and rewrites, but run nothing.\r\n"
    "\r\n"
    "Basalt Ridge Software\r\n";

// The members, with the date the package was made in the old days.
bool StageMembers(const fs::path& stage, std::vector<std::string>& files, std::ostream& err) {
  struct Member {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::string read_me = kReadMe;
  Member members[] = {
      {"QVRHST.EXE", MakeStandInProgram(StandInKind::kMainProgram)},
      {"QVRFER.COM", MakeStandInProgram(StandInKind::kTransferDriver)},
      {"QVRHST.DOC", std::vector<uint8_t>(read_me.begin(), read_me.end())},
  };
  const time_t made = HostTimeFromDos(PackDosTime({1995, 6, 1, 12, 0, 0}));
  for (const Member& member : members) {
    fs::path path = stage / member.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(member.bytes.data()),
              static_cast<std::streamsize>(member.bytes.size()));
    out.close();
    utimbuf times{made, made};
    if (!out || utime(path.c_str(), &times) != 0) {
      err << "qvrtool: cannot write " << path.string() << "\n";
      return false;
    }
    files.push_back(path.string());
  }
  return true;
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

int Demo(const std::vector<std::string>& args, const std::string& installer_path,
         std::ostream& out, std::ostream& err) {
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
  if (StageMembers(stage, files, err)) {
    std::vector<std::string> pack_args{(dir / "QUIVER_R.HST").string()};
    pack_args.insert(pack_args.end(), files.begin(), files.end());
    std::ostringstream pack_out;
    code = Pack(pack_args, pack_out, err);
    if (code == 0 && !CopyInstallerInto(installer_path, dir, err)) code = 1;
  }
  fs::remove_all(stage, error);
  if (code == 0)
    out << "Demo package in " << dir.string() << ": QUIVER_R.HST and QVRINST.EXE.\n"
        << "Try it: cd " << dir.string() << " && ./QVRINST.EXE\n";
  return code;
}

int DemoCommand(const std::vector<std::string>& args) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  std::string installer = (self.parent_path() / "qvrinst").string();
  return Demo(args, installer, std::cout, std::cerr);
}

}  // namespace qvr
