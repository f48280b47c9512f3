/*
 * Tests TemporaryFile on a drive C that maps to a fresh directory holding SUPP. The tests check
 * which name it takes when .$$$ is already used, that it never alters a file it does not take
 * over, and that the mark sits behind the records until Commit cuts it off.
 */
#include "conv/temporary_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

const std::string kMark(kTemporaryMark);
// Two whole 98-byte records, so that these records followed by the mark have the size of a
// leftover.
const std::string kTwoRecords(2 * 98, 'R');

// A drive C on a fresh directory holding SUPP.
class TemporaryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_ / "SUPP");
    ASSERT_EQ(dos_.Configure({{{'C', dir_.path}}, 0, ""}), "");
  }
  std::string Supp(const std::string& name) const { return dir_ / ("SUPP/" + name); }

  // outside_ holds the target of the link case, away from SUPP.
  TempDir dir_, outside_;
  Dos dos_;
};

TEST_F(TemporaryFileTest, TakesOverOnlyAnUnlockedLeftoverOfItsOwn) {
  enum Setup { kLeftover, kUserText, kRecordsWithoutMark, kMarkNotBehindRecords,
               kLinkToLeftover, kDirectory, kLockedLeftover };
  struct Case {
    Setup setup;
    std::string taken;  // the name the file gets
  } cases[] = {
      {kLeftover, "QVRHST.$$$"},         {kUserText, "QVRHST.$01"},
      {kRecordsWithoutMark, "QVRHST.$01"}, {kMarkNotBehindRecords, "QVRHST.$01"},
      {kLinkToLeftover, "QVRHST.$01"},   {kDirectory, "QVRHST.$01"},
      {kLockedLeftover, "QVRHST.$01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.setup));
    fs::remove_all(dir_ / "SUPP");
    fs::create_directory(dir_ / "SUPP");
    std::string held = kTwoRecords + kMark;
    if (c.setup == kUserText) held = "the user's own file";
    if (c.setup == kRecordsWithoutMark) held = kTwoRecords;
    // The extra byte makes the size less the mark 197, which is not a multiple of 98.
    if (c.setup == kMarkNotBehindRecords) held = "x" + kTwoRecords + kMark;
    int lock_fd = -1;
    if (c.setup == kLinkToLeftover) {
      WriteFile(outside_ / "LEFTOVER", held);
      fs::create_symlink(outside_ / "LEFTOVER", Supp("QVRHST.$$$"));
    } else if (c.setup == kDirectory) {
      fs::create_directory(Supp("QVRHST.$$$"));
    } else {
      WriteFile(Supp("QVRHST.$$$"), held);
    }
    if (c.setup == kLockedLeftover) {
      // Another run converting right now holds its file locked.
      lock_fd = open(Supp("QVRHST.$$$").c_str(), O_RDWR);
      ASSERT_EQ(flock(lock_fd, LOCK_EX | LOCK_NB), 0);
    }
    {
      TemporaryFile temp;
      ASSERT_TRUE(temp.Open(dos_));
      // After Open, both a new file and a taken-over leftover hold just the mark.
      EXPECT_EQ(ReadFile(Supp(c.taken)), kMark);
      if (c.setup == kLinkToLeftover) {
        EXPECT_EQ(ReadFile(outside_ / "LEFTOVER"), held);
      } else if (c.setup != kDirectory && c.setup != kLeftover) {
        EXPECT_EQ(ReadFile(Supp("QVRHST.$$$")), held);
      }
    }
    // Not committed: the file goes, whatever was there before stays.
    EXPECT_FALSE(fs::exists(Supp("QVRHST.$01")));
    // Only a taken leftover goes with the temporary file. In every other case the name still holds
    // what the setup put there, a link or a directory included, which symlink_status sees without
    // following.
    EXPECT_EQ(fs::exists(fs::symlink_status(Supp("QVRHST.$$$"))), c.setup != kLeftover);
    if (lock_fd >= 0) close(lock_fd);
  }
}

TEST_F(TemporaryFileTest, EveryNameHeldByTheUsersFilesIsNoFile) {
  for (int n = 0; n < 100; ++n) {
    // 0 gives "$$$", 7 gives "$07" and 42 gives "$42", covering the hundred names Open tries.
    std::string extension = n == 0 ? "$$$" : "$" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    WriteFile(Supp("QVRHST." + extension), "the user's own file");
  }
  TemporaryFile temp;
  EXPECT_FALSE(temp.Open(dos_));
  EXPECT_EQ(ReadFile(Supp("QVRHST.$$$")), "the user's own file");
  EXPECT_EQ(ReadFile(Supp("QVRHST.$99")), "the user's own file");
}

TEST_F(TemporaryFileTest, MarkStandsBehindTheRecordsUntilTheCommitCutsIt) {
  TemporaryFile temp;
  ASSERT_TRUE(temp.Open(dos_));
  temp.PlaceMark(kTwoRecords.size());
  EXPECT_EQ(ReadFile(Supp("QVRHST.$$$")).substr(kTwoRecords.size()), kMark);
  // Half the records written, as a run killed midway leaves them: still the converter's own.
  ASSERT_EQ(pwrite(temp.Descriptor(), kTwoRecords.data(), 98, 0), 98);
  {
    TemporaryFile next;
    // The half-written file still has the size and mark of a leftover; only its lock keeps next
    // off it.
    ASSERT_TRUE(next.Open(dos_));
    EXPECT_TRUE(fs::exists(Supp("QVRHST.$01")));  // the first is locked: in use
  }
  ASSERT_EQ(pwrite(temp.Descriptor(), kTwoRecords.data(), kTwoRecords.size(), 0),
            static_cast<ssize_t>(kTwoRecords.size()));
  // Commit cuts the file to 196 bytes, which drops the mark, and renames it to QVRHST.FON.
  temp.Commit(kTwoRecords.size(), Supp("QVRHST.FON"));
  EXPECT_EQ(ReadFile(Supp("QVRHST.FON")), kTwoRecords);
  EXPECT_FALSE(fs::exists(Supp("QVRHST.$$$")));
}

}  // namespace
}  // namespace qvr
