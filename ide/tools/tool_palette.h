// The editor's tool palette: a small floating "Tools" window at the top-right
// corner of its editor, whose latched picture buttons send the editor the
// paint, scale, rotate and move messages. It draws its own caption, so that
// the whole window, caption included, has the same size and place under any
// window manager, and a double-click on the caption is its own.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;

namespace orvex::ide {

/// The palette's buttons are this many pixels square.
inline constexpr int kPaletteButtonSize = 32;
/// The height of the palette's caption, a caption button's height.
inline constexpr int kPaletteCaptionHeight = 18;
/// Button ids run from 601; a button sends its editor id + 1024, the
/// message numbers 0x0659 to 0x065C of the editor's palette.
inline constexpr int kPaletteFirstButtonId = 601;
inline constexpr int kPaletteMessageOffset = 1024;

struct PalettePlacement {
    /// The whole palette window, caption included, in screen coordinates:
    /// its right edge is the editor's right client edge, its top the
    /// editor's client top, so it stays clear of the editor's caption.
    QRect window;
    /// Button rectangles in the window, below the caption, button 1 first.
    std::vector<QRect> buttons;
};

/// Places a palette of columns x rows buttons (rows x columns when flipped)
/// against topRight, the top-right corner of the editor's client area in
/// screen coordinates: across * 32 + 1 wide, the caption plus down * 33
/// high. The buttons fill the grid column by column.
PalettePlacement placePalette(QPoint topRight, int columns, int rows, bool flipped);

class ToolPalette : public QWidget {
    Q_OBJECT
public:
    /// Receives the message for the editor: button id + 1024.
    using MessageSink = std::function<void(int message)>;

    /// A palette for editor, following its moves and resizes. Pictures are
    /// ":/pictures/" + prefix + digit + ".png"; a missing one leaves the
    /// button its frame only. The palette is the editor's child object and
    /// dies with it.
    ToolPalette(QWidget* editor, int columns = 2, int rows = 2, const QString& prefix = QStringLiteral("TB_TOOL"));
    /// A palette whose button pictures come from the caller, button 1 first.
    ToolPalette(QWidget* editor, const std::vector<QImage>& pictures, int columns = 2, int rows = 2);

    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }

    /// Moves the palette to its editor's corner.
    void place();
    /// Swaps columns and rows, as a double-click on the caption does.
    void flip();
    /// The editor became the active one: the palette shows, also after its
    /// close box hid it, without taking the activation; while the editor's
    /// window is minimised it waits hidden.
    void editorActivated();
    /// Another editor became active.
    void editorDeactivated();
    /// The caption and its close box, in the palette's coordinates.
    QRect captionRect() const;
    QRect closeBoxRect() const;

    bool flipped() const { return m_flipped; }
    /// The id of the latched (last clicked) button, 0 before any click.
    int latchedId() const;
    QWidget* button(int id) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void watchEditorChain();
    bool editorMinimised() const;
    void updateShown();
    /// The keyboard stays with the editor; the palette only holds tools.
    void giveFocusBack();

    QWidget* m_editor;
    int m_columns;
    int m_rows;
    bool m_flipped = false;
    bool m_editorActive = false;
    // Where a drag of the caption took hold, in the palette's coordinates.
    std::optional<QPoint> m_dragFrom;
    QButtonGroup* m_group;
    std::vector<QWidget*> m_buttons;
    std::vector<QPointer<QObject>> m_watched;
    MessageSink m_sink;
};

}  // namespace orvex::ide
