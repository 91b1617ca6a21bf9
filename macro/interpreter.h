// The script interpreter: runs a script from its first line to its last,
// calling the object library for object commands and the host for the rest.
#pragma once

#include "macro/evaluator.h"
#include "macro/script_host.h"

namespace orvex::macro {

/// Runs the whole script the host holds, with fresh slots, loops and
/// variables, and returns how the run ended (after the host's endOfRun).
/// The host's viewport and colour keep what the script left. Runs with
/// hosts of their own, each with a viewport of its own, may go on at once on
/// different threads.
RunOutcome runScript(ScriptHost& host);

}  // namespace orvex::macro
