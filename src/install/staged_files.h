#pragma once
#include <string>
#include <vector>

#include "platform/dos.h"

namespace qvr {

/// The files of one installation, written beside their targets under names of their own
/// ("QVR$0001.NEW") and put in place together, so that an installation that fails part-way
/// leaves the install directory as it found it. Files the new ones replace are kept aside
/// ("QVR$0002.OLD") until the installation is over, so that a failure after the members are in
/// place (the old settings not yet written into the new program files) can still bring the
/// old installation back. Left by an exception, the set is rolled back; left normally, it is
/// finished: what was committed stays and the old files go.
class StagedFiles {
 public:
  explicit StagedFiles(Dos& dos);
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  /// Creates the file that is to become `target`, open for reading and writing, and gives its
  /// DOS path. A DOS error when `target` could not be created in its place: a bad path, a
  /// missing directory, a directory or read-only file of that name.
  int Create(const std::string& target, int& handle, std::string& staged_path);
  /// Puts every staged file in place, in the order they were created (a later file of the same
  /// name wins). A failure ends with the run-time error, and the set rolls back what was done
  /// as it is left by it.
  void Commit();
  /// Lets the committed files stay for good and removes the old ones they replaced.
  void Finish();

 private:
  struct Entry {
    std::string staged;   ///< the new bytes, until put in place
    std::string target;
    std::string old;      ///< where the file it replaced waits; empty when there was none
    bool placed = false;  ///< the staged file is the target now
  };

  bool Exists(const std::string& path);
  std::string FreshName(const std::string& dir, const char* extension);
  int PutInPlace(Entry& entry);
  void RollBack();

  Dos& dos_;
  std::vector<Entry> entries_;
  int next_number_ = 1;
  const int exceptions_at_start_;
};

}  // namespace qvr
