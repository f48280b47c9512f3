#include "platform/dos_dir_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/dos.h"
#include "platform/faulty_file_system.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Drive C on a fresh directory, DOS on a file system that counts the directories listed.
class DirCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_);
    Map();
  }
  void Map() { ASSERT_EQ(dos_.Configure({{{'C', root_}}, 0, ""}), ""); }
  std::string Native(const std::string& relative) const { return root_ + "/" + relative; }
  void Put(const std::string& relative, const std::string& bytes = "x") {
    fs::create_directories(fs::path(Native(relative)).parent_path());
    WriteFile(Native(relative), bytes);
  }
  int Lists() const { return files_.Calls(FileCall::kList); }
  // The names a search for everything finds, from a DOS that may remember directories.
  static Names FindAll(Dos& dos, const std::string& pattern) {
    Names names;
    FindBuffer found;
    for (int error = dos.FindFirst(pattern, kAttrAny, found); error == 0;
         error = dos.FindNext(found)) {
      names.push_back(found.Name());
    }
    return names;
  }
  // The same from a DOS that reads everything afresh.
  Names FreshFindAll(const std::string& pattern) {
    Dos fresh;
    EXPECT_EQ(fresh.Configure({{{'C', root_}}, 0, ""}), "");
    return FindAll(fresh, pattern);
  }
  int Touch(const std::string& path) {
    int handle = 0;
    int error = dos_.Create(path, handle);
    if (error == 0) dos_.Close(handle);
    return error;
  }

  TempDir temp_;
  std::string root_ = fs::canonical(temp_.path).string() + "/c";
  FaultyFileSystem files_;
  Dos dos_{files_};
};

TEST_F(DirCacheTest, LookupsReadEachDirectoryOnTheirPathOnce) {
  Put("Level One/Level Two/Level Three/FILE.TXT", "deep");
  Put("Level One/Level Two/OTHER.TXT");
  Map();
  int before = Lists();
  int handle = 0;
  ASSERT_EQ(dos_.Open("C:\\LEVELO~1\\LEVELT~1\\LEVELT~1\\FILE.TXT", OpenMode::kRead, handle), 0);
  EXPECT_EQ(Lists() - before, 4);  // the root and the three levels
  ASSERT_EQ(dos_.Close(handle), 0);
  before = Lists();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(dos_.Open("C:\\LEVELO~1\\LEVELT~1\\LEVELT~1\\FILE.TXT", OpenMode::kRead, handle), 0);
    ASSERT_EQ(dos_.Close(handle), 0);
  }
  ASSERT_EQ(dos_.ChangeDir("C:\\LEVELO~1\\LEVELT~1"), 0);
  EXPECT_EQ(FindAll(dos_, "*.*"), (Names{".", "..", "LEVELT~1", "OTHER.TXT"}));
  EXPECT_EQ(Lists(), before);
}

TEST_F(DirCacheTest, ChangesThroughDosAreSeenAndRereadOnlyWhereTheyHappen) {
  Put("A/KEEP.TXT");
  Put("B/OLD.TXT");
  Put("C/GONE.TXT");
  Put("DEEP/ER/X.TXT");
  Map();
  const std::string all[] = {"C:\\*.*", "C:\\A\\*.*", "C:\\B\\*.*", "C:\\C\\*.*",
                             "C:\\DEEP\\ER\\*.*"};
  for (const std::string& pattern : all) FindAll(dos_, pattern);
  struct Case {
    const char* what;
    std::function<int()> change;
    int lists;  // directories read again by the searches of `all`
  };
  const Case cases[] = {
      {"create", [&] { return Touch("C:\\A\\NEW.TXT"); }, 1},
      {"create over an existing file", [&] { return Touch("C:\\A\\NEW.TXT"); }, 0},
      {"delete", [&] { return dos_.Delete("C:\\C\\GONE.TXT"); }, 1},
      {"rename across directories",
       [&] { return dos_.Rename("C:\\B\\OLD.TXT", "C:\\A\\O.TXT"); }, 2},
      {"make directory", [&] { return dos_.MakeDir("C:\\B\\SUB"); }, 1},
      {"remove directory", [&] { return dos_.RemoveDir("C:\\B\\SUB"); }, 1},
      // Root again for the search in DEEP, which is not there: a name asked for and missing
      // is looked for in a fresh listing.
      {"rename directory", [&] { return dos_.Rename("C:\\DEEP", "C:\\D2"); }, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.change(), 0) << c.what;
    int before = Lists();
    for (const std::string& pattern : all) {
      EXPECT_EQ(FindAll(dos_, pattern), FreshFindAll(pattern)) << c.what << " " << pattern;
    }
    EXPECT_EQ(Lists() - before, c.lists) << c.what;
  }
  EXPECT_EQ(FindAll(dos_, "C:\\D2\\ER\\*.*"), (Names{".", "..", "X.TXT"}));
}

TEST_F(DirCacheTest, AliasesMoveUpAsAFreshListingWouldGiveThem) {
  Put("Long Name", "first");
  Put("Long Name 2", "second");
  Map();
  EXPECT_EQ(FindAll(dos_, "C:\\*.*"), (Names{"LONGNA~1", "LONGNA~2"}));
  // With the first one gone, the second takes its alias, as on every later run.
  ASSERT_EQ(dos_.Delete("C:\\LONGNA~1"), 0);
  EXPECT_EQ(FindAll(dos_, "C:\\*.*"), (Names{"LONGNA~1"}));
  EXPECT_EQ(FindAll(dos_, "C:\\*.*"), FreshFindAll("C:\\*.*"));
  EXPECT_TRUE(fs::exists(Native("Long Name 2")));
}

TEST_F(DirCacheTest, StatusIsReadFreshEvenFromARememberedDirectory) {
  Put("DATA.TXT", "12");
  Map();
  FindBuffer found;
  ASSERT_EQ(dos_.FindFirst("C:\\DATA.TXT", 0, found), 0);
  int handle = 0;
  ASSERT_EQ(dos_.Open("C:\\DATA.TXT", OpenMode::kReadWrite, handle), 0);
  size_t written = 0;
  ASSERT_EQ(dos_.Write(handle, "12345", 5, written), 0);
  ASSERT_EQ(dos_.Close(handle), 0);
  chmod(Native("DATA.TXT").c_str(), 0444);  // outside DOS
  ASSERT_EQ(dos_.FindFirst("C:\\DATA.TXT", 0, found), 0);
  EXPECT_EQ(found.Size(), 5u);
  EXPECT_EQ(found.Attr(), kAttrArchive | kAttrReadOnly);
  EXPECT_EQ(dos_.Open("C:\\DATA.TXT", OpenMode::kReadWrite, handle), kAccessDenied);
}

TEST_F(DirCacheTest, MovedDirectoriesLeaveNothingBehindUnderTheirOldPath) {
  Put("A/INNER/X.TXT");
  Put("NEXT/Y.TXT");
  Put("NEXT/INNER/Z.TXT");
  Map();
  EXPECT_EQ(FindAll(dos_, "C:\\A\\INNER\\*.*"), (Names{".", "..", "X.TXT"}));
  // The directories swap places: A's old listings must not answer for the new A.
  ASSERT_EQ(dos_.Rename("C:\\A", "C:\\B"), 0);
  ASSERT_EQ(dos_.Rename("C:\\NEXT", "C:\\A"), 0);
  EXPECT_EQ(FindAll(dos_, "C:\\A\\*.*"), (Names{".", "..", "INNER", "Y.TXT"}));
  EXPECT_EQ(FindAll(dos_, "C:\\A\\INNER\\*.*"), (Names{".", "..", "Z.TXT"}));
  EXPECT_EQ(FindAll(dos_, "C:\\B\\INNER\\*.*"), (Names{".", "..", "X.TXT"}));
}

TEST_F(DirCacheTest, AChangeUnderALinkedDirectoryShowsUnderItsOwnPath) {
  fs::create_directories(Native("REAL"));
  fs::create_directory_symlink(Native("REAL"), Native("LINK"));
  Map();
  EXPECT_EQ(FindAll(dos_, "C:\\REAL\\*.*"), (Names{".", ".."}));
  ASSERT_EQ(Touch("C:\\LINK\\NEW.TXT"), 0);
  EXPECT_EQ(FindAll(dos_, "C:\\REAL\\*.*"), (Names{".", "..", "NEW.TXT"}));
}

TEST_F(DirCacheTest, ANameMadeByAnotherProgramIsFoundWhenAskedFor) {
  Put("DIR/OLD.TXT");
  Map();
  EXPECT_EQ(FindAll(dos_, "C:\\DIR\\*.*"), (Names{".", "..", "OLD.TXT"}));
  Put("DIR/new.txt", "new");  // behind DOS's back
  Put("DIR/Sub Dir/X.TXT");
  EXPECT_EQ(FindAll(dos_, "C:\\DIR\\*.*"), (Names{".", "..", "OLD.TXT"}));  // not yet
  int handle = 0;
  ASSERT_EQ(dos_.Open("C:\\DIR\\NEW.TXT", OpenMode::kRead, handle), 0);
  ASSERT_EQ(dos_.Close(handle), 0);
  EXPECT_EQ(FindAll(dos_, "C:\\DIR\\*.*"), (Names{".", "..", "NEW.TXT", "OLD.TXT", "SUBDIR~1"}));
  // A search for one name without wildcards asks for that name.
  EXPECT_EQ(FindAll(dos_, "C:\\DIR\\SUBDIR~1\\*.*"), (Names{".", "..", "X.TXT"}));
  Put("DIR/Sub Dir/y.txt");
  EXPECT_EQ(FindAll(dos_, "C:\\DIR\\SUBDIR~1\\Y.TXT"), (Names{"Y.TXT"}));
}

TEST_F(DirCacheTest, AStartedProgramsChangesAreSeenAfterwards) {
  Put("run.sh", "#!/bin/sh\ntouch MADE.TXT\n");
  chmod(Native("run.sh").c_str(), 0755);
  Map();
  EXPECT_EQ(FindAll(dos_, "C:\\*.TXT"), Names{});
  int exit_code = -1;
  ASSERT_EQ(dos_.Exec("C:\\RUN.SH", "", exit_code), 0);
  EXPECT_EQ(FindAll(dos_, "C:\\*.TXT"), (Names{"MADE.TXT"}));
}

TEST_F(DirCacheTest, AFailedListingIsNotRemembered) {
  Put("DIR/FILE.TXT");
  Map();
  files_.FailCall(FileCall::kList, 1, EIO);
  FindBuffer found;
  EXPECT_EQ(dos_.FindFirst("C:\\DIR\\*.*", 0, found), kPathNotFound);
  EXPECT_EQ(dos_.FindFirst("C:\\DIR\\*.*", 0, found), 0);
  EXPECT_EQ(found.Name(), "FILE.TXT");
}

TEST_F(DirCacheTest, DropsTheDirectoriesUsedLongestAgoButNotTheWayToTheNewest) {
  for (const char* dir : {"A", "B", "C", "A/S"}) {
    for (int i = 0; i < 4; ++i) Put(std::string(dir) + "/F" + std::to_string(i));
  }
  std::shared_ptr<const DirListing> listing;
  size_t one = 0;
  {
    DirCache measure(files_);
    ASSERT_EQ(measure.Get(root_, Native("A"), listing), 0);
    one = measure.BytesHeld();  // A, B and C take the same
  }
  DirCache cache(files_, 2 * one + one / 2);  // room for two of them
  auto lists_for = [&](const char* dir) {
    int before = Lists();
    EXPECT_EQ(cache.Get(root_, Native(dir), listing), 0) << dir;
    EXPECT_LE(cache.BytesHeld(), 3 * one) << dir;
    return Lists() - before;
  };
  struct Step {
    const char* dir;
    int lists;
  };
  const Step steps[] = {
      {"A", 1}, {"B", 1}, {"A", 0},  // A used last: B goes first
      {"C", 1}, {"A", 0}, {"B", 1},  // C went for B
      // A, the oldest now, stays as the way to A/S; B goes instead.
      {"A/S", 1}, {"A", 0}, {"B", 1},
  };
  for (const Step& step : steps) EXPECT_EQ(lists_for(step.dir), step.lists) << step.dir;
  ASSERT_NE(listing->Find("F3"), nullptr);
  EXPECT_EQ(listing->Find("F4"), nullptr);
}

}  // namespace
}  // namespace qvr
