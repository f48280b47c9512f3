#pragma once
#include <string>
#include <vector>

#include "app/app.h"

namespace qvr {

/// One printed line of the order form; `extra_blank` adds an empty line after it.
struct FormLine {
  std::string text;
  bool extra_blank;
};

/// Text followed by a blank and dots (and one blank before whatever comes next) to `width`
/// characters; text that leaves no room for dots stays as it is.
std::string DotFill(const std::string& text, int width);
/// The order form's two pages, each ended by a line holding only a form feed.
std::vector<FormLine> OrderFormLines();
/// Writes a line and its CR LF to the printer, and with `extra_blank` one empty line more.
void PrintLine(App& app, const std::string& text, bool extra_blank);
/// Prints the order form and ends the print job.
void PrintOrderForm(App& app);

}  // namespace qvr
