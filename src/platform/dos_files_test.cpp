// DOS file services on a machine that fails: each failure comes back from the call that met
// it as its DOS error, and leaves the disk, the handles and what DOS shows in agreement.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/dos.h"
#include "platform/faulty_file_system.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// C:\ holds OLD.TXT ("old") and the empty directory DIR.
class DosFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ + "/DIR");
    WriteFile(root_ + "/OLD.TXT", "old");
    ASSERT_EQ(dos_.Configure({{{'C', root_}}, 0, ""}), "");
  }
  std::string Native(const std::string& name) const { return root_ + "/" + name; }
  Names FindAll() {
    Names names;
    FindBuffer found;
    for (int error = dos_.FindFirst("C:\\*.*", kAttrAny, found); error == 0;
         error = dos_.FindNext(found)) {
      names.push_back(found.Name());
    }
    return names;
  }
  // Writes each piece with its own call; the DOS error of each.
  std::vector<int> WritePieces(int handle, const Names& pieces) {
    std::vector<int> errors;
    for (const std::string& piece : pieces) {
      size_t written = 0;
      errors.push_back(dos_.Write(handle, piece.data(), piece.size(), written));
      EXPECT_EQ(written, errors.back() == 0 ? piece.size() : 0u) << piece;
    }
    return errors;
  }

  TempDir temp_;
  std::string root_ = fs::canonical(temp_.path).string() + "/c";
  FaultyFileSystem files_;
  Dos dos_{files_};
};

TEST_F(DosFaultTest, AFailingWriteGivesItsErrorFromThatCallOnly) {
  struct Case {
    int nth, native_error;
    bool from_then_on;
    std::vector<int> errors;
    std::string bytes;
  };
  const Case cases[] = {
      {2, ENOSPC, false, {0, kDiskWriteError, 0}, "onethree"},
      {2, ENOSPC, true, {0, kDiskWriteError, kDiskWriteError}, "one"},
      {1, EFBIG, false, {kDiskWriteError, 0, 0}, "twothree"},  // a file size limit
      {3, EIO, false, {0, 0, kAccessDenied}, "onetwo"},
  };
  for (const Case& c : cases) {
    int handle = 0;
    ASSERT_EQ(dos_.Create("C:\\NEW.DAT", handle), 0);
    files_.FailCall(FileCall::kWrite, c.nth, c.native_error, c.from_then_on);
    EXPECT_EQ(WritePieces(handle, {"one", "two", "three"}), c.errors) << c.nth;
    files_.Heal();
    EXPECT_EQ(dos_.Close(handle), 0);
    EXPECT_EQ(ReadFile(Native("NEW.DAT")), c.bytes) << c.nth;
  }
}

TEST_F(DosFaultTest, FailedCallsLeaveTheDiskAndTheHandlesAsTheyWere) {
  int handle = 0;
  size_t moved = 0;
  char byte = 0;
  int64_t size = 0;
  // Runs an operation on OLD.TXT open for reading and writing; its result.
  auto on_open_file = [&](const std::function<int(int)>& operation) {
    int file = 0;
    EXPECT_EQ(dos_.Open("C:\\OLD.TXT", OpenMode::kReadWrite, file), 0);
    int error = operation(file);
    dos_.Close(file);
    return error;
  };
  struct Case {
    const char* what;
    FileCall call;
    int native_error;
    std::function<int()> operation;
    int expected;
  };
  const Case cases[] = {
      {"create", FileCall::kCreate, EACCES, [&] { return dos_.Create("C:\\NEW.TXT", handle); },
       kAccessDenied},
      {"create on a full disk", FileCall::kCreate, ENOSPC,
       [&] { return dos_.Create("C:\\NEW.TXT", handle); }, kDiskWriteError},
      {"open", FileCall::kOpen, EMFILE,
       [&] { return dos_.Open("C:\\OLD.TXT", OpenMode::kRead, handle); }, kTooManyOpenFiles},
      {"make directory", FileCall::kMakeDir, ENOSPC, [&] { return dos_.MakeDir("C:\\SUB"); },
       kDiskWriteError},
      {"remove directory", FileCall::kRemoveDir, EIO, [&] { return dos_.RemoveDir("C:\\DIR"); },
       kAccessDenied},
      {"delete", FileCall::kRemove, EACCES, [&] { return dos_.Delete("C:\\OLD.TXT"); },
       kAccessDenied},
      {"rename", FileCall::kRename, EACCES,
       [&] { return dos_.Rename("C:\\OLD.TXT", "C:\\DIR\\NEW.TXT"); }, kAccessDenied},
      {"read", FileCall::kRead, EIO,
       [&] { return on_open_file([&](int f) { return dos_.Read(f, &byte, 1, moved); }); },
       kAccessDenied},
      {"cut by an empty write", FileCall::kTruncate, EIO,
       [&] { return on_open_file([&](int f) { return dos_.Write(f, "", 0, moved); }); },
       kAccessDenied},
      {"copy onto a full disk", FileCall::kCopy, ENOSPC,
       [&] { return on_open_file([&](int f) { return dos_.Copy(f, f, 3, moved); }); },
       kDiskWriteError},
      {"size", FileCall::kStatOpen, EIO,
       [&] { return on_open_file([&](int f) { return dos_.FileSize(f, size); }); },
       kAccessDenied},
  };
  const Names names = {"DIR", "OLD.TXT"};
  for (const Case& c : cases) {
    files_.FailCall(c.call, 1, c.native_error);
    EXPECT_EQ(c.operation(), c.expected) << c.what;
    files_.Heal();
    EXPECT_EQ(FindAll(), names) << c.what;
    EXPECT_EQ(ReadFile(Native("OLD.TXT")), "old") << c.what;
    EXPECT_TRUE(fs::is_empty(Native("DIR"))) << c.what;
    // No handle was taken by the failure.
    ASSERT_EQ(dos_.Open("C:\\OLD.TXT", OpenMode::kRead, handle), 0) << c.what;
    EXPECT_EQ(handle, 5) << c.what;
    ASSERT_EQ(dos_.Close(handle), 0);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

TEST_F(DosFaultTest, AFailingCloseReportsAndStillFreesTheHandle) {
  struct Case {
    const char* what;
    FileCall call;
  };
  // A close whose data could not be written, and a set stamp that cannot be put back.
  for (const Case& c : {Case{"close", FileCall::kClose}, Case{"stamp", FileCall::kSetTime}}) {
    int handle = 0;
    ASSERT_EQ(dos_.Open("C:\\OLD.TXT", OpenMode::kReadWrite, handle), 0);
    ASSERT_EQ(dos_.SetFileTime(handle, 0x21010000), 0);
    size_t written = 0;
    ASSERT_EQ(dos_.Write(handle, "new", 3, written), 0);
    files_.FailCall(c.call, 1, EIO);
    EXPECT_EQ(dos_.Close(handle), kAccessDenied) << c.what;
    files_.Heal();
    EXPECT_EQ(dos_.Close(handle), kInvalidHandle) << c.what;
    int again = 0;
    ASSERT_EQ(dos_.Open("C:\\OLD.TXT", OpenMode::kRead, again), 0);
    EXPECT_EQ(again, handle) << c.what;
    ASSERT_EQ(dos_.Close(again), 0);
  }
}

}  // namespace
}  // namespace qvr
