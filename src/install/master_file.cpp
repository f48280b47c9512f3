#include "install/master_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "install/install_error.h"
#include "platform/copy_progress.h"
#include "platform/quote.h"
#include "platform/run_error.h"

namespace qvr {

namespace {

// A record of the directory, read as a typed file reads one: a record that is not all
// there is a read past the end of the file.
MemberEntry ReadRecord(Dos& dos, int handle) {
  MemberRecord record{};
  size_t got = 0;
  CheckIo(dos.Read(handle, record.data(), record.size(), got));
  if (got < record.size()) throw RunError(kReadPastEof);
  return DecodeMemberEntry(record);
}

void PrintCountLine(App& app, int count) {
  Console& console = app.machine.console;
  console.TextColor(app.screen.TitleColor);
  console.Write(" There are ");
  console.TextColor(app.screen.HighColor);
  console.Write(std::to_string(count));
  console.TextColor(app.screen.TitleColor);
  console.Write(" members in ");
  console.TextColor(app.screen.HighColor);
  console.WriteLn(kMasterFileName);
}

// Copies up to `size` bytes between two open files, ending early when the source runs out;
// returns how many bytes the source did not have. DOS moved them through a 16384-byte buffer,
// read by read and write by write, until a read came back short; one copy of the whole run
// gives the same bytes and the same end, and moves them inside the machine as fast as cp.
// A copy of hundreds of MB takes seconds: the page shows it as the copy of `what` meanwhile.
int64_t CopyRun(App& app, int from, int to, int64_t size, const std::string& what) {
  const size_t count = static_cast<size_t>(std::max<int64_t>(size, 0));
  CopyProgress progress(app.machine.page, what, count);
  size_t copied = 0;
  CheckIo(app.machine.dos.Copy(from, to, count, copied, &progress));
  progress.End();
  return std::max<int64_t>(size - static_cast<int64_t>(copied), 0);
}

// Whether two DOS paths name one machine file or directory. Different texts can (C:.\ and C:\,
// C:\QVR\..\, two drive letters over one machine directory, a link), and creating one as a
// copy of the other would empty the very file the copy reads.
bool SameHostEntry(const Dos& dos, const std::string& a, const std::string& b) {
  std::string host_a, host_b;
  if (dos.NativePath(a, host_a) != 0 || dos.NativePath(b, host_b) != 0) return false;
  std::error_code error;  // a missing file is simply not the same one
  return std::filesystem::equivalent(host_a, host_b, error);
}

// What a DOS call that failed with `error` was about, for the line that explains a halting
// install error: "cannot create C:\QVR\X.TXT: Permission denied". The reason is the one the
// DOS layer noted, or the number's meaning where the refusal was the caller's own.
std::string CannotText(const Dos& dos, const char* doing, const std::string& path, int error) {
  DosFailure failure = dos.LastFailure();
  if (failure.error != error) failure = DosFailure{error, path, 0};
  return std::string("cannot ") + doing + " " + QuoteInput(path) + ": " + failure.Reason();
}

std::string DamagedText(const std::string& what) {
  return std::string(kMasterFileName) + " is damaged: " + what;
}

// Opens the master file afresh for one member and checks that the entry's data lies in it,
// so that a damaged master file is refused before anything of the member is written.
int OpenMemberData(App& app, const MemberEntry& entry) {
  Dos& dos = app.machine.dos;
  int master = 0;
  CheckIo(dos.Open(kMasterFileName, OpenMode::kReadWrite, master));
  int64_t master_size = 0;
  CheckIo(dos.FileSize(master, master_size));
  if (!MemberDataInside(entry, master_size)) {
    CheckIo(dos.Close(master));
    ShowInstallError(app, 2, kMasterDamaged, kHalt,
                     DamagedText("the data of member " + QuoteInput(entry.Name.Text()) +
                                 " does not lie inside it"));
  }
  return master;
}

// Empty when a member may be unpacked under its name; else why not.
std::string MemberNameRefusal(const Dos& dos, const std::string& name, const std::string& target) {
  std::string problem = MemberNameProblem(name);
  // Putting a member in place of the master file would take the master file away.
  if (problem.empty() && SameHostEntry(dos, target, kMasterFileName))
    problem = std::string("would take the place of ") + kMasterFileName;
  return problem.empty() ? "" : "member name " + QuoteInput(name) + " " + problem;
}

}  // namespace

MemberTable ReadMemberTable(App& app) {
  Dos& dos = app.machine.dos;
  int master = 0;
  if (int error = dos.Open(kMasterFileName, OpenMode::kReadWrite, master))
    ShowInstallError(app, 3, kMasterNotOpened, kHalt,
                     CannotText(dos, "open", kMasterFileName, error));
  MemberTable table;
  table.Slots[0] = ReadRecord(dos, master);
  table.MemberCount = table.Slots[0].Count;
  if (table.MemberCount > kMaxMembers) {
    CheckIo(dos.Close(master));
    ShowInstallError(app, 2, kTooManyMembers, kHalt,
                     std::string(kMasterFileName) + " lists " +
                         std::to_string(table.MemberCount) + " members, more than the " +
                         std::to_string(kMaxMembers) + " it may hold");
  }
  PrintCountLine(app, table.MemberCount);
  for (int k = 2; k <= table.MemberCount; ++k) table.Slots[k - 1] = ReadRecord(dos, master);
  CheckIo(dos.Close(master));
  return table;
}

void ExtractMember(App& app, const MemberTable& table, int index, StagedFiles& staged) {
  const MemberEntry& entry = table.Slots[index - 1];
  const std::string name = entry.Name.Text();
  Dos& dos = app.machine.dos;
  const std::string target = app.install.InstallDir + name;
  const std::string refusal = MemberNameRefusal(dos, name, target);
  if (!refusal.empty()) ShowInstallError(app, 2, kMemberNameOutside, kHalt, refusal);
  int master = OpenMemberData(app, entry);
  int output = 0;
  std::string staged_path;
  if (int error = staged.Create(target, output, staged_path)) {
    // Said before the close, whose outcome the DOS layer notes in its place.
    const std::string why = CannotText(dos, "create", target, error);
    CheckIo(dos.Close(master));
    ShowInstallError(app, 2, kMemberNotCreated, kHalt, why);
  }
  CheckIo(dos.Seek(master, entry.Offset));
  int64_t missing = CopyRun(app, master, output, entry.Size, target);
  CheckIo(dos.Close(output));
  CheckIo(dos.Close(master));
  // The master file ended early after all; the half member goes with the rest of the
  // staged files.
  if (missing > 0)
    ShowInstallError(app, 2, kMasterDamaged, kHalt,
                     DamagedText("it ends inside member " + QuoteInput(name)));
  SetFileStamp(app.machine.dos, staged_path, entry.Time);
}

void InstallMembers(App& app, const std::string& StartDir, StagedFiles& staged) {
  MemberTable table = ReadMemberTable(app);
  Console& console = app.machine.console;
  // One column for every " ... ", worked out from the first name.
  const int dots_column =
      static_cast<int>(app.install.InstallDir.size()) + table.Slots[0].Name.Length() + 17;
  for (int i = 1; i <= table.MemberCount; ++i) {
    console.TextColor(app.screen.NormalColor);
    console.Write(" Installing ");
    console.TextColor(app.screen.HighColor);
    console.Write(app.install.InstallDir + table.Slots[i - 1].Name.Text());
    console.GotoXY(dots_column, console.WhereY());
    console.TextColor(app.screen.NormalColor);
    console.Write(" ... ");
    ExtractMember(app, table, i, staged);
    console.TextColor(app.screen.TitleColor);
    console.Write("Done!");
    if (i < table.MemberCount) console.WriteLn();
  }
  CopyInstaller(app, StartDir, staged);
  staged.Commit();
}

void CopyInstaller(App& app, const std::string& StartDir, StagedFiles& staged) {
  // Another text for the start directory still names the installer's own file as the target.
  if (app.install.InstallDir == StartDir || SameHostEntry(app.machine.dos, app.install.InstallDir, StartDir)) return;
  Console& console = app.machine.console;
  console.WriteLn();
  console.TextColor(app.screen.NormalColor);
  console.Write(" Installing ");
  console.TextColor(app.screen.HighColor);
  console.Write("QVRINST Utility");
  console.GotoXY(28, console.WhereY());
  console.TextColor(app.screen.NormalColor);
  console.Write(" ... ");
  CopyToInstallDir(app, kInstallerFileName, staged);
  console.TextColor(app.screen.TitleColor);
  console.Write("Done!");
}

void CopyToInstallDir(App& app, const std::string& fileName, StagedFiles& staged) {
  Dos& dos = app.machine.dos;
  FindBuffer found;
  dos.FindFirst(fileName, kAttrAny, found);  // a missing file fails at the open below
  int copy = 0;
  std::string staged_path;
  const std::string target = app.install.InstallDir + fileName;
  if (int error = staged.Create(target, copy, staged_path))
    ShowInstallError(app, 2, kCopyNotCreated, kHalt, CannotText(dos, "create", target, error));
  int source = 0;
  // Only read, so opened for reading alone: the installer's own file is the running program
  // when it was started from the package, which the host lets nobody open for writing, and
  // it may be read-only, as files copied from a CD or an archive are.
  CheckIo(dos.Open(fileName, OpenMode::kRead, source));
  int64_t size = 0;
  CheckIo(dos.FileSize(source, size));
  CopyRun(app, source, copy, size, app.install.InstallDir + fileName);
  CheckIo(dos.Close(copy));
  CheckIo(dos.Close(source));
  SetFileStamp(app.machine.dos, staged_path, found.Stamp());
}

}  // namespace qvr
