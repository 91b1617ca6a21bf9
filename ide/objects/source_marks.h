// Marks in an editor at the places of a compile's errors and warnings: the
// word at the place underlined, the line tinted.
#pragma once

#include "ide/objects/object_compile.h"

#include <vector>

class QPlainTextEdit;

namespace orvex::ide::objects {

/// Replaces the editor's marks with one per diagnostic that has a line: a
/// red (error) or orange (warning) wavy underline under the word from the
/// column on (one character at least, inside the line) and the line tinted.
/// An empty list clears them.
void markDiagnostics(QPlainTextEdit& editor, const std::vector<SourceDiagnostic>& diagnostics);

/// Puts the caret at the place of the diagnostic.
void moveCaretTo(QPlainTextEdit& editor, const SourceDiagnostic& diagnostic);

}  // namespace orvex::ide::objects
