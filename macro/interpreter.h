// The script interpreter: runs a script from its first line to its last,
// calling the object library for object commands and the host for the rest.
#pragma once

#include "macro/evaluator.h"
#include "macro/script_host.h"

namespace orvex::macro {

/// Runs the whole script the host holds, with fresh slots, loops and
/// variables, and returns how the run ended (after the host's endOfRun).
/// The projection setting and the host's colour keep what the script left.
RunOutcome runScript(ScriptHost& host);

}  // namespace orvex::macro
