#pragma once
#include <functional>
#include <memory>
#include <string>

#include "common/clock.h"
#include "common/console.h"
#include "common/dos.h"
#include "common/keyboard.h"
#include "common/options.h"
#include "common/printer.h"
#include "common/text_page.h"

namespace qvr {

class Terminal;

/// Everything the machine gives a program: the text page and console, the keyboard, the
/// clock, DOS and the printer. One per run, so that every test starts from a fresh one.
struct Host {
  explicit Host(bool headless, const std::string& printer_target = Printer::kDefaultTarget)
      : console(page), keyboard(page), clock(page, headless), printer(printer_target) {}

  TextPage page;
  Console console;
  Keyboard keyboard;
  Clock clock;
  Dos dos;
  Printer printer;
};

/// Sets up a host from the options (drives, display, keys), runs `body` on it and ends every
/// path the same way: the screen files written, the terminal restored, a run-time error
/// report or "key script ended" on standard error. Returns the exit code: body's result,
/// the code of a ProgramExit, the number of a RunError, 250 for a run-out key script, 2 when
/// the options cannot be honoured.
int RunOnHost(const Options& options, const std::function<int(Host&)>& body);

/// Writes the page as text and/or raw bytes to the files the options name (suffix such as
/// ".1" for shots).
void WriteScreenFiles(const Options& options, const TextPage& page, const std::string& suffix);

}  // namespace qvr
