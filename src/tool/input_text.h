#pragma once
#include <string>
#include <string_view>

namespace qvr {

/// Outside input (a file name, a member name, an argument) as a message may quote it:
/// control bytes, 7Fh and bytes from 80h up as \xNN, so that nothing reaches the terminal
/// as a command or a broken line, and cut with "..." past 60 characters.
std::string InputText(std::string_view text);

}  // namespace qvr
