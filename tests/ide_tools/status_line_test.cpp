// The status line's place in the frame, the text it shows for a moment and
// the state it keeps.
#include "ide/tools/status_line.h"

#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace orvex::ide {
namespace {

// The grey expected on the plain strip, used wherever no text is drawn.
const QRgb kStrip = qRgb(128, 128, 128);
// A slightly lighter grey that is expected only behind the text. Telling it apart from kStrip
// shows where the text area starts and ends.
const QRgb kTextBackground = qRgb(130, 130, 130);

// The strip is 20 pixels high along the bottom and reaches one pixel past each side: x is -1 and
// the width is client + 2. For a 640x400 client that gives (-1, 380, 642, 20). A client 20 pixels
// high or less gets no geometry, so nothing is placed.
TEST(StatusLine, PlacedAlongTheBottomOfTheFrame)
{
    const struct {
        const char* name;
        QSize client;
        std::optional<QRect> geometry;
    } kCases[] = {
        {"usual frame", {640, 400}, QRect(-1, 400 - 20, 640 + 2, 20)},
        {"one pixel above the strip", {300, 21}, QRect(-1, 1, 302, 20)},
        {"20 pixels high stays put", {300, 20}, std::nullopt},
        {"minimised", {0, 0}, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statusLineGeometry(c.client), c.geometry);
    }
}

// Hands back the painter's default font through the reference, so the caller measures the text
// with the same metrics the painting used.
QImage painted(const QString* text, QFont& font)
{
    QImage image(400, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    font = painter.font();
    paintStatusLine(painter, image.size(), text);
    return image;
}

TEST(StatusLine, TextWithItsBackgroundAndTheLineAfterIt)
{
    const QString text = QStringLiteral("Generation (Dos) Completed For OrProg.pas");
    QFont font;
    const QImage image = painted(&text, font);
    // The measured width includes the "I:" prefix. With the one-pixel border and a 10-pixel gap
    // after the text, a width of 200 would put the line at x 211.
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("I:") + text);
    // Client coordinates start inside the one-pixel border.
    const int lineX = 1 + width + 10;
    // The line covers rows 1 to 18 and leaves the border rows at 0 and 19 alone.
    for (int y = 1; y < 20 - 1; ++y) EXPECT_EQ(image.pixel(lineX, y), qRgb(0, 0, 0)) << "line at y " << y;
    EXPECT_EQ(image.pixel(lineX + 1, 10), kStrip);
    EXPECT_EQ(image.pixel(lineX - 1, 10), kStrip) << "no background beyond the text";
    EXPECT_EQ(image.pixel(1 + 5, 1 + 2), kTextBackground) << "text starts at (5, 2)";
    EXPECT_EQ(image.pixel(1 + 4, 1 + 2), kStrip);
    // Looks for any pixel that is neither grey inside the text box, so the test proves ink without
    // depending on glyph shapes or fonts.
    bool inked = false;
    for (int x = 6; x < 6 + width && !inked; ++x) {
        for (int y = 3; y < 19 && !inked; ++y)
            inked = image.pixel(x, y) != kTextBackground && image.pixel(x, y) != kStrip;
    }
    EXPECT_TRUE(inked) << "some characters drawn";

    // With a null text there is no background box and no line: only the black border at x 0 and
    // plain strip across the rest.
    const QImage plain = painted(nullptr, font);
    EXPECT_EQ(plain.pixel(0, 10), qRgb(0, 0, 0)) << "border";
    for (int x = 1; x < 399; ++x) ASSERT_EQ(plain.pixel(x, 10), kStrip) << x;
}

// Text from showText lasts only until the widget paints again; it is not stored.
TEST(StatusLine, TextIsGoneAfterTheNextRepaint)
{
    QWidget frame;
    frame.resize(400, 100);
    auto* status = new StatusLine(&frame);
    status->setGeometry(*statusLineGeometry(frame.size()));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    status->showText(QStringLiteral("Generation (Win) Completed For OrProg.pas"));
    // The grab is taken before the skip check. Some platforms return a null image instead of
    // failing, and then the test cannot judge pixels.
    const QImage shown = frame.screen()->grabWindow(frame.winId()).toImage();
    const QPoint textCorner = status->mapTo(&frame, QPoint(1 + 5, 1 + 2));
    if (shown.isNull()) GTEST_SKIP() << "this platform cannot grab windows";
    EXPECT_EQ(shown.pixel(textCorner), kTextBackground);

    // update() only schedules a paint; the wait and the event processing let it run before the
    // second grab.
    status->update();
    QTest::qWait(20);
    QApplication::processEvents();
    const QImage after = frame.screen()->grabWindow(frame.winId()).toImage();
    EXPECT_EQ(after.pixel(textCorner), kStrip);
}

// A state is painted at every repaint until it is taken away; a passing
// text shows over it for its moment.
TEST(StatusLine, StateStandsThroughRepaintsUntilTakenAway)
{
    // No parent and never shown: grab() renders the widget off screen, so no window system is
    // involved.
    StatusLine status(nullptr);
    status.resize(400, 20);
    const QPoint textCorner(1 + 5, 1 + 2);
    status.setState(QStringLiteral("line 3, column 5: Can not load ocat.3d2"));
    EXPECT_EQ(status.grab().toImage().pixel(textCorner), kTextBackground);
    // A passing text over a set state still shows the text background, and the state itself is
    // kept unchanged.
    status.showText(QStringLiteral("Generation (Dos) Completed For OrProg.pas"));
    EXPECT_EQ(status.grab().toImage().pixel(textCorner), kTextBackground);
    EXPECT_EQ(status.state(), QStringLiteral("line 3, column 5: Can not load ocat.3d2"));
    // An empty state counts as none, so the strip paints plain.
    status.setState({});
    EXPECT_EQ(status.grab().toImage().pixel(textCorner), kStrip);
}

}  // namespace
}  // namespace orvex::ide
