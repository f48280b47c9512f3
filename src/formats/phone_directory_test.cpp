#include "formats/phone_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/little_endian.h"

namespace qvr {
namespace {

TEST(TrimBlanksTest, RemovesOnlyLeadingAndTrailingBlanks) {
  struct Case {
    std::string text, trimmed;
  } cases[] = {{"", ""}, {"     ", ""}, {"  BBS ONE   ", "BBS ONE"}, {"\tX \t", "\tX \t"},
               {"A  B", "A  B"}, {" 2400", "2400"}};
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << "'" << c.text << "'";
}

TEST(ParseFieldNumberTest, AcceptsSignedDecimalAndHexWithinThirtyTwoBits) {
  struct Case {
    std::string text;
    bool valid;
    int32_t value;
  } cases[] = {
      {"2400", true, 2400},         {"+12", true, 12},
      {"-1", true, -1},             {"$1F", true, 31},
      {"$1f", true, 31},            {"-$10", true, -16},
      {"+$Ab", true, 171},          {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"$7FFFFFFF", true, INT32_MAX},
      {"-$80000000", true, INT32_MIN},
      {"2147483648", false, 0},     {"-2147483649", false, 0},
      {"$80000000", false, 0},      {"99999999999999999999999", false, 0},
      {"", false, 0},               {"+", false, 0},
      {"-", false, 0},              {"$", false, 0},
      {"-$", false, 0},             {"24 00", false, 0},
      {" 24", false, 0},            {"12a", false, 0},
      {"$1G", false, 0},            {"1$", false, 0},
      {"0x1F", false, 0},           {"--1", false, 0},
      {"+-1", false, 0},            {"$-1", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 12345;
    EXPECT_EQ(ParseFieldNumber(c.text, value), c.valid) << "'" << c.text << "'";
    if (c.valid) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
  }
}

// Every placement of a text in the two trimmed fields, with the bytes around each field not
// blank, so that a text cut short, a blank kept or a neighbour's byte let in all show.
TEST(ConvertEntryTest, NameFieldsAreTrimmedWhereverTheirTextStands) {
  struct Field {
    size_t offset, width, new_offset, new_width;
  } fields[] = {{0, 25, 0, 25}, {25, 15, 26, 16}};
  for (const Field& field : fields) {
    for (size_t first = 0; first <= field.width; ++first) {
      for (size_t length = 0; first + length <= field.width; ++length) {
        std::string record(81, '#');
        std::string text = std::string(length, 'x');
        if (length > 2) text[length / 2] = ' ';  // a blank inside stays
        std::string padded = std::string(first, ' ') + text + std::string(81, ' ');
        record.replace(field.offset, field.width, padded.substr(0, field.width));
        OldDirectoryEntry old;
        std::memcpy(&old, record.data(), sizeof old);
        DirectoryEntry entry = ConvertEntry(old);
        std::string converted(reinterpret_cast<const char*>(&entry), sizeof entry);
        std::string expected = static_cast<char>(length) + text +
                               std::string(field.new_width - length, ' ');
        ASSERT_EQ(converted.substr(field.new_offset, field.new_width + 1), expected)
            << "field at " << field.offset << ", text at " << first << " of length " << length;
      }
    }
  }
}

// Every text of up to five characters from a set that takes each path of the number rules,
// in the speed field and (up to two) in the last number field, with the bytes around them
// not blank: each converts as the number its trimmed text reads as.
TEST(ConvertEntryTest, NumberFieldsReadTheirTrimmedTextWhereverItStands) {
  const std::string chars = " +-$09afAFgx";
  struct Field {
    size_t offset, width;
  } fields[] = {{40, 5}, {76, 2}};
  for (const Field& field : fields) {
    size_t texts = 1;
    for (size_t k = 0; k < field.width; ++k) texts *= chars.size();
    for (size_t n = 0; n < texts; ++n) {
      std::string text;
      for (size_t rest = n; text.size() < field.width; rest /= chars.size()) text += chars[rest % chars.size()];
      std::string record(81, '#');
      record.replace(field.offset, field.width, text);
      OldDirectoryEntry old;
      std::memcpy(&old, record.data(), sizeof old);
      DirectoryEntry entry = ConvertEntry(old);
      int32_t value = 0;
      bool valid = ParseFieldNumber(TrimBlanks(text), value);
      if (field.width == 5) {
        ASSERT_EQ(GetLe16(entry.NumberC.data()), static_cast<uint16_t>(valid ? value : 0)) << "'" << text << "'";
      } else {
        ASSERT_EQ(entry.NumberH, static_cast<uint8_t>(valid ? value : 2)) << "'" << text << "'";
      }
    }
  }
}

}  // namespace
}  // namespace qvr
