/*
 * Shows a protocol list file as a table, or writes the default list. ProtocolsCommand routes to
 * ShowList, which checks for whole entries, notes an unusual count and prints each record through
 * PrintEntry. The other route is WriteDefaultList, which writes the raw bytes of
 * DefaultProtocolList through one Begin, Write, Commit sequence.
 */
#include "tool/tool_protocols.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "formats/protocol_list.h"
#include "formats/real48.h"
#include "platform/cp437.h"
#include "platform/host_file.h"
#include "platform/quote.h"
#include "tool/record_reader.h"
#include "tool/tool.h"

namespace qvr {
namespace {

template <int N>
std::string Shown(const PString<N>& field) {
  return Cp437StringToUtf8(field.Text());
}

void PrintEntry(std::ostream& out, int64_t row, const ProtocolEntry& entry) {
  std::ostringstream factor;
  // The six-byte real goes through the stream's default formatting, which keeps six significant
  // digits.
  factor << DecodeReal48(Real48{entry.Factor});
  std::string flags;
  for (uint8_t flag : entry.Flags) flags += (flags.empty() ? "" : " ") + std::to_string(flag);
  std::string name = Shown(entry.Name);
  char head[96];
  // The 46-blank indent below puts R: and A: under S: when the head fills its header widths
  // exactly. For example, with eight single-digit flags, 3+2+13+2+7+2+15+2 = 46, the width of the
  // header before "Send".
  std::snprintf(head, sizeof head, "%3lld  %-13s  %-7s  %s  ", static_cast<long long>(row),
                name.c_str(), factor.str().c_str(), flags.c_str());
  out << head << "S: " << Shown(entry.SendCommand) << "\n"
      << std::string(46, ' ') << "R: " << Shown(entry.ReceiveCommand) << "\n";
  if (entry.AuxText.Length() > 0)
    out << std::string(46, ' ') << "A: " << Shown(entry.AuxText) << "\n";
}

// Why a file of `size` bytes is no protocol list; empty when it is one.
std::string SizeProblem(int64_t size) {
  if (size == 0) return "is empty";
  if (size % kProtocolEntrySize == 0) return "";
  return "size " + std::to_string(size) + " is not a multiple of " +
         std::to_string(kProtocolEntrySize) + " bytes";
}

int ShowList(const std::string& path, std::ostream& out, std::ostream& err) {
  HostInput input;
  std::string why;
  if (!input.Open(path, why)) return CannotRead(err, path, why);
  const std::string shown_path = QuoteInput(path);
  if (std::string problem = SizeProblem(input.Size()); !problem.empty()) {
    err << "qvrtool: " << shown_path << ": " << problem << "\n";
    return kToolFailed;
  }
  const int64_t count = input.Size() / kProtocolEntrySize;
  // An unexpected count is only a note on err; the table is still printed and the command
  // succeeds.
  if (count != kProtocolCount)
    err << "qvrtool: " << shown_path << ": note: " << count << " entries; the installer writes "
        << kProtocolCount << "\n";
  out << shown_path << ": " << count << " protocol entries\n\n"
      << "Row  Name           Factor   Flags 1-8        Send (S) / receive (R) command\n";
  RecordReader reader(input, kProtocolEntrySize);
  int64_t row = 0;
  while (const char* record = reader.Next(why)) {
    ProtocolEntry entry;
    std::copy_n(record, kProtocolEntrySize, reinterpret_cast<char*>(&entry));
    PrintEntry(out, ++row, entry);
  }
  return why.empty() ? kToolDone : CannotRead(err, path, why);
}

int WriteDefaultList(const std::string& path, std::ostream& out, std::ostream& err) {
  const ProtocolList list = DefaultProtocolList();
  HostOutput output;
  std::string why;
  // The short-circuit stops at the first failing step, whose reason is left in why.
  if (!output.Begin(path, why) ||
      !output.Write(std::string(reinterpret_cast<const char*>(list.data()), sizeof list), why) ||
      !output.Commit(why))
    return CannotWrite(err, path, why);
  out << "wrote " << QuoteInput(path) << " (" << kProtocolCount << " entries, " << sizeof list
      << " bytes)\n";
  return kToolDone;
}

}  // namespace

int ProtocolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // A lone "--write-default" has no file, so it falls through to the usage error rather than being
  // shown as a list.
  if (args.size() == 1 && args[0] != "--write-default") return ShowList(args[0], out, err);
  if (args.size() == 2 && args[0] == "--write-default") return WriteDefaultList(args[1], out, err);
  return UsageError(err, "protocols");
}

}  // namespace qvr
