// DOS paths and names from outside bytes: each line of the input is a path given to the DOS
// file services over a tree with awkward machine names (find first and next, open, change
// directory, the machine path), its first byte choosing the service; the whole input also
// becomes a directory of machine names for the 8.3 alias maker. No path reaches past the
// mapped directories, every name found is a DOS name, and the current directory can always
// be named again.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "fuzz/fuzz_support.h"
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/dos_state.h"

namespace qvr::fuzz {
namespace {

namespace fs = std::filesystem;

struct Tree {
  std::string c_root;  ///< drive C, symbolic links resolved
  std::string d_root;  ///< drive D, a directory inside C
};

// Names that DOS shows as they are, in another case, or only under an alias; links that stay
// on the drive, lead off it or loop; a read-only file; a file beside the drive that no path
// may reach.
Tree MakeTree() {
  const std::string base = FreshDir("tree");
  const std::string c = base + "/c";
  for (const char* dir : {"c/SUB/DEEP", "c/lower dir/x", "c/long directory name", "outside"})
    fs::create_directories(base + "/" + dir);
  for (const char* file : {"README.TXT", "readme.txt", "Long File Name.txt",
                           "Long File Name 2.txt", "LONGFI~1.TXT", ".hidden", "a.b.c", "NOEXT",
                           "x.toolong", "SUB/DEEP/FILE.DAT", "RO.TXT", "\xE9t\xE9.txt"})
    WriteFile(c + "/" + file, "data");
  WriteFile(base + "/outside/SECRET.TXT", "secret");
  chmod((c + "/RO.TXT").c_str(), 0444);
  fs::create_directory_symlink(base + "/outside", c + "/OUT");
  fs::create_directory_symlink("SUB", c + "/IN");
  fs::create_directory_symlink(".", c + "/LOOP");
  fs::create_symlink("../outside/SECRET.TXT", c + "/SECRET.TXT");
  return {fs::canonical(c), fs::canonical(c + "/SUB")};
}

const Tree& TheTree() {
  static const Tree tree = MakeTree();
  return tree;
}

// The machine path of a DOS path names an entry of a directory on the drive. (The entry
// itself may be a link that DOS does not see; the services never write through one.)
bool OnTheDrive(const std::string& native_path) {
  if (native_path == TheTree().c_root || native_path == TheTree().d_root) return true;
  const fs::path path(native_path);
  const std::string name = path.filename();
  std::error_code error;
  const std::string dir = fs::canonical(path.parent_path(), error).string();
  return !error && name != "." && name != ".." && IsInsideDir(TheTree().c_root, dir);
}

bool IsShownName(const std::string& name) {
  std::string canonical;
  if (name == "." || name == "..") return true;
  return CanonicalDosName(name, false, canonical) && canonical == name;
}

void Find(Dos& dos, const std::string& pattern, uint8_t mask) {
  FindBuffer found;
  if (dos.FindFirst(pattern, mask, found) != 0) return;
  int count = 0;
  do {
    Check(IsShownName(found.Name()), "find hands out DOS names");
    Check(++count < 100, "a search ends");
  } while (dos.FindNext(found) == 0);
}

void OpenAndRead(Dos& dos, const std::string& path) {
  int handle = 0;
  if (dos.Open(path, OpenMode::kRead, handle) != 0) return;
  char buffer[16];
  size_t got = 0;
  dos.Read(handle, buffer, sizeof buffer, got);
  Check(std::string(buffer, got) != "secret", "no path opens a file off the drive");
  Check(dos.Close(handle) == 0, "an open file closes");
}

void ChangeDirectory(Dos& dos, const std::string& path) {
  if (dos.ChangeDir(path) != 0) return;
  std::string current, again;
  Check(dos.GetDir(0, current) == 0, "the current drive has a directory");
  Check(dos.ChangeDir(current) == 0 && dos.GetDir(0, again) == 0 && again == current,
        "the current directory is reached again by its name");
}

void UsePath(Dos& dos, const std::string& line) {
  const uint8_t how = line.empty() ? 0 : static_cast<uint8_t>(line[0]);
  const std::string path = line.empty() ? line : line.substr(1);
  std::string native;
  switch (how % 4) {
    case 0:
      if (dos.NativePath(path, native) == 0)
        Check(OnTheDrive(native), "a DOS path stays on its drive");
      break;
    case 1: Find(dos, path, static_cast<uint8_t>(how >> 2)); break;
    case 2: OpenAndRead(dos, path); break;
    default: ChangeDirectory(dos, path); break;
  }
}

// The input as the machine names of one directory: every entry gets a DOS name of its own
// (or none, when the aliases run out), and each is a name DOS reads as itself.
void AssignNames(const std::string& input) {
  std::set<std::string> unique;
  for (const std::string& name : Split(input, '/', 64))
    if (!name.empty() && name.find('\0') == std::string::npos && name != "." && name != "..")
      unique.insert(name);
  const std::vector<std::string> host_names(unique.begin(), unique.end());
  const std::vector<std::string> dos_names = AssignDosNames(host_names);
  Check(dos_names.size() == host_names.size(), "one DOS name per machine name");
  std::set<std::string> taken;
  for (const std::string& name : dos_names) {
    if (name.empty()) continue;
    Check(IsShownName(name) && name != "." && name != "..", "an alias is a DOS name");
    Check(taken.insert(name).second, "no two entries share a DOS name");
  }
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const std::string input = AsText(data, size);
  qvr::Dos dos;
  Check(dos.Configure({{{'C', TheTree().c_root}, {'D', TheTree().d_root}}, 0, ""}).empty(),
        "the drives map");
  for (const std::string& line : Split(input, '\n', 8)) UsePath(dos, line);
  AssignNames(input);
  return 0;
}
