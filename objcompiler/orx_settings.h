// The settings of one orx run, taken from its command line and option files.
#pragma once

#include "object_parser.h"

#include <string>

namespace orvex::objc {

enum class Switch { Off, On };

/// Output kinds the options can choose; each has a generator or none.
inline constexpr const char* kOutputObject = "OBJECT";
inline constexpr const char* kOutputSourcePascal = "SRCPASCAL";

struct OrxSettings {
    Echo echo = Echo::Off;
    std::string outputKind = kOutputObject;
    std::string temporaryFileName = "procout.orx";
    // Accepted and kept for the command line's sake; the compiler issues no
    // warnings and has no silent, GD or MS behaviour.
    Switch displayWarnings = Switch::On;
    Switch silentOutput = Switch::Off;
    Switch gdSwitch = Switch::Off;
    Switch msSwitch = Switch::Off;
    /// One more empty line at the very end of a successful run.
    Switch olSwitch = Switch::Off;
    /// With ".3dd" appended when the name holds no ".".
    std::string inputName;
    /// Holds no "."; not used otherwise.
    std::string outputName;
};

}  // namespace orvex::objc
