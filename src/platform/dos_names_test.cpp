#include "platform/dos_names.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(DosNames, CanonicalFormOfTypedNames) {
  struct Case {
    std::string text;
    bool wildcards;
    bool valid;
    std::string name;
  };
  const Case cases[] = {
      {"readme.txt", false, true, "README.TXT"},
      {"VeryLongName.Text", false, true, "VERYLONG.TEX"},  // cut as DOS reads it
      {"abc.", false, true, "ABC"},
      {"~$&{}.!@#", false, true, "~$&{}.!@#"},
      {"a.b.c", false, false, ""},
      {".git", false, false, ""},
      {"...", false, false, ""},
      {"a+b", false, false, ""},
      {"a b", false, false, ""},
      {"a\"b", false, false, ""},
      {"a[1]", false, false, ""},
      {"a;b", false, false, ""},
      {"tab\tname", false, false, ""},
      {"caf\xc3\xa9", false, false, ""},
      {"*.*", false, false, ""},
      {"*.*", true, true, "*.*"},
      {"qvr?.exe", true, true, "QVR?.EXE"},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(CanonicalDosName(c.text, c.wildcards, name), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(name, c.name) << c.text;
    }
  }
}

TEST(DosNames, PlainNamesAndAliases) {
  struct Case {
    std::vector<std::string> machine;  // sorted, as a directory listing hands them over
    std::vector<std::string> dos;
  };
  const Case cases[] = {
      {{"QVRHST.EXE", "readme.txt"}, {"QVRHST.EXE", "README.TXT"}},
      // Names that differ only in case: the first keeps the plain name.
      {{"README.TXT", "ReadMe.txt", "readme.txt"}, {"README.TXT", "README~1.TXT", "README~2.TXT"}},
      {{"Program Files"}, {"PROGRA~1"}},
      {{"longfilename.html", "longfilename2.html"}, {"LONGFI~1.HTM", "LONGFI~2.HTM"}},
      {{".bashrc", ".git"}, {"BASHRC~1", "GIT~1"}},
      {{"a.b.c", "x.tar.gz"}, {"AB~1.C", "XTAR~1.GZ"}},
      {{"caf\xc3\xa9.txt"}, {"CAF~1.TXT"}},
      {{"+++"}, {"~1"}},
      // An alias never takes the name of an entry that comes later in sorted order.
      {{"ZLongName.txt", "zlongn~1.txt"}, {"ZLONGN~2.TXT", "ZLONGN~1.TXT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AssignDosNames(c.machine), c.dos) << c.machine[0];
}

TEST(DosNames, TenthAliasShortensTheBase) {
  std::vector<std::string> machine;
  for (int i = 0; i < 10; ++i) machine.push_back("verylongname" + std::to_string(i) + ".txt");
  std::vector<std::string> dos = AssignDosNames(machine);
  EXPECT_EQ(dos[0], "VERYLO~1.TXT");
  EXPECT_EQ(dos[8], "VERYLO~9.TXT");
  EXPECT_EQ(dos[9], "VERYL~10.TXT");
}

TEST(DosNames, StemsThatMeetAtTheTenthAliasShareItsTails) {
  // "abcdef..." and "abcdeg..." alias apart up to ~9 and both become ABCDE~NN from ~10.
  std::vector<std::string> machine;
  for (char sixth : {'f', 'g'}) {
    for (char last = 'a'; last <= 'k'; ++last) {
      machine.push_back(std::string("abcde") + sixth + "long" + last);
    }
  }
  machine.push_back("abcde~12");  // a plain name, taken first
  std::vector<std::string> dos = AssignDosNames(machine);
  EXPECT_EQ(dos[8], "ABCDEF~9");
  EXPECT_EQ(dos[9], "ABCDE~10");
  EXPECT_EQ(dos[10], "ABCDE~11");
  EXPECT_EQ(dos[19], "ABCDEG~9");
  EXPECT_EQ(dos[20], "ABCDE~13");
  EXPECT_EQ(dos[21], "ABCDE~14");
  EXPECT_EQ(dos[22], "ABCDE~12");
}

TEST(DosNames, PatternsMatchAsDosCompares) {
  struct Case {
    std::string pattern, name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "README", true},
      {"*", "README.TXT", false},  // no dot: the extension must be blank
      {"*.", "README", true},
      {"*.", "A.B", false},
      {"*.TXT", "A.TXT", true},
      {"*.TXT", "A.TX", false},
      {"A?", "A", true},  // `?` also takes the padding blank
      {"A?", "AB", true},
      {"A?", "ABC", false},
      {"R*E.TXT", "RX.TXT", true},  // what follows `*` in a part is ignored
      {"QUIVER_R.HST", "QUIVER_R.HST", true},
      {"QUIVER_R.HST", "QUIVER_R.HS", false},
      {"QVR?????.???", "QVRHST.EXE", true},
      {"QVR?????.???", "QVRHST", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesTemplate(FindTemplate(c.pattern), c.name), c.match)
        << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace qvr
