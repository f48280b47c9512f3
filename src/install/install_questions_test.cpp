#include "install/install_questions.h"

#include <gtest/gtest.h>

#include "install/install_fixture.h"
#include "settings/settings_blocks.h"

namespace qvr {
namespace {

class InstallQuestionsTest : public InstallFixture {
 protected:
  // The questions as the install flow asks them: the cursor hidden, StartDir read,
  // InstallDir empty.
  void Ask(const std::string& keys, const std::string& start_dir = "C:\\PKG\\") {
    t.shots.clear();
    t.app.install.InstallDir.clear();
    t.SetKeys(keys);
    SetCursor(t.app.screen, false);
    t.app.install.StartDir = start_dir;
    InstallQuestions(t.app);
  }
  static std::string Text(const TextPage& page, int column, int row, int length) {
    return TestMachine::TextOf(page, column, row, length);
  }
};

TEST_F(InstallQuestionsTest, NAtTheFirstQuestionInstallsNothing) {
  for (const char* keys : {"{Shot}n", "{Shot}N"}) {
    Ask(keys);
    EXPECT_EQ(t.app.install.InstallDir, "") << keys;
    EXPECT_FALSE(t.app.install.TransferMode);
    ASSERT_EQ(t.shots.size(), 1u);
    const TextPage& page = t.shots[0];
    EXPECT_EQ(Text(page, 4, 7, 22), "Install QVR HST (Y/n) ");
    EXPECT_EQ(page.AttrAt(4, 7), 0x0A);
    EXPECT_EQ(page.CharAt(2, 6), 0xDA);  // the install frame
    EXPECT_EQ(page.CharAt(79, 19), 0xD9);
    EXPECT_EQ(page.AttrAt(40, 12), 0x0E);  // the window cleared yellow on black
    EXPECT_EQ(page.cursor_col, 26);
    EXPECT_EQ(page.cursor_row, 7);
  }
}

TEST_F(InstallQuestionsTest, AnyOtherKeyAsksAboutCarryingSettingsOver) {
  EXPECT_THROW(Ask("{Enter}{Shot}n{Shot}"), KeyScriptEnded);
  ASSERT_EQ(t.shots.size(), 2u);
  const TextPage& page = t.shots[0];
  EXPECT_EQ(Text(page, 4, 7, 66), "This option will retrieve your default settings from a previously ");
  EXPECT_EQ(Text(page, 4, 8, 65), "configured version of QVR HST (and QVRFER) and apply the defaults");
  EXPECT_EQ(Text(page, 4, 9, 66),
            "to the new version. Do you wish to proceed with this option (Y/n) ");
  EXPECT_EQ(page.AttrAt(22, 9), 0x0A);
  EXPECT_EQ(page.AttrAt(23, 9), 0x0E);
  EXPECT_EQ(page.cursor_col, 70);
  EXPECT_EQ(page.cursor_row, 9);
  // N: the path prompt of a plain installation.
  EXPECT_EQ(Text(t.shots[1], 41, 8, 33), "where QVR HST is to be installed:");
}

TEST_F(InstallQuestionsTest, TheConfirmationNamesThePathThatWillBeTaken) {
  struct Case {
    std::string typed, install_dir;
  } cases[] = {
      {"c:\\qvr", "C:\\QVR\\"},  {"C:\\QVR\\", "C:\\QVR\\"}, {"a:", "A:\\"},
      {"", "C:\\PKG\\"},         {"comm", "C:\\PKG\\"},      {"\\comm", "C:\\PKG\\"},
      {"cc:\\x", "C:\\PKG\\"},
  };
  for (const Case& c : cases) {
    Ask("yn" + c.typed + "{Enter}{Shot}y");
    EXPECT_EQ(t.app.install.InstallDir, c.install_dir) << c.typed;
    EXPECT_FALSE(t.app.install.TransferMode);
    const int length = static_cast<int>(c.install_dir.size());
    const std::string shown_path = c.install_dir.substr(0, length - 1);
    const TextPage& page = t.shots.at(0);
    EXPECT_EQ(Text(page, 4, 10, 35 + length),
              "Install QVR HST on " + shown_path + " (Y/n or Q=Quit) ");
    EXPECT_EQ(page.AttrAt(4, 10), 0x0E);
    EXPECT_EQ(page.AttrAt(23, 10), 0x0F);
    EXPECT_EQ(page.AttrAt(length + 22, 10), 0x0E);
    EXPECT_EQ(page.cursor_col, length + 40) << c.typed;
    EXPECT_EQ(page.cursor_row, 10);
    // The answer is echoed where the cursor stood; then the cursor waits below, hidden.
    EXPECT_EQ(t.Text(length + 40, 10, 2), "Y ");
    EXPECT_EQ(t.Attr(length + 40, 10), 0x07);
    EXPECT_EQ(t.machine.page.cursor_col, 3);
    EXPECT_EQ(t.machine.page.cursor_row, 11);
    EXPECT_FALSE(t.machine.page.CursorVisible());
  }
}

TEST_F(InstallQuestionsTest, NAsksForThePathAgainAndQQuits) {
  Ask("ync:\\one{Enter}n{Shot}c:\\two{Enter}y");
  EXPECT_EQ(t.app.install.InstallDir, "C:\\TWO\\");
  EXPECT_EQ(Text(t.shots.at(0), 3, 10, 76), std::string(76, ' ')) << "prompt shown afresh";
  for (const char* quit : {"q", "Q"}) {
    Ask(std::string("ync:\\one{Enter}") + quit);
    EXPECT_EQ(t.app.install.InstallDir, "") << quit;
  }
}

TEST_F(InstallQuestionsTest, ALongStartDirPutsTheConfirmationAtTheWindowCorner) {
  const std::string start_dir = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\";
  ASSERT_EQ(start_dir.size(), 48u);
  Ask("yn{Enter}{Shot}y", start_dir);
  EXPECT_EQ(t.app.install.InstallDir, start_dir);
  const TextPage& page = t.shots.at(0);
  // Column 48 + 38 lies outside the window: the cursor stays at its top left, and the row
  // there is cleared (the hint line goes).
  EXPECT_EQ(page.cursor_col, 3);
  EXPECT_EQ(page.cursor_row, 7);
  EXPECT_EQ(Text(page, 3, 7, 76), std::string(76, ' '));
  // The question runs on into the next row.
  EXPECT_EQ(Text(page, 70, 10, 11), " (Y/n or Q=");
  EXPECT_EQ(Text(page, 1, 11, 6), "Quit) ");
  EXPECT_EQ(t.Text(3, 7, 2), "Y ");
}

TEST_F(InstallQuestionsTest, AnExtendedKeyArrivesAsTwoKeys) {
  // At the first question the 0 goes on, and the scan code of Up ("H") answers the next one:
  // the settings are to be carried over.
  EXPECT_THROW(Ask("{Up}{Shot}"), KeyScriptEnded);
  EXPECT_EQ(Text(t.shots.at(0), 41, 8, 27), "the OLD version of QVR HST:");
  // At the confirmation the 0 accepts, and F1's scan code is left for the next read.
  Ask("yn{Enter}{F1}x");
  EXPECT_EQ(t.app.install.InstallDir, "C:\\PKG\\");
  EXPECT_EQ(t.machine.keyboard.ReadKey(), 59);
}

class TransferQuestionsTest : public InstallQuestionsTest {
 protected:
  // An older installation in C:\OLD whose settings differ from the defaults.
  void SetUp() override {
    InstallQuestionsTest::SetUp();
    MakeOldInstallation();
  }
};

TEST_F(TransferQuestionsTest, TheOldSettingsAreReadFromTheNamedDirectory) {
  Ask("yyc:\\old{Enter}");
  EXPECT_EQ(t.app.install.InstallDir, "C:\\OLD\\");
  EXPECT_TRUE(t.app.install.TransferMode);
  const HostSettings& host = t.app.settings.HostSettings;
  EXPECT_EQ(host.BaudRate, 9600);
  EXPECT_EQ(host.DefaultDownloadPath.Text(), "C:\\DOWN");
  EXPECT_EQ(host.PathCount, 1);
  EXPECT_EQ(host.PathTable[1].Text(), "C:\\UP");
  EXPECT_EQ(t.machine.page.cursor_col, 3);
  EXPECT_EQ(t.machine.page.cursor_row, 10);
}

TEST_F(TransferQuestionsTest, APathWithoutDriveEndsTheQuestionsSilently) {
  Ask("yyold{Enter}");
  EXPECT_EQ(t.app.install.InstallDir, "");
  EXPECT_FALSE(t.app.install.TransferMode);
  EXPECT_EQ(t.app.settings.HostSettings.BaudRate, 2400);  // nothing was read
}

TEST_F(TransferQuestionsTest, NoOldProgramEndsTheInstaller) {
  try {
    Ask("yyc:\\none{Enter}");
    FAIL() << "the questions returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(t.Text(2, 24, 24), "Cannot locate QVRHST.EXE");
}

}  // namespace
}  // namespace qvr
