// The toolbar window in a stand-in frame: placement, clicks and its picture.
#include "ide/tools/toolbar_widget.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace orvex::ide {
namespace {

constexpr int kOpen = 24332;
constexpr int kSave = 24333;
const QRgb kLightGrey = qRgb(192, 192, 192);
const QRgb kShadow = qRgb(128, 128, 128);

struct FrameStandIn {
    FrameStandIn()
    {
        frame.resize(640, 400);
        toolbar = new ToolbarWidget(&frame, std::string(kIdeToolbarName), ToolbarOrientation::Horizontal);
        mdi = new QWidget(&frame);
        toolbar->setCommandSink([this](int command) { commands.push_back(command); });
        layout();
        frame.show();
    }

    // What the frame does after every size change and toolbar move.
    void layout()
    {
        const ToolRect free = toolbar->layout(LayoutMode::Place, toToolRect(frame.rect()));
        mdi->setGeometry(toQRect(mdiClientRect(free)));
    }

    // A button's point in the toolbar widget, inside its one-pixel border.
    QPoint inButton(int command, int dx = 5, int dy = 5) const
    {
        for (const ToolbarTool& tool : toolbar->model().tools()) {
            if (tool.kind == ToolKind::Button && tool.command == command)
                return QPoint(tool.rect.left + 1 + dx, tool.rect.top + 1 + dy);
        }
        return {};
    }

    void move(const QPoint& at)
    {
        QMouseEvent event(QEvent::MouseMove, at, toolbar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(toolbar, &event);
    }

    QWidget frame;
    ToolbarWidget* toolbar;
    QWidget* mdi;
    std::vector<int> commands;
};

TEST(ToolbarWidget, ThreePlacementsAndTheClientLeft)
{
    const struct {
        const char* name;
        ToolbarOrientation orientation;
        QRect toolbar;
        QRect mdi;
    } kCases[] = {
        {"horizontal", ToolbarOrientation::Horizontal, {-1, -1, 642, 32}, {0, 31, 640, 400 - 31 - 20}},
        {"right", ToolbarOrientation::RightVertical, {640 - 31, -1, 32, 402}, {0, 0, 640 - 31, 400 - 20}},
        {"left", ToolbarOrientation::LeftVertical, {-1, -1, 32, 402}, {31, 0, 640 - 31, 400 - 20}},
    };
    FrameStandIn f;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        f.toolbar->setOrientation(c.orientation);
        f.layout();
        EXPECT_EQ(f.toolbar->geometry(), c.toolbar);
        EXPECT_EQ(f.mdi->geometry(), c.mdi);
    }
}

TEST(ToolbarWidget, ClickAfterDraggingOffAndBackSendsOnce)
{
    FrameStandIn f;
    QTest::mousePress(f.toolbar, Qt::LeftButton, {}, f.inButton(kOpen));
    f.move(f.inButton(kOpen, 5, 40));
    f.move(f.inButton(kOpen, 6, 6));
    QTest::mouseRelease(f.toolbar, Qt::LeftButton, {}, f.inButton(kOpen, 6, 6));
    EXPECT_EQ(f.commands, std::vector<int>{kOpen});

    QTest::mousePress(f.toolbar, Qt::LeftButton, {}, f.inButton(kOpen));
    f.move(f.inButton(kOpen, 5, 40));
    QTest::mouseRelease(f.toolbar, Qt::LeftButton, {}, f.inButton(kOpen, 5, 40));
    EXPECT_EQ(f.commands, std::vector<int>{kOpen}) << "released off the button";
}

TEST(ToolbarWidget, GreyedButtonAndGapSendNothing)
{
    FrameStandIn f;
    f.toolbar->enableTool(kSave, false);
    QTest::mouseClick(f.toolbar, Qt::LeftButton, {}, f.inButton(kSave));
    QTest::mouseClick(f.toolbar, Qt::LeftButton, {}, QPoint(1 + 30, 1 + 10));
    EXPECT_TRUE(f.commands.empty());
    f.toolbar->enableTool(kSave, true);
    QTest::mouseClick(f.toolbar, Qt::LeftButton, {}, f.inButton(kSave));
    EXPECT_EQ(f.commands, std::vector<int>{kSave});
}

// A black 20 x 20 picture makes the looks easy to tell apart.
ToolbarPictures blackPictures()
{
    QImage black(20, 20, QImage::Format_RGB32);
    black.fill(Qt::black);
    return {{502, black}, {503, black}};
}

TEST(ToolbarPainting, RaisedPressedAndGreyedLooks)
{
    ToolbarModel model(std::string(kIdeToolbarName), ToolbarOrientation::Horizontal);
    model.enableTool(kSave, false);
    const QImage image = renderToolbar(model, blackPictures(), QSize(300, 30));
    EXPECT_EQ(image.pixel(299, 0), qRgb(255, 255, 255)) << "white line along the top";
    EXPECT_EQ(image.pixel(150, 29), kLightGrey);

    // Open, raised, at x = 34: black frame, white top-left, grey bottom-right,
    // picture from offset 2.
    EXPECT_EQ(image.pixel(34, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(35, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(35, 3), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(57, 3), kShadow) << "the white line stops short of the corner";
    EXPECT_EQ(image.pixel(57, 10), kShadow);
    EXPECT_EQ(image.pixel(40, 25), kShadow);
    EXPECT_EQ(image.pixel(36, 4), qRgb(0, 0, 0)) << "picture at offset 2";
    EXPECT_EQ(image.pixel(58, 10), qRgb(0, 0, 0)) << "frame shared with the next button";

    // Save, greyed, at x = 58: the picture shows through the checkerboard as
    // light grey AND grey or white.
    for (const QPoint p : {QPoint(60, 4), QPoint(61, 4), QPoint(70, 13), QPoint(71, 13)}) {
        SCOPED_TRACE(QString("%1,%2").arg(p.x()).arg(p.y()).toStdString());
        EXPECT_EQ(image.pixel(p), ((p.x() + p.y()) % 2 == 0) ? kShadow : kLightGrey);
    }
}

TEST(ToolbarPainting, PressedButtonShiftsItsPicture)
{
    ToolbarModel model(std::string(kIdeToolbarName), ToolbarOrientation::Horizontal);
    ASSERT_TRUE(model.mousePress(40, 10));
    const QImage image = renderToolbar(model, blackPictures(), QSize(300, 30));
    EXPECT_EQ(image.pixel(35, 10), kShadow) << "grey left edge";
    EXPECT_EQ(image.pixel(57, 3), kShadow) << "grey top edge runs to the frame";
    EXPECT_EQ(image.pixel(57, 10), kLightGrey) << "no bottom-right shadow";
    EXPECT_EQ(image.pixel(36, 4), kLightGrey);
    EXPECT_EQ(image.pixel(37, 5), qRgb(0, 0, 0)) << "picture at offset 3";
    EXPECT_EQ(image.pixel(56, 24), qRgb(0, 0, 0));
}

TEST(ToolbarWidget, TooltipsSayTheMenuItemsText)
{
    const struct {
        const char* name;
        const char* menu;
        const char* tip;
    } kCases[] = {
        {"mnemonic dropped", "&Animate", "Animate"},
        {"mnemonic inside a word", "Generate &Windows", "Generate Windows"},
        {"shortcut in parentheses", "&Save\tCtrl+S", "Save (Ctrl+S)"},
        {"a doubled ampersand is one", "Tom && &Jerry", "Tom & Jerry"},
        {"an ampersand at the end goes", "Odd&", "Odd"},
        {"plain text stays", "Help", "Help"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toolTipText(QString::fromUtf8(c.menu)).toStdString(), c.tip);
    }
}

}  // namespace
}  // namespace orvex::ide
