// The script interpreter: runs a script from its first line to its last,
// calling the object library for object commands and the host for the rest.
#pragma once

#include "macro/evaluator.h"
#include "macro/script_host.h"

namespace orvex::macro {

class CompiledScript;

/// Runs the whole script the host holds, with fresh slots, loops and
/// variables, and returns how the run ended (after the host's endOfRun).
/// The host's viewport and colour keep what the script left. Runs with
/// hosts of their own, each with a viewport of its own, may go on at once on
/// different threads.
///
/// Each line is compiled the first time the run reaches it; the lines are
/// still fetched from the host whenever the text reader would fetch them,
/// and a line whose text has changed is compiled again.
RunOutcome runScript(ScriptHost& host);

/// The same, keeping the compiled lines in `compiled` for the next run of
/// the same script. One CompiledScript serves one run at a time.
RunOutcome runScript(ScriptHost& host, CompiledScript& compiled);

/// The same run read from the text character by character, every time a
/// line is passed: what the compiled runs must do, call for call.
RunOutcome runScriptByText(ScriptHost& host);

}  // namespace orvex::macro
