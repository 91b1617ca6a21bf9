// orvdemw's window on Qt's offscreen platform: set-up, the load error box,
// the menu's commands and what the paints draw into the client area.
#include "demos/orvdemw/orvdemw_window.h"
#include "platform/owl/application.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QMenuBar>
#include <QTimer>
#include <QtTest>

#include <filesystem>

using namespace orvex;
using namespace orvex::demos;

namespace {

// Counts the pixels that are not pure white (255, 255, 255), so an all-white client area gives 0
// and every drawn pixel of any other colour adds one.
int drawnPixels(const gdi::RgbImage& image)
{
    int drawn = 0;
    for (const gdi::Rgb& pixel : image.pixels()) drawn += pixel == gdi::Rgb{255, 255, 255} ? 0 : 1;
    return drawn;
}

}  // namespace

class OrvdemwWindowTest : public QObject {
    Q_OBJECT

private:
    // Puts the pyramid in the folder in every case and the box only when asked; leaving the box
    // out is what makes the window's load fail in the error-box test. The box is copied from the
    // built examples and renamed from BOX.3d2 to box.3D2 on the way.
    void copyObjects(const test::TempDir& dir, bool box) const
    {
        if (box) std::filesystem::copy_file(ORVEX_BUILT_EXAMPLES "/BOX.3d2", dir.file("box.3D2"));
        std::filesystem::copy_file(ORVEX_EXAMPLES "/pyr.3D2", dir.file("pyr.3D2"));
    }

private slots:
    // Checks the window straight from its constructor, before any show or set-up: the title, the
    // position 20,30, the 150 by 150 size and an icon, plus one popup menu holding About, Re-draw,
    // a separator and Exit, in that order.
    void madeAsTheProgramDescribesIt()
    {
        owl::ScriptedPrompter prompter;
        SeededRandom random(1);
        OrvdemwWindow window(prompter, random);
        QCOMPARE(window.windowTitle(), QString("Orvex/W - OrvDemW"));
        QCOMPARE(window.pos(), QPoint(20, 30));
        QCOMPARE(window.size(), QSize(150, 150));
        QCOMPARE(window.normalSize(), QSize(150, 150));
        QVERIFY(!window.windowIcon().isNull());
        const QList<QAction*> popups = window.menuBar()->actions();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups[0]->text(), QString("&Menu"));
        QStringList items;
        // Separators have no text, so each one is written as "-" and the whole menu can be
        // compared as a single ordered list.
        for (QAction* item : popups[0]->menu()->actions()) items << (item->isSeparator() ? "-" : item->text());
        QCOMPARE(items, (QStringList{"&About", "&Re-draw", "-", "E&xit"}));
    }

    // Without box.3D2 in the folder, setUp returns false and logs exactly one Alert message
    // through the prompter. The window must then be hidden, which is why it is shown and exposed
    // first.
    void aMissingBoxGivesTheErrorBoxAndClosesTheWindow()
    {
        test::TempDir dir;
        copyObjects(dir, false);
        owl::ScriptedPrompter prompter;
        SeededRandom random(2);
        OrvdemwWindow window(prompter, random, dir.path().string());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.setUp());
        QCOMPARE(prompter.log, (QStringList{"message|Alert|Error occured during object load"}));
        QVERIFY(!window.isVisible());
    }

    // Paints once after set-up, then sends Re-draw, which must paint exactly once more and flip
    // the scene's outward flag. The final client area is compared pixel for pixel with a fresh
    // render of a twin scene.
    void paintsTheSceneAndRedrawPaintsAgain()
    {
        test::TempDir dir;
        copyObjects(dir, true);
        owl::ScriptedPrompter prompter;
        SeededRandom random(3);
        OrvdemwWindow window(prompter, random, dir.path().string());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.setUp());
        QVERIFY(prompter.log.isEmpty());
        // Invalidating and then calling updateNow makes the paint happen before the next line, so
        // paintCount can be read straight away.
        window.invalidate(true);
        window.updateNow();
        const int paints = window.paintCount();
        QVERIFY(paints >= 1);
        const bool outward = window.scene().outward();
        // More than 300 non-white pixels shows that the paint drew real frames into the client
        // area, not a stray mark or two.
        QVERIFY(drawnPixels(window.client()) > 300);

        QVERIFY(window.command(kCommandRedraw));
        window.updateNow();
        // Exactly one more paint: Re-draw must not paint twice or leave the paint pending.
        QCOMPARE(window.paintCount(), paints + 1);
        QCOMPARE(window.scene().outward(), !outward);
        // The window is erased before each paint: the second shows its own
        // frames only, as a fresh paint with the same numbers does.
        SeededRandom again(3);
        // The twin uses the same seed 3 as the window, so it draws the same random numbers.
        // Rendering paints + 1 paints at the client's size must then reproduce the window's last
        // picture exactly.
        OrvdemwScene twin(again);
        QVERIFY(twin.load(dir.path().string()).empty());
        const gdi::RgbImage expected =
            renderPaints(twin, window.client().width(), window.client().height(), WindowFacts{}, paints + 1);
        QVERIFY(window.client().pixels() == expected.pixels());
    }

    // Exit must stop the application's event loop with status 0, hide the window and raise no
    // message box.
    void exitEndsTheRunWithZero()
    {
        test::TempDir dir;
        copyObjects(dir, true);
        owl::ScriptedPrompter prompter;
        SeededRandom random(4);
        OrvdemwWindow window(prompter, random, dir.path().string());
        window.show();
        // A zero-delay single shot runs set-up and Exit only once exec has started the loop, so
        // Exit has a running loop to end.
        QTimer::singleShot(0, &window, [&] {
            window.setUp();
            window.command(kCommandExit);
        });
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(!window.isVisible());
        QVERIFY(prompter.log.isEmpty());
    }
};

// The owl application is built before any test runs, because the test slots create widgets.
int main(int argc, char** argv)
{
    orvex::owl::Application application(argc, argv, "z2a2App");
    OrvdemwWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "orvdemw_window_test.moc"
