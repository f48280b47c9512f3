#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr {

/// What the demo package's QVRHST.EXE runs in place of the real main program: a report of
/// the settings its own file carries (default paths, path table), of its arguments and of the
/// directory it runs in. kToolFailed when the file holds no settings block of the main
/// program, kToolRefused for bad usage or a file that cannot be read.
int StandInReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// `qvrtool stand-in FILE [ARG...]`: the report, then, when standard input is a terminal, a
/// wait for any key, as a program started for its set-up would wait before it returns.
int StandInCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvr
