#pragma once
#include <span>

namespace qvr {

/// The colour a page text is drawn in: one of the scheme's four, or plain 07h.
enum class Ink { kNormal, kAccent, kTitle, kHigh, kPlain };

/// One fixed text of an information page at its 1-based screen column and row.
struct PageText {
  int column;
  int row;
  Ink ink;
  const char* text;
};

/// One entry of the price schedule, shown on screen and printed on the order form; a null
/// price means the entry is free of charge.
struct PriceItem {
  const char* description;
  const char* price;
};

/// The maker's name and postal address, as the order form and its mailer label print them.
inline constexpr const char* kMakerName = "Basalt Ridge Software";
inline constexpr const char* kMakerStreet = "P.O. Box 1147";
inline constexpr const char* kMakerCity = "Bend, OR 97709-1147  U.S.A.";

/// The sales-tax note: one screen line of the price schedule, and exactly as wide (48) as the
/// order form's tax line leaves room for, so that "Tax" lines up with the other totals.
inline constexpr const char* kSalesTaxNote = "U.S. orders outside Oregon: add local sales tax.";

/// The text of the information menu's order-form entry.
inline constexpr const char* kOrderFormEntry = "Print the order form";

std::span<const PageText> ProductPage();
/// The licence agreement's title on row 2, kept over the first four licence screens.
const PageText& LicenceTitle();
/// The text of licence screen `screen` (1 to 5).
std::span<const PageText> LicenceScreen(int screen);
/// The price schedule's heading, notes and appeal; the prices come from PriceItems().
std::span<const PageText> PriceSchedulePage();
/// The seven priced entries: five registrations, then the two utilities entries (the second
/// free of charge).
std::span<const PriceItem> PriceItems();
/// The surcharge for shipping abroad, with its amount.
const PriceItem& Surcharge();
std::span<const PageText> OrderPage();

}  // namespace qvr
