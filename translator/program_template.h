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
/// than 63 characters is written whole and makes the line longer. A "*)" or
/// "(*" in the text gets a blank inside, so the text cannot end the comment.
void writeBoxLine(std::ostream& out, std::string_view text);

/// The script name after its last directory separator ("\" or "/"), cut
/// before the first "."; case kept. A drive colon is not a separator.
std::string baseName(std::string_view inputName);

/// Every line from the first of the file to the one that opens the body.
/// Where the base name reaches the program, every character other than
/// letters, digits, "_" and ":" is written as "_", so a file name cannot add
/// Pascal text of its own.
void writeProgramHead(const GeneratorState& state, std::ostream& out);

/// Every line after the body up to "end."; the DOS flavour starts its first
/// two lines with the indent the body left.
void writeProgramTail(const GeneratorState& state, std::ostream& out);

}  // namespace orvex::translator
