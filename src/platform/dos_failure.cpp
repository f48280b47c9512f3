/*
 * Keeps, in the state's failure record, which file the last DOS call failed on and why, and words
 * it for the user. ForgetFailure clears the record as a call starts; Refuse notes a refusal by
 * DOS's own rules, and HostResult notes a host errno mapped to a DOS error. None of them writes
 * while an exception unwinds, so cleanup done during unwinding keeps the failure that caused it.
 */
#include "platform/dos_failure.h"

#include <cstring>
#include <exception>

#include "platform/dos_state.h"
#include "platform/quote.h"

namespace qvr {

namespace {

struct ErrorMeaning {
  int error;
  const char* text;
};

// The numbers that the file operations refuse with by DOS's own rules, in DOS's words.
constexpr ErrorMeaning kErrorMeanings[] = {
    {kFileNotFound, "file not found"},
    {kPathNotFound, "path not found"},
    {kTooManyOpenFiles, "too many open files"},
    {kAccessDenied, "access denied"},
    {kInvalidHandle, "invalid handle"},
    {kRemoveCurrentDir, "attempt to remove the current directory"},
    {kNotSameDevice, "not same device"},
};

bool Unwinding() { return std::uncaught_exceptions() > 0; }

}  // namespace

std::string DosFailure::Reason() const {
  if (host_errno != 0) return std::strerror(host_errno);
  for (const ErrorMeaning& meaning : kErrorMeanings)
    if (meaning.error == error) return meaning.text;
  // Numbers outside the table, such as 99, read "DOS error 99".
  return "DOS error " + std::to_string(error);
}

std::string DosFailure::Text() const { return QuoteInput(path) + ": " + Reason(); }

void ForgetFailure(const DosState& state) {
  if (!Unwinding()) state.failure = DosFailure{};
}

int Refuse(const DosState& state, const std::string& path, int error) {
  if (!Unwinding()) state.failure = DosFailure{error, path, 0};
  return error;
}

int HostResult(const DosState& state, const std::string& path, int host_errno,
               bool parent_missing) {
  // Errno 0 leaves the record as ForgetFailure left it.
  if (host_errno == 0) return kDosOk;
  int error = DosErrorFromErrno(host_errno, parent_missing);
  if (!Unwinding()) state.failure = DosFailure{error, path, host_errno};
  return error;
}

}  // namespace qvr
