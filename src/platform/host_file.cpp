#include "platform/host_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qvr {

bool ReadHostFile(const std::string& path, std::string& bytes, std::string& why) {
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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    why = "read error";
    return false;
  }
  return true;
}

}  // namespace qvr
