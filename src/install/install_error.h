#pragma once
#include <cstdint>
#include <string>

#include "app/app.h"

namespace qvr {

/// Why the install error screen is shown; the number appears on it in brackets.
enum InstallErrorCode : uint8_t {
  kCopyNotCreated = 1,
  kMasterNotOpened = 2,
  kTooManyMembers = 3,
  kMemberNotCreated = 4,
  kMasterNotFound = 5,
  kMemberNameOutside = 6,
  kMasterDamaged = 7,
  kNoCurrentDir = 99,
};

/// Whether the installation goes on after the install error screen or the program ends.
enum InstallErrorEnd : uint8_t { kGoOn, kHalt };

/// The install error screen: "Sorry, " with the text of `kind` (2 a general fault, 3 the
/// missing master file) and the code. With kHalt the saved work screen comes back at once and
/// the program ends with exit code 1; as that leaves nothing of the message to read, the line
/// "Install error CODE: REASON" goes to standard error once the terminal is restored, `reason`
/// saying what failed and why. With kGoOn it pauses so that the message can be read.
void ShowInstallError(App& app, uint8_t kind, uint8_t code, InstallErrorEnd end,
                      const std::string& reason = "");

}  // namespace qvr
