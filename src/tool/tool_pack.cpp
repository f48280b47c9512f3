#include "tool/tool_pack.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>

#include "formats/master_table.h"
#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/dos_time.h"
#include "platform/host_file.h"
#include "platform/quote.h"
#include "tool/member_names.h"
#include "tool/member_table_print.h"
#include "tool/tool.h"

namespace qvr {

namespace {

constexpr size_t kMaxNameLength = 12;     // the characters of a member's Name field
constexpr size_t kCopyStep = 64 * 1024;  // bytes of a member copied at a time

// One machine file on its way into a master file, open since its name was checked.
struct PackInput {
  std::string path;
  std::string member_name;
  std::unique_ptr<HostInput> file = std::make_unique<HostInput>();
};

struct PackArgs {
  std::string out_path;
  std::vector<std::string> files;
  std::string into;
};

bool Refuse(std::ostream& err, const std::string& message) {
  err << "qvrtool: " << message << "\n";
  return false;
}

// Parses the arguments of `pack`; false after an error message.
bool ParsePackArgs(const std::vector<std::string>& args, PackArgs& parsed, std::ostream& err) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--into") {
      if (i + 1 == args.size()) return Refuse(err, "--into needs a directory name");
      parsed.into = UpperAscii(args[++i]);
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Refuse(err, "pack: unknown option '" + QuoteInput(args[i]) + "'");
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() < 2) {
    UsageError(err, "pack");
    return false;
  }
  parsed.out_path = paths[0];
  parsed.files.assign(paths.begin() + 1, paths.end());
  if (parsed.files.size() > static_cast<size_t>(kMaxMembers))
    return Refuse(err, "a master file holds at most 10 files, " +
                           std::to_string(parsed.files.size()) + " given");
  if (!parsed.into.empty() && !IsDosName(parsed.into))
    return Refuse(err, "--into " + QuoteInput(parsed.into) + ": not a DOS 8.3 directory name");
  return true;
}

// Why a file cannot be packed under the member name it gets; empty when it can.
std::string MemberNameRefusal(const std::string& base, const std::string& member_name) {
  if (!IsDosName(base)) return "\"" + QuoteInput(base) + "\" is not a DOS 8.3 file name";
  if (member_name.size() > kMaxNameLength)
    return "member name \"" + member_name + "\" has " + std::to_string(member_name.size()) +
           " characters; a member name, with its folder, has at most 12";
  std::string folder = FolderNameProblem(member_name);
  return folder.empty() ? "" : "member name \"" + member_name + "\" " + folder;
}

// Opens one machine file and names its member; false after an error message.
bool OpenPackInput(const std::string& path, const std::string& into, PackInput& input,
                   std::ostream& err) {
  std::string why;
  if (!input.file->Open(path, why)) {
    CannotRead(err, path, why);
    return false;
  }
  std::string base = UpperAscii(std::filesystem::path(path).filename().string());
  input.path = path;
  input.member_name = into.empty() ? base : into + "\\" + base;
  std::string refusal = MemberNameRefusal(base, input.member_name);
  return refusal.empty() || Refuse(err, QuoteInput(path) + ": " + refusal);
}

// Opens every input, refusing member names given twice and a package too big for the
// 32-bit offsets before any data is read; false after an error message.
bool OpenPackInputs(const PackArgs& parsed, std::vector<PackInput>& inputs, std::ostream& err) {
  std::set<std::string> names;
  int64_t total = static_cast<int64_t>(parsed.files.size()) * kMemberEntrySize;
  for (const std::string& path : parsed.files) {
    PackInput& input = inputs.emplace_back();
    if (!OpenPackInput(path, parsed.into, input, err)) return false;
    if (!names.insert(MemberTarget(input.member_name)).second)
      return Refuse(err, "two files would both be member \"" + input.member_name + "\"");
    total += input.file->Size();
  }
  if (total > INT32_MAX)
    return Refuse(err, "the files make " + std::to_string(total) +
                           " bytes; a master file holds at most " + std::to_string(INT32_MAX) +
                           " (2 GiB), its offsets being 32-bit");
  return true;
}

// OUT must not be one of the files, under any name: writing it would replace the file with
// the master file made from it.
bool OutIsNoInput(const std::string& out_path, const std::vector<PackInput>& inputs,
                  std::ostream& err) {
  struct stat info {};
  if (::stat(out_path.c_str(), &info) != 0) return true;
  for (const PackInput& input : inputs) {
    if (info.st_dev != input.file->Device() || info.st_ino != input.file->Inode()) continue;
    return Refuse(err, QuoteInput(out_path) + ": would replace " + QuoteInput(input.path) +
                           ", one of the files to pack: the master file needs a name of its own; "
                           "nothing written");
  }
  return true;
}

// The directory: record 1 carrying the count, the data of every member back to back in
// the order given.
std::vector<MemberEntry> LayOutDirectory(const std::vector<PackInput>& inputs) {
  std::vector<MemberEntry> entries;
  int64_t offset = static_cast<int64_t>(inputs.size()) * kMemberEntrySize;
  for (const PackInput& input : inputs) {
    MemberEntry& entry = entries.emplace_back();
    entry.Name.SetPadded(input.member_name);
    entry.Size = static_cast<int32_t>(input.file->Size());
    entry.Offset = static_cast<int32_t>(offset);
    entry.Time = DosTimeFromHost(input.file->Modified());
    offset += entry.Size;
  }
  entries[0].Count = static_cast<uint8_t>(inputs.size());
  return entries;
}

// Copies one file's data to OUT; a file that changed size since it was opened is refused,
// since its directory entry is already written. Returns the exit code.
int CopyData(PackInput& input, HostOutput& output, const std::string& out_path,
             std::ostream& err) {
  std::string chunk, why;
  int64_t copied = 0;
  for (;;) {
    if (!input.file->Read(kCopyStep, chunk, why)) return CannotRead(err, input.path, why);
    if (chunk.empty()) break;
    copied += static_cast<int64_t>(chunk.size());
    if (copied > input.file->Size()) break;
    if (!output.Write(chunk, why)) return CannotWrite(err, out_path, why);
  }
  if (copied == input.file->Size()) return kToolDone;
  Refuse(err, QuoteInput(input.path) + ": changed size while it was packed; nothing written");
  return kToolRefused;
}

int WriteMaster(std::vector<PackInput>& inputs, const std::vector<MemberEntry>& entries,
                const std::string& out_path, std::ostream& err) {
  HostOutput output;
  std::string directory, why;
  for (const MemberEntry& entry : entries) {
    MemberRecord record = EncodeMemberEntry(entry);
    directory.append(record.begin(), record.end());
  }
  if (!output.Begin(out_path, why) || !output.Write(directory, why))
    return CannotWrite(err, out_path, why);
  for (PackInput& input : inputs)
    if (int code = CopyData(input, output, out_path, err); code != kToolDone) return code;
  if (!output.Commit(why)) return CannotWrite(err, out_path, why);
  return kToolDone;
}

// What the maker should know about a member that installs all the same.
void NoteMembers(const std::vector<PackInput>& inputs, std::ostream& err) {
  for (size_t k = 0; k < inputs.size(); ++k)
    for (const std::string& note : MemberNameNotes(inputs[k].member_name))
      err << "qvrtool: note: member " << k + 1 << ": " << note << "\n";
}

}  // namespace

int PackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PackArgs parsed;
  if (!ParsePackArgs(args, parsed, err)) return kToolRefused;
  std::vector<PackInput> inputs;
  if (!OpenPackInputs(parsed, inputs, err) || !OutIsNoInput(parsed.out_path, inputs, err))
    return kToolRefused;
  std::vector<MemberEntry> entries = LayOutDirectory(inputs);
  if (int code = WriteMaster(inputs, entries, parsed.out_path, err); code != kToolDone)
    return code;
  int64_t size = static_cast<int64_t>(entries.size()) * kMemberEntrySize;
  for (const MemberEntry& entry : entries) size += entry.Size;
  out << QuoteInput(parsed.out_path) << ": " << MemberCountText(entries.size()) << ", " << size
      << " bytes\n";
  PrintMemberTable(out, entries);
  NoteMembers(inputs, err);
  return kToolDone;
}

}  // namespace qvr
