// The state the desktop file keeps: the toolbar, the editor windows and the
// editor count, with the fixed values of the file's framing and its reports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvex::ide {

/// The file's name; it is relative, so the file lies in the IDE's current folder.
inline constexpr std::string_view kDesktopFileName = "OrmiMDI.DSK";

/// "OrmiMDI. Desktop file", the end-of-file mark 0x1A and two zero bytes.
/// A reader compares it as a zero-terminated text: bytes 1 to 22 and the
/// terminating zero in byte 23 count, byte 24 is padding and is not compared.
inline constexpr std::array<std::uint8_t, 24> kDesktopSignature = {
    'O', 'r', 'm', 'i', 'M', 'D', 'I', '.', ' ', 'D',  'e',  's',
    'k', 't', 'o', 'p', ' ', 'f', 'i', 'l', 'e', 0x1A, 0x00, 0x00,
};

/// Kind codes that precede every stored window.
enum class WindowKind : std::uint16_t {
    PlainWindow = 53,
    EditControl = 67,
    Editor = 1000,
    Toolbar = 12301,
};

/// How a window was shown at saving.
enum class ShowState : std::uint16_t {
    Normal = 0,
    Minimised = 1,
    Maximised = 2,
};

/// The part every stored window has. The rectangle is the normal-state
/// place, in pixels relative to the parent's client area, also when the
/// window is minimised or maximised, so that restoring it from either state
/// brings it back where it was.
///
/// Encoding, after the creation order and the child list that the framing
/// puts first (all little-endian):
///   x, y, width, height   4 x 16-bit signed; width and height are never negative
///   show state            16-bit: 0 normal, 1 minimised, 2 maximised
struct WindowPart {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    ShowState show = ShowState::Normal;

    friend bool operator==(const WindowPart&, const WindowPart&) = default;
};

/// Toolbar orientation codes as the toolbar and the file know them.
enum class ToolbarOrientation : std::uint16_t {
    Horizontal = 1,
    LeftVertical = 2,
    RightVertical = 4,
};

/// Menu items of the three placements: 810 horizontal, 811 right, 812 left.
int placementItem(ToolbarOrientation orientation);

/// The toolbar's description is named by a text (name form 1) or by a
/// resource number (name form 0).
using ToolbarName = std::variant<std::string, std::uint16_t>;

/// Whether two names denote the same description; texts match without
/// regard to the case of ASCII letters, as resource names do.
bool sameToolbarName(const ToolbarName& a, const ToolbarName& b);

/// A toolbar description the reader can rebuild a toolbar from: its name and
/// how many of its entries are buttons (gaps store nothing).
struct ToolbarDescription {
    ToolbarName name;
    std::uint16_t buttonCount = 0;
};

/// The IDE's `Toolbar_1`: ten entries of which seven are buttons.
ToolbarDescription ideToolbarDescription();

struct ToolbarState {
    WindowPart window;
    ToolbarOrientation orientation = ToolbarOrientation::Horizontal;
    ToolbarName name = std::string("Toolbar_1");
    /// One flag per button, in the order of the description; gaps have none.
    std::vector<bool> buttonEnabled;

    friend bool operator==(const ToolbarState&, const ToolbarState&) = default;
};

struct EditorState {
    WindowPart window;
    /// 1, 2, ... by stacking order, the bottom window first; a restore
    /// creates the editors in this order so the last one ends on top.
    std::uint16_t creationOrder = 0;
    /// Empty for an unnamed editor. The script's text is not kept: a
    /// restored editor reads its file again.
    std::string fileName;

    friend bool operator==(const EditorState&, const EditorState&) = default;
};

/// The frame's stored children and the two numbers that follow them.
///
/// The file's window list holds the toolbar at position `toolbarReference`
/// (counting from 1) and the editors, in the order of `editors`, in the
/// other positions. A reference of 0 means the file holds no toolbar; a
/// restore of such a file keeps the toolbar the frame already has.
struct Desktop {
    std::optional<ToolbarState> toolbar;
    std::vector<EditorState> editors;
    std::uint16_t toolbarReference = 0;
    /// The frame's editor count at saving. A restore does not trust it: the
    /// frame's count afterwards is the number of editors actually open.
    std::int16_t editorCount = 0;

    friend bool operator==(const Desktop&, const Desktop&) = default;
};

/// Outcomes of saving and restoring; every one but Ok has a report.
enum class DesktopStatus {
    Ok,
    CannotWrite,
    CannotOpen,
    Invalid,
    ReadError,
    OutOfMemory,
};

/// Caption of every report box of the desktop commands.
inline constexpr std::string_view kDiskErrorCaption = "Disk error";

/// The report text of a status; empty for Ok.
std::string_view desktopMessage(DesktopStatus status);

}  // namespace orvex::ide
