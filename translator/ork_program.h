// The ork program short of printing: its command line, its files and its
// messages, so that a run can be checked with a fixed date.
#pragma once

#include "generator_state.h"

#include <iosfwd>
#include <span>
#include <string>

namespace orvex::translator {

/// What ork decided from its parameters before any file is opened.
struct OrkSettings {
    Flavour flavour = Flavour::Dos;
    /// --strict: a warning about the program keeps it from being written.
    bool strict = false;
    std::string inputName;
    /// "OrPas.pas" unless a second file name is given.
    std::string outputName;
};

/// The end of a run: the console text, lines ended with "\n", the exit code,
/// and for standard error the warnings given while reading (lines cut at 255
/// characters) and the reports that point into the script (an error's place,
/// warnings about the program written), none of which changes the console text.
struct OrkRun {
    std::string console;
    int exitCode = 0;
    std::string warnings;
    /// Shown after the console text, where the user looks once ork has ended.
    std::string places;
};

/// The usage text, ten lines.
std::string orkUsageText();

/// Translates one script file as the parameters (without the program name)
/// say: reads the script, writes the program and reports what happened.
/// Besides the options of the convention, "--strict" on the command line
/// turns the warnings about the program into an error.
OrkRun runOrk(std::span<const std::string> parameters, const CalendarDate& date);

/// Prints the run's warnings on errors, its console text on console and then
/// its places on errors, and says what to end with: the run's exit
/// code, or, when the console cannot be written and the run succeeded,
/// kOrkExitCannotWrite with a line on errors, since nobody has seen the report.
int printRun(const OrkRun& run, std::ostream& console, std::ostream& errors);

}  // namespace orvex::translator
