#pragma once
#include <string>

#include "platform/dos_errors.h"

namespace qvr {

/// What stands behind the DOS error number of a failed file operation: the file it was about
/// and, where the host refused, the host's errno. The error number alone tells a user that
/// something went wrong; this tells which file and why.
struct DosFailure {
  int error = kDosOk;  ///< the DOS error number the operation returned; kDosOk: it succeeded
  std::string path;    ///< the DOS path as the program named it (for a handle: as opened)
  int host_errno = 0;  ///< why the host refused; 0 when DOS itself refused

  /// The host's reason ("Text file busy") or, when DOS refused by its own rules, the
  /// meaning of the error number ("file not found").
  std::string Reason() const;
  /// The file and the reason on one line, the path as outside input is shown:
  /// "QVRINST.EXE: Text file busy".
  std::string Text() const;
};

}  // namespace qvr
