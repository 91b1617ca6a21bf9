// The toolbar's tools, sizes, placement inside the frame, mouse tracking and
// stored state, apart from any window so that all of it runs without a display.
#pragma once

#include "toolbar_description.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace orvex::ide {

/// A rectangle as window coordinates give it: right and bottom lie just
/// outside, so width = right - left.
struct ToolRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const ToolRect&) const = default;
};

/// Where the toolbar lies in its frame; the codes are those stored in the
/// desktop file.
enum class ToolbarOrientation : std::uint16_t {
    Horizontal = 1,
    LeftVertical = 2,
    RightVertical = 4,
};

/// Whether a layout moves the toolbar or only says how much room it takes.
enum class LayoutMode {
    Compute = 0,
    Place = 1,
};

enum class ToolKind { Button, Gap };

/// A button or a gap. A gap's length is both its width and its height; it has
/// no rectangle, no command and never takes the mouse.
struct ToolbarTool {
    ToolKind kind = ToolKind::Button;
    std::uint16_t bitmap = 0;
    std::uint16_t command = 0;
    int gapLength = 0;
    /// In the toolbar's client area; picture size plus 4 each way.
    ToolRect rect;
    bool enabled = true;
    bool pressed = false;
    /// The mouse went down on this button and is still down.
    bool tracking = false;

    int width() const { return kind == ToolKind::Gap ? gapLength : rect.width(); }
    int height() const { return kind == ToolKind::Gap ? gapLength : rect.height(); }
};

struct PictureSize {
    int width = 20;
    int height = 20;
};

/// What a layout did: the room left for the rest of the frame, and the part of
/// the toolbar (in its window's coordinates) that needs painting afresh.
struct ToolbarLayout {
    ToolRect freeRect;
    std::optional<ToolRect> repaint;
};

class ToolbarModel {
public:
    /// The size of the picture of a button; by default the 20 x 20 of the
    /// description's pictures, so that a missing picture leaves the button
    /// its place and its frame.
    using PictureSizes = std::function<PictureSize(std::uint16_t bitmap)>;

    /// Builds the tools from the named description. When the description is
    /// missing or cut short the toolbar is invalid and has no tools.
    ToolbarModel(ToolbarName name, ToolbarOrientation orientation, PictureSizes pictureSizes = {});

    bool valid() const { return m_valid; }
    const ToolbarName& name() const { return m_name; }
    const std::vector<ToolbarTool>& tools() const { return m_tools; }
    ToolbarOrientation orientation() const { return m_orientation; }
    /// The toolbar window's rectangle in the frame's client coordinates.
    ToolRect windowRect() const { return m_window; }

    /// Restacks the tools for the new placement and resizes the window; the
    /// frame then runs its layout.
    void setOrientation(ToolbarOrientation orientation);

    /// Takes the toolbar's room from the frame's free client rectangle, and
    /// in Place mode moves and sizes the window along the frame's edge.
    ToolbarLayout layout(LayoutMode mode, ToolRect freeRect);

    /// Enables or greys the first button bound to command. Answers the button's
    /// rectangle when its look changed, nothing otherwise.
    std::optional<ToolRect> enableTool(int command, bool enabled);

    /// Mouse in the toolbar's client coordinates. A press captures the first
    /// button under the point and answers whether one did; moves press and
    /// release the captured button; the release lets it go and answers the
    /// command when it ended inside an enabled button.
    bool mousePress(int x, int y);
    void mouseMove(int x, int y);
    std::optional<int> mouseRelease(int x, int y);
    bool capturing() const { return m_captured.has_value(); }
    /// The command of the button under a point of the client area, greyed
    /// or not; nothing over a gap or beside the buttons.
    std::optional<int> commandAt(int x, int y) const;

    /// The toolbar's own part of its desktop record: orientation, name form
    /// and name, and one enabled byte per button.
    std::vector<unsigned char> storeState() const;
    /// Reads what storeState wrote from the start of bytes and rebuilds the
    /// toolbar from its description; used says how many bytes it took.
    /// Nothing when the bytes are short or damaged or the description is missing.
    static std::optional<ToolbarModel> loadState(std::span<const unsigned char> bytes, std::size_t& used,
                                                 PictureSizes pictureSizes = {});

private:
    void buildTools();
    void stackTools();
    void advance(const ToolbarTool& tool, int& x, int& y);
    void setPressed(ToolbarTool& tool, bool pressed);

    ToolbarName m_name;
    ToolbarOrientation m_orientation;
    PictureSizes m_pictureSizes;
    bool m_valid = false;
    std::vector<ToolbarTool> m_tools;
    std::optional<std::size_t> m_captured;
    ToolRect m_window{-1, -1, 4, 4};
};

/// The MDI client's place: the room the toolbar left, less the status line's
/// 20 pixels at the bottom.
ToolRect mdiClientRect(const ToolRect& freeRect);

}  // namespace orvex::ide
