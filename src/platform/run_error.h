#pragma once
#include <cstdint>
#include <string>

#include "platform/dos_errors.h"

namespace qvr {

/// Where in the source a run-time error was raised: the file and line of the call whose
/// default argument `Current()` is. std::source_location would do, but clang 14 over
/// libstdc++ 12 (the fuzz build) lacks it; both compilers know these two built-ins.
struct SourceLocation {
  const char* file = "";
  unsigned line = 0;
  static constexpr SourceLocation Current(const char* file_name = __builtin_FILE(),
                                          unsigned line_number = __builtin_LINE()) {
    return {file_name, line_number};
  }
};

/// Where a run-time error's number comes from: the result of a DOS call, checked by CheckIo
/// (the DOS layer noted which file failed and why), or a finding of the run time's own (a
/// record read short, the printer).
enum class RunErrorSource : uint8_t { kRunTime, kDosCall };

/// The run-time error report: an unchecked file operation that failed. `main` catches it,
/// shuts the screen down, writes the report line and exits with the error number.
struct RunError {
  int code;
  SourceLocation where;
  RunErrorSource source;
  explicit RunError(int error_code, SourceLocation loc = SourceLocation::Current(),
                    RunErrorSource from = RunErrorSource::kRunTime)
      : code(error_code), where(loc), source(from) {}
  /// "Runtime error N at SSSS:OOOO." The location is made from the source file and line, so
  /// that the same fault reports the same place.
  std::string ReportLine() const;
};

/// Throws a RunError when `error` is not 0: the run time's check after a DOS call.
void CheckIo(int error, SourceLocation loc = SourceLocation::Current());

/// The program ends now with this exit code (a halting error screen, a fatal error): unwinds
/// to `main`, which writes the screen files and returns the code.
struct ProgramExit {
  int code;
  /// Why, for standard error once the terminal is restored; empty when the screen says it all.
  std::string message = {};
};

}  // namespace qvr
