// Where the parts of the IDE that live in their own libraries join the frame:
// the toolbar, status line, palette, dialogs and generation (ide/tools) and
// the desktop file (ide/desktop) each define one install function, called
// once the frame is made when their library is part of the build.
#pragma once

namespace orvex::ide {

class OrmiFrame;

/// Defined in ide/tools.
void installTools(OrmiFrame& frame);
/// Defined in ide/desktop.
void installDesktop(OrmiFrame& frame);
/// Calls the install functions of the libraries that are built.
void installExtensions(OrmiFrame& frame);

}  // namespace orvex::ide
