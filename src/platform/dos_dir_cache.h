#pragma once
// The DOS layer's memory of machine directories: each one is listed and its DOS names made
// once, then kept until the DOS layer itself changes the names in it. Only names and kinds
// are kept; attributes, stamps and sizes are read fresh whenever they are reported.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace qvr {

/// A name in a machine directory as DOS sees it.
struct ListedEntry {
  std::string native_name;
  std::string dos_name;
  bool directory = false;
};

/// The entries of one machine directory that DOS can see, sorted by DOS name.
struct DirListing {
  std::vector<ListedEntry> entries;

  /// The entry of that DOS name (upper case), or nullptr.
  const ListedEntry* Find(std::string_view dos_name) const;
};

/// Listings of machine directories kept between lookups, so that a lookup reads only the
/// directories it has not met yet. Names that another program adds while one runs are not in
/// a kept listing until the directory is forgotten or reloaded (the DOS layer reloads it when
/// a name asked for is missing).
class DirCache {
 public:
  /// The memory the listings may take: beyond it the directories used longest ago are
  /// dropped, so that a scan of a whole drive stays small. Some 20,000 names.
  static constexpr size_t kDefaultMaxBytes = size_t{2} << 20;
  /// The listings used last that a lookup compares before it searches them all.
  static constexpr int kRecentProbes = 8;

  explicit DirCache(FileSystem& files, size_t max_bytes = kDefaultMaxBytes)
      : files_(files), max_bytes_(max_bytes) {}
  DirCache(const DirCache&) = delete;
  DirCache& operator=(const DirCache&) = delete;

  /// The listing of machine directory `dir` on the drive whose root is `root` (symbolic
  /// links are followed only when they stay on the drive). 0, or the errno of a failed
  /// listing, which is not kept. `was_kept` tells whether the listing was read before.
  int Get(const std::string& root, const std::string& dir,
          std::shared_ptr<const DirListing>& listing, bool* was_kept = nullptr);
  /// Get from a fresh listing of the directory.
  int Reload(const std::string& root, const std::string& dir,
             std::shared_ptr<const DirListing>& listing);
  /// The names in `dir` have changed (an entry made, removed or renamed there).
  void Forget(const std::string& dir);
  /// `dir` and everything below it were removed or moved.
  void ForgetTree(const std::string& dir);
  void Clear();

  /// The memory the listings take now, about.
  size_t BytesHeld() const { return bytes_held_; }

 private:
  struct Slot {
    std::shared_ptr<const DirListing> listing;
    std::list<const std::string*>::iterator use;
    size_t bytes = 0;
  };
  using Slots = std::map<std::string, Slot>;

  int Load(const std::string& root, const std::string& dir, DirListing& listing);
  void Erase(Slots::iterator slot);
  void EraseRange(const std::string& from, const std::string& to);
  void DropOldest(const std::string& dir);

  FileSystem& files_;
  size_t max_bytes_;
  /// Keyed by directory, then drive root, so that all listings of a directory lie together.
  Slots slots_;
  /// The keys of slots_, the one used last first.
  std::list<const std::string*> uses_;
  size_t bytes_held_ = 0;
  /// A kept listing followed a link to a directory: that directory has a second path, so a
  /// change in any directory may show under another path, and forgetting forgets all.
  bool linked_directories_ = false;
};

}  // namespace qvr
