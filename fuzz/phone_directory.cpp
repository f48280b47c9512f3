// The phone directories from outside bytes: qvrconv's conversion of an old SUPP\QVR.P on a
// drive of its own, the conversion of one record, the number reader, and qvrtool's
// phonebook printer on the old file and on the new one.
//
// The first input byte steers: bits 0-1 the name qvrtool sees the file under (QVR.P,
// QVRHST.FON, another name). The rest is the old phone directory.
#include <cstring>
#include <filesystem>
#include <iterator>

#include "conv/convert.h"
#include "fuzz/fuzz_support.h"
#include "platform/little_endian.h"
#include "platform/run_error.h"
#include "tool/tool_phonebook.h"

namespace qvr::fuzz {
namespace {

namespace fs = std::filesystem;

// The text of a trimmed field as the new record holds it: length byte, then the characters.
template <int N>
std::string_view StoredText(const PString<N>& field) {
  return {reinterpret_cast<const char*>(field.bytes.data() + 1), field.bytes[0]};
}

template <size_t N>
std::string_view OldText(const std::array<char, N>& field) {
  return {field.data(), N};
}

// The fields the conversion reads character by character, against the plain readers: the
// trimmed texts and the two numbers.
void CheckFields(const OldDirectoryEntry& old, const DirectoryEntry& entry) {
  Check(StoredText(entry.TextA) == TrimBlanks(OldText(old.TextA)), "the name is the trimmed text");
  Check(StoredText(entry.TextB) == TrimBlanks(OldText(old.TextB)), "the number is the trimmed text");
  int32_t value = 0;
  uint16_t number_c = ParseFieldNumber(TrimBlanks(OldText(old.TextC)), value) ? static_cast<uint16_t>(value) : 0;
  Check(GetLe16(entry.NumberC.data()) == number_c, "the speed is the number its text reads as");
  uint8_t number_h = ParseFieldNumber(TrimBlanks(OldText(old.TextH)), value) ? static_cast<uint8_t>(value) : 2;
  Check(entry.NumberH == number_h, "the last number is the one its text reads as, else 2");
}

std::string Converted(const std::string& old_bytes, size_t record) {
  OldDirectoryEntry old;
  std::memcpy(&old, old_bytes.data() + record * sizeof old, sizeof old);
  DirectoryEntry entry = ConvertEntry(old);
  CheckFields(old, entry);
  return std::string(reinterpret_cast<const char*>(&entry), sizeof entry);
}

// The start of the bytes as the text of a number field; what reads as a number must read
// the same from its decimal form.
void ParseNumber(const std::string& old_bytes) {
  int32_t value = 0;
  if (!ParseFieldNumber(old_bytes.substr(0, old_bytes.find('\0')).substr(0, 16), value)) return;
  int32_t again = 0;
  Check(ParseFieldNumber(std::to_string(value), again) && again == value,
        "a number read is the number its decimal form gives");
}

void PrintPhonebook(const std::string& path) {
  NullStream out, err;
  PhonebookCommand({path}, out, err);
}

long EntryCount(const std::string& dir) {
  return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
}

// qvrconv on the bytes as SUPP\QVR.P. A run that ends well leaves the new directory with one
// converted record per old one and no temporary file; any other run leaves no new directory.
void ConvertOnDrive(const std::string& old_bytes) {
  const std::string root = FreshDir("drive");
  fs::create_directory(root + "/SUPP");
  WriteFile(root + "/SUPP/QVR.P", old_bytes);
  HeadlessMachine host;
  Check(host.machine.dos.Configure({{{'C', root}}, 0, ""}).empty(), "the drive maps");
  NullStream out;
  ConvertOutput output{out, host.machine.console};
  bool done = false;
  try {
    ConvertDirectory(host.machine.dos, output);
    done = true;
  } catch (const ProgramExit&) {
  } catch (const RunError&) {
  }
  const std::string new_bytes = ReadFile(root + "/SUPP/QVRHST.FON");
  const size_t records = old_bytes.size() / sizeof(OldDirectoryEntry);
  Check(!done || new_bytes.size() == records * sizeof(DirectoryEntry), "one new record per old");
  Check(done || !fs::exists(root + "/SUPP/QVRHST.FON"), "a failed run leaves no new directory");
  for (size_t k = 0; done && k < records; ++k)
    Check(new_bytes.compare(k * sizeof(DirectoryEntry), sizeof(DirectoryEntry),
                            Converted(old_bytes, k)) == 0,
          "the file holds each record as ConvertEntry makes it");
  Check(EntryCount(root + "/SUPP") == (done ? 2 : 1), "no temporary file is left in SUPP");
  if (done) PrintPhonebook(root + "/SUPP/QVRHST.FON");
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const std::string input = AsText(data, size);
  static const char* const kNames[] = {"QVR.P", "QVRHST.FON", "PHONES.DAT", "QVR.P"};
  const std::string name = input.empty() ? "QVR.P" : kNames[input[0] & 3];
  const std::string old_bytes = input.empty() ? input : input.substr(1);
  ParseNumber(old_bytes);
  ConvertOnDrive(old_bytes);
  const std::string path = FreshDir("print") + "/" + name;
  qvr::WriteFile(path, old_bytes);
  PrintPhonebook(path);
  return 0;
}
