/*
 * Lists a master file's directory and judges it as the installer would. ListCommand reads up to
 * kMaxMembers records from the start of the file. DirectoryProblem then rejects a size or count
 * that cannot hold, and the records named by the count in byte 25 are decoded and printed as a
 * table on `out`. ReportEntries writes each entry's problems and notes, then the byte stretches no
 * member covers, on `err`. Any problem turns the exit code into kToolFailed, while notes alone
 * leave it kToolDone.
 */
#include "tool/tool_list.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "formats/master_table.h"
#include "platform/host_file.h"
#include "platform/quote.h"
#include "tool/member_names.h"
#include "tool/member_table_print.h"
#include "tool/tool.h"

namespace qvr {

namespace {

// A run of bytes of the master file: [first, end).
using Span = std::pair<int64_t, int64_t>;

// The directory part of a master file that is checked before the records are trusted.
std::string DirectoryProblem(const std::string& head, int64_t file_size) {
  // The count sits in byte 25 of record 1, so a file shorter than one record has no count to read;
  // the 5-byte test file stops here.
  if (file_size < kMemberEntrySize)
    return "shorter than one directory record (" + std::to_string(file_size) + " bytes)";
  int count = static_cast<uint8_t>(head[25]);
  if (count > kMaxMembers)
    return "the member count is " + std::to_string(count) + ", at most 10 are allowed";
  // The count is widened to 64 bits before multiplying. With 26-byte records, a count of 2 in a
  // 29-byte file fails, since 52 > 29. A count of 0 passes every check here, leaving the no-member
  // case to ListCommand.
  if (file_size < static_cast<int64_t>(count) * kMemberEntrySize)
    return "the directory of " + std::to_string(count) + " records needs " +
           std::to_string(count * kMemberEntrySize) + " bytes, the file has " +
           std::to_string(file_size);
  return "";
}

// Record 1 is read even when the count is 0.
int64_t DirectorySize(size_t count) {
  // A count of 0 still gives one record, the record 1 that carries the count, so a 26-byte file
  // with count 0 has nothing left over; a count of 3 gives 78.
  return static_cast<int64_t>(std::max<size_t>(count, 1)) * kMemberEntrySize;
}

std::string Quoted(const std::string& name) { return "\"" + QuoteInput(name) + "\""; }

// A name the installer creates a file under, inside the install directory.
bool Installable(const std::string& name) {
  // All three name checks must pass; EntryNotes gives no name or duplicate notes for a name
  // failing one, since EntryProblems already reports it.
  return MemberNameProblem(name).empty() && DosCanCreate(name) && FolderNameProblem(name).empty();
}

// Why the installer refuses an entry of a master file of `file_size` bytes; empty when it
// installs it.
std::vector<std::string> EntryProblems(const MemberEntry& e, int64_t file_size) {
  std::vector<std::string> problems;
  std::string name = e.Name.Text();
  std::string outside = MemberNameProblem(name);
  // The else-if chain reports only the first name fault, in this order, so a name that climbs out
  // is never also called a bad DOS name.
  if (!outside.empty())
    problems.push_back("name " + Quoted(name) + " " + outside);
  else if (!DosCanCreate(name))
    problems.push_back("name " + Quoted(name) + " cannot be a DOS file name");
  else if (std::string folder = FolderNameProblem(name); !folder.empty())
    problems.push_back("name " + Quoted(name) + " " + folder);
  if (e.Size < 0) problems.push_back("negative size " + std::to_string(e.Size));
  if (e.Offset < 0) problems.push_back("negative offset " + std::to_string(e.Offset));
  // The bounds test runs only when both fields are non-negative, so each negative field gets its
  // own message instead.
  if (e.Size >= 0 && e.Offset >= 0 && !MemberDataInside(e, file_size))
    problems.push_back("data runs past the end of the file (offset " + std::to_string(e.Offset) +
                       " + size " + std::to_string(e.Size) + " > " + std::to_string(file_size) +
                       " bytes)");
  return problems;
}

// What is odd about entry `k` (0-based) that installs all the same, the earlier entries
// given to find a file written twice.
std::vector<std::string> EntryNotes(const std::vector<MemberEntry>& entries, size_t k) {
  const MemberEntry& e = entries[k];
  std::vector<std::string> notes;
  std::string name = e.Name.Text();
  // bytes[0] is the name's length byte; a value above 12 still installs, because only 12
  // characters are used (the test sets 200).
  if (e.Name.bytes[0] > 12)
    notes.push_back("name length byte " + std::to_string(e.Name.bytes[0]) + ", 12 characters used");
  if (!Installable(name)) return notes;
  for (const std::string& note : MemberNameNotes(name)) notes.push_back(note);
  std::string target = MemberTarget(name);
  // Only earlier entries are searched, comparing targets rather than spellings. The loop stops at
  // the first match, so each later copy names the first member that writes the same file.
  for (size_t i = 0; i < k; ++i) {
    std::string earlier = entries[i].Name.Text();
    if (!Installable(earlier) || MemberTarget(earlier) != target) continue;
    notes.push_back("the same file as member " + std::to_string(i + 1) + ", " + target +
                    ": the installer writes it twice and this member stays");
    break;
  }
  return notes;
}

// The stretches of the file that neither the directory nor a member's data covers.
std::vector<Span> UncoveredBytes(const std::vector<MemberEntry>& entries, int64_t file_size) {
  std::vector<Span> covered = {{0, DirectorySize(entries.size())}};
  for (const MemberEntry& e : entries)
    if (e.Size > 0 && e.Offset >= 0) covered.push_back({e.Offset, int64_t{e.Offset} + e.Size});
  std::sort(covered.begin(), covered.end());
  std::vector<Span> gaps;
  int64_t reached = 0;
  for (const Span& span : covered) {
    // Spans are taken in order of their start, and the gap's end is clipped to file_size. For
    // example, spans [0,52), [56,58) and [62,63) in a 64-byte file give the gaps [52,56), [58,62)
    // and [63,64).
    if (span.first > reached) gaps.push_back({reached, std::min(span.first, file_size)});
    reached = std::max(reached, span.second);
    // Once coverage reaches the end, later spans add nothing and no trailing gap is due, so the
    // gap pushed after the loop is never empty.
    if (reached >= file_size) return gaps;
  }
  gaps.push_back({reached, file_size});
  return gaps;
}

// Describes every entry's damage and notes on `err`; true when the installer would refuse one.
bool ReportEntries(const std::string& shown_path, const std::vector<MemberEntry>& entries,
                   int64_t file_size, std::ostream& err) {
  bool damaged = false;
  for (size_t k = 0; k < entries.size(); ++k) {
    for (const std::string& problem : EntryProblems(entries[k], file_size)) {
      err << "qvrtool: " << shown_path << ": member " << k + 1 << ": " << problem << "\n";
      damaged = true;
    }
    for (const std::string& note : EntryNotes(entries, k))
      err << "qvrtool: " << shown_path << ": note: member " << k + 1 << ": " << note << "\n";
  }
  // Gaps are printed with inclusive ends: [27,29) reads "bytes 27 to 28 (2)".
  for (const Span& gap : UncoveredBytes(entries, file_size))
    err << "qvrtool: " << shown_path << ": note: bytes " << gap.first << " to "
        << gap.second - 1 << " (" << gap.second - gap.first << ") belong to no member\n";
  return damaged;
}

int Damaged(std::ostream& err, const std::string& shown_path, const std::string& what) {
  err << "qvrtool: " << shown_path << ": " << what << "\n";
  return kToolFailed;
}

}  // namespace

int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return UsageError(err, "list");
  const std::string& path = args[0];
  const std::string shown_path = QuoteInput(path);
  HostInput input;
  std::string head, why;
  if (!input.Open(path, why) || !input.ReadAt(0, kMaxMembers * kMemberEntrySize, head, why))
    return CannotRead(err, path, why);
  const int64_t file_size = input.Size();
  // Zero padding makes byte 25 and every record the decoder may read exist even when the file is
  // shorter than the largest directory.
  head.resize(kMaxMembers * kMemberEntrySize, '\0');
  std::string damage = DirectoryProblem(head, file_size);
  if (!damage.empty()) return Damaged(err, shown_path, "damaged master file: " + damage);
  std::vector<MemberEntry> entries = DecodeDirectory(head, static_cast<uint8_t>(head[25]));
  // A count of 0 is accepted only when the file is exactly record 1. The test's protocol list,
  // with 11710 bytes after that record, is refused here.
  if (entries.empty() && file_size > DirectorySize(0)) {
    return Damaged(err, shown_path,
                   "not a master file: its member count is 0, yet " +
                       std::to_string(file_size - DirectorySize(0)) +
                       " bytes follow the directory record");
  }
  // The table is printed before the entries are judged, so a damaged file still shows its table on
  // `out`, with the reasons on `err`.
  out << shown_path << ": " << MemberCountText(entries.size()) << ", " << file_size << " bytes\n";
  PrintMemberTable(out, entries);
  if (!ReportEntries(shown_path, entries, file_size, err)) return kToolDone;
  return Damaged(err, shown_path, "damaged master file");
}

}  // namespace qvr
