#include "install/start_dir.h"

namespace qvr {

int ReadStartDir(const Dos& dos, std::string& s) {
  s.clear();
  // GetDir numbers drives from 1 (0 is the current one); CurrentDrive counts from 0.
  if (dos.GetDir(dos.CurrentDrive() + 1, s) != 0) s.clear();
  if (s.empty()) return 1;
  if (s.back() != '\\') s += '\\';
  return 0;
}

}  // namespace qvr
