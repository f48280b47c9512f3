#include "platform/tty_key.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace qvr {
namespace {

// A pseudo-terminal: the test types on the master side, the code under test reads the slave.
struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  // Types the bytes once the terminal has left its line mode: typed before, a Ctrl-C would be
  // taken by the line discipline as an interrupt, whoever reads afterwards.
  std::thread TypeWhenRaw(const char* bytes) const {
    return std::thread([this, bytes] {
      for (int tries = 0; tries < 1000; ++tries) {
        termios modes;
        if (tcgetattr(slave, &modes) == 0 && !(modes.c_lflag & ICANON)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ssize_t written = write(master, bytes, std::strlen(bytes));
      EXPECT_EQ(written, static_cast<ssize_t>(std::strlen(bytes)));
    });
  }
  // Whether anything is left for a reader of the slave side.
  bool InputLeft() const {
    pollfd poll_fd{slave, POLLIN, 0};
    return poll(&poll_fd, 1, 50) > 0;
  }
};

TEST(WaitForTerminalKeyTest, TakesOneWholeKeyAndRestoresTheModes) {
  PseudoTerminal tty;
  ASSERT_GE(tty.slave, 0);
  termios before;
  ASSERT_EQ(tcgetattr(tty.slave, &before), 0);
  // An arrow key is three bytes; Ctrl-C is an ordinary key here, not a signal.
  for (const char* key : {"\x1b[A", "\x03", "x"}) {
    std::thread typist = tty.TypeWhenRaw(key);
    EXPECT_TRUE(WaitForTerminalKey(tty.slave)) << key;
    typist.join();
    EXPECT_FALSE(tty.InputLeft()) << key;
    termios after;
    ASSERT_EQ(tcgetattr(tty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
  }
}

TEST(WaitForTerminalKeyTest, NoTerminalNoWait) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  EXPECT_FALSE(WaitForTerminalKey(pipe_fds[0]));  // returns although nothing can be read
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace qvr
