#include "tool/tool_pack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "platform/dos_time.h"
#include "platform/test_files.h"
#include "formats/master_table.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PackTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string MakeFile(const std::string& name, const std::string& bytes, std::time_t mtime = 0) {
    fs::create_directories(fs::path(Path(name)).parent_path());
    WriteFile(Path(name), bytes);
    if (mtime != 0) {
      timespec times[2] = {{mtime, 0}, {mtime, 0}};
      utimensat(AT_FDCWD, Path(name).c_str(), times, 0);
    }
    return Path(name);
  }
  std::string ReadFile(const std::string& name) const { return qvr::ReadFile(Path(name)); }
  int RunPack(const std::vector<std::string>& args) { return Run(Pack, args); }
  int RunList(const std::vector<std::string>& args) { return Run(List, args); }
  int Run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
          const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = command(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return code;
  }
  MemberEntry Entry(const std::string& master, int k) const {
    MemberRecord record;
    std::copy_n(master.begin() + (k - 1) * kMemberEntrySize, kMemberEntrySize, record.begin());
    return DecodeMemberEntry(record);
  }

  TempDir temp_;
  std::string dir_ = temp_.path, out_, err_;
};

TEST_F(PackTest, PacksNamesTimesAndDataInTheMasterLayout) {
  const std::time_t day = HostTimeFromDos(PackDosTime({1994, 7, 15, 13, 45, 30}));
  const std::string big(16385, 'b');
  std::string a = MakeFile("qvrhst.exe", "main program", day);
  std::string b = MakeFile("in/Empty.Txt", "", day + 3600);
  std::string c = MakeFile("fer.com", big, day + 7201);  // odd seconds round down
  ASSERT_EQ(RunPack({Path("Q.HST"), a, b, c}), 0) << err_;

  std::string master = ReadFile("Q.HST");
  ASSERT_EQ(master.size(), 3u * kMemberEntrySize + 12 + 0 + big.size());
  struct Case {
    const char* name;
    int32_t size, offset;
    uint32_t time;
  } cases[] = {{"QVRHST.EXE", 12, 78, PackDosTime({1994, 7, 15, 13, 45, 30})},
               {"EMPTY.TXT", 0, 90, PackDosTime({1994, 7, 15, 14, 45, 30})},
               {"FER.COM", 16385, 90, PackDosTime({1994, 7, 15, 15, 45, 30})}};
  for (int k = 1; k <= 3; ++k) {
    MemberEntry e = Entry(master, k);
    const Case& want = cases[k - 1];
    EXPECT_EQ(e.Name.Text(), want.name);
    EXPECT_EQ(e.Name.bytes[e.Name.Length() + 1], 0) << "zero padded";
    EXPECT_EQ(e.Size, want.size) << want.name;
    EXPECT_EQ(e.Offset, want.offset) << want.name;
    EXPECT_EQ(e.Time, want.time) << want.name;
  }
  EXPECT_EQ(Entry(master, 1).Count, 3);
  EXPECT_EQ(master.substr(78, 12), "main program");
  EXPECT_EQ(master.substr(90), big);

  ASSERT_EQ(RunList({Path("Q.HST")}), 0) << err_;
  EXPECT_THAT(out_, HasSubstr("3 members"));
  EXPECT_THAT(out_, HasSubstr(" 1  QVRHST.EXE          12          78  1994-07-15  13:45:30\n"));
  EXPECT_THAT(out_, HasSubstr(" 3  FER.COM          16385          90  1994-07-15  15:45:30\n"));
  EXPECT_EQ(err_, "");
}

TEST_F(PackTest, IntoPutsMembersInASubDirectory) {
  std::string a = MakeFile("qvr.p", "phones");
  ASSERT_EQ(RunPack({Path("Q.HST"), "--into", "supp", a}), 0) << err_;
  EXPECT_EQ(Entry(ReadFile("Q.HST"), 1).Name.Text(), "SUPP\\QVR.P");
}

TEST_F(PackTest, RefusalsLeaveOutAsItWas) {
  std::vector<std::string> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back(MakeFile("f" + std::to_string(i), "x"));
  std::string good = MakeFile("good.txt", "g");
  struct Case {
    std::vector<std::string> files;
    const char* message;
  } cases[] = {
      {{}, "usage"},
      {eleven, "at most 10 files, 11 given"},
      {{good, Path("missing.txt")}, "missing.txt: no such file"},
      {{Path("in")}, "no such file"},  // a directory
      {{MakeFile("longername.exe", "l")}, "not a DOS 8.3 file name"},
      {{MakeFile("page.html", "h")}, "not a DOS 8.3 file name"},
      {{MakeFile("two words.txt", "w")}, "not a DOS 8.3 file name"},
      {{good, "--into", "supplies"}, "longer than 12 characters"},
      {{good, "--into", "bad dir"}, "not a DOS 8.3 directory name"},
      {{good, "--into"}, "--into needs a directory name"},
      {{good, "--fast"}, "unknown option"},
      {{good, MakeFile("other/GOOD.TXT", "G")}, "both be member \"GOOD.TXT\""},
  };
  fs::create_directories(Path("in"));
  for (auto& c : cases) {
    MakeFile("OUT.HST", "old master");
    std::vector<std::string> args = {Path("OUT.HST")};
    args.insert(args.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(RunPack(args), 2) << c.message;
    EXPECT_THAT(err_, HasSubstr(c.message));
    EXPECT_EQ(ReadFile("OUT.HST"), "old master") << c.message;
  }
  EXPECT_EQ(RunPack({Path("no/such/dir/OUT.HST"), good}), 1);
  EXPECT_THAT(err_, HasSubstr("cannot write"));
  for (auto& entry : fs::directory_iterator(dir_))  // no temporary file left behind
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("OUT.HST.")));
}

// A master file built by hand: records (count in record 1), then raw data.
std::string HandMaster(std::vector<MemberEntry> entries, int count, const std::string& data) {
  std::string bytes;
  for (size_t k = 0; k < entries.size(); ++k) {
    entries[k].Count = k == 0 ? static_cast<uint8_t>(count) : 0;
    MemberRecord record = EncodeMemberEntry(entries[k]);
    bytes.append(record.begin(), record.end());
  }
  return bytes + data;
}

MemberEntry HandEntry(const std::string& name, int32_t size, int32_t offset) {
  MemberEntry e;
  e.Name.SetPadded(name);
  e.Size = size;
  e.Offset = offset;
  return e;
}

TEST_F(PackTest, ListDescribesADamagedMasterFile) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"short", "shorter than one directory record (5 bytes)"},
      {HandMaster({HandEntry("A", 1, 26)}, 11, "x"), "the member count is 11"},
      {HandMaster({HandEntry("A", 1, 52)}, 2, "xyz"), "2 records needs 52 bytes, the file has 29"},
      {HandMaster({HandEntry("A", 10, 26)}, 1, "xyz"), "data runs past the end"},
      {HandMaster({HandEntry("A", 1, 30)}, 1, "xyz"), "data runs past the end"},
      {HandMaster({HandEntry("A", -1, 26)}, 1, "x"), "negative size -1"},
      {HandMaster({HandEntry("A", 1, -26)}, 1, "x"), "negative offset -26"},
      {HandMaster({HandEntry("..\\..\\EVIL", 1, 26)}, 1, "x"), "climbs out"},
      {HandMaster({HandEntry("C:\\X", 1, 26)}, 1, "x"), "names a drive"},
      {HandMaster({HandEntry("\\X", 1, 26)}, 1, "x"), "starts at the root"},
      {HandMaster({HandEntry("A*B", 1, 26)}, 1, "x"), "name \"A*B\" cannot be a DOS file name"},
      {HandMaster({HandEntry("SUPP\\", 1, 26)}, 1, "x"), "cannot be a DOS file name"},
  };
  for (auto& c : cases) {
    MakeFile("BAD.HST", c.bytes);
    EXPECT_EQ(RunList({Path("BAD.HST")}), 1) << c.message;
    EXPECT_THAT(err_, HasSubstr(c.message));
    EXPECT_THAT(err_, HasSubstr("damaged master file"));
  }
  EXPECT_EQ(RunList({Path("nothing.hst")}), 2);
  EXPECT_THAT(err_, HasSubstr("cannot open"));
  EXPECT_EQ(RunList({}), 2);
}

// Entries the installer unpacks all the same: notes on standard error, exit code 0.
TEST_F(PackTest, ListNotesOddEntriesThatStillInstall) {
  MemberEntry overlong = HandEntry("ABCDEFGH.TXT", 1, 26);
  overlong.Name.bytes[0] = 200;
  struct Case {
    std::string bytes;
    const char* note;  // empty: nothing to say
  } cases[] = {
      {HandMaster({overlong}, 1, "x"), "note: member 1: name length byte 200, 12 characters used"},
      {HandMaster({HandEntry("ABC.DEFG", 1, 26)}, 1, "x"), "note: member 1: name \"ABC.DEFG\" is not a strict DOS 8.3 name"},
      {HandMaster({HandEntry("A", 1, 52), HandEntry("S\\LONGNAME9", 1, 52)}, 2, "x"),
       "note: member 2: name \"S\\LONGNAME9\" is not a strict DOS 8.3 name"},
      {HandMaster({HandEntry(".\\X", 1, 26)}, 1, "x"), "note: member 1: name \".\\X\" is not a strict"},
      {HandMaster({HandEntry("EMPTY.TXT", 0, 1000)}, 1, "x"), ""},
  };
  for (auto& c : cases) {
    MakeFile("ODD.HST", c.bytes);
    EXPECT_EQ(RunList({Path("ODD.HST")}), 0) << c.note << err_;
    EXPECT_THAT(err_, HasSubstr(c.note));
    EXPECT_THAT(err_, ::testing::Not(HasSubstr("damaged")));
    if (*c.note == '\0') {
      EXPECT_EQ(err_, "");
    }
  }
}

TEST_F(PackTest, CountZeroListsNoMembers) {
  MakeFile("ZERO.HST", HandMaster({HandEntry("A", 1, 26)}, 0, "x"));
  EXPECT_EQ(RunList({Path("ZERO.HST")}), 0) << err_;
  EXPECT_THAT(out_, HasSubstr("0 members"));
  EXPECT_THAT(out_, ::testing::Not(HasSubstr(" 1  ")));
}

}  // namespace
}  // namespace qvr
