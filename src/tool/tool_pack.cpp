#include "tool/tool_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/dos_time.h"
#include "platform/host_file.h"
#include "formats/master_table.h"

namespace qvr {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxNameLength = 12;  // the characters of a member's Name field

// One machine file on its way into a master file.
struct PackInput {
  std::string path;
  std::string member_name;
  std::string data;
  uint32_t time = 0;
};

std::string UpperCase(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

// One 8.3 name in either case: one to eight name characters, then optionally a dot and one
// to three more.
bool IsDosName(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (char ch : UpperCase(base + ext))
    if (!IsDosNameChar(ch)) return false;
  return true;
}

// A relative DOS path of 8.3 names joined by backslashes.
bool IsDosPath(const std::string& path) {
  size_t start = 0;
  for (;;) {
    size_t end = path.find('\\', start);
    if (!IsDosName(path.substr(start, end - start))) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Whether the file layer can create a file under a member name that stays inside the install
// directory: every step a name DOS reads (a longer one cut to 8.3, as DOS cuts it) or ".",
// and a file name last. The installer stops with code 4 on any other.
bool DosCanCreate(const std::string& name) {
  if (name.empty() || name.back() == '\\' || name.back() == '/') return false;
  std::string last;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = std::min(name.find_first_of("\\/", start), name.size());
    std::string step = name.substr(start, end - start), canonical;
    if (!step.empty() && step != "." && !CanonicalDosName(step, false, canonical)) return false;
    if (!step.empty()) last = step;
    start = end + 1;
  }
  return last != ".";
}

std::string DateTimeText(uint32_t stamp) {
  DosDateTime t = UnpackDosTime(stamp);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d  %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

void PrintTable(std::ostream& out, const std::vector<MemberEntry>& entries) {
  char header[80];
  std::snprintf(header, sizeof header, "%-4s%-12s%10s  %10s  %-10s  %s\n", " #", "Name", "Size",
                "Offset", "Date", "Time");
  out << header;
  for (size_t k = 0; k < entries.size(); ++k) {
    const MemberEntry& e = entries[k];
    std::string name = e.Name.Text();
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%10d  %10d  ", e.Size, e.Offset);
    char index[24];
    std::snprintf(index, sizeof index, "%2zu  ", k + 1);
    out << index << Cp437StringToUtf8(name) << std::string(kMaxNameLength - name.size(), ' ')
        << numbers << DateTimeText(e.Time) << "\n";
  }
}

// Why an entry of a master file of `file_size` bytes cannot be installed; empty when it can.
std::vector<std::string> EntryProblems(const MemberEntry& e, int64_t file_size) {
  std::vector<std::string> problems;
  std::string name = e.Name.Text();
  std::string outside = MemberNameProblem(name);
  if (!outside.empty())
    problems.push_back("name \"" + Cp437StringToUtf8(name) + "\" " + outside);
  else if (!DosCanCreate(name))
    problems.push_back("name \"" + Cp437StringToUtf8(name) + "\" cannot be a DOS file name");
  if (e.Size < 0) problems.push_back("negative size " + std::to_string(e.Size));
  if (e.Offset < 0) problems.push_back("negative offset " + std::to_string(e.Offset));
  if (e.Size >= 0 && e.Offset >= 0 && !MemberDataInside(e, file_size))
    problems.push_back("data runs past the end of the file (offset " + std::to_string(e.Offset) +
                       " + size " + std::to_string(e.Size) + " > " + std::to_string(file_size) +
                       " bytes)");
  return problems;
}

// What is odd about an entry that installs all the same.
std::vector<std::string> EntryNotes(const MemberEntry& e) {
  std::vector<std::string> notes;
  std::string name = e.Name.Text();
  if (e.Name.bytes[0] > kMaxNameLength)
    notes.push_back("name length byte " + std::to_string(e.Name.bytes[0]) + ", 12 characters used");
  if (MemberNameProblem(name).empty() && DosCanCreate(name) && !IsDosPath(name))
    notes.push_back("name \"" + Cp437StringToUtf8(name) + "\" is not a strict DOS 8.3 name");
  return notes;
}

// Describes every entry's damage and notes on `err`; true when the installer would refuse one.
bool ReportEntries(const std::string& path, const std::vector<MemberEntry>& entries,
                   int64_t file_size, std::ostream& err) {
  bool damaged = false;
  for (size_t k = 0; k < entries.size(); ++k) {
    for (const std::string& problem : EntryProblems(entries[k], file_size)) {
      err << "qvrtool: " << path << ": member " << k + 1 << ": " << problem << "\n";
      damaged = true;
    }
    for (const std::string& note : EntryNotes(entries[k]))
      err << "qvrtool: " << path << ": note: member " << k + 1 << ": " << note << "\n";
  }
  return damaged;
}

// The directory part of a master file that `List` checks before it trusts the records.
std::string DirectoryProblem(const std::string& head, int64_t file_size) {
  if (file_size < kMemberEntrySize)
    return "shorter than one directory record (" + std::to_string(file_size) + " bytes)";
  int count = static_cast<uint8_t>(head[25]);
  if (count > kMaxMembers)
    return "the member count is " + std::to_string(count) + ", at most 10 are allowed";
  if (file_size < static_cast<int64_t>(count) * kMemberEntrySize)
    return "the directory of " + std::to_string(count) + " records needs " +
           std::to_string(count * kMemberEntrySize) + " bytes, the file has " +
           std::to_string(file_size);
  return "";
}

std::vector<MemberEntry> DecodeDirectory(const std::string& head, int count) {
  std::vector<MemberEntry> entries;
  for (int k = 0; k < count; ++k) {
    MemberRecord record;
    std::copy_n(head.begin() + k * kMemberEntrySize, kMemberEntrySize, record.begin());
    entries.push_back(DecodeMemberEntry(record));
  }
  return entries;
}

// Reads one machine file and names its member; false after an error message.
bool ReadPackInput(const std::string& path, const std::string& into, PackInput& input,
                   std::ostream& err) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    err << "qvrtool: " << path << ": no such file\n";
    return false;
  }
  std::string base = UpperCase(fs::path(path).filename().string());
  input.member_name = into.empty() ? base : into + "\\" + base;
  if (!IsDosName(base)) {
    err << "qvrtool: " << path << ": \"" << base << "\" is not a DOS 8.3 file name\n";
    return false;
  }
  if (input.member_name.size() > kMaxNameLength) {
    err << "qvrtool: " << path << ": member name \"" << input.member_name
        << "\" is longer than 12 characters\n";
    return false;
  }
  std::string why;
  if (!ReadHostFile(path, input.data, why)) {
    err << "qvrtool: " << path << ": cannot read the file: " << why << "\n";
    return false;
  }
  input.path = path;
  input.time = DosTimeFromHost(st.st_mtime);
  return true;
}

// The master file's bytes: the directory, record 1 carrying the count, then the data of
// every member back to back in the order given.
std::string LayOutMaster(const std::vector<PackInput>& inputs, std::vector<MemberEntry>& entries) {
  std::string directory, data;
  const int64_t data_start = static_cast<int64_t>(inputs.size()) * kMemberEntrySize;
  for (const PackInput& input : inputs) {
    MemberEntry entry;
    entry.Name.SetPadded(input.member_name);
    entry.Size = static_cast<int32_t>(input.data.size());
    entry.Offset = static_cast<int32_t>(data_start + static_cast<int64_t>(data.size()));
    entry.Time = input.time;
    if (entries.empty()) entry.Count = static_cast<uint8_t>(inputs.size());
    entries.push_back(entry);
    MemberRecord record = EncodeMemberEntry(entry);
    directory.append(record.begin(), record.end());
    data += input.data;
  }
  return directory + data;
}

// Writes OUT through a temporary file beside it, so that OUT is whole or untouched.
bool WriteWhole(const std::string& out_path, const std::string& bytes, std::ostream& err) {
  std::string temp = out_path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    err << "qvrtool: " << out_path << ": cannot write: " << std::strerror(errno) << "\n";
    return false;
  }
  mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), out_path.c_str()) == 0;
  if (!ok) {
    err << "qvrtool: " << out_path << ": cannot write: " << std::strerror(errno) << "\n";
    ::unlink(temp.c_str());
  }
  return ok;
}

struct PackArgs {
  std::string out_path;
  std::vector<std::string> files;
  std::string into;
};

// Parses the arguments of `pack`; false after an error message.
bool ParsePackArgs(const std::vector<std::string>& args, PackArgs& parsed, std::ostream& err) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--into") {
      if (i + 1 == args.size()) {
        err << "qvrtool: --into needs a directory name\n";
        return false;
      }
      parsed.into = UpperCase(args[++i]);
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      err << "qvrtool: pack: unknown option '" << args[i] << "'\n";
      return false;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() < 2) {
    err << "qvrtool: usage: qvrtool pack OUT FILE... [--into DIR]\n";
    return false;
  }
  parsed.out_path = paths[0];
  parsed.files.assign(paths.begin() + 1, paths.end());
  if (parsed.files.size() > static_cast<size_t>(kMaxMembers)) {
    err << "qvrtool: a master file holds at most 10 files, " << parsed.files.size() << " given\n";
    return false;
  }
  if (!parsed.into.empty() && !IsDosName(parsed.into)) {
    err << "qvrtool: --into " << parsed.into << ": not a DOS 8.3 directory name\n";
    return false;
  }
  return true;
}

// Reads every input, refusing duplicate member names and a package too big for the
// 32-bit offsets; false after an error message.
bool ReadPackInputs(const PackArgs& parsed, std::vector<PackInput>& inputs, std::ostream& err) {
  std::set<std::string> names;
  int64_t total = static_cast<int64_t>(parsed.files.size()) * kMemberEntrySize;
  for (const std::string& path : parsed.files) {
    PackInput input;
    if (!ReadPackInput(path, parsed.into, input, err)) return false;
    if (!names.insert(input.member_name).second) {
      err << "qvrtool: two files would both be member \"" << input.member_name << "\"\n";
      return false;
    }
    total += static_cast<int64_t>(input.data.size());
    if (total > INT32_MAX) {
      err << "qvrtool: the files are too big for one master file (over 2 GiB)\n";
      return false;
    }
    inputs.push_back(std::move(input));
  }
  return true;
}

}  // namespace

int Pack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PackArgs parsed;
  if (!ParsePackArgs(args, parsed, err)) return 2;
  std::vector<PackInput> inputs;
  if (!ReadPackInputs(parsed, inputs, err)) return 2;
  std::vector<MemberEntry> entries;
  std::string bytes = LayOutMaster(inputs, entries);
  if (!WriteWhole(parsed.out_path, bytes, err)) return 1;
  out << parsed.out_path << ": " << entries.size() << " members, " << bytes.size() << " bytes\n";
  PrintTable(out, entries);
  return 0;
}

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "qvrtool: usage: qvrtool list MASTER\n";
    return 2;
  }
  const std::string& path = args[0];
  std::ifstream in(path, std::ios::binary);
  std::error_code size_error;
  const int64_t file_size = static_cast<int64_t>(fs::file_size(path, size_error));
  if (!in || size_error) {
    err << "qvrtool: " << path << ": cannot open the file\n";
    return 2;
  }
  std::string head(kMaxMembers * kMemberEntrySize, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  std::string damage = DirectoryProblem(head, file_size);
  if (!damage.empty()) {
    err << "qvrtool: " << path << ": damaged master file: " << damage << "\n";
    return 1;
  }
  std::vector<MemberEntry> entries = DecodeDirectory(head, static_cast<uint8_t>(head[25]));
  out << path << ": " << entries.size() << " members, " << file_size << " bytes\n";
  PrintTable(out, entries);
  bool damaged = ReportEntries(path, entries, file_size, err);
  if (damaged) err << "qvrtool: " << path << ": damaged master file\n";
  return damaged ? 1 : 0;
}

int PackCommand(const std::vector<std::string>& args) { return Pack(args, std::cout, std::cerr); }
int ListCommand(const std::vector<std::string>& args) { return List(args, std::cout, std::cerr); }

}  // namespace qvr
