// The fixed parts of a generated Pascal program: the boxed header, the
// declarations and routines before the body, and the lines after it.
#pragma once

#include "generator_state.h"

#include <ostream>
#include <string>
#include <string_view>

namespace orvex::translator {

/// Every generated line ends with carriage return and line feed.
inline constexpr std::string_view kLineEnd = "\r\n";

/// Writes text and the line end.
void writeLine(std::ostream& out, std::string_view text);

/// "(" + 67 asterisks + ")".
void writeFrameLine(std::ostream& out);

/// "(* " + text + " *)", padded with blanks to 69 characters; a text of more
/// than 63 characters is written whole and makes the line longer.
void writeBoxLine(std::ostream& out, std::string_view text);

/// The script name after its last directory separator ("\" or "/"), cut
/// before the first "."; case kept. A drive colon is not a separator.
std::string baseName(std::string_view inputName);

/// Every line from the first of the file to the one that opens the body.
void writeProgramHead(const GeneratorState& state, std::ostream& out);

/// Every line after the body up to "end."; the DOS flavour starts its first
/// two lines with the indent the body left.
void writeProgramTail(const GeneratorState& state, std::ostream& out);

}  // namespace orvex::translator
