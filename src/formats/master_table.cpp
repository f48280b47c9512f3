/*
 * Converts the master file's 26-byte directory records to and from MemberEntry values and checks
 * decoded entries: MemberNameProblem checks the name and MemberDataInside checks the data range.
 * The name bytes lead the record, then little-endian 32-bit numbers at offsets 13, 17 and 21, then
 * the count byte at 25.
 */
#include "formats/master_table.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace qvr {

MemberEntry DecodeMemberEntry(const MemberRecord& record) {
  MemberEntry entry;
  std::copy_n(record.begin(), entry.Name.bytes.size(), entry.Name.bytes.begin());
  // Read unsigned and cast, so a stored FE FF FF FF gives -2; MemberDataInside rejects such
  // negative values.
  entry.Size = static_cast<int32_t>(GetLe32(&record[13]));
  entry.Offset = static_cast<int32_t>(GetLe32(&record[17]));
  entry.Time = GetLe32(&record[21]);
  entry.Count = record[25];
  return entry;
}

std::vector<MemberEntry> DecodeDirectory(std::string_view head, int count) {
  std::vector<MemberEntry> entries;
  for (int k = 0; k < count; ++k) {
    MemberRecord record;
    // No bounds check here: `head` must hold at least count times 26 bytes.
    std::copy_n(head.begin() + k * kMemberEntrySize, kMemberEntrySize, record.begin());
    entries.push_back(DecodeMemberEntry(record));
  }
  return entries;
}

MemberRecord EncodeMemberEntry(const MemberEntry& entry) {
  MemberRecord record{};
  std::copy(entry.Name.bytes.begin(), entry.Name.bytes.end(), record.begin());
  PutLe32(&record[13], static_cast<uint32_t>(entry.Size));
  PutLe32(&record[17], static_cast<uint32_t>(entry.Offset));
  PutLe32(&record[21], entry.Time);
  record[25] = entry.Count;
  return record;
}

std::string MemberNameProblem(const std::string& name) {
  // DOS takes a slash for a backslash in paths, so both separate steps here.
  if (name.find(':') != std::string::npos) return "names a drive";
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return "starts at the root";
  size_t start = 0;
  // The name is split at each separator, and a step fails only when it is exactly "..": "SUPP/.."
  // fails on its last step, while "A..B" passes.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return "climbs out with \"..\"";
    start = end + 1;
  }
  return "";
}

// The offset is widened to 64 bits before the size is added, so offset INT32_MAX plus size 1
// cannot overflow.
bool MemberDataInside(const MemberEntry& entry, int64_t file_size) {
  // An empty member reads nothing, so where its offset points cannot run past the end.
  return entry.Size >= 0 && entry.Offset >= 0 &&
         (entry.Size == 0 || static_cast<int64_t>(entry.Offset) + entry.Size <= file_size);
}

}  // namespace qvr
