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
/// The exit code of a run that wanted a key when its key script had none left.
inline constexpr int kKeysRanOutExit = 250;

using TerminalOpener = std::unique_ptr<Frontend> (*)(bool mono, std::string& error);

/// Sets up a machine from the options (drives, display, keys), runs `body` on it and ends every
/// path the same way: the screen files written, the terminal restored, then one line on
/// standard error where there is something to say (a run-time error report, the reason of a
/// fatal error, "key script ended"). Returns the exit code: body's result, the code of a
/// ProgramExit, the number of a RunError (203 when the heap runs out, also while setting up),
/// kKeysRanOutExit when a key is wanted and there is none, 2 when the options cannot be
/// honoured.
int RunOnMachine(const Options& options, const std::function<int(Machine&)>& body,
                 TerminalOpener open_terminal = nullptr);

/// Writes the page as text and/or raw bytes to the files the options name (suffix such as
/// ".1" for shots).
void WriteScreenFiles(const Options& options, const TextPage& page, const std::string& suffix);

}  // namespace qvr
