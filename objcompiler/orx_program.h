// One run of orx: command line, banner, both passes, the chosen generator.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace orvex::objc {

/// Compiles the source the parameters name into object files in the current
/// directory, writing every message to console and the warnings about lines
/// cut at 255 characters to warnings. Returns the exit code.
int runOrx(std::span<const std::string> parameters, std::ostream& console, std::ostream& warnings);

}  // namespace orvex::objc
