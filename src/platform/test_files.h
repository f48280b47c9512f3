#pragma once
// Test helpers for work on real machine files: a scratch directory and whole-file byte access.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qvr {

/// A fresh directory under the system temporary directory, removed with everything in it
/// when the object goes.
struct TempDir {
  /// In the system's temporary directory, or in `parent`.
  explicit TempDir(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / "qvrtest.XXXXXX").string();
    // Without its own directory a test would write wherever an empty path leads.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path = pattern;
  }
  ~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Read-only files and directories made by a test must not stop the clean-up; links are
    // left as they are so that nothing outside gets its permissions changed.
    for (fs::recursive_directory_iterator it(path, ignored), end; it != end; it.increment(ignored))
      if (!it->is_symlink(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(const std::string& name) const { return path + "/" + name; }

  std::string path;
};

/// The bytes of a whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Replaces a file's contents with `bytes`, creating it when it is missing.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace qvr
