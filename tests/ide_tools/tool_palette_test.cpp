// The editor's tool palette: where it sits, when it shows, its latched
// buttons and the messages they send.
#include "ide/tools/tool_palette.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace orvex::ide {
namespace {

// The window's right edge meets the corner and its top is at the corner's y. Width is 32 per
// column plus 1, and height is an 18-pixel caption plus 33 per row. So 3 x 1 is 97 by 51, and
// flipped (1 x 3) it is 33 by 117. Buttons sit on a 32-pixel pitch below the caption and are
// numbered column by column.
TEST(PalettePlacement, AgainstTheEditorsTopRightCorner)
{
    const QPoint corner(1000, 200);
    const struct {
        const char* name;
        int columns, rows;
        bool flipped;
        QRect window;
        std::vector<QPoint> buttons;
    } kCases[] = {
        {"2 x 2 fills column by column", 2, 2, false, {1000 - 65, 200, 65, 18 + 66}, {{0, 18}, {0, 50}, {32, 18}, {32, 50}}},
        {"2 x 2 flipped keeps its size", 2, 2, true, {1000 - 65, 200, 65, 18 + 66}, {{0, 18}, {0, 50}, {32, 18}, {32, 50}}},
        {"3 x 1 lies flat", 3, 1, false, {1000 - 97, 200, 97, 18 + 33}, {{0, 18}, {32, 18}, {64, 18}}},
        {"3 x 1 flipped stands", 3, 1, true, {1000 - 33, 200, 33, 18 + 99}, {{0, 18}, {0, 50}, {0, 82}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Flipping swaps columns and rows, which is why a square 2 x 2 keeps both its size and its
        // button order.
        const PalettePlacement placement = placePalette(corner, c.columns, c.rows, c.flipped);
        EXPECT_EQ(placement.window, c.window);
        ASSERT_EQ(placement.buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ(placement.buttons[i], QRect(c.buttons[i], QSize(32, 32))) << "button " << i + 1;
    }
}

// A frame with an editor inside it, as an MDI child sits in the frame.
struct EditorStandIn {
    // The frame owns the editor and the editor owns the palette, so destroying the frame frees all
    // three. The palette is activated after show() so that it has a placed editor to follow.
    EditorStandIn()
    {
        frame.setGeometry(100, 100, 700, 500);
        editor = new QWidget(&frame);
        editor->setGeometry(50, 40, 300, 200);
        palette = new ToolPalette(editor);
        // Records every message the palette sends, in order, for the tests to compare.
        palette->setMessageSink([this](int message) { messages.push_back(message); });
        frame.show();
        palette->editorActivated();
    }

    // Recomputes where the palette belongs from the editor's current top-right corner in global
    // coordinates, using 2 x 2 and the palette's present flip state.
    QRect expected() const
    {
        return placePalette(editor->mapToGlobal(QPoint(editor->width(), 0)), 2, 2, palette->flipped()).window;
    }

    // The palette's buttons are looked up by their ids, 601 to 604 in these tests.
    QAbstractButton* button(int id) const { return static_cast<QAbstractButton*>(palette->button(id)); }

    QWidget frame;
    QWidget* editor;
    ToolPalette* palette;
    // Cleared by tests that check one click at a time.
    std::vector<int> messages;
};

// The palette is a top-level tool window, so its global geometry must be redone whenever the
// editor moves, resizes or its frame moves.
TEST(ToolPalette, FollowsItsEditor)
{
    EditorStandIn s;
    EXPECT_EQ(s.palette->geometry(), s.expected());
    s.editor->move(120, 90);
    EXPECT_EQ(s.palette->geometry(), s.expected()) << "editor moved in the frame";
    s.editor->resize(420, 260);
    EXPECT_EQ(s.palette->geometry(), s.expected()) << "editor resized";
    s.frame.move(160, 130);
    // A frame move is a window-system move that arrives as an event, so it is processed before
    // checking.
    QApplication::processEvents();
    EXPECT_EQ(s.palette->geometry(), s.expected()) << "frame moved";
    // right() is one less than the corner's x, so the palette's last column is the editor's last
    // column.
    EXPECT_EQ(s.palette->geometry().right() + 1, s.editor->mapToGlobal(QPoint(s.editor->width(), 0)).x());
}

// The palette is made while the editor's ancestor has no parent yet. Following must still work
// once that ancestor is put into the frame.
TEST(ToolPalette, FollowsAnEditorWhoseWindowIsPutIntoTheFrameLater)
{
    QWidget frame;
    frame.setGeometry(100, 100, 700, 500);
    // As an MDI area puts an editor's window into its frame after both are made.
    auto* wrapper = new QWidget;
    wrapper->resize(400, 300);
    auto* editor = new QWidget(wrapper);
    editor->setGeometry(10, 20, 300, 200);
    auto* palette = new ToolPalette(editor);
    wrapper->setParent(&frame);
    wrapper->move(30, 30);
    frame.show();
    QApplication::processEvents();
    frame.move(150, 120);
    QApplication::processEvents();
    const QPoint corner = editor->mapToGlobal(QPoint(editor->width(), 0));
    // Not flipped, so the default 2 x 2 placement applies.
    EXPECT_EQ(palette->geometry(), placePalette(corner, 2, 2, false).window);
}

// Each editor's palette answers only to its own activation, so hiding one leaves the other as it
// was.
TEST(ToolPalette, ShownOnlyWhileItsEditorIsActive)
{
    EditorStandIn a;
    EditorStandIn b;
    EXPECT_EQ(a.palette->windowTitle(), QStringLiteral("Tools"));
    EXPECT_TRUE(a.palette->windowFlags() & Qt::Tool);
    a.palette->editorDeactivated();
    EXPECT_FALSE(a.palette->isVisible());
    EXPECT_TRUE(b.palette->isVisible());

    // QPointer becomes null if the palette is deleted. The assert below proves that close()
    // refused and did not destroy it.
    QPointer<ToolPalette> closed = b.palette;
    EXPECT_FALSE(b.palette->close()) << "the close box only hides";
    ASSERT_FALSE(closed.isNull());
    EXPECT_FALSE(b.palette->isVisible());
    // The order mimics focus moving between editors: b's palette, hidden by its close box, comes
    // back when b is active again.
    a.palette->editorActivated();
    b.palette->editorDeactivated();
    a.palette->editorDeactivated();
    b.palette->editorActivated();
    EXPECT_TRUE(b.palette->isVisible()) << "back when its editor is active again";
    EXPECT_FALSE(a.palette->isVisible());
}

// Each click sends exactly one message. The clear before each click keeps one button's message
// from hiding another's.
TEST(ToolPalette, ButtonsSendTheirMessages)
{
    EditorStandIn s;
    const struct {
        int id;
        int message;
    } kButtons[] = {{601, 0x0659}, {602, 0x065A}, {603, 0x065B}, {604, 0x065C}};
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.id);
        s.messages.clear();
        QTest::mouseClick(s.button(b.id), Qt::LeftButton);
        EXPECT_EQ(s.messages, std::vector<int>{b.message});
    }
}

// Both columns 0 and 1 at row 10 must be black. A raised button's column 1 is white, so a black
// outer border alone does not count.
bool drawnPressed(QAbstractButton* button)
{
    // Pressed, the left edge is black one pixel in; raised, it is white.
    const QImage look = button->grab().toImage();
    return look.pixel(1, 10) == qRgb(0, 0, 0) && look.pixel(0, 10) == qRgb(0, 0, 0);
}

// Only one button is latched at a time, and 0 means none. Clicking the latched button again keeps
// it latched and sends its message again.
TEST(ToolPalette, LastClickedButtonStaysLatched)
{
    EditorStandIn s;
    EXPECT_EQ(s.palette->latchedId(), 0);
    EXPECT_FALSE(drawnPressed(s.button(603)));
    QTest::mouseClick(s.button(603), Qt::LeftButton);
    EXPECT_EQ(s.palette->latchedId(), 603);
    EXPECT_TRUE(drawnPressed(s.button(603)));
    QTest::mouseClick(s.button(602), Qt::LeftButton);
    EXPECT_FALSE(drawnPressed(s.button(603)));
    EXPECT_TRUE(drawnPressed(s.button(602)));
    QTest::mouseClick(s.button(602), Qt::LeftButton);
    EXPECT_EQ(s.palette->latchedId(), 602);
    EXPECT_EQ(s.messages, (std::vector<int>{0x065B, 0x065A, 0x065A})) << "a click on the latched button opens it again";

    // Pressed and dragged off before the release: raised, nothing sent.
    QTest::mousePress(s.button(601), Qt::LeftButton);
    // The move holds the left button down and lands well outside the 32-pixel button, which must
    // raise it.
    QMouseEvent off(QEvent::MouseMove, QPointF(100, 100), s.button(601)->mapToGlobal(QPointF(100, 100)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.button(601), &off);
    EXPECT_FALSE(drawnPressed(s.button(601)));
    // The release outside the button sends nothing and leaves the earlier latch on 602.
    QTest::mouseRelease(s.button(601), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(s.messages.size(), 3u);
    EXPECT_EQ(s.palette->latchedId(), 602);
}

// The caption is the palette's own: a double-click on it flips the palette
// (also where the platform reports it as a caption double-click), and no
// window manager gets to maximise it.
TEST(ToolPalette, CaptionDoubleClickSwapsColumnsAndRows)
{
    QWidget editor;
    editor.setGeometry(100, 100, 400, 300);
    editor.show();
    // Built as 3 columns by 1 row, which gives 97 by 18 + 33 before any flip.
    auto* palette = new ToolPalette(&editor, 3, 1);
    palette->editorActivated();
    EXPECT_TRUE(palette->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(palette->size(), QSize(97, 18 + 33));
    // (10, 5) lies in the 18-pixel caption above the buttons.
    QTest::mouseDClick(palette, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(palette->flipped());
    EXPECT_EQ(palette->size(), QSize(33, 18 + 99));
    // After flipping, the palette stays against the editor's top-right corner: its right edge is
    // at the corner's x and its top at the editor's top.
    EXPECT_EQ(palette->geometry().right() + 1, editor.mapToGlobal(QPoint(editor.width(), 0)).x());
    EXPECT_EQ(palette->geometry().top(), editor.mapToGlobal(QPoint(0, 0)).y());
    // The third button of a single column sits two 32-pixel steps below the caption.
    EXPECT_EQ(palette->button(603)->geometry(), QRect(0, 18 + 64, 32, 32));

    // A non-client double-click at a negative y is delivered straight to the palette; it must flip
    // just like one on its own caption.
    QMouseEvent doubleClick(QEvent::NonClientAreaMouseButtonDblClick, QPointF(10, -5), QPointF(10, -5), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(palette, &doubleClick);
    EXPECT_FALSE(palette->flipped());
    // A double-click on a button is a click there, not a flip.
    QTest::mouseDClick(palette->button(601), Qt::LeftButton);
    EXPECT_FALSE(palette->flipped());
}

// A click on the palette's own close box hides it. The next deactivate and activate pair shows it
// again.
TEST(ToolPalette, CloseBoxHidesUntilTheEditorIsActiveAgain)
{
    QWidget editor;
    editor.setGeometry(100, 100, 400, 300);
    editor.show();
    auto* palette = new ToolPalette(&editor);
    palette->editorActivated();
    ASSERT_TRUE(palette->isVisible());
    // closeBoxRect() is in palette coordinates, so its center can be clicked directly.
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->closeBoxRect().center());
    EXPECT_FALSE(palette->isVisible());
    palette->editorDeactivated();
    palette->editorActivated();
    EXPECT_TRUE(palette->isVisible());
}

}  // namespace
}  // namespace orvex::ide
