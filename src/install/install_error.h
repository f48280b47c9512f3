#pragma once
#include <cstdint>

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

/// The install error screen: "Sorry, " with the text of `kind` (2 a general fault, 3 the
/// missing master file) and the code. With `halt` the saved work screen comes back and the
/// program ends with exit code 1; otherwise it pauses so that the message can be read.
void ShowInstallError(App& app, uint8_t kind, uint8_t code, bool halt);

}  // namespace qvr
