#pragma once
// Test helper: the exit code a step of the program ends it with, without ending the test.
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "platform/run_on_machine.h"

namespace qvr {

/// The exit code `step` ends the program with, as the runner gives it: a ProgramExit's code,
/// a run-time error's number, kKeysRanOutExit when its key script ran out; `returned` when
/// the step returns.
template <class Step>
int ExitCodeOf(Step step, int returned = -1) {
  try {
    step();
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const RunError& error) {
    return error.code;
  } catch (const KeyScriptEnded&) {
    return kKeysRanOutExit;
  }
  return returned;
}

}  // namespace qvr
