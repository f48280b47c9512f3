/*
 * Tests how member names map to DOS targets, which names a file can take, and which names draw
 * folder problems or notes.
 */
#include "tool/member_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qvr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(MemberNamesTest, WhereANameLandsAndWhetherAFileCanTakeIt) {
  struct Case {
    std::string name;
    bool creatable;
    std::string target;
  } cases[] = {
      {"QVRHST.EXE", true, "QVRHST.EXE"},
      {"supp\\qvr.p", true, "SUPP\\QVR.P"},
      {"SUPP/QVR.P", true, "SUPP\\QVR.P"},
      {".\\X", true, "X"},
      {"LONGNAME9.TEXT", true, "LONGNAME.TEX"},  // DOS cuts it
      {"SUPP\\", false, "SUPP"},
      {"A*B", false, ""},
      {"SUPP\\.", false, "SUPP"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosCanCreate(c.name), c.creatable) << c.name;
    EXPECT_EQ(MemberTarget(c.name), c.target) << c.name;
  }
}

TEST(MemberNamesTest, TheInstallersFoldersAreNoFileNames) {
  for (const char* name : {"SUPP", "logs", ".\\SUPP", "SUPP\\.\\"})
    EXPECT_THAT(FolderNameProblem(name), HasSubstr("that the installer makes")) << name;
  for (const char* name : {"SUPP\\QVR.P", "SUPPORT", "LOGS.TXT"})
    EXPECT_EQ(FolderNameProblem(name), "") << name;
}

TEST(MemberNamesTest, NotesForNamesThatInstallWithCare) {
  EXPECT_THAT(MemberNameNotes("SUPP\\QVR.P"), IsEmpty());
  EXPECT_THAT(MemberNameNotes("LOGS\\QVRFER.LOG"), IsEmpty());
  EXPECT_THAT(MemberNameNotes("qvrhst.exe"), IsEmpty());
  EXPECT_THAT(MemberNameNotes("DATA\\SUB\\X"),
              ElementsAre(HasSubstr("folder DATA\\SUB is not made by the installer")));
  // SUPP/X gets only the strict-name note, because the folder of its target, SUPP, is one the
  // installer makes.
  EXPECT_THAT(MemberNameNotes("SUPP/X"),
              ElementsAre(HasSubstr("name \"SUPP/X\" is not a strict DOS 8.3 name")));
  EXPECT_THAT(MemberNameNotes("QVRINST.EXE"), ElementsAre(HasSubstr("copies itself over it")));
}

}  // namespace
}  // namespace qvr
