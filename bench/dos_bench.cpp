// Times the DOS file services on generated trees: a lookup deep down a path of crowded
// directories with long names, a drive table scan (find first/next over every directory) of
// about 20,000 directories, and a scan of one directory holding thousands. Prints the time of
// each and the process's peak memory after it.
// Usage: dos_bench [SCRATCH_DIR]   (default: the system's temporary directory)
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDeepLevels = 8;
constexpr int kDeepSiblings = 200;
constexpr int kDeepLookups = 1000;
// 20 x 20 x 10 x 5 directories below the root's 20: 20,420 in all, 3 files in each.
constexpr int kFanOut[] = {20, 20, 10, 5};
constexpr int kFilesPerDirectory = 3;
constexpr int kWideDirectories = 1000;

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

// Level names are long so that every one of them is shown under an alias.
std::string LevelName(int index) { return "Directory Number " + std::to_string(index); }

// A chain of directories, each beside many siblings, with FILE.TXT at the bottom. Returns
// the DOS path of that file.
std::string MakeDeepPath(const fs::path& root) {
  fs::path dir = root;
  std::string dos_path = "C:";
  for (int level = 0; level < kDeepLevels; ++level) {
    for (int i = 0; i < kDeepSiblings; ++i) fs::create_directory(dir / LevelName(i));
    dir /= LevelName(0);
    dos_path += "\\DIRECT~1";
  }
  Touch(dir / "FILE.TXT");
  return dos_path + "\\FILE.TXT";
}

int MakeTree(const fs::path& dir, size_t depth) {
  for (int i = 0; i < kFilesPerDirectory; ++i) Touch(dir / ("FILE" + std::to_string(i) + ".DAT"));
  if (depth == std::size(kFanOut)) return 0;
  int made = 0;
  for (int i = 0; i < kFanOut[depth]; ++i) {
    fs::path sub = dir / ("D" + std::to_string(i));
    fs::create_directory(sub);
    made += 1 + MakeTree(sub, depth + 1);
  }
  return made;
}

// Walks a drive as the drive table build does: one search for directories per directory,
// depth first. Returns the number of directories entered.
int Scan(qvr::Dos& dos, const std::string& path) {
  qvr::FindBuffer found;
  std::vector<std::string> subs;
  for (int error = dos.FindFirst(path + "\\*.*", qvr::kAttrDirectory, found); error == 0;
       error = dos.FindNext(found)) {
    std::string name = found.Name();
    if ((found.Attr() & qvr::kAttrDirectory) && name != "." && name != "..") subs.push_back(name);
  }
  int entered = 1;
  for (const std::string& name : subs) entered += Scan(dos, path + "\\" + name);
  return entered;
}

struct Usage {
  double cpu_ms;
  long peak_kb;
};

Usage Now() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss};
}

// Prints the wall time, the processor time (user and system) and the peak memory so far.
void Measure(const char* what, const std::function<std::string()>& body) {
  auto start = Clock::now();
  double start_cpu_ms = Now().cpu_ms;
  std::string result = body();
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  Usage after = Now();
  std::printf("%-36s %9.1f ms (cpu %9.1f ms)  %-18s peak %6ld KB\n", what, ms,
              after.cpu_ms - start_cpu_ms, result.c_str(), after.peak_kb);
  std::fflush(stdout);
}

qvr::Dos& Mapped(qvr::Dos& dos, const fs::path& dir) {
  std::string error = dos.Configure({{{'C', dir.string()}}, 0, ""});
  if (!error.empty()) std::fprintf(stderr, "dos_bench: %s\n", error.c_str());
  return dos;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern =
      ((argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) / "dosbench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("dos_bench: mkdtemp");
    return 2;
  }
  fs::path work = pattern;
  fs::create_directories(work / "deep");
  fs::create_directories(work / "tree");
  fs::create_directories(work / "wide");
  std::string deep_file = MakeDeepPath(work / "deep");
  int tree_dirs = MakeTree(work / "tree", 0);
  for (int i = 0; i < kWideDirectories; ++i) fs::create_directory(work / "wide" / LevelName(i));
  std::printf("deep path: %d levels of %d directories; tree: %d directories; wide: %d in one\n",
              kDeepLevels, kDeepSiblings, tree_dirs, kWideDirectories);
  std::fflush(stdout);

  qvr::Dos deep, tree, wide;
  Mapped(deep, work / "deep");
  Measure("open+close deep file, 1000 times", [&] {
    int failures = 0;
    for (int i = 0; i < kDeepLookups; ++i) {
      int handle = 0;
      if (deep.Open(deep_file, qvr::OpenMode::kRead, handle) != 0) {
        ++failures;
        continue;
      }
      deep.Close(handle);
    }
    return std::to_string(failures) + " failed";
  });
  Measure("scan of the tree (find first/next)", [&] {
    return std::to_string(Scan(Mapped(tree, work / "tree"), "C:")) + " directories";
  });
  Measure("scan of the wide directory", [&] {
    return std::to_string(Scan(Mapped(wide, work / "wide"), "C:")) + " directories";
  });
  fs::remove_all(work);
  return 0;
}
