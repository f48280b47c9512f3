/*
 * Runs the information menu and its pages. InformationPages keeps calling InformationMenu until it
 * returns 'E', and for any other letter draws one page from the info_text tables over a saved copy
 * of the work screen, then puts that screen back. Each page ends in PagePrompt, which waits for
 * one key press and reports Esc. Between licence screens PagePrompt also clears the console
 * window, and on the order page any key but Esc goes on to PrintOrderForm. The console window is
 * reset to the full page after every page, and the cursor is put back at the end.
 */
#include "info/info_pages.h"

#include <array>
#include <span>

#include "info/info_text.h"
#include "info/order_form.h"
#include "platform/key_codes.h"
#include "screen/menu.h"

namespace qvr {
namespace {

// Order matters: InformationMenu turns entry n, counted from 1, into the letter 'A' + n - 1. The
// fifth entry, Quit, gives 'E', which ends the loop in InformationPages.
constexpr std::array<const char*, 5> kMenuTexts = {
    "QVR HST information", "QVR HST license", "QVR HST price schedule", kOrderFormEntry,
    "Quit to Main"};

// Each ink maps to one of the screen's colours, except kPlain, which gets a fixed attribute.
uint8_t InkAttr(const Screen& screen, Ink ink) {
  switch (ink) {
    case Ink::kNormal: return screen.NormalColor;
    case Ink::kAccent: return screen.AccentColor;
    case Ink::kTitle: return screen.TitleColor;
    case Ink::kHigh: return screen.HighColor;
    case Ink::kPlain: break;
  }
  return 0x07;
}

// Texts are drawn in table order, so a later text overwrites an earlier one on any cells they
// share.
void DrawTexts(Screen& screen, std::span<const PageText> texts) {
  for (const PageText& text : texts)
    WriteAt(screen, text.text, text.column, text.row, InkAttr(screen, text.ink));
}

void ShowProductPage(App& app) {
  ClearBox(app.screen, true, 1, 1, 80, 25);
  DrawTexts(app.screen, ProductPage());
  PagePrompt(app, 2, 24, false);  // the page ends whichever key it was
}

void ShowLicencePages(App& app) {
  Console& console = app.machine.console;
  ClearBox(app.screen, true, 1, 1, 80, 25);
  // A clear between screens keeps the frame and the title rows.
  console.Window(2, 4, 79, 24);
  DrawTexts(app.screen, std::span(&LicenceTitle(), 1));
  // Screen 4's prompt starts one column further right; the tests expect column 2 of row 24 to be
  // blank there.
  const int prompt_columns[] = {2, 2, 2, 3};
  for (int screen = 1; screen <= 4; ++screen) {
    DrawTexts(app.screen, LicenceScreen(screen));
    // Esc on any of screens 1 to 4 skips the rest, the closing screen included. Any other key
    // clears rows 4-24 of columns 2-79 for the next screen.
    if (PagePrompt(app, prompt_columns[screen - 1], 24, true)) return;
  }
  // The closing screen has no title.
  console.Window(2, 2, 79, 24);
  // This clear also wipes the title on row 2, which screens 1-4 kept.
  console.ClrScr();
  DrawTexts(app.screen, LicenceScreen(5));
  PagePrompt(app, 2, 24, false);
}

void ShowPriceSchedule(App& app) {
  Screen& screen = app.screen;
  ClearBox(screen, true, 4, 1, 77, 25);
  DrawTexts(screen, PriceSchedulePage());
  auto items = PriceItems();
  for (size_t i = 0; i < items.size(); ++i) {
    // Six priced entries on every second row; the free one follows the sixth directly.
    int row = i < 6 ? 4 + 2 * static_cast<int>(i) : 15;
    // Each description is filled to 61 cells from column 5, so the price at column 66 starts right
    // after them: 5 + 61 = 66.
    WriteAt(screen, DotFill(items[i].description, 61), 5, row, screen.NormalColor);
    // A null price marks the free entry.
    WriteAt(screen, items[i].price ? items[i].price : "no charge", 66, row, screen.HighColor);
  }
  WriteAt(screen, DotFill(Surcharge().description, 61), 5, 17, screen.NormalColor);
  WriteAt(screen, Surcharge().price, 66, 17, screen.HighColor);
  PagePrompt(app, 5, 24, false);
}

void ShowOrderPage(App& app) {
  ClearBox(app.screen, true, 6, 9, 75, 16);
  DrawTexts(app.screen, OrderPage());
  // Esc leaves without printing anything.
  if (PagePrompt(app, 8, 15, false)) return;
  PrintOrderForm(app);
}

}  // namespace

char InformationMenu(App& app) {
  // This attribute is set before the box is drawn; the tests find it at the box's corners.
  app.machine.console.SetAttr(0x07);
  // The screen is pushed before the box is drawn and popped once a choice is made. Whichever key
  // chose, the screen under the menu is left as it was.
  PushScreen(app.screen, app.shell.WorkScreen);
  ClearBox(app.screen, true, 22, 9, 58, 15);
  int chosen = ChooseMenuEntry(app.screen, kMenuTexts);
  PopScreen(app.screen, app.shell.WorkScreen);
  // chosen counts from 1: 1 gives 'A', and 5 (Quit) gives 'E'.
  return static_cast<char>('A' + chosen - 1);
}

bool PagePrompt(App& app, int column, int row, bool clear_after) {
  Keyboard& keyboard = app.machine.keyboard;
  WriteAt(app.screen, "[Esc]Exits  or  Any other key to continue. . .", column, row,
          app.screen.TitleColor);
  uint8_t key = keyboard.ReadKey();
  // An extended key's scan code follows its 0 at once: it is part of the same key press.
  if (key == kExtendedKey) keyboard.ReadKey();
  // Drops keys typed ahead, so that they cannot pass the next prompt or answer the menu.
  keyboard.DiscardWaiting();
  bool exit = key == kEscKey;
  if (clear_after && !exit) app.machine.console.ClrScr();
  return exit;
}

void InformationPages(App& app) {
  Console& console = app.machine.console;
  // Kept in screen coordinates, so that it comes back whatever window was in force.
  int cursor_col = console.Left() + console.WhereX() - 1;
  int cursor_row = console.Top() + console.WhereY() - 1;
  console.Window(1, 1, TextPage::kCols, TextPage::kRows);
  // letter starts at 0 so that the loop runs at least once. The pass that returns 'E' still
  // pushes, clears and pops before the loop ends.
  for (char letter = 0; letter != 'E';) {
    letter = InformationMenu(app);
    // This second push comes after the menu's own pop. It lets the page draw anywhere, and the pop
    // below wipes everything the page drew.
    PushScreen(app.screen, app.shell.WorkScreen);
    console.Window(22, 9, 58, 16);
    console.ClrScr();
    switch (letter) {
      case 'A': ShowProductPage(app); break;
      case 'B': ShowLicencePages(app); break;
      case 'C': ShowPriceSchedule(app); break;
      case 'D': ShowOrderPage(app); break;
    }
    // The full window is set back before the pop and the next menu, because the licence pages
    // leave a narrower window in force.
    console.Window(1, 1, TextPage::kCols, TextPage::kRows);
    PopScreen(app.screen, app.shell.WorkScreen);
  }
  app.machine.keyboard.DiscardWaiting();
  // GotoXY works in window coordinates; the window is the full page again here, so these screen
  // coordinates land in the right place.
  console.GotoXY(cursor_col, cursor_row);
}

}  // namespace qvr
