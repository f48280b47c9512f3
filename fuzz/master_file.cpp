// The master file QUIVER_R.HST from outside bytes: its directory records and the checks an
// extraction makes on them, qvrtool's listing, and a headless InstallMembers on a drive of
// its own. Whatever the file holds, nothing is written outside the install directory, and
// the master file and the installer's own file stay as they were; an install that ends
// well leaves every member holding its run of the master file's bytes.
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/app.h"
#include "fuzz/fuzz_support.h"
#include "install/master_file.h"
#include "platform/run_error.h"
#include "tool/tool_list.h"

namespace qvr::fuzz {
namespace {

namespace fs = std::filesystem;

const std::string kInstallerBytes = "MZ the installer's own file";

// Every directory record the file can hold, decoded, encoded again and put to the checks
// that decide whether a member may be extracted (what they decide shows in the install).
void CheckRecords(const std::string& master) {
  const size_t records = std::min<size_t>(master.size() / kMemberEntrySize, kMaxMembers);
  for (size_t k = 0; k < records; ++k) {
    MemberRecord record;
    std::copy_n(master.begin() + static_cast<std::ptrdiff_t>(k * kMemberEntrySize),
                kMemberEntrySize, record.begin());
    MemberEntry entry = DecodeMemberEntry(record);
    Check(EncodeMemberEntry(entry) == record, "a record encodes back to its own bytes");
    MemberNameProblem(entry.Name.Text());
    MemberDataInside(entry, static_cast<int64_t>(master.size()));
  }
}

void ListMaster(const std::string& master) {
  const std::string path = FreshDir("list") + "/QUIVER_R.HST";
  WriteFile(path, master);
  NullStream out, err;
  ListCommand({path}, out, err);
}

// The entries of a directory by name, to tell what an install changed beside its target.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// The package as the install flow leaves it just before the members are unpacked: the master
// file and the installer in C:\, the install directory C:\QVR\ with SUPP and LOGS.
std::string PreparePackage(const std::string& master) {
  const std::string root = FreshDir("drive");
  for (const char* dir : {"QVR", "QVR/SUPP", "QVR/LOGS"}) fs::create_directory(root + "/" + dir);
  WriteFile(root + "/" + kMasterFileName, master);
  WriteFile(root + "/" + kInstallerFileName, kInstallerBytes);
  return root;
}

// The member files after an install that ended well: the last member written to a place
// holds its data, unless the installer's own file was copied over it.
void CheckMembers(Dos& dos, const std::string& master) {
  std::set<std::string> checked;
  std::string installer_copy;
  Check(dos.NativePath("C:\\QVR\\" + std::string(kInstallerFileName), installer_copy) == 0,
        "the install directory is there");
  checked.insert(installer_copy);
  const int count = static_cast<uint8_t>(master[25]);
  for (int k = count - 1; k >= 0; --k) {
    MemberRecord record;
    std::copy_n(master.begin() + k * kMemberEntrySize, kMemberEntrySize, record.begin());
    const MemberEntry entry = DecodeMemberEntry(record);
    std::string native;
    Check(dos.NativePath("C:\\QVR\\" + entry.Name.Text(), native) == 0, "a member has a place");
    if (!checked.insert(native).second) continue;
    const std::string data = entry.Size == 0 ? "" : master.substr(entry.Offset, entry.Size);
    Check(ReadFile(native) == data, "a member holds its data");
  }
  Check(ReadFile(installer_copy) == kInstallerBytes, "the installer is copied beside the members");
}

void InstallFromMaster(const std::string& master) {
  const std::string root = PreparePackage(master);
  HeadlessMachine host;
  Check(host.machine.dos.Configure({{{'C', root}}, 0, ""}).empty(), "the drive maps");
  App app(host.machine);
  app.install.InstallDir = "C:\\QVR\\";
  host.machine.console.Window(3, 7, 78, 18);
  PushScreen(app.screen, app.shell.WorkScreen);
  bool done = false;
  try {
    StagedFiles staged(app.machine.dos);
    InstallMembers(app, "C:\\", staged);
    done = true;
  } catch (const ProgramExit&) {
  } catch (const RunError&) {
  }
  if (done) CheckMembers(host.machine.dos, master);
  Check(ReadFile(root + "/" + kMasterFileName) == master, "the master file is untouched");
  Check(ReadFile(root + "/" + kInstallerFileName) == kInstallerBytes,
        "the installer's file is untouched");
  Check(Names(root) == std::set<std::string>{kMasterFileName, kInstallerFileName, "QVR"},
        "nothing is written beside the install directory");
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const std::string master = AsText(data, size);
  CheckRecords(master);
  ListMaster(master);
  InstallFromMaster(master);
  return 0;
}
