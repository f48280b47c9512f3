#pragma once
#include <cstdint>
#include <source_location>
#include <string>

#include "platform/dos_errors.h"

namespace qvr {

/// The run-time error report: an unchecked file operation that failed. `main` catches it,
/// shuts the screen down, writes the report line and exits with the error number.
struct RunError {
  int code;
  std::source_location where;
  explicit RunError(int error_code, std::source_location loc = std::source_location::current())
      : code(error_code), where(loc) {}
  /// "Runtime error N at SSSS:OOOO." The location is made from the source file and line, so
  /// that the same fault reports the same place.
  std::string ReportLine() const;
};

/// Throws a RunError when `error` is not 0: the run time's check after a file operation.
void CheckIo(int error, std::source_location loc = std::source_location::current());

/// The program ends now with this exit code (a halting error screen, a fatal error): unwinds
/// to `main`, which writes the screen files and returns the code.
struct ProgramExit {
  int code;
  /// Why, for standard error once the terminal is restored; empty when the screen says it all.
  std::string message = {};
};

}  // namespace qvr
