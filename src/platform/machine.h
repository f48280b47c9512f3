#pragma once
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/text_page.h"

namespace qvr {

/// Everything the machine gives a program: the text page and console, the keyboard, the
/// clock, DOS and the printer. One per run, so that every test starts from a fresh one; a
/// test may give DOS a stand-in file system.
struct Machine {
  explicit Machine(bool headless, const std::string& printer_target = Printer::kDefaultTarget,
                   FileSystem& files = MachineFiles())
      : console(page), keyboard(page), clock(page, headless), dos(files), printer(printer_target) {}

  TextPage page;
  Console console;
  Keyboard keyboard;
  Clock clock;
  Dos dos;
  Printer printer;
};

}  // namespace qvr
