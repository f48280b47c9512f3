#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qvr {

/// How many characters of outside input a message shows before it cuts the rest to "...".
inline constexpr size_t kQuoteMaxChars = 60;

/// Outside input (a key name, an option, a file or member name) as a message may show it on
/// one line of the user's terminal: control bytes and bytes above 7Eh as `\xNN`, and cut
/// with "..." past kQuoteMaxChars characters. The caller adds its own quote marks.
std::string QuoteInput(std::string_view text);

}  // namespace qvr
