/*
 * Builds the printed order form as a list of lines, each with a flag that adds an empty line after
 * it, and sends that list to the printer. OrderFormLines runs the section builders in page order:
 * the heading, the priced entries and totals, the customer fields, and then the mailer
 * instructions, which end page 1 with a form-feed line. The address label follows as page 2 with
 * its own form feed. Entry, surcharge and total lines are each 78 characters wide, and so is every
 * label row. PrintOrderForm prints each line through PrintLine and closes the printer only after
 * the last one.
 */
#include "info/order_form.h"

#include <cstring>

#include "info/info_text.h"

namespace qvr {
namespace {

// Pushed as a line of its own, so each page ends with a line that holds only the form feed.
const std::string kFormFeed = "\f";
// Eight characters wide; the entry, surcharge and total lines all count on that width.
const std::string kAmountField = "$_______";
const std::string kLabelEdge = "   |";
constexpr int kFormWidth = 78;

std::string Blanks(int count) { return std::string(count, ' '); }

// " ____ " and the entry with its unit price, then the amount field; a free entry says so
// instead, at the same width.
std::string ItemLine(const PriceItem& item) {
  const std::string quantity = " ____ ";
  // A free entry is 6 + 63 + 9 ("no charge") = 78 characters, the same width as a priced one.
  if (!item.price) return quantity + DotFill(item.description, 63) + "no charge";
  // The dot run shrinks by the price's length to keep the line at 78: a six-character price gives
  // 6 + 54 + 6 + 4 ("ea  ") + 8 = 78.
  int price_length = static_cast<int>(std::strlen(item.price));
  return quantity + DotFill(item.description, 60 - price_length) + item.price + "ea  " +
         kAmountField;
}

// The surcharge's amount stands where the unit prices stand.
std::string SurchargeLine() {
  const PriceItem& surcharge = Surcharge();
  // strlen is taken of the surcharge's price, so it must not be null. The six blanks stand where
  // the quantity field stands: 6 + (60 − n) + n + 4 + 8 = 78.
  int amount_length = static_cast<int>(std::strlen(surcharge.price));
  return Blanks(6) + DotFill(surcharge.description, 60 - amount_length) + surcharge.price +
         Blanks(4) + kAmountField;
}

void AddHeading(std::vector<FormLine>& lines) {
  lines.push_back({Blanks(10) + "Please fill in this form and mail it with your payment!", true});
  lines.push_back(
      {Blanks(3) + "QVR HST v3.00 Order Form" + Blanks(19) + "Thank you for registering!", true});
  lines.push_back({Blanks(3) + "Remit To:" + Blanks(2) + kMakerName, false});
  lines.push_back({Blanks(14) + kMakerStreet, false});
  lines.push_back({Blanks(14) + kMakerCity, true});
}

void AddItems(std::vector<FormLine>& lines) {
  auto items = PriceItems();
  // Relies on PriceItems() holding at least five entries. The registrations come before the
  // utilities note and the remaining entries after it.
  for (size_t i = 0; i < 5; ++i) lines.push_back({ItemLine(items[i]), true});
  lines.push_back(
      {"  The QVR Utilities are for registered QVR HST users, or with a registration:", true});
  for (size_t i = 5; i < items.size(); ++i) lines.push_back({ItemLine(items[i]), true});
  lines.push_back({SurchargeLine(), true});
  // Each total line is 78 wide with its field at the right edge: 60 + 18, 12 + 48 + 5 + 13, and 64
  // + 6 + 8.
  lines.push_back({Blanks(60) + "Subtotal   _______", true});
  lines.push_back({Blanks(12) + kSalesTaxNote + Blanks(5) + "Tax   _______", true});
  lines.push_back({Blanks(64) + "Total " + kAmountField, true});
}

void AddCustomer(std::vector<FormLine>& lines) {
  // Every labelled line is 13 + 62 = 75 characters: each label and the continuation prefix are 13
  // wide.
  const std::string field(62, '_');
  lines.push_back(
      {"  Payment by: (  ) Check   (  ) Money Order   (  ) PO # ____________________", true});
  lines.push_back(
      {Blanks(6) + "360K diskette(s)  (   )      or      1.2meg diskette(s) (   )", true});
  lines.push_back({"  Use address on check (  ) or mail to:", true});
  for (const char* label : {"       Name: ", "    Company: ", "    Address: "})
    lines.push_back({label + field, true});
  for (int i = 0; i < 2; ++i) lines.push_back({Blanks(11) + ": " + field, true});
  const std::string phone(20, '_');
  lines.push_back({"  Day Phone: (______)" + phone + " Eve: (______)" + phone, true});
  lines.push_back(
      {"  From abroad: pay in U.S. dollars, by check on a U.S. bank or by money order.", true});
}

void AddMailer(std::vector<FormLine>& lines) {
  lines.push_back(
      {Blanks(10) + std::string(20, '-') + "  INSTANT MAILER  " + std::string(21, '-'), false});
  lines.push_back(
      {"  Lay this page, with your payment, on the back of the label page.  Fold both", false});
  lines.push_back(
      {"  in three, the label outside, and close the mailer with tape (no staples).", false});
  lines.push_back(
      {"  Write your return address at the top left of the label, add a stamp and", false});
  lines.push_back({"  drop it in the mail.  We ship within three working days.", false});
  // Ends page 1. The mailer lines carry no extra blank, so they stay together just above it.
  lines.push_back({kFormFeed, false});
}

// 4 + 73 + 1 = 78: an empty label row between its side bars.
std::string LabelSpace() { return kLabelEdge + Blanks(73) + "|"; }

void AddLabel(std::vector<FormLine>& lines) {
  const std::string sender = kLabelEdge + std::string(33, '_') + Blanks(32);
  const char* stamp_words[] = {"Place   |", "Stamp   |", "Here    |"};
  // Three stamp rows with an empty label row between each pair make 5 rows, each 69 + 9 = 78 wide.
  for (int i = 0; i < 3; ++i) {
    if (i > 0) lines.push_back({LabelSpace(), false});
    lines.push_back({sender + stamp_words[i], false});
  }
  for (int i = 0; i < 6; ++i) lines.push_back({LabelSpace(), false});
  for (const char* address : {kMakerName, kMakerStreet, kMakerCity}) {
    std::string line = kLabelEdge + Blanks(36) + address;
    // Pads to 77 characters and then adds the bar, so each address row ends with "|" at column 78.
    line += Blanks(kFormWidth - 1 - static_cast<int>(line.size())) + "|";
    lines.push_back({line, false});
  }
  // 5 stamp rows, 6 empty rows, 3 address rows and these 4 make the label's 18 rows.
  for (int i = 0; i < 4; ++i) lines.push_back({LabelSpace(), false});
  lines.push_back({kFormFeed, false});
}

}  // namespace

std::string DotFill(const std::string& text, int width) {
  // Two characters go to the blanks around the dots. "Single" (6) at width 20 gives 12 dots and 20
  // characters. At width 8 or less nothing is added, and the line comes out short.
  int dots = width - static_cast<int>(text.size()) - 2;
  if (dots < 1) return text;
  return text + " " + std::string(dots, '.') + " ";
}

std::vector<FormLine> OrderFormLines() {
  std::vector<FormLine> lines;
  AddHeading(lines);
  AddItems(lines);
  AddCustomer(lines);
  AddMailer(lines);
  AddLabel(lines);
  return lines;
}

void PrintLine(App& app, const std::string& text, bool extra_blank) {
  app.machine.printer.WriteLine(text);
  if (extra_blank) app.machine.printer.WriteLine("");
}

void PrintOrderForm(App& app) {
  // Close comes after the last line, so one print job holds both pages.
  for (const FormLine& line : OrderFormLines()) PrintLine(app, line.text, line.extra_blank);
  app.machine.printer.Close();
}

}  // namespace qvr
