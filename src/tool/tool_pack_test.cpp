/*
 * Tests PackCommand by reading back the master files it writes. They cover the record layout with
 * names, DOS times and data; the --into folder; notes on members that still install; refusals that
 * leave OUT as it was; OUT named as an input by another path; OUT that cannot be written; and
 * inputs too big for 32-bit offsets. ListCommand is run once to check that a packed file lists
 * cleanly.
 */
#include "tool/tool_pack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "formats/master_table.h"
#include "platform/dos_time.h"
#include "tool/command_test.h"
#include "tool/tool_list.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PackTest : public CommandTest {
 protected:
  MemberEntry Entry(const std::string& master, int k) const {
    MemberRecord record;
    // k counts from 1, and record k is the 26 bytes at (k-1)*26, decoded on its own.
    std::copy_n(master.begin() + (k - 1) * kMemberEntrySize, kMemberEntrySize, record.begin());
    return DecodeMemberEntry(record);
  }
  // Names in the directory that are left-overs of a write through a temporary file.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().find(".HST.") != std::string::npos)
        names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(PackTest, PacksNamesTimesAndDataInTheMasterLayout) {
  const std::time_t day = HostTimeFromDos(PackDosTime({1994, 7, 15, 13, 45, 30}));
  // 200000 bytes take four reads of at most 64 KiB: three full ones and 3392 bytes.
  const std::string big(200000, 'b');  // copied in several steps
  std::string a = MakeFile("qvrhst.exe", "main program", day);
  // Only the file-name part is kept, upper-cased, so in/Empty.Txt becomes EMPTY.TXT.
  std::string b = MakeFile("in/Empty.Txt", "", day + 3600);
  // 7201 seconds after 13:45:30 is 15:45:31, which is stored as 15:45:30.
  std::string c = MakeFile("fer.com", big, day + 7201);  // odd seconds round down
  ASSERT_EQ(Run(PackCommand, {Path("Q.HST"), a, b, c}), 0) << err_;
  EXPECT_EQ(err_, "");

  std::string master = Read("Q.HST");
  // Three 26-byte records, then 12, 0 and 200000 data bytes, with nothing between them.
  ASSERT_EQ(master.size(), 3u * kMemberEntrySize + 12 + 0 + big.size());
  struct Case {
    const char* name;
    int32_t size, offset;
    // The offsets below follow from the layout: 78 ends the three records and 90 = 78 + 12.
    // EMPTY.TXT takes no bytes, so it and FER.COM both start at 90.
    uint32_t time;
  } cases[] = {{"QVRHST.EXE", 12, 78, PackDosTime({1994, 7, 15, 13, 45, 30})},
               {"EMPTY.TXT", 0, 90, PackDosTime({1994, 7, 15, 14, 45, 30})},
               {"FER.COM", 200000, 90, PackDosTime({1994, 7, 15, 15, 45, 30})}};
  for (int k = 1; k <= 3; ++k) {
    MemberEntry e = Entry(master, k);
    const Case& want = cases[k - 1];
    EXPECT_EQ(e.Name.Text(), want.name);
    // bytes[0] holds the length, so the byte after the last character is padding and must be zero.
    EXPECT_EQ(e.Name.bytes[e.Name.Length() + 1], 0) << "zero padded";
    EXPECT_EQ(e.Size, want.size) << want.name;
    EXPECT_EQ(e.Offset, want.offset) << want.name;
    EXPECT_EQ(e.Time, want.time) << want.name;
  }
  // Only record 1 carries the count.
  EXPECT_EQ(Entry(master, 1).Count, 3);
  EXPECT_EQ(master.substr(78, 12), "main program");
  EXPECT_EQ(master.substr(90), big);

  ASSERT_EQ(Run(ListCommand, {Path("Q.HST")}), 0) << err_;
  EXPECT_THAT(out_, HasSubstr("3 members"));
  EXPECT_THAT(out_, HasSubstr(" 1  QVRHST.EXE          12          78  1994-07-15  13:45:30\n"));
  EXPECT_THAT(out_, HasSubstr(" 3  FER.COM         200000          90  1994-07-15  15:45:30\n"));
  EXPECT_EQ(err_, "");
}

TEST_F(PackTest, IntoPutsMembersInASubDirectory) {
  std::string a = MakeFile("qvr.p", "phones");
  // --into may come before the files, and its lower-case name is upper-cased into SUPP\QVR.P.
  ASSERT_EQ(Run(PackCommand, {Path("Q.HST"), "--into", "supp", a}), 0) << err_;
  EXPECT_EQ(Entry(Read("Q.HST"), 1).Name.Text(), "SUPP\\QVR.P");
  EXPECT_EQ(err_, "");
}

// Members the installer unpacks only in some install directories, or overwrites.
TEST_F(PackTest, NotesWhatTheInstallerMayStumbleOn) {
  struct Case {
    std::vector<std::string> args;
    const char* note;
  } cases[] = {
      {{"--into", "data", MakeFile("x.txt", "x")},
       "qvrtool: note: member 1: folder DATA is not made by the installer (only SUPP and LOGS "
       "are): the install stops there unless it is in the install directory already\n"},
      {{MakeFile("qvrinst.exe", "i")},
       "qvrtool: note: member 1: the installer copies itself over it when it installs into "
       "another directory\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {Path("Q.HST")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(PackCommand, args), 0) << err_;
    // `err` must hold exactly the note, and the exit code stays 0.
    EXPECT_EQ(err_, c.note);
  }
}

TEST_F(PackTest, RefusalsLeaveOutAsItWas) {
  std::vector<std::string> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back(MakeFile("f" + std::to_string(i), "x"));
  std::string good = MakeFile("good.txt", "g");
  fs::create_directories(Path("in"));
  struct Case {
    std::vector<std::string> files;
    // In the cases below, eleven files exceed the ten a master file holds. "SUPPLIES\GOOD.TXT" has
    // 17 characters, over the 12 of the Name field. Two files from different directories with one
    // base name would be the same member.
    std::string message;
  } cases[] = {
      {{}, "usage: qvrtool pack OUT FILE... [--into DIR]\n"},
      {eleven, "at most 10 files, 11 given"},
      {{good, Path("missing.txt")}, "missing.txt: cannot read: No such file or directory\n"},
      {{Path("in")}, "in: cannot read: Is a directory\n"},
      {{MakeFile("longername.exe", "l")}, "not a DOS 8.3 file name"},
      {{MakeFile("page.html", "h")}, "not a DOS 8.3 file name"},
      {{MakeFile("two words.txt", "w")}, "not a DOS 8.3 file name"},
      {{good, "--into", "supplies"},
       "member name \"SUPPLIES\\GOOD.TXT\" has 17 characters; a member name, with its folder, "
       "has at most 12\n"},
      {{MakeFile("supp", "s")}, "member name \"SUPP\" is the folder SUPP that the installer makes"},
      {{good, "--into", "bad dir"}, "not a DOS 8.3 directory name"},
      {{good, "--into"}, "--into needs a directory name"},
      {{good, "--fast"}, "unknown option '--fast'"},
      {{good, MakeFile("other/GOOD.TXT", "G")}, "both be member \"GOOD.TXT\""},
  };
  for (auto& c : cases) {
    // OUT is rewritten before each case, so every refusal, each expected to give exit code 2, can
    // be seen to leave it untouched.
    MakeFile("OUT.HST", "old master");
    std::vector<std::string> args = {Path("OUT.HST")};
    args.insert(args.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(Run(PackCommand, args), 2) << c.message;
    EXPECT_THAT(err_, HasSubstr(c.message));
    EXPECT_EQ(Read("OUT.HST"), "old master") << c.message;
  }
  EXPECT_THAT(TemporaryFiles(), ::testing::IsEmpty());
}

// Writing OUT when it is one of the files would replace that file with a master file.
TEST_F(PackTest, RefusesToWriteOverOneOfTheFilesUnderAnyName) {
  std::string a = MakeFile("A.TXT", "the user's text");
  std::string other = MakeFile("B.TXT", "b");
  // OutIsNoInput compares the device and inode from stat, which follows symbolic links. So OUT
  // spelled as the file itself, through "./", through a symbolic link or through a hard link is
  // caught in each case below, where the first argument is OUT.
  ASSERT_EQ(::symlink(a.c_str(), Path("LINK.TXT").c_str()), 0);
  ASSERT_EQ(::link(a.c_str(), Path("HARD.TXT").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{a, a}},
      {{a, other, dir_ + "/./A.TXT"}},
      {{a, Path("LINK.TXT")}},
      {{Path("LINK.TXT"), other, a}},
      {{Path("HARD.TXT"), a}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(PackCommand, c.args), 2) << c.args[0];
    EXPECT_THAT(err_, HasSubstr(", one of the files to pack: the master file needs a name of its own; nothing written\n"));
    EXPECT_EQ(out_, "");
    EXPECT_EQ(Read("A.TXT"), "the user's text") << c.args[0];
  }
  // The link itself must not have been replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(Path("LINK.TXT")));
}

TEST_F(PackTest, AnOutThatCannotBeWrittenSaysWhy) {
  std::string good = MakeFile("good.txt", "g");
  // A directory named OUT.HST cannot be opened for writing.
  fs::create_directories(Path("OUT.HST"));
  struct Case {
    std::string out, message;
  } cases[] = {
      {Path("no/such/dir/OUT.HST"), "OUT.HST: cannot write: No such file or directory\n"},
      {Path("OUT.HST"), "OUT.HST: cannot write: Is a directory\n"},
  };
  for (const Case& c : cases) {
    // The arguments are valid and only the write fails, which gives 1, not 2.
    EXPECT_EQ(Run(PackCommand, {c.out, good}), 1);
    EXPECT_THAT(err_, HasSubstr(c.message));
  }
  EXPECT_TRUE(fs::is_directory(Path("OUT.HST")));
}

// Files too big for the 32-bit offsets are refused from their sizes, before any byte is read
// (sparse files: they take no room on the disk).
TEST_F(PackTest, FilesTooBigForOneMasterFileAreRefusedUnread) {
  for (const char* name : {"BIG1.DAT", "BIG2.DAT"}) {
    MakeFile(name, "");
    // Each file is 2^30 bytes and sparse. Two of them plus two 26-byte records make 2147483700,
    // above INT32_MAX (2147483647).
    fs::resize_file(Path(name), int64_t{1} << 30);
  }
  MakeFile("OUT.HST", "old master");
  EXPECT_EQ(Run(PackCommand, {Path("OUT.HST"), Path("BIG1.DAT"), Path("BIG2.DAT")}), 2);
  EXPECT_EQ(err_, "qvrtool: the files make 2147483700 bytes; a master file holds at most "
                  "2147483647 (2 GiB), its offsets being 32-bit\n");
  EXPECT_EQ(Read("OUT.HST"), "old master");
}

}  // namespace
}  // namespace qvr
