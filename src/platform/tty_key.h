#pragma once

namespace qvr {

/// Waits for one key on the terminal `fd` in raw mode (no echo; Ctrl-C is a key like any
/// other, so the terminal cannot be left raw by it) and puts the terminal back as it was.
/// The rest of a key that sends several bytes (an arrow's escape sequence) goes with it.
/// Returns false at once when `fd` is no terminal.
bool WaitForTerminalKey(int fd);

}  // namespace qvr
