#pragma once
// Test helpers for the drive table build: a headless installer whose drives are fresh
// temporary directories with trees made in them, a builder on it, and the table file's
// records read back from the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_files.h"
#include "drivetable/drive_table_builder.h"
#include "drivetable/table_file.h"
#include "shell/screen.h"
#include "shell/test_app.h"

namespace qvr {

/// A record of the table file as the test reads it from the disk.
struct TableEntry {
  std::string path;
  int marked;
  bool operator==(const TableEntry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TableEntry& entry) {
  return out << entry.path << (entry.marked ? " (marked)" : "");
}

class DriveTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { MapDrives("C"); }

  /// Maps each letter to the directory temp/<letter> (made when missing); the current
  /// directory is C:\.
  void MapDrives(const std::string& letters, char lastdrive = 0) {
    std::map<char, std::string> drives;
    for (char letter : letters) {
      std::filesystem::create_directories(DriveDir(letter));
      drives[letter] = DriveDir(letter);
    }
    ASSERT_EQ(t.host.dos.Configure({drives, lastdrive, ""}), "");
    t.app.shell.NulPad = RepeatChar('\0', 70);
  }
  std::string DriveDir(char letter) const { return temp / std::string(1, letter); }
  /// Makes directories given as host paths below a drive ("DOS/SUB").
  void MakeDirs(char drive, const std::vector<std::string>& paths) const {
    for (const std::string& path : paths)
      std::filesystem::create_directories(DriveDir(drive) + "/" + path);
  }
  void MakeFile(char drive, const std::string& path) const {
    WriteFile(DriveDir(drive) + "/" + path, "x");
  }
  void MakeReadOnly(char drive, const std::string& path) const {
    chmod((DriveDir(drive) + "/" + path).c_str(), 0555);
  }
  std::string TablePath() const { return DriveDir('C') + "/QVRDRV.TBL"; }
  bool TableExists() const { return std::filesystem::exists(TablePath()); }
  /// The records of C:\QVRDRV.TBL as they stand on the disk.
  std::vector<TableEntry> TableOnDisk() const {
    std::string bytes = ReadFile(TablePath());
    EXPECT_EQ(bytes.size() % DriveTableRecord::kBytes, 0u);
    std::vector<TableEntry> entries;
    for (size_t at = 0; at + DriveTableRecord::kBytes <= bytes.size();
         at += DriveTableRecord::kBytes)
      entries.push_back({bytes.substr(at + 1, static_cast<uint8_t>(bytes[at])),
                         static_cast<uint8_t>(bytes[at + 33])});
    return entries;
  }
  /// Writes a table file of the given records and opens it for the builder, as the build
  /// leaves it for the marking screen.
  void OpenTable(const std::vector<TableEntry>& entries) {
    std::string bytes;
    for (const TableEntry& entry : entries) {
      std::string record(DriveTableRecord::kBytes, '\0');
      record[0] = static_cast<char>(entry.path.size());
      record.replace(1, entry.path.size(), entry.path);
      record[33] = static_cast<char>(entry.marked);
      bytes += record;
      builder.MarkedCount += entry.marked == 1;
    }
    WriteFile(TablePath(), bytes);
    builder.TablePath = "C:\\QVRDRV.TBL";
    ASSERT_EQ(t.host.dos.Open(builder.TablePath, OpenMode::kReadWrite, builder.TableHandle), 0);
    builder.TableOpen = true;
    builder.EntryCount = static_cast<int>(entries.size());
  }
  /// The text of a screen row from column 1, code page 437 bytes, trailing blanks cut.
  std::string Row(int row) const {
    std::string text = t.Text(1, row, 80);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  TempDir temp;
  TestApp t;
  DriveTableBuilder builder{t.app};
};

/// Paths "C:\D0001", "C:\D0002", ... for a table of `count` entries.
inline std::vector<TableEntry> NumberedEntries(int count) {
  std::vector<TableEntry> entries;
  for (int i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    entries.push_back({"C:\\D" + std::string(4 - number.size(), '0') + number, 0});
  }
  return entries;
}

}  // namespace qvr
