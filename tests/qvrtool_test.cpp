// qvrtool's commands on inputs that are not files at all.
#include <gtest/gtest.h>

#include "run_program.h"

namespace qvr {
namespace {

TEST(QvrtoolTest, ADirectoryIsRefusedInWordsNotByACrash) {
  TempDir dir;
  for (const char* command : {"settings", "protocols", "phonebook", "list"}) {
    auto result = RunProgram({"qvrtool", command, "."}, dir.path);
    EXPECT_EQ(result.exit_code, 2) << command << ": " << result.err;
    EXPECT_EQ(result.err.rfind("qvrtool: ", 0), 0u) << command << ": " << result.err;
  }
}

TEST(QvrtoolTest, UnknownCommandAndHelp) {
  TempDir dir;
  auto unknown = RunProgram({"qvrtool", "frobnicate"}, dir.path);
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
  auto help = RunProgram({"qvrtool", "--help"}, dir.path);
  EXPECT_EQ(help.exit_code, 0);
  for (const char* command : {"pack", "list", "settings", "protocols", "phonebook", "demo"})
    EXPECT_NE(help.out.find(std::string("qvrtool ") + command), std::string::npos) << command;
}

}  // namespace
}  // namespace qvr
