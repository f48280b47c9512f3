#pragma once
#include <memory>
#include <string>

#include "platform/frontend.h"

namespace qvr {

/// The terminal front end (ncurses, wide-character): shows the text page in its 16 colours
/// (or bold/underline/reverse on a monochrome page), every code page 437 glyph (in a locale
/// without UTF-8 frames and arrows from the terminal's line-drawing set, the rest as the
/// nearest ASCII), sending only cells that changed; decodes keys to DOS codes; hands the
/// terminal to a started program.
/// A terminal smaller than 80 x 25 shows a notice until it is resized; keys typed meanwhile
/// are held until the page can be seen again. Made while the program's EndRequestHandlers
/// live (curses then leaves SIGINT and SIGTERM alone): an end request stops a key wait or a
/// drawing with ProgramExit, and the runner closes the terminal.
class Terminal : public Frontend {
 public:
  /// Takes over the terminal; nullptr with `error` set when standard input/output is not a
  /// terminal or curses cannot start.
  static std::unique_ptr<Terminal> Open(bool mono, std::string& error);
  ~Terminal() override;

  void Show(const TextPage& page) override;
  /// Drawn on the row below the page when the terminal has more than 25 rows.
  void ShowStatus(const std::string& text) override;
  uint8_t Read() override;
  bool Waiting() override;
  void Suspend() override;
  void Resume() override;

  void Close(const TextPage& final_page) override;

  struct State;

 private:
  explicit Terminal(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace qvr
