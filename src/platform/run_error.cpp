/*
 * Builds the report line of a RunError and throws one for a failed DOS call.
 */
#include "platform/run_error.h"

#include <cstdio>
#include <string_view>

namespace qvr {

std::string RunError::ReportLine() const {
  std::string_view file = where.file;
  auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  uint16_t segment = 0;
  // Dropping the directory before hashing keeps the segment the same for every build directory;
  // the hash wraps at 16 bits: "ab" gives 97*31+98 = 3105 = 0C21h.
  for (char c : file) segment = static_cast<uint16_t>(segment * 31 + static_cast<unsigned char>(c));
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %d at %04X:%04X.", code, segment,
                static_cast<unsigned>(where.line) & 0xFFFF);
  return line;
}

void CheckIo(int error, SourceLocation loc) {
  if (error != 0) throw RunError(error, loc, RunErrorSource::kDosCall);
}

}  // namespace qvr
