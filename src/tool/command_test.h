#pragma once
// A fixture for tests of qvrtool's commands: a scratch directory, files made in it, and a
// command run with its output and messages kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test_files.h"

namespace qvr {

class CommandTest : public ::testing::Test {
 protected:
  using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  /// Makes the file `name` (and its folders) with `bytes`, stamped `mtime` unless 0.
  std::string MakeFile(const std::string& name, const std::string& bytes, std::time_t mtime = 0) {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    WriteFile(Path(name), bytes);
    if (mtime != 0) {
      timespec times[2] = {{mtime, 0}, {mtime, 0}};
      utimensat(AT_FDCWD, Path(name).c_str(), times, 0);
    }
    return Path(name);
  }
  std::string Read(const std::string& name) const { return ReadFile(Path(name)); }
  int Run(Command command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = command(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return code;
  }

  TempDir temp_;
  std::string dir_ = temp_.path, out_, err_;
};

}  // namespace qvr
