#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "platform/options.h"

namespace qvr {

class Frontend;

/// Takes over the user's terminal for a program that draws; nullptr with `error` set when it
/// cannot. Programs that never draw pass none and always run headless.
using TerminalOpener = std::unique_ptr<Frontend> (*)(bool mono, std::string& error);

/// Sets up a machine from the options (drives, display, keys), runs `body` on it and ends every
/// path the same way: the screen files written, the terminal restored, a run-time error
/// report or "key script ended" on standard error. Returns the exit code: body's result,
/// the code of a ProgramExit, the number of a RunError, 250 for a run-out key script, 2 when
/// the options cannot be honoured.
int RunOnMachine(const Options& options, const std::function<int(Machine&)>& body,
                 TerminalOpener open_terminal = nullptr);

/// Writes the page as text and/or raw bytes to the files the options name (suffix such as
/// ".1" for shots).
void WriteScreenFiles(const Options& options, const TextPage& page, const std::string& suffix);

}  // namespace qvr
