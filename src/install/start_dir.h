#pragma once
#include <string>

#include "platform/dos.h"

namespace qvr {

/// The current drive and directory with a trailing backslash ("C:\" or "C:\COMM\") in `s`;
/// returns 0, or 1 with `s` empty when DOS cannot name it.
int ReadStartDir(const Dos& dos, std::string& s);

}  // namespace qvr
