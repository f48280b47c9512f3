// DOS file services on a machine that fails: each failure comes back from the call that met
// it as its DOS error, and leaves the disk, the handles and what DOS shows in agreement; a
// long copy asked to end stops between its steps.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "platform/dos.h"
#include "platform/end_request.h"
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
    // create_directories also makes root_ itself, so the drive root exists before OLD.TXT is
    // written into it and before Configure maps C to it.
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
      // A failed write must report zero bytes written, never a partial count; a successful one
      // reports the whole piece.
      EXPECT_EQ(written, errors.back() == 0 ? piece.size() : 0u) << piece;
    }
    return errors;
  }

  TempDir temp_;
  // root_ is built from temp_, and dos_ is constructed from files_, so these members must keep
  // this order, since members are initialized in declaration order.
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
  // Traced for the first case: the second write fails once with ENOSPC, so the errors are 0,
  // kDiskWriteError, 0 and the file holds "onethree". With from_then_on, the third write fails too
  // and only "one" remains. EFBIG also gives kDiskWriteError, while EIO gives kAccessDenied.
  const Case cases[] = {
      {2, ENOSPC, false, {0, kDiskWriteError, 0}, "onethree"},
      {2, ENOSPC, true, {0, kDiskWriteError, kDiskWriteError}, "one"},
      {1, EFBIG, false, {kDiskWriteError, 0, 0}, "twothree"},  // a file size limit
      {3, EIO, false, {0, 0, kAccessDenied}, "onetwo"},
  };
  for (const Case& c : cases) {
    int handle = 0;
    // Each case creates NEW.DAT over what the case before left, and its expected bytes hold only
    // its own writes, so Create must leave the file empty.
    ASSERT_EQ(dos_.Create("C:\\NEW.DAT", handle), 0);
    files_.FailCall(FileCall::kWrite, c.nth, c.native_error, c.from_then_on);
    EXPECT_EQ(WritePieces(handle, {"one", "two", "three"}), c.errors) << c.nth;
    // The fault is cleared before Close, so a lasting fault, as in the second case, reaches
    // neither the close nor the next case.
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
  // Each case fails only the first host call of its kind. A zero-byte Write reaches the host as a
  // truncate, which is why that case fails kTruncate. Copy moves 3 bytes from and to the same
  // handle.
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
  // These are the fixture's only entries, so anything a failed create, mkdir or rename left behind
  // would show here.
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
    // Every case must get the same handle number back, so none of the failed calls kept a handle;
    // the helper's own handle was closed again.
    EXPECT_EQ(handle, 5) << c.what;
    ASSERT_EQ(dos_.Close(handle), 0);
  }
  // Counted on the host rather than through DOS, so an entry DOS would not list still shows.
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
    // Setting the stamp and writing give Close the work that the two cases make fail.
    ASSERT_EQ(dos_.SetFileTime(handle, 0x21010000), 0);
    size_t written = 0;
    ASSERT_EQ(dos_.Write(handle, "new", 3, written), 0);
    files_.FailCall(c.call, 1, EIO);
    EXPECT_EQ(dos_.Close(handle), kAccessDenied) << c.what;
    files_.Heal();
    // A second Close of the same number is refused, so the failed close already freed it.
    EXPECT_EQ(dos_.Close(handle), kInvalidHandle) << c.what;
    int again = 0;
    ASSERT_EQ(dos_.Open("C:\\OLD.TXT", OpenMode::kRead, again), 0);
    // The freed number is handed out again by the next open.
    EXPECT_EQ(again, handle) << c.what;
    ASSERT_EQ(dos_.Close(again), 0);
  }
}

// A file system that raises a signal after the n-th copy call, as if it came during that
// step of a long copy.
class SignalAfterCopy : public FaultyFileSystem {
 public:
  // The signal is raised after the base copy returns, so that step's bytes are written. Calls
  // already counts this call, so after_call 1 stops after the first step, and after_call 0 never
  // raises here.
  int Copy(int from_fd, int to_fd, size_t count, size_t& copied) override {
    int error = FaultyFileSystem::Copy(from_fd, to_fd, count, copied);
    if (Calls(FileCall::kCopy) == after_call) raise(signal_number);
    return error;
  }
  int after_call = 0;
  int signal_number = 0;
};

TEST(DosCopyEndTest, AnEndRequestStopsALongCopyBetweenItsSteps) {
  TempDir temp;
  const std::string root = fs::canonical(temp.path).string();
  // The source is two whole steps and 5 bytes, so a full copy takes three copy calls, the last one
  // moving 5 bytes.
  const size_t step = Dos::kCopyStepBytes;
  std::string source(2 * step + 5, '\0');
  // The byte pattern shifts along the file, so a step written at a wrong offset or read from a
  // wrong place does not match the source.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 + i / 4099);
  WriteFile(root + "/SOURCE.DAT", source);
  struct Case {
    int signal_number;
    int after_call;  ///< the copy call the signal follows; 0: it came before the copy
    int code;        ///< the exit code thrown; 0: the copy ends normally
    int calls;
    size_t bytes;
  } cases[] = {
      {0, 0, 0, 3, source.size()},
      {SIGTERM, 0, 143, 0, 0},
      {SIGHUP, 1, 129, 1, step},
      {SIGINT, 2, 130, 2, 2 * step},
  };
  for (const Case& c : cases) {
    SignalAfterCopy files;
    files.after_call = c.after_call;
    files.signal_number = c.signal_number;
    Dos dos(files);
    ASSERT_EQ(dos.Configure({{{'C', root}}, 0, ""}), "");
    // The handlers are set before any signal is raised, so these signals do not end the test
    // process by their default action.
    EndRequestHandlers handlers;
    // A signal pending before the copy begins stops it before its first step: no copy call and an
    // empty target. The open and create below still succeed with it pending.
    if (c.signal_number != 0 && c.after_call == 0) raise(c.signal_number);
    int from = 0, to = 0;
    ASSERT_EQ(dos.Open("C:\\SOURCE.DAT", OpenMode::kRead, from), 0);
    ASSERT_EQ(dos.Create("C:\\TARGET.DAT", to), 0);
    size_t copied = 0;
    int code = 0;
    try {
      // Asking 100 bytes past the end shows that the copy stops at end of file and reports only
      // what it moved.
      EXPECT_EQ(dos.Copy(from, to, source.size() + 100, copied), 0);
      EXPECT_EQ(copied, source.size());
    } catch (const ProgramExit& exit) {
      // The copy ends by throwing ProgramExit with the signal's code, not by returning an error.
      code = exit.code;
    }
    EXPECT_EQ(code, c.code) << c.signal_number;
    EXPECT_EQ(files.Calls(FileCall::kCopy), c.calls) << c.signal_number;
    dos.Close(to);
    dos.Close(from);
    // Compared whole, so that a failure does not print megabytes.
    const std::string target = ReadFile(root + "/TARGET.DAT");
    EXPECT_EQ(target.size(), c.bytes) << c.signal_number;
    EXPECT_TRUE(target == source.substr(0, c.bytes)) << c.signal_number;
  }
}

// What LastFailure holds after one operation: its error, the file and the host's reason.
struct Noted {
  int error;
  std::string path;
  int host_errno;
};

void ExpectNoted(const Dos& dos, const Noted& noted, const std::string& what) {
  EXPECT_EQ(dos.LastFailure().error, noted.error) << what;
  EXPECT_EQ(dos.LastFailure().path, noted.path) << what;
  EXPECT_EQ(dos.LastFailure().host_errno, noted.host_errno) << what;
}

TEST_F(DosFaultTest, EachFileOperationNotesWhichFileFailedAndWhy) {
  // Owner read alone clears every write bit, which makes OLD.TXT read-only to DOS.
  fs::permissions(Native("OLD.TXT"), fs::perms::owner_read);
  WriteFile(Native("RUN.EXE"), "a running program");
  int reader = 0;
  // reader stays open through every case; the write case uses it to write to a file opened for
  // reading.
  ASSERT_EQ(dos_.Open("C:\\OLD.TXT", OpenMode::kRead, reader), 0);
  struct Case {
    const char* what;
    std::function<int()> operation;
    Noted noted;
  } cases[] = {
      {"open of a missing file", [&] { int h; return dos_.Open("C:\\NONE.TXT", OpenMode::kRead, h); },
       {kFileNotFound, "C:\\NONE.TXT", 0}},
      // DOS refuses a read-only file before the host is asked, for root too, with the
      // host's reason.
      {"open of a read-only file for writing",
       [&] { int h; return dos_.Open("C:\\OLD.TXT", OpenMode::kReadWrite, h); },
       {kAccessDenied, "C:\\OLD.TXT", EACCES}},
      {"open that the host refuses",
       [&] {
         // The fault is set when the case runs, not when the table is built, so it meets this open
         // alone. The path has no drive and is noted exactly as given.
         files_.FailCall(FileCall::kOpen, 1, ETXTBSY);
         int h;
         return dos_.Open("RUN.EXE", OpenMode::kReadWrite, h);
       },
       {kAccessDenied, "RUN.EXE", ETXTBSY}},
      {"create in a missing directory", [&] { int h; return dos_.Create("C:\\NO\\X.TXT", h); },
       {kPathNotFound, "C:\\NO\\X.TXT", 0}},
      {"create over a directory", [&] { int h; return dos_.Create("C:\\DIR", h); },
       {kAccessDenied, "C:\\DIR", EISDIR}},
      {"write to a file open for reading",
       [&] { size_t n; return dos_.Write(reader, "x", 1, n); },
       {kAccessDenied, "C:\\OLD.TXT", 0}},
      {"read on a closed handle", [&] { size_t n; char b; return dos_.Read(19, &b, 1, n); },
       {kInvalidHandle, "handle 19", 0}},
      {"change to a missing directory", [&] { return dos_.ChangeDir("C:\\NONE"); },
       {kPathNotFound, "C:\\NONE", 0}},
      {"rename onto a taken name", [&] { return dos_.Rename("C:\\DIR", "C:\\OLD.TXT"); },
       {kAccessDenied, "C:\\OLD.TXT", EEXIST}},
      {"a success forgets the failure before it", [&] { return dos_.ChangeDir("C:\\DIR"); },
       {kDosOk, "", 0}},
  };
  // Cases run in order, and the last one must follow a failure to show that a success clears what
  // was noted. A bad handle is noted as "handle 19", and a rename by the name it could not take.
  for (auto& c : cases) {
    int error = c.operation();
    EXPECT_EQ(error, c.noted.error) << c.what;
    ExpectNoted(dos_, c.noted, c.what);
  }
}

TEST_F(DosFaultTest, AHostFailureOfAnOpenHandleNamesTheFileItWasOpenedAs) {
  int handle = 0;
  // The handle keeps the path as the program gave it, lower case and without a backslash, and
  // later failures name that text rather than a DOS form.
  ASSERT_EQ(dos_.Create("c:new.dat", handle), 0);
  files_.FailCall(FileCall::kWrite, 1, ENOSPC);
  size_t written = 0;
  EXPECT_EQ(dos_.Write(handle, "data", 4, written), kDiskWriteError);
  ExpectNoted(dos_, {kDiskWriteError, "c:new.dat", ENOSPC}, "write");
  // Text joins the noted path and the host's standard message for ENOSPC.
  EXPECT_EQ(dos_.LastFailure().Text(), "c:new.dat: No space left on device");
  files_.FailCall(FileCall::kClose, 1, EIO);
  // The close fails under the same name as the write did, with the host's EIO behind
  // kAccessDenied.
  EXPECT_EQ(dos_.Close(handle), kAccessDenied);
  ExpectNoted(dos_, {kAccessDenied, "c:new.dat", EIO}, "close");
}

// Clean-up after a failure (a destructor undoing half-done work) must not replace the failure
// that the error report is about.
TEST_F(DosFaultTest, FailuresWhileAnExceptionUnwindsLeaveTheNotedOneAlone) {
  // The destructor runs while the exception unwinds. It makes one call that fails, deleting a
  // missing file, and one that succeeds, which on its own would clear the noted failure.
  struct Undo {
    Dos& dos;
    ~Undo() {
      dos.Delete("C:\\NONE.TXT");
      dos.ChangeDir("C:\\DIR");
    }
  };
  try {
    // undo is made before the open, so the throw destroys it.
    Undo undo{dos_};
    int handle = 0;
    if (dos_.Open("C:\\MISSING.TXT", OpenMode::kRead, handle) != 0) throw std::runtime_error("");
  } catch (const std::runtime_error&) {
  }
  // Neither the failing delete nor the succeeding directory change replaced the failed open.
  ExpectNoted(dos_, {kFileNotFound, "C:\\MISSING.TXT", 0}, "after the clean-up");
}

}  // namespace
}  // namespace qvr
