#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

/// Which program file a stand-in replaces.
enum class StandInKind { kMainProgram, kTransferDriver };

/// The bytes of a stand-in for QVRHST.EXE or QVRFER.COM, for trying the installer without
/// the real programs: a short note, zero filler up to the search window, and inside the
/// window the "-->" marker with a block of default settings behind it. `launcher`, when
/// given, comes before the note: lines that make the file a shell script, which must end the
/// script (with exec or exit) so that the shell never reads the bytes behind them. Without
/// one the stand-in runs nothing; either way it carries the block that the installer reads
/// and rewrites where the installer looks for it.
std::vector<uint8_t> MakeStandInProgram(StandInKind kind, const std::string& launcher = "");

/// Whether `head`, the first bytes of a program file, shows it to be a stand-in of that
/// kind: its note lies there, behind any launcher. Reading the file up to its search window
/// is always enough.
bool IsStandInProgram(StandInKind kind, std::string_view head);

}  // namespace qvr
