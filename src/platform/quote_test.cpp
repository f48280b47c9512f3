#include "platform/quote.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(QuoteInputTest, EscapesControlAndHighBytes) {
  struct Case { std::string_view text, shown; } cases[] = {
      {"{Enter}", "{Enter}"},
      {"C:\\SUPP\\QVR.P", "C:\\SUPP\\QVR.P"},
      {"Ent\ner", "Ent\\x0aer"},
      {"\x1b[31mRED", "\\x1b[31mRED"},
      {"\xC3\xA9\x7F", "\\xc3\\xa9\\x7f"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(QuoteInput(c.text), c.shown);
}

TEST(QuoteInputTest, CutsPastSixtyCharactersWithoutSplittingAnEscape) {
  EXPECT_EQ(QuoteInput(std::string(60, 'k')), std::string(60, 'k'));
  EXPECT_EQ(QuoteInput(std::string(10'000'000, 'k')), std::string(60, 'k') + "...");
  // 58 characters and an escape of four: the escape does not fit and is left out whole.
  EXPECT_EQ(QuoteInput(std::string(58, 'k') + "\x1b"), std::string(58, 'k') + "...");
}

}  // namespace
}  // namespace qvr
