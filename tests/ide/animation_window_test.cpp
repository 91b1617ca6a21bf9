// Animation windows on the real frame (Qt's offscreen platform): opening,
// captions and places, the picture of the editor's current text compared
// pixel for pixel with the script run alone, the recorded size, closing with
// the editor, errors that leave the IDE going, running again after typing
// or resizing but not after an uncovering, and the time bound.
#include "ide/animation_window.h"
#include "ide/command_table.h"
#include "ide/ide_script_host.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "ide/frame_tools.h"
#include "ide/tools/status_line.h"
#include "macro/interpreter.h"
#include "orvex/rt_obj.h"
#include "orvex/win/win_canvas.h"
#include "support/frame_fixture.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTextBlock>
#include <QWindow>
#include <QtTest>

#include <string>
#include <vector>

using namespace orvex;
using namespace orvex::ide;

namespace {

std::vector<std::string> splitLines(const QString& text)
{
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
    return lines;
}

// The script run alone as a window is expected to run it: extents from the
// window's size, colour numbers as pens of the colour table, the script's
// white as the black stock pen, errors that let the run go on, object files
// from the sample folder, and no bound.
class ReferenceHost : public macro::ScriptHost {
public:
    ReferenceHost(gdi::RgbImage& image, QSize extents, std::vector<std::string> lines)
        : m_dc(image),
          m_canvas(m_dc, Viewport{std::int16_t(extents.width()), std::int16_t(extents.height()), false, 15}),
          m_lines(std::move(lines))
    {
    }
    int numLines() override { return int(m_lines.size()); }
    std::string getLine(int n) override { return m_lines.at(std::size_t(n - 1)); }
    void setColor(int colour) override { m_dc.selectPen(win::createColourPen(m_dc, colour)); }
    void setForeground() override { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::Black)); }
    void setBackground() override { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::White)); }
    void clearScreen() override {}
    void paintObject(baseObject& object) override { object.paint(m_canvas); }
    dos::IoResult openObjectFile(const std::string& name, dos::DosFile& file) override
    {
        return file.openRead(ORVEX_EXAMPLES_BUILD "/" + name);
    }
    macro::ErrorResponse reportError(const macro::ScriptError&) override { return macro::ErrorResponse::Continue; }
    void endOfRun(const macro::RunOutcome&) override {}
    Viewport& viewport() override { return m_canvas.viewport(); }

private:
    gdi::DeviceContext m_dc;
    win::WinCanvas m_canvas;
    std::vector<std::string> m_lines;
};

std::vector<gdi::Rgb> drawnAlone(const QString& script, QSize image, QSize extents)
{
    gdi::RgbImage picture(image.width(), image.height());
    ReferenceHost host(picture, extents, splitLines(script));
    macro::runScript(host);
    return picture.pixels();
}

int inked(const std::vector<gdi::Rgb>& pixels)
{
    int count = 0;
    for (const gdi::Rgb& pixel : pixels) count += pixel == gdi::Rgb{255, 255, 255} ? 0 : 1;
    return count;
}

QSize imageSize(const AnimationWindow& window) { return {window.image().width(), window.image().height()}; }

}  // namespace

class AnimationWindowTest : public QObject, public test::FrameFixture {
    Q_OBJECT

    Animation& animation() { return m_frame->animation(); }
    // A new window with its first picture shown.
    AnimationWindow* animate(ScriptEditor* editor)
    {
        AnimationWindow* window = newAnimationWindow(editor);
        if (!window || !settled(window) || window->runCount() == 0) return nullptr;
        return window;
    }
    // Lets the window's runs asked for finish (ten seconds at most).
    static bool settled(AnimationWindow* window)
    {
        return QTest::qWaitFor([window] { return !window->running(); }, 10000);
    }
    // Runs the editor's text now and gives back what the window shows.
    static std::vector<gdi::Rgb> painted(AnimationWindow* window)
    {
        window->rerun();
        if (!settled(window)) return {};
        return window->image().pixels();
    }

private slots:
    void init()
    {
        // The scripts load the sample object files by their bare names,
        // from the frame's work folder (the test's own folder is elsewhere).
        beginTest();
        FrameOptions options;
        options.workFolder = ORVEX_EXAMPLES_BUILD;
        showFrame(std::move(options));
        animation().seed(14);
    }
    void cleanup() { endTest(); }

    void twoAnimateCommandsGiveTwoFloatingWindowsWithOneCaption()
    {
        const QString name = path(QStringLiteral("spin.m3d"));
        QFile script(name);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("E1 lcube\n>35 WP BP rY10 <\nWP\n");
        script.close();
        ScriptEditor* editor = m_frame->newEditor(name);

        AnimationWindow* first = animate(editor);
        AnimationWindow* second = animate(editor);
        QVERIFY(first && second && first != second);
        for (AnimationWindow* window : {first, second}) {
            QCOMPARE(window->windowTitle(), QStringLiteral("Animate ") + name);
            QVERIFY(window->isWindow());
            QVERIFY(window->isVisible());
            QCOMPARE(window->parent(), editor);
            QCOMPARE(window->frameGeometry().size(), QSize(300, 300));
            QCOMPARE(window->recordedSize(), QSize(300, 300));
            QVERIFY(!window->windowIcon().isNull());
            // Owned by the frame's window (a window type the window system
            // marks as the frame's), so that a window manager keeps it above
            // the frame, yet a window of its own that can leave the frame,
            // with minimise and maximise boxes, and stays below other
            // programs' windows.
            QVERIFY(window->windowHandle());
            QCOMPARE(window->windowHandle()->transientParent(), m_frame->windowHandle());
            QCOMPARE(window->windowType(), Qt::Dialog);
            QVERIFY(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
            QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        }
        QCOMPARE(m_frame->editors().size(), 1);
    }

    // One pixel more of the window is one pixel more of the projection: the
    // outer size from the first paint on, frame included.
    void aOnePixelResizeMovesTheProjectionByOnePixel()
    {
        AnimationWindow* window = animate(editorWith(QStringLiteral("E1 lpyr P")));
        QVERIFY(window);
        const QMargins frame = window->windowHandle()->frameMargins();
        painted(window);
        QCOMPARE(window->recordedSize(), QSize(300, 300));
        QCOMPARE(window->size().grownBy(frame), QSize(300, 300));
        window->resize(window->size() + QSize(1, 0));
        QCOMPARE(window->recordedSize(), QSize(301, 300));
        window->resize(window->size() + QSize(0, 1));
        QCOMPARE(window->recordedSize(), QSize(301, 301));
    }

    void placesStayInsideTheirRangesAndVary()
    {
        ScriptEditor* editor = editorWith(QString());
        QSet<int> xs, ys;
        for (int n = 0; n < 60; ++n) {
            AnimationWindow* window = animate(editor);
            QVERIFY(window);
            const QPoint place = window->frameGeometry().topLeft();
            QVERIFY2(place.x() >= 100 && place.x() <= 199, qPrintable(QString::number(place.x())));
            QVERIFY2(place.y() >= 100 && place.y() <= 129, qPrintable(QString::number(place.y())));
            xs << place.x();
            ys << place.y();
            delete window;
        }
        // Fresh offsets per window: sixty draws hit many values of each range.
        QVERIFY(xs.size() > 20);
        QVERIFY(ys.size() > 10);
    }

    void anUnnamedEditorAnimatesAsUntitled()
    {
        AnimationWindow* window = animate(editorWith(QString()));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Animate Untitled"));
    }

    void paintsTheSampleScriptsAsTheyRunAlone()
    {
        const QDir examples(QStringLiteral(ORVEX_EXAMPLES_BUILD));
        const QStringList scripts = examples.entryList({QStringLiteral("*.m3d")}, QDir::Files, QDir::Name);
        QVERIFY(scripts.size() >= 3);
        for (const QString& name : scripts) {
            QFile file(examples.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromLatin1(file.readAll()).remove(QLatin1Char('\r'));
            AnimationWindow* window = animate(editorWith(text));
            QVERIFY(window);
            const std::vector<gdi::Rgb> shown = painted(window);
            QVERIFY2(window->lastOutcome().end == macro::RunEnd::Completed, qPrintable(name));
            QVERIFY2(inked(shown) > 0, qPrintable(name));
            QVERIFY2(shown == drawnAlone(text, imageSize(*window), QSize(300, 300)), qPrintable(name));
        }
    }

    // Tolerated errors let the run go on; the others end it with the window
    // keeping what was drawn before; none reaches the IDE.
    void scriptErrorsAreTakenQuietly()
    {
        const struct {
            const char* name;
            const char* script;
            const char* sameAs;  // the script that draws the expected picture
            macro::RunEnd end;
        } kCases[] = {
            {"unmatched < goes on", "E1 lpyr\n<\n#12 P", "E1 lpyr\n#12 P", macro::RunEnd::Completed},
            {"bad axis keeps the axis and goes on", "E1 lpyr\nrQ 30 P", "E1 lpyr\nrX 30 P", macro::RunEnd::Completed},
            {"missing object file ends the run", "E1 lpyr P\nE2 lnosuch\nE1 mX 150 P", "E1 lpyr P",
             macro::RunEnd::Error},
            {"missing comma in G ends the run", "E1 lpyr P\nG 100 50,0 P", "E1 lpyr P", macro::RunEnd::Error},
            {"P on an empty slot ends the run", "E1 lpyr P\nE4 P\nE1 mX 150 P", "E1 lpyr P", macro::RunEnd::Error},
            {"slot out of range ends the run", "E1 lpyr P\nE12 lpyr\nE1 mX 150 P", "E1 lpyr P",
             macro::RunEnd::Error},
        };
        ScriptEditor* editor = editorWith(QString());
        AnimationWindow* window = animate(editor);
        QVERIFY(window);
        for (const auto& c : kCases) {
            editor->editControl().setPlainText(QString::fromLatin1(c.script));
            const std::vector<gdi::Rgb> shown = painted(window);
            QVERIFY2(window->lastOutcome().end == c.end, c.name);
            QVERIFY2(inked(shown) > 0, c.name);
            QVERIFY2(shown == drawnAlone(QString::fromLatin1(c.sameAs), imageSize(*window), QSize(300, 300)), c.name);
        }
        QVERIFY(m_prompter.log.isEmpty());
        // The IDE goes on: another window opens and paints.
        QVERIFY(animate(editor));
    }

    void editingAndRepaintingShowsTheNewDrawing()
    {
        const QString before = QStringLiteral("E1 lpyr\nrY 20 #9 P");
        const QString after = QStringLiteral("E1 lcube\nrX 30 mZ 100 #12 P");
        ScriptEditor* editor = editorWith(before);
        AnimationWindow* first = animate(editor);
        AnimationWindow* second = animate(editor);
        QVERIFY(first && second);
        QCOMPARE(painted(first), drawnAlone(before, imageSize(*first), QSize(300, 300)));

        editor->editControl().setPlainText(after);  // unsaved: the edit control's text is what runs
        const std::vector<gdi::Rgb> expected = drawnAlone(after, imageSize(*first), QSize(300, 300));
        QVERIFY(expected != drawnAlone(before, imageSize(*first), QSize(300, 300)));
        QCOMPARE(painted(first), expected);
        QCOMPARE(painted(second), expected);
    }

    void resizingChangesTheDrawingAreaButMinimisingAndMaximisingDoNot()
    {
        const QString script = QStringLiteral("E1 lpyr\nG 300,200,0 rY 20 P");
        AnimationWindow* window = animate(editorWith(script));
        QVERIFY(window);

        // The recorded size is the outer one, frame included, while the
        // picture fills the inside.
        const QMargins frame = window->windowHandle()->frameMargins();
        QVERIFY(!frame.isNull());
        window->resize(420, 260);
        const QSize outer = QSize(420, 260).grownBy(frame);
        QCOMPARE(window->recordedSize(), outer);
        std::vector<gdi::Rgb> shown = painted(window);
        QCOMPARE(imageSize(*window), QSize(420, 260));
        QCOMPARE(shown, drawnAlone(script, QSize(420, 260), outer));
        QVERIFY(shown != drawnAlone(script, QSize(420, 260), QSize(300, 300)));

        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QTRY_VERIFY(window->size() != QSize(420, 260));
        QCOMPARE(window->recordedSize(), outer);
        shown = painted(window);
        QCOMPARE(shown, drawnAlone(script, imageSize(*window), outer));

        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        QCOMPARE(window->recordedSize(), outer);

        window->showNormal();
        QTRY_VERIFY(!window->isMinimized() && !window->isMaximized());
        window->resize(350, 330);
        QCOMPARE(window->recordedSize(), QSize(350, 330).grownBy(frame));
    }

    void closingTheEditorClosesItsWindowsOnly()
    {
        ScriptEditor* doomed = editorWith(QStringLiteral("E1 lpyr P"));
        QPointer<AnimationWindow> first = animate(doomed);
        QPointer<AnimationWindow> second = animate(doomed);
        ScriptEditor* other = editorWith(QStringLiteral("E1 lcube P"));
        QPointer<AnimationWindow> kept = animate(other);
        QVERIFY(first && second && kept);

        doomed->editControl().document()->setModified(false);
        doomed->subWindow()->close();
        settle();
        QVERIFY(!first);
        QVERIFY(!second);
        QVERIFY(kept);
        QCOMPARE(painted(kept), drawnAlone(QStringLiteral("E1 lcube P"), imageSize(*kept), QSize(300, 300)));
    }

    void theWindowRepaintsByItselfOnceTheTextIsQuiet()
    {
        ScriptEditor* editor = editorWith(QStringLiteral("E1 lpyr P"));
        AnimationWindow* window = animate(editor);
        QVERIFY(window);
        window->repaint();
        const int runs = window->runCount();

        QTextCursor cursor = editor->editControl().textCursor();
        cursor.setPosition(7);  // behind "lpyr"
        editor->editControl().setTextCursor(cursor);
        QTest::keyClicks(&editor->editControl(), QStringLiteral(" rZ 45 #10"));
        const QString typed = QStringLiteral("E1 lpyr rZ 45 #10 P");
        QCOMPARE(editor->editControl().toPlainText(), typed);
        // A change paints nothing at once; the repaint waits for quiet.
        QCOMPARE(window->runCount(), runs);
        const std::vector<gdi::Rgb> expected = drawnAlone(typed, imageSize(*window), QSize(300, 300));
        QTRY_COMPARE_WITH_TIMEOUT(window->image().pixels() == expected, true, 5000);
        QVERIFY(window->runCount() > runs);
    }

    void aHugeLoopEndsAtTheBoundShowingWhatItDrew()
    {
        // About a billion paints: far beyond any bound.
        const QString script = QStringLiteral("E1 lpyr sX 0.5\n>32000 >32000 P rY 1 mX 1 < <");
        AnimationWindow* window = animate(editorWith(script));
        QVERIFY(window);
        const std::vector<gdi::Rgb> shown = painted(window);
        QVERIFY(window->lastOutcome().end == macro::RunEnd::Stopped);
        QVERIFY(inked(shown) > 0);
        // The IDE is still there: a second window of a finite script paints.
        AnimationWindow* next = animate(editorWith(QStringLiteral("E1 lcube P")));
        QVERIFY(next);
        QCOMPARE(painted(next), drawnAlone(QStringLiteral("E1 lcube P"), imageSize(*next), QSize(300, 300)));
    }

    // Only a new text or a new size runs the script: repaints, hiding and
    // showing, and moving show the picture the window has.
    void uncoveringShowsThePictureWithoutRunningAgain()
    {
        AnimationWindow* window = animate(editorWith(QStringLiteral("E1 lpyr rY 20 P")));
        QVERIFY(window);
        const int runs = window->runCount();
        const std::vector<gdi::Rgb> picture = window->image().pixels();
        window->repaint();
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->move(window->pos() + QPoint(30, 20));
        window->update();
        QTest::qWait(50);
        QCOMPARE(window->runCount(), runs);
        QVERIFY(!window->running());
        QVERIFY(window->grab().toImage().pixel(0, 0) == qRgb(255, 255, 255));
        QCOMPARE(window->image().pixels(), picture);

        window->resize(window->size() + QSize(20, 0));
        QVERIFY(settled(window));
        QCOMPARE(window->runCount(), runs + 1);
    }

    // Typing while a run that would never end goes on: the run is dropped,
    // never shown as stopped, and the new text is what the window shows.
    void aChangeStopsARunThatWouldNeverEnd()
    {
        const QString endless = QStringLiteral("E1 lpyr\n>32000 >32000 >32000 P rY 1 < < <");
        ScriptEditor* editor = editorWith(QStringLiteral("E1 lpyr P"));
        AnimationWindow* window = animate(editor);
        QVERIFY(window);
        const int runs = window->runCount();
        editor->editControl().setPlainText(endless);
        window->rerun();
        QVERIFY(window->running());
        QTest::keyClick(&editor->editControl(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&editor->editControl(), Qt::Key_Return);
        QTest::keyClicks(&editor->editControl(), QStringLiteral("E2 lcube P"));
        editor->editControl().setPlainText(QStringLiteral("E1 lcube rX 30 P"));
        QVERIFY(settled(window));
        QCOMPARE(window->runCount(), runs + 1);
        QVERIFY(window->lastOutcome().end == macro::RunEnd::Completed);
        QCOMPARE(window->image().pixels(),
                 drawnAlone(QStringLiteral("E1 lcube rX 30 P"), imageSize(*window), QSize(300, 300)));
    }

    // Closing while runs go on: the window alone, its editor, and the whole
    // frame with windows of several editors.
    void closingWhileARunGoesOn()
    {
        const QString endless = QStringLiteral("E1 lpyr\n>32000 >32000 >32000 P rY 1 < < <");
        ScriptEditor* editor = editorWith(QStringLiteral("E1 lpyr P"));
        QPointer<AnimationWindow> alone = animate(editor);
        QPointer<AnimationWindow> withEditor = animate(editor);
        QVERIFY(alone && withEditor);
        editor->editControl().setPlainText(endless);
        alone->rerun();
        withEditor->rerun();
        alone->close();
        settle();
        QVERIFY(!alone);
        QVERIFY(withEditor && withEditor->running());
        editor->editControl().document()->setModified(false);
        editor->subWindow()->close();
        settle();
        QVERIFY(!withEditor);

        for (int n = 0; n < 3; ++n) {
            ScriptEditor* next = editorWith(QStringLiteral("E1 lcube P"));
            QVERIFY(animate(next) && animate(next));
            next->editControl().setPlainText(endless);
            for (AnimationWindow* window : windowsOf(next)) window->rerun();
            next->editControl().document()->setModified(false);
        }
        m_frame.reset();
        settle();
    }

    // A run's first error, marked at its place in the editor and stated on
    // the status line while the editor is the active one; the run itself
    // draws what it always drew.
    void errorsAreMarkedWhereTheAuthorWorks()
    {
        const struct {
            const char* name;
            const char* script;
            int line;
            const char* underlined;
            const char* status;
        } kCases[] = {
            {"missing object", "E1 lpyr P\nE2 locat", 2, "ocat", "line 2, column 5: Can not load ocat.3d2"},
            {"bad axis", "E1 lpyr\nP rQ 30 P", 2, "Q", "line 2, column 4: Bad Axis found - Q"},
            {"missing comma", "E1 lpyr P\n\nG 100 50,0 P", 3, "50", "line 3, column 7: Error - , expected"},
        };
        ScriptEditor* editor = editorWith(QStringLiteral("E1 lpyr P"));
        AnimationWindow* window = animate(editor);
        QVERIFY(window);
        StatusLine* status = m_frame->tools().statusLine();
        QVERIFY(status);
        QCOMPARE(status->state(), QString());
        QCOMPARE(editor->editControl().markedLine(), -1);
        for (const auto& c : kCases) {
            editor->editControl().setPlainText(QString::fromLatin1(c.script));
            QVERIFY2(settled(window), c.name);
            QVERIFY2(editor->editControl().markedLine() == c.line - 1, c.name);
            const QList<QTextEdit::ExtraSelection> marks = editor->editControl().extraSelections();
            QVERIFY2(marks.size() == 1, c.name);
            QCOMPARE(marks.front().cursor.block().blockNumber(), c.line - 1);
            QCOMPARE(marks.front().cursor.selectedText(), QString::fromLatin1(c.underlined));
            QCOMPARE(status->state(), QString::fromLatin1(c.status));
            QVERIFY2(inked(window->image().pixels()) > 0, c.name);
        }

        // While the text is edited the marks stay with their line.
        QTextCursor top = editor->editControl().textCursor();
        top.movePosition(QTextCursor::Start);
        top.insertText(QStringLiteral("W\n"));
        QCOMPARE(editor->editControl().markedLine(), 3);
        QCOMPARE(editor->editControl().extraSelections().front().cursor.selectedText(), QStringLiteral("50"));
        QCOMPARE(status->state(), QStringLiteral("line 4, column 7: Error - , expected"));

        // Another editor's state is its own; coming back shows this one's.
        ScriptEditor* other = editorWith(QStringLiteral("E1 lcube P"));
        QCOMPARE(m_frame->activeEditor(), other);
        QCOMPARE(status->state(), QString());
        m_frame->client().setActiveSubWindow(editor->subWindow());
        QCOMPARE(status->state(), QStringLiteral("line 4, column 7: Error - , expected"));

        // The fixed text runs clean: marks and state are gone.
        editor->editControl().setPlainText(QStringLiteral("E1 lpyr P\nE2 lcube P"));
        QVERIFY(settled(window));
        QCOMPARE(editor->editControl().markedLine(), -1);
        QVERIFY(editor->editControl().extraSelections().isEmpty());
        QCOMPARE(status->state(), QString());
    }

    // A run the bound ended says so where it stood, and the editor that
    // goes takes its state with it.
    void aStoppedRunSaysSo()
    {
        ScriptEditor* editor = editorWith(QStringLiteral("E1 lpyr P"));
        AnimationWindow* window = animate(editor);
        QVERIFY(window);
        editor->editControl().setPlainText(QStringLiteral("E1 lpyr\n>32000 >32000 >32000 P rY 1 < < <"));
        QVERIFY(settled(window));
        QVERIFY(window->lastOutcome().end == macro::RunEnd::Stopped);
        StatusLine* status = m_frame->tools().statusLine();
        QCOMPARE(status->state(), QStringLiteral("line 2: stopped after 2000 ms: the program would go on"));
        QCOMPARE(editor->editControl().markedLine(), 1);
        QVERIFY(editor->editControl().extraSelections().isEmpty());

        editor->editControl().document()->setModified(false);
        editor->subWindow()->close();
        settle();
        QCOMPARE(status->state(), QString());
    }

    // The host gives the device context its pen back however the run ends.
    void theRunGivesThePenBack()
    {
        const struct {
            const char* name;
            const char* script;
            bool stopAtOnce;
        } kCases[] = {
            {"completed", "E1 lpyr #3 P #200 P B P W P #3 P", false},
            {"ended by an error", "E1 lpyr #9 P E5 P", false},
            {"stopped", "E1 lpyr #9 >30000 P < W", true},
        };
        for (const auto& c : kCases) {
            gdi::RgbImage image(50, 50);
            gdi::DeviceContext dc(image);
            const gdi::PenHandle own = dc.createPen({1, 2, 3});
            dc.selectPen(own);
            std::atomic<bool> stop{c.stopAtOnce};
            const ScriptSource source{splitLines(QString::fromLatin1(c.script)), ORVEX_EXAMPLES_BUILD};
            IdeScriptHost host(dc, windowViewport(50, 50), source,
                               IdeScriptHost::Clock::now() + std::chrono::hours(1), &stop);
            macro::runScript(host);
            QVERIFY2(dc.selectedPen() == own, c.name);
            // The colour pens are gone: a fresh pen takes the next handle
            // after the run's, and none of those can be deleted again.
            const gdi::PenHandle next = dc.createPen({4, 5, 6});
            for (gdi::PenHandle pen = own + 1; pen < next; ++pen) QVERIFY2(!dc.deletePen(pen), c.name);
        }
    }
};

QTEST_MAIN(AnimationWindowTest)
#include "animation_window_test.moc"
