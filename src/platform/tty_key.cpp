#include "platform/tty_key.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace qvr {

namespace {

// Reads up to one byte with the terminal's current VMIN and VTIME; false when none came.
bool ReadByte(int fd) {
  char byte;
  ssize_t got;
  do {
    got = read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1;
}

}  // namespace

bool WaitForTerminalKey(int fd) {
  termios saved;
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  ReadByte(fd);
  // The bytes of one key arrive together; a tenth of a second without more ends it.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 1;
  tcsetattr(fd, TCSANOW, &raw);
  while (ReadByte(fd)) {
  }
  tcsetattr(fd, TCSANOW, &saved);
  return true;
}

}  // namespace qvr
