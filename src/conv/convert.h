#pragma once
#include <cstdint>
#include <iosfwd>

#include "formats/phone_directory.h"
#include "platform/options.h"

namespace qvr {

class Console;
class Dos;

/// Where the converter's messages go: standard output, and the console in attribute 07h,
/// where DOS showed them, so that the screen files hold them too.
struct ConvertOutput {
  std::ostream& out;
  Console& console;
};

/// Writes the error message for `code` (1 cannot open the old directory, 2 cannot create
/// the new one, 3 the old one is damaged) and ends the program with that code as exit code
/// (throws ProgramExit).
[[noreturn]] void ReportError(ConvertOutput& output, int code);

/// The whole converter: SUPP\QVR.P of drive C into SUPP\QVRHST.FON, the names looked up as
/// DOS does, messages to `out` and the console. Returns on success; ends through
/// ReportError or a RunError otherwise (101 when `out` could not take the messages). An
/// existing SUPP\QVRHST.FON is replaced only once the new one is complete.
void ConvertDirectory(Dos& dos, ConvertOutput& output);

/// Runs the converter as the program does: headless, drive C the current directory, the
/// screen files the options name written at the end on every path, a run-time error report
/// on standard error. Returns the exit code.
int RunConvertDirectory(const Options& options, std::ostream& out);

}  // namespace qvr
