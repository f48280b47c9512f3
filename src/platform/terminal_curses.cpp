// The wide-character curses interface (cchar_t, wget_wch).
#define _XOPEN_SOURCE_EXTENDED 1
#define NCURSES_WIDECHAR 1
#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/end_request.h"
#include "platform/quote.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_look.h"

namespace qvr {
namespace {

// How often a waiting Read looks for an end request, should the signal not wake it.
constexpr int kReadWakeMs = 100;
// Long enough for an escape sequence to arrive in one piece, short enough that a lone Esc
// feels immediate.
constexpr int kEscDelayMs = 25;
constexpr char kEnlargeNotice[] = "Please enlarge the terminal to at least 80 x 25";
// The status line is plain text in the terminal's own colours.
constexpr uint8_t kStatusAttr = 0x07;
// A run without a terminal still needs keys: --headless alone would end at the first wait.
constexpr char kWithoutTerminal[] = "use --keys SCRIPT to run without a terminal";

}  // namespace

struct Terminal::State {
  SCREEN* screen = nullptr;
  Palette palette = Palette::kMono;
  Charset charset = Charset::kUnicode;
  /// The page the program showed last, drawn again after a resize or a started program.
  TextPage page;
  /// What the terminal holds of the page; only valid while `drawn_valid`.
  std::array<uint8_t, TextPage::kBytes> drawn{};
  bool drawn_valid = false;
  bool drawn_monochrome = false;
  /// The line below the page where the terminal has a row for it, and what that row holds.
  std::string status;
  std::string drawn_status;
  /// Colour pair per foreground (0-15) and background (0-7), made when first needed.
  std::array<short, 128> pairs{};
  short next_pair = 1;
  std::deque<uint8_t> keys;
  bool suspended = false;
  bool closed = false;
};

namespace {

short PairFor(Terminal::State& state, int foreground, int background) {
  short& pair = state.pairs[foreground * 8 + background];
  if (pair == 0) {
    // Out of pairs the cell keeps the terminal's colours rather than someone else's.
    if (state.next_pair >= COLOR_PAIRS) return 0;
    pair = state.next_pair++;
    init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
  }
  return pair;
}

// Puts a cell at a 0-based position; writing a cell array leaves the cursor alone, so the
// bottom-right cell does not scroll.
void PutCell(int y, int x, const CellLook& look, attr_t style, short pair) {
  wchar_t text[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
  if (look.line_drawing != 0) {
    // What curses has for the shape: the terminal's own character, or its ASCII stand-in.
    chtype line = NCURSES_ACS(look.line_drawing);
    text[0] = static_cast<wchar_t>(line & A_CHARTEXT);
    style |= line & A_ATTRIBUTES;
  }
  cchar_t cell;
  setcchar(&cell, text, style, pair, nullptr);
  mvadd_wchnstr(y, x, &cell, 1);
}

void DrawCell(Terminal::State& state, int col, int row, uint8_t ch, uint8_t attr) {
  CellLook look = LookOf(ch, attr, state.page.Monochrome(), state.palette, state.charset);
  attr_t style = A_NORMAL;
  if (look.bold) style |= A_BOLD;
  if (look.underline) style |= A_UNDERLINE;
  if (look.reverse) style |= A_REVERSE;
  if (look.blink) style |= A_BLINK;
  short pair = look.coloured ? PairFor(state, look.foreground, look.background) : 0;
  PutCell(row - 1, col - 1, look, style, pair);
}

// The status line, in the terminal's own colours on the first row below the page, where
// the terminal has one; sent only when it changed.
void DrawStatus(Terminal::State& state) {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows <= TextPage::kRows || state.status == state.drawn_status) return;
  move(TextPage::kRows, 0);
  clrtoeol();
  int length = std::min(cols, static_cast<int>(state.status.size()));
  for (int col = 0; col < length; ++col) {
    auto ch = static_cast<uint8_t>(state.status[col]);
    CellLook look = LookOf(ch, kStatusAttr, state.page.Monochrome(), Palette::kMono, state.charset);
    PutCell(TextPage::kRows, col, look, A_NORMAL, 0);
  }
  state.drawn_status = state.status;
}

bool TooSmall() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  return rows < TextPage::kRows || cols < TextPage::kCols;
}

void DrawNotice(Terminal::State& state) {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  int length = static_cast<int>(sizeof(kEnlargeNotice)) - 1;
  erase();
  mvaddnstr(rows / 2, length < cols ? (cols - length) / 2 : 0, kEnlargeNotice, cols);
  curs_set(0);
  state.drawn_valid = false;
  refresh();
}

void PlaceCursor(const TextPage& page) {
  if (!page.CursorVisible()) {
    curs_set(0);
    return;
  }
  int col = std::min(std::max(page.cursor_col, 1), TextPage::kCols);
  int row = std::min(std::max(page.cursor_row, 1), TextPage::kRows);
  move(row - 1, col - 1);
  curs_set(1);
}

// Draws the kept page, only the cells that differ from what the terminal already holds.
void DrawPage(Terminal::State& state) {
  if (TooSmall()) {
    DrawNotice(state);
    return;
  }
  const TextPage& page = state.page;
  if (state.drawn_monochrome != page.Monochrome()) state.drawn_valid = false;
  if (!state.drawn_valid) {
    erase();
    state.drawn_status.clear();
  }
  for (int row = 1; row <= TextPage::kRows; ++row) {
    for (int col = 1; col <= TextPage::kCols; ++col) {
      int offset = TextPage::Offset(col, row);
      uint8_t ch = page.bytes[offset];
      uint8_t attr = page.bytes[offset + 1];
      if (state.drawn_valid && state.drawn[offset] == ch && state.drawn[offset + 1] == attr) {
        continue;
      }
      DrawCell(state, col, row, ch, attr);
    }
  }
  state.drawn = page.bytes;
  state.drawn_valid = true;
  state.drawn_monochrome = page.Monochrome();
  DrawStatus(state);
  PlaceCursor(page);
  refresh();
}

// After a resize or a started program the screen holds something else: paint it anew.
void Repaint(Terminal::State& state) {
  state.drawn_valid = false;
  clearok(curscr, TRUE);
  DrawPage(state);
}

// Takes what the terminal sends within `wait_ms` (0: only what has arrived) into the key
// queue, and answers a resize.
void TakeInput(Terminal::State& state, int wait_ms) {
  timeout(wait_ms);
  wint_t value = 0;
  int status = wget_wch(stdscr, &value);
  while (status != ERR) {
    bool function_key = status == KEY_CODE_YES;
    if (function_key && value == KEY_RESIZE) {
      Repaint(state);
    } else {
      for (uint8_t code : DosKeyCodes(function_key, value)) state.keys.push_back(code);
    }
    timeout(0);
    status = wget_wch(stdscr, &value);
  }
}

// Why the terminal cannot be used, or "" when it can.
std::string TerminalProblem() {
  const std::string hint = kWithoutTerminal;
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal; " + hint;
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal; " + hint;
  return "";
}

bool StartCurses(Terminal::State& state, bool mono) {
  state.screen = newterm(nullptr, stdout, stdin);
  if (!state.screen) return false;
  // A terminal that cannot place the cursor (TERM=dumb) cannot show a page.
  const char* cursor_address = tigetstr(const_cast<char*>("cup"));
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(state.screen);
    return false;
  }
  set_escdelay(kEscDelayMs);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  curs_set(0);
  if (!mono && has_colors() && start_color() == OK) {
    state.palette = COLORS >= 16 ? Palette::kColours16 : Palette::kColours8;
  }
  return true;
}

}  // namespace

Terminal::Terminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

Terminal::~Terminal() {
  if (!state_->closed) Close(state_->page);
}

std::unique_ptr<Terminal> Terminal::Open(bool mono, std::string& error) {
  error = TerminalProblem();
  if (!error.empty()) return nullptr;
  std::setlocale(LC_ALL, "");
  // The program's own number formatting stays the same as in a headless run.
  std::setlocale(LC_NUMERIC, "C");
  auto state = std::make_unique<State>();
  // Curses shows nothing of a character the locale cannot encode: a frame would be blank.
  state->charset = CharsetOfCodeset(nl_langinfo(CODESET));
  if (!StartCurses(*state, mono)) {
    const char* term = std::getenv("TERM");
    error = "cannot use the terminal (TERM=" + QuoteInput(term ? term : "") + "); " +
            kWithoutTerminal;
    return nullptr;
  }
  return std::unique_ptr<Terminal>(new Terminal(std::move(state)));
}

void Terminal::Show(const TextPage& page) {
  ThrowIfEndRequested();
  State& state = *state_;
  state.page = page;
  state.page.display = nullptr;
  if (state.closed || state.suspended) return;
  DrawPage(state);
  // A resize is only reported with the input; take it now, so that a program busy with
  // output alone is redrawn as well.
  TakeInput(state, 0);
}

uint8_t Terminal::Read() {
  State& state = *state_;
  for (;;) {
    ThrowIfEndRequested();
    // While the notice hides the page, keys are held: none acts on a page nobody can see.
    if (!state.keys.empty() && !TooSmall()) {
      uint8_t code = state.keys.front();
      state.keys.pop_front();
      return code;
    }
    // Waiting for input also puts any pending drawing on the screen.
    TakeInput(state, kReadWakeMs);
  }
}

bool Terminal::Waiting() {
  ThrowIfEndRequested();
  if (state_->keys.empty()) TakeInput(*state_, 0);
  return !state_->keys.empty() && !TooSmall();
}

void Terminal::Suspend() {
  State& state = *state_;
  if (state.closed || state.suspended) return;
  def_prog_mode();
  curs_set(1);
  endwin();
  std::fflush(stdout);
  state.suspended = true;
}

void Terminal::Resume() {
  State& state = *state_;
  if (state.closed || !state.suspended) return;
  state.suspended = false;
  reset_prog_mode();
  Repaint(state);
}

void Terminal::ShowStatus(const std::string& text) { state_->status = text; }

void Terminal::Close(const TextPage& final_page) {
  State& state = *state_;
  if (state.closed) return;
  state.closed = true;
  if (!state.suspended) {
    curs_set(1);
    endwin();
  }
  delscreen(state.screen);
  std::string text = ScrollbackText(final_page, state.charset);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace qvr
