/*
 * Tests the order form by printing it to a file and reading the bytes back. The fixture splits the
 * file on CR LF and fails on bytes after the last CR LF, or on a lone CR or LF inside a line. One
 * test checks PrintLine's own output. The others check the layout: two form-feed lines, the place
 * of the mailer heading, the 18-row label, and the widths of entry, field and total lines.
 */
#include "info/order_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/test_files.h"

namespace qvr {
namespace {

class OrderFormTest : public ::testing::Test {
 protected:
  std::string ReadFile() const { return qvr::ReadFile(path_); }
  // The printed lines, each of which must end in CR LF.
  std::vector<std::string> PrintedLines() const {
    std::string bytes = ReadFile();
    std::vector<std::string> lines;
    size_t start = 0;
    // Each line is the text before the next CR LF, and start then skips those two bytes. After the
    // loop, start equals the size only when the file ends in CR LF.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
    for (const std::string& line : lines)
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare line end in " << line;
    return lines;
  }

  TempDir dir_;
  std::string path_ = dir_ / "form.prn";
};

TEST_F(OrderFormTest, PrintLineWritesCrLfAndTheExtraBlank) {
  Machine machine(true, path_);
  App app(machine);
  PrintLine(app, "one", true);
  PrintLine(app, "two", false);
  // The printer is closed before the file is read, as PrintOrderForm does after its last line.
  machine.printer.Close();
  EXPECT_EQ(ReadFile(), "one\r\n\r\ntwo\r\n");
}

TEST_F(OrderFormTest, TwoPagesEachEndedByAFormFeedLine) {
  Machine machine(true, path_);
  App app(machine);
  PrintOrderForm(app);
  std::vector<std::string> lines = PrintedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
  const std::string bytes = ReadFile();
  // Counting bytes as well as lines shows that no form feed sits inside another line.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 2);
  EXPECT_EQ(lines.back(), "\f");
  auto first_feed = std::find(lines.begin(), lines.end(), "\f");
  // Page 1 ends with the folding instructions under the mailer heading.
  ASSERT_GE(first_feed - lines.begin(), 5);
  // The heading is five lines before the feed: the heading itself and four instruction lines, none
  // of them followed by an empty line.
  EXPECT_EQ(*(first_feed - 5),
            std::string(10, ' ') + std::string(20, '-') + "  INSTANT MAILER  " +
                std::string(21, '-'));
  // Page 2 is the mailer label: 18 lines, 78 wide, closed by "|" at both sides.
  std::vector<std::string> label(first_feed + 1, lines.end() - 1);
  // The label lies between the two feed lines: 5 stamp rows, 6 empty rows, 3 address rows and 4
  // empty rows make 18.
  ASSERT_EQ(label.size(), 18u);
  for (const std::string& line : label) {
    EXPECT_EQ(line.size(), 78u) << line;
    EXPECT_EQ(line.substr(0, 4), "   |") << line;
    EXPECT_EQ(line.back(), '|') << line;
  }
  EXPECT_EQ(label[0], "   |" + std::string(33, '_') + std::string(32, ' ') + "Place   |");
  EXPECT_EQ(label[1], "   |" + std::string(73, ' ') + "|");
  EXPECT_EQ(label[4].substr(69), "Here    |");
  // Row 11 is the first address row: 4 + 36 blanks, then the 21-character name, 61 characters in
  // all.
  EXPECT_EQ(label[11].substr(0, 61), "   |" + std::string(36, ' ') + "Basalt Ridge Software");
  // Page 1 lines may be shorter than 78, but none may be wider.
  for (auto line = lines.begin(); line != first_feed; ++line)
    EXPECT_LE(line->size(), 78u) << *line;
}

TEST_F(OrderFormTest, ItemCustomerAndTotalLinesAreComposedToWidth) {
  Machine machine(true, path_);
  App app(machine);
  PrintOrderForm(app);
  std::vector<std::string> lines = PrintedLines();
  const std::string field(62, '_');
  int items = 0, fields = 0;
  // Stops one line short of the end, so lines[i + 1] always exists.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind(" ____ ", 0) == 0) {
      ++items;
      EXPECT_EQ(line.size(), 78u) << line;
      EXPECT_TRUE(line.ends_with("ea  $_______") || line.ends_with(" no charge")) << line;
      // Entry lines carry extra_blank, so an empty line must follow each one.
      EXPECT_EQ(lines[i + 1], "") << "no empty line after " << line;
    }
    // Matches the three labelled fields and the two continuation lines. The phone line ends in 20
    // underscores, not ": " and 62, so it is not counted.
    if (line.ends_with(": " + field)) {
      ++fields;
      EXPECT_EQ(line.size(), 75u) << line;
    }
  }
  EXPECT_EQ(items, 7);
  EXPECT_EQ(fields, 5);
  struct Case {
    const char* ending;
    size_t leading_blanks;
  } totals[] = {{"Subtotal   _______", 60}, {"Tax   _______", 12}, {"Total $_______", 64}};
  for (auto& c : totals) {
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.ends_with(c.ending); });
    ASSERT_NE(line, lines.end()) << c.ending;
    EXPECT_EQ(line->size(), 78u) << *line;
    // The first non-blank column is where the text starts; the tax line starts with the sales-tax
    // note itself, at column 12.
    EXPECT_EQ(line->find_first_not_of(' '), c.leading_blanks) << *line;
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  Day Phone: (______)" + std::string(20, '_') + " Eve: (______)" +
                          std::string(20, '_')),
            lines.end());
}

}  // namespace
}  // namespace qvr
