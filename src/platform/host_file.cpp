#include "platform/host_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace qvr {

bool ReadHostFile(const std::string& path, std::string& bytes, std::string& why,
                  size_t max_bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return false;
  }
  // A directory opens as a stream on this machine but fails on its first read.
  if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
    return false;
  }
  const std::string too_large = "larger than " + std::to_string(max_bytes) + " bytes";
  if (static_cast<uintmax_t>(info.st_size) > max_bytes) {
    why = too_large;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  // In pieces and never past the limit, also when the file grows while it is read.
  bytes.clear();
  std::array<char, 65536> piece;
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    bytes.append(piece.data(), static_cast<size_t>(in.gcount()));
    if (bytes.size() > max_bytes) {
      why = too_large;
      return false;
    }
  }
  if (in.bad()) {
    why = "read error";
    return false;
  }
  return true;
}

}  // namespace qvr
