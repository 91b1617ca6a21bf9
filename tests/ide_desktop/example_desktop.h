// The desktop most tests start from: the toolbar on the left edge and two
// editors, the second one maximised, and where its fields lie in the file.
#pragma once

#include "ide/desktop/desktop_model.h"

#include <cstddef>

namespace orvex::ide::test {

inline Desktop exampleDesktop()
{
    Desktop desktop;
    desktop.toolbar = ToolbarState{{-1, -1, 33, 400, ShowState::Normal},
                                   ToolbarOrientation::LeftVertical,
                                   std::string("Toolbar_1"),
                                   {true, true, true, true, false, true, true}};
    desktop.editors = {
        {{10, 20, 300, 200, ShowState::Normal}, 1, "first.m3d"},
        {{40, 50, 320, 240, ShowState::Maximised}, 2, "second.m3d"},
    };
    desktop.toolbarReference = 1;
    desktop.editorCount = 2;
    return desktop;
}

// Offsets in the example's file. A record's common part is its creation
// order, child count, child records and 5 words of window part.
namespace offset {
constexpr std::size_t listCount = 24;
constexpr std::size_t toolbar = 26;
constexpr std::size_t toolbarChildCount = toolbar + 4;
constexpr std::size_t toolbarWidth = toolbar + 6 + 4;
constexpr std::size_t toolbarShow = toolbar + 6 + 8;
constexpr std::size_t orientation = toolbar + 2 + 14;
constexpr std::size_t nameForm = orientation + 2;
constexpr std::size_t nameLength = nameForm + 2;
constexpr std::size_t buttons = nameLength + 2 + 9;
constexpr std::size_t editor1 = buttons + 7;
constexpr std::size_t editor1ChildCount = editor1 + 4;
constexpr std::size_t editControlKind = editor1 + 6;
constexpr std::size_t editor1Height = editControlKind + 16 + 6;
constexpr std::size_t editor1Show = editControlKind + 16 + 8;
constexpr std::size_t editPosition = editControlKind + 16 + 10;
constexpr std::size_t fileNameLength = editPosition + 2;
constexpr std::size_t editor2 = fileNameLength + 2 + 9;
constexpr std::size_t toolbarReference = editor2 + 2 + 2 + 2 + 16 + 10 + 2 + 2 + 10;
constexpr std::size_t editorCount = toolbarReference + 2;
constexpr std::size_t fileSize = editorCount + 2;
}  // namespace offset

}  // namespace orvex::ide::test
