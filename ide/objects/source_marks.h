// Marks in an editor at the places of a compile's errors and warnings: the
// word at the place underlined, the line tinted.
#pragma once

#include "ide/objects/object_compile.h"

#include <vector>

namespace orvex::owl {
class TextControl;
}

namespace orvex::ide::objects {

/// Replaces the editor's marks with one per diagnostic that has a line: a
/// red (error) or orange (warning) wavy underline and the line tinted. The
/// underline is under the word at the column, or under the word just before
/// it when the column is the blank or the end behind a word (where the
/// compiler's caret stands after a word it refused); one character at least.
/// An empty list clears them.
void markDiagnostics(owl::TextControl& editor, const std::vector<SourceDiagnostic>& diagnostics);

/// Puts the caret at the place of the diagnostic.
void moveCaretTo(owl::TextControl& editor, const SourceDiagnostic& diagnostic);

}  // namespace orvex::ide::objects
