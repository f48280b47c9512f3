#pragma once
#include <cstdint>
#include <vector>

namespace qvr {

/// Which program file a stand-in replaces.
enum class StandInKind { kMainProgram, kTransferDriver };

/// The bytes of a stand-in for QVRHST.EXE or QVRFER.COM, for trying the installer without
/// the real programs: a short note, zero filler up to the search window, and inside the
/// window the "-->" marker with a block of default settings behind it. The stand-in runs
/// nothing; it only carries the block that the installer reads and rewrites.
std::vector<uint8_t> MakeStandInProgram(StandInKind kind);

}  // namespace qvr
