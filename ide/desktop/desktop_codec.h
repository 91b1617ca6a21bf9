// The desktop file's bytes: turning a Desktop into them and back.
//
// Layout, all numbers little-endian, 16-bit unless said otherwise:
//
//   signature       24 bytes, kDesktopSignature
//   n               number of window records that follow
//   n records       the frame's stored children in child order
//   toolbar ref     position of the toolbar among the records, from 1; 0 for none
//   editor count    signed
//
// A window record is its kind code and then its stored form. Every stored
// form starts with the common part:
//
//   creation order  1, 2, ... for editors by stacking order, else 0
//   child count     then that many window records of the same structure
//   window part     x, y, width, height, show state (see WindowPart)
//
// An editor (1000) adds the position of its edit control in its child list
// (from 1; the control is a child of kind 67 with a zeroed window part,
// because it always fills its editor) and the file name as a counted text.
// A toolbar (12301) adds its orientation (1, 2 or 4), its name form (1: a
// counted text follows, 0: a resource number follows) and one byte per
// button of its description, 1 enabled and 0 disabled. A counted text is a
// length followed by that many bytes, no terminating zero.
//
// The frame's list holds only the toolbar and editors; children of an
// editor may be plain windows (53) and edit controls (67). Anything else,
// and any byte left over after the editor count, is damage.
#pragma once

#include "ide/desktop/desktop_model.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvex::ide {

/// The whole file for a desktop, or nothing when it cannot be stored: a
/// text longer than 65,535 bytes, more windows than the 16-bit count holds,
/// or a toolbar reference that does not name the toolbar's place (0 exactly
/// when there is no toolbar, else 1 to the number of windows).
std::optional<std::vector<std::uint8_t>> encodeDesktop(const Desktop& desktop);

/// Checks the first 24 bytes: CannotOpen when there are fewer, Invalid when
/// the signature differs, else Ok.
DesktopStatus checkSignature(std::span<const std::uint8_t> head);

/// Reads everything after the signature. Every count and length is checked
/// against what is left before anything is allocated or read; a toolbar is
/// rebuilt only from one of `descriptions`. Any damage is ReadError.
/// `out` changes only on Ok.
DesktopStatus decodeDesktopBody(std::span<const std::uint8_t> body, std::span<const ToolbarDescription> descriptions,
                                Desktop& out);

/// The signature check followed by the body.
DesktopStatus decodeDesktop(std::span<const std::uint8_t> file, std::span<const ToolbarDescription> descriptions,
                            Desktop& out);

}  // namespace orvex::ide
