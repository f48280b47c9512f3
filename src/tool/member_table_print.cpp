#include "tool/member_table_print.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/cp437.h"
#include "platform/dos_time.h"

namespace qvr {

namespace {

constexpr size_t kNameColumn = 12;  // the characters of a member's Name field

std::string DateTimeText(uint32_t stamp) {
  DosDateTime t = UnpackDosTime(stamp);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d  %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

}  // namespace

std::string MemberCountText(size_t count) {
  return std::to_string(count) + (count == 1 ? " member" : " members");
}

void PrintMemberTable(std::ostream& out, const std::vector<MemberEntry>& entries) {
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
    // Code page 437 shows every byte as a glyph, so a name cannot act on the terminal.
    out << index << Cp437StringToUtf8(name) << std::string(kNameColumn - name.size(), ' ')
        << numbers << DateTimeText(e.Time) << "\n";
  }
}

}  // namespace qvr
