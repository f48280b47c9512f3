#pragma once
#include <span>

#include "screen/screen.h"

namespace qvr {

// The installer's lettered menus (main menu, information menu) share one look: entry n
// (1-based) stands on row 9 + n from column 23, with the letter "a" + n - 1.

/// Draws one entry: normal form with the letter in HighColor, ") " in AccentColor and the
/// text in NormalColor; highlighted form as one string in 70h.
void DrawMenuEntry(Screen& screen, std::span<const char* const> texts, int entry,
                   bool highlighted);
/// Draws every entry normal, drops keys typed ahead and runs the highlight loop from the last
/// entry (the way out): Enter or an entry's letter chooses, Up and Down move with wrap-around,
/// every other key does nothing. Returns the chosen entry (1-based).
int ChooseMenuEntry(Screen& screen, std::span<const char* const> texts);

}  // namespace qvr
