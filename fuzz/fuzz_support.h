#pragma once
// What the fuzz targets share: the input as bytes and pieces, standard streams silenced while
// a printer runs, a headless machine, a scratch directory per fuzzing process, and the check
// that turns a broken promise into a crash that libFuzzer keeps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/test_files.h"

namespace qvr::fuzz {

/// Ends the run as a crash when a promise of the code under test is broken.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string AsText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// The pieces of `text` between `separator` bytes, at most `limit` of them (the last one takes
/// the rest).
inline std::vector<std::string> Split(const std::string& text, char separator, size_t limit) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (pieces.size() + 1 < limit) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) break;
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

/// A stream buffer that takes everything and keeps nothing.
struct NullBuffer : std::streambuf {
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

/// A stream that swallows what a printer under test writes.
struct NullStream : std::ostream {
  NullStream() : std::ostream(&buffer) {}
  NullBuffer buffer;
};

/// Standard output and standard error swallowed while it lives, for code that prints there.
class Silenced {
 public:
  Silenced() : out_(std::cout.rdbuf(&sink_)), err_(std::cerr.rdbuf(&sink_)) {}
  ~Silenced() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    std::cout.clear();
    std::cerr.clear();
  }
  Silenced(const Silenced&) = delete;
  Silenced& operator=(const Silenced&) = delete;

 private:
  NullBuffer sink_;
  std::streambuf* out_;
  std::streambuf* err_;
};

/// A headless machine whose key script has already run out, as the programs make one
/// without --keys.
struct HeadlessMachine {
  Machine machine{true};
  HeadlessMachine() {
    std::string error;
    machine.keyboard.SetSource(ScriptKeys::Parse("", error));
  }
};

/// This process's scratch directory: made on first use, removed when the fuzzer exits.
inline const TempDir& Scratch() {
  static TempDir dir;
  return dir;
}

/// A fresh, empty directory in the scratch directory (emptied when it is there already).
inline std::string FreshDir(const std::string& name) {
  std::string path = Scratch() / name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace qvr::fuzz
