#pragma once
#include "app/app.h"

namespace qvr {

/// Main-menu entry C: the information menu with its pages and the printed order form.
/// Leaves the console cursor where it found it.
void InformationPages(App& app);
/// The information menu over the screen that is showing; returns the letter "A" to "E".
char InformationMenu(App& app);
/// Shows the continue prompt at (column, row) and waits for one key press; true when it was
/// Esc. Keys typed ahead are dropped; with `clear_after`, going on clears the console window
/// for the next screen.
bool PagePrompt(App& app, int column, int row, bool clear_after);

}  // namespace qvr
