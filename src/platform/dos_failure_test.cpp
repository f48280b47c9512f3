/*
 * Checks the one-line text a DosFailure gives: the host's strerror wording when an errno is set,
 * DOS's own words otherwise, a bare number for an unknown error, and a path quoted as outside
 * input is, its escape character shown as the four characters \x1b.
 */
#include "platform/dos_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qvr {
namespace {

TEST(DosFailureTest, SaysWhichFileAndWhyInTheHostsOrDossWords) {
  struct Case {
    DosFailure failure;
    std::string text;
  } cases[] = {
      {{kAccessDenied, "QVRINST.EXE", ETXTBSY}, "QVRINST.EXE: Text file busy"},
      {{kDiskWriteError, "C:\\QVR\\BIG.DAT", ENOSPC}, "C:\\QVR\\BIG.DAT: No space left on device"},
      {{kFileNotFound, "QVRHST.EXE", 0}, "QVRHST.EXE: file not found"},
      {{kPathNotFound, "C:\\NONE\\X.TXT", 0}, "C:\\NONE\\X.TXT: path not found"},
      {{kRemoveCurrentDir, "C:\\QVR", 0}, "C:\\QVR: attempt to remove the current directory"},
      {{99, "X", 0}, "X: DOS error 99"},
      // A name out of a master file is shown as outside input is.
      {{kAccessDenied, "C:\\QVR\\\x1b[2J", EACCES}, "C:\\QVR\\\\x1b[2J: Permission denied"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.failure.Text(), c.text);
}

}  // namespace
}  // namespace qvr
