#pragma once
// Test helpers for the drive table build: a headless installer whose drives are fresh
// temporary directories with trees made in them, a builder on it, and the table file's
// records read back from the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/test_app.h"
#include "drivetable/drive_table_builder.h"
#include "drivetable/table_file.h"
#include "formats/stand_in.h"
#include "platform/test_files.h"
#include "screen/screen.h"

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

// Where the settings blocks lie, as the program files fix them (kept apart from the code).
inline constexpr size_t kHostWindow = 42900;
inline constexpr size_t kDriverWindow = 11000;
inline constexpr size_t kHostBlockLength = 4871;
inline constexpr size_t kDriverBlockLength = 217;
inline constexpr size_t kHostFlag24At = 55;
inline constexpr size_t kDownloadPathAt = 214;
inline constexpr size_t kPathCountAt = 874;
inline constexpr size_t kUploadPathAt = 876;
inline constexpr size_t kPathTableAt = 910;  // entry i at 910 + 33 (i - 1)
inline constexpr size_t kDriverDownloadPathAt = 183;

/// A string field as stored: the length byte, the text, zeros up to `size` bytes.
inline std::string ZeroFilled(const std::string& text, size_t size) {
  std::string field(size, '\0');
  field[0] = static_cast<char>(text.size());
  field.replace(1, text.size(), text);
  return field;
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
    ASSERT_EQ(t.machine.dos.Configure({drives, lastdrive, ""}), "");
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
    ASSERT_EQ(t.machine.dos.Open(builder.TablePath, OpenMode::kReadWrite, builder.TableHandle), 0);
    builder.TableOpen = true;
    builder.EntryCount = static_cast<int>(entries.size());
  }
  /// The text of a screen row from column 1, code page 437 bytes, trailing blanks cut.
  std::string Row(int row) const {
    std::string text = t.Text(1, row, 80);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  /// Stand-ins for QVRHST.EXE and QVRFER.COM in a drive's root.
  void WriteProgramFiles(char drive) const {
    for (auto [name, kind] : {std::pair{"QVRHST.EXE", StandInKind::kMainProgram},
                              std::pair{"QVRFER.COM", StandInKind::kTransferDriver}}) {
      std::vector<uint8_t> bytes = MakeStandInProgram(kind);
      WriteFile(DriveDir(drive) + "/" + name, std::string(bytes.begin(), bytes.end()));
    }
  }
  /// Where a settings block starts in a program file: after the first "-->" in its window.
  static size_t BlockAt(const std::string& file, size_t window_start) {
    return file.find("-->", window_start) + 3;
  }
  /// The settings block of QVRHST.EXE or QVRFER.COM in a drive's root.
  std::string HostBlock(char drive = 'C') const {
    std::string file = ReadFile(DriveDir(drive) + "/QVRHST.EXE");
    return file.substr(BlockAt(file, kHostWindow), kHostBlockLength);
  }
  std::string DriverBlock(char drive = 'C') const {
    std::string file = ReadFile(DriveDir(drive) + "/QVRFER.COM");
    return file.substr(BlockAt(file, kDriverWindow), kDriverBlockLength);
  }
  /// Overwrites bytes of the QVRHST.EXE block in a drive's root.
  void PatchHostBlock(size_t offset, const std::string& bytes, char drive = 'C') const {
    std::string path = DriveDir(drive) + "/QVRHST.EXE";
    std::string file = ReadFile(path);
    file.replace(BlockAt(file, kHostWindow) + offset, bytes.size(), bytes);
    WriteFile(path, file);
  }

  TempDir temp;
  TestApp t;
  DriveTableBuilder builder{t.app};
};

/// The first offset at which two byte strings differ, -1 when they are equal (a readable
/// failure for blocks of thousands of bytes).
inline long FirstDifference(const std::string& a, const std::string& b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(common);
}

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
