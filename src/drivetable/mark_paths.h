#pragma once
#include "drivetable/drive_table_builder.h"

namespace qvr {

// The path marking screen: the table file as a scrolling list of 21 rows (screen rows 2 to
// 22) with the status line on row 24, inside the build window.

/// Runs the screen until the user quits with at most 120 marks. The table file is open for
/// reading and writing; every change of a mark is written back to it at once. An empty
/// table says so in the list area and only Q or Esc leave it.
void MarkPaths(DriveTableBuilder& builder);
/// The first page with the cursor bar on entry 1, to be drawn whole.
void ResetView(DriveTableBuilder& builder);
/// Reads record `entry` into CurrentRecord and draws it on list row `row`: the whole line
/// when `normal`, else only the number field as the cursor bar.
void DrawEntryLine(DriveTableBuilder& builder, int row, int entry, bool normal);
/// Draws TopEntry to BottomEntry, blanks the list rows below them and draws the cursor bar.
void DrawPage(DriveTableBuilder& builder);

}  // namespace qvr
