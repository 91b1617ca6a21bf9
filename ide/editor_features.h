// Conveniences of the script editors that users of today's editors expect.
// Each can be switched off here on its own.
#pragma once

namespace orvex::ide {

struct EditorFeatures {
    bool highlightScript = true;     // command letters and numbers in colour
    bool lineNumbers = true;         // a margin of line numbers
    bool markUnsavedChanges = true;  // "*" in the window title while the text is changed
};

inline constexpr EditorFeatures kEditorFeatures{};

}  // namespace orvex::ide
