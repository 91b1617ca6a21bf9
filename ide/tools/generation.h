// Generate Dos and Generate Windows: the editor's script, as it stands, turned
// into the Pascal program "OrProg.pas" with the outcome the IDE shows.
#pragma once

#include "translator/generator_state.h"

#include <filesystem>
#include <string>

namespace orvex::ide {

/// The file every generation writes, relative to the IDE's current folder.
inline constexpr const char* kGeneratedProgramName = "OrProg.pas";
/// The script name an editor without a file hands the generator.
inline constexpr const char* kUnnamedScriptName = "Untitled";

struct GenerationRequest {
    /// The editor's script as it is now, saved or not, in the bytes the file
    /// would hold. It is read as ork reads a script file (a CR alone ends a
    /// line, character 26 ends the script), so the two write the same program.
    std::string text;
    /// The editor's file name; empty for an unnamed editor.
    std::string scriptName;
    translator::Flavour flavour = translator::Flavour::Dos;
    /// Where "OrProg.pas" goes: the IDE's current folder.
    std::filesystem::path folder;
    translator::CalendarDate date;
};

/// What the IDE shows after a generation: a message box, and on success the
/// status line text. A failed generation leaves any earlier program in place.
struct GenerationOutcome {
    bool succeeded = false;
    std::string boxCaption;
    std::string boxText;
    /// Empty after a failure: no status text follows it.
    std::string statusText;
    /// The script line the generator stopped at (from 1); 0 when the script
    /// was not at fault.
    int line = 0;
    /// The reading position in that line (from 1), and the generator's own
    /// message, as the editor marks the place.
    int column = 0;
    std::string message;
};

/// Writes the program through a temporary file in the folder and renames it
/// over "OrProg.pas" only once it is complete.
GenerationOutcome generateProgramFile(const GenerationRequest& request);

}  // namespace orvex::ide
