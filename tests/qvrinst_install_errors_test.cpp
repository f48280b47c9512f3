// How an installation that cannot go on ends, as a user or a script sees it: the exit code,
// and on standard error what failed and why, since the error screen is gone at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "run_program.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

struct Member {
  std::string name;
  std::string data;
};

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(value >> (8 * k));
}

// A master file: the 26-byte records (name, size, offset, stamp), `count` in the first
// one, then the members' data.
std::string MasterFile(const std::vector<Member>& members, int count) {
  constexpr uint32_t kStamp = (15u << 25 | 6u << 21 | 1u << 16) | 12u << 11;  // 1995-06-01 12:00
  std::string directory, data;
  for (const Member& member : members) {
    std::string record(26, '\0');
    record[0] = static_cast<char>(member.name.size());
    record.replace(1, member.name.size(), member.name);
    PutLe32(record, 13, static_cast<uint32_t>(member.data.size()));
    PutLe32(record, 17, static_cast<uint32_t>(26 * members.size() + data.size()));
    PutLe32(record, 21, kStamp);
    if (directory.empty()) record[25] = static_cast<char>(count);
    directory += record;
    data += member.data;
  }
  return directory + data;
}

void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// A package folder with the master file and the installer, installed from with entry A into
// C:\QVR (drive C being the folder), C:\QVR already made.
class InstallErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "pkg/QVR");
    WriteFile(dir / "pkg/QVRINST.EXE", "the installer");
  }
  void Package(const std::vector<Member>& members, int count) {
    WriteFile(dir / "pkg/QUIVER_R.HST", MasterFile(members, count));
  }
  ProgramResult Install() {
    return RunProgram({"qvrinst", "--keys", "aync:\\qvr{Enter}y"}, dir / "pkg");
  }
  TempDir dir;
};

TEST_F(InstallErrorsTest, EveryHaltingErrorSaysWhatFailedAndWhyOnStandardError) {
  const Member a{"A.TXT", "aaaa"};
  const std::vector<Member> eleven(11, a);
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::string err;
  } cases[] = {
      {"copy not created",
       [&] {
         Package({a}, 1);
         WriteFile(dir / "pkg/QVR/QVRINST.EXE", "an older installer");
         MakeReadOnly(dir / "pkg/QVR/QVRINST.EXE");
       },
       "Install error 1: cannot create C:\\QVR\\QVRINST.EXE: Permission denied\n"},
      {"master file not opened",
       [&] {
         Package({a}, 1);
         MakeReadOnly(dir / "pkg/QUIVER_R.HST");
       },
       "Install error 2: cannot open QUIVER_R.HST: Permission denied\n"},
      {"too many members", [&] { Package(eleven, 11); },
       "Install error 3: QUIVER_R.HST lists 11 members, more than the 10 it may hold\n"},
      {"member not created",
       [&] {
         Package({a}, 1);
         WriteFile(dir / "pkg/QVR/A.TXT", "the user's");
         MakeReadOnly(dir / "pkg/QVR/A.TXT");
       },
       "Install error 4: cannot create C:\\QVR\\A.TXT: Permission denied\n"},
      {"member in a missing directory", [&] { Package({{"NONE\\A.TXT", "a"}}, 1); },
       "Install error 4: cannot create C:\\QVR\\NONE\\A.TXT: path not found\n"},
      {"member name leading outside", [&] { Package({{"..\\EVIL", "evil"}}, 1); },
       "Install error 6: member name ..\\EVIL climbs out with \"..\"\n"},
      {"damaged master file",
       [&] {
         Package({a}, 1);
         fs::resize_file(dir / "pkg/QUIVER_R.HST", fs::file_size(dir / "pkg/QUIVER_R.HST") - 1);
       },
       "Install error 7: QUIVER_R.HST is damaged: the data of member A.TXT does not lie inside "
       "it\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir / "pkg/QVR");
    fs::create_directories(dir / "pkg/QVR");
    fs::remove(dir / "pkg/QUIVER_R.HST");
    c.set_up();
    ProgramResult result = Install();
    EXPECT_EQ(result.exit_code, 1) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
  }
}

// A run-time error says which file and why under its own line.
TEST_F(InstallErrorsTest, ARunTimeErrorNamesTheFileUnderItsLine) {
  Package({{"A.TXT", "a"}}, 1);
  fs::remove(dir / "pkg/QVRINST.EXE");
  ProgramResult result = Install();
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(std::regex_match(
      result.err, std::regex("Runtime error 2 at [0-9A-F]{4}:[0-9A-F]{4}\\.\nQVRINST\\.EXE: file not found\n")))
      << result.err;
}

}  // namespace
}  // namespace qvr
