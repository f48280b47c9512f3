#include "platform/run_on_machine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "platform/run_error.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

// Both programs run through here: a file size limit must fail their writes as a full disk,
// not end them with SIGXFSZ (which would end this test program too).
TEST(RunOnMachineTest, FileSizeLimitIsTheFullDiskError) {
  TempDir dir;
  Options options;
  options.headless = true;
  options.drives = {{'C', dir.path}};
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  limit.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limit);
  int code = RunOnMachine(options, [](Machine& machine) {
    int handle = -1;
    CheckIo(machine.dos.Create("C:\\BIG.DAT", handle));
    std::string bytes(8192, 'x');
    size_t written = 0;
    CheckIo(machine.dos.Write(handle, bytes.data(), bytes.size(), written));
    return 0;
  });
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(code, kDiskWriteError);
}

}  // namespace
}  // namespace qvr
