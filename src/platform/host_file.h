#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace qvr {

/// Reads a whole machine file (a key script, a file to inspect or pack). False with `why` set
/// (e.g. "not a regular file", or the system's reason) when it is not a readable regular
/// file, or when it has more than `max_bytes` (then nothing beyond that is read).
bool ReadHostFile(const std::string& path, std::string& bytes, std::string& why,
                  size_t max_bytes = SIZE_MAX);

}  // namespace qvr
