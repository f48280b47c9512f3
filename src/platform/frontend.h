#pragma once
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/text_page.h"

namespace qvr {

/// What a program that draws gets from the user's terminal: the page shown, keys read, the
/// terminal handed to a started program and taken back, and the terminal restored at the end.
/// Only the installer links an implementation (the curses front end), so the program runner
/// knows this interface alone.
class Frontend : public Display, public KeySource, public Dos::ExecHooks {
 public:
  /// Leaves full-screen mode with the terminal restored; the final page is written to the
  /// normal screen so that it stays in the scrollback.
  virtual void Close(const TextPage& final_page) = 0;
};

}  // namespace qvr
