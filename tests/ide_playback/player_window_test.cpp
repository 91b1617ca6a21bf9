// Playing a run in an animation window on the real frame (Qt's offscreen
// platform): the keys and the context menu move the timeline, the window
// shows the step's picture in either look, a change of the text goes back
// to the still picture, and Save as GIF/PNG write what the animator writes.
#include "ide/animation_window.h"
#include "ide/command_table.h"
#include "ide/ormi_frame.h"
#include "ide/playback/step_pictures.h"
#include "ide/script_editor.h"
#include "support/child_process.h"
#include "support/frame_fixture.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace orvex;
using namespace orvex::ide;
using namespace orvex::ide::playback;

namespace {

const char* const kTurningCube = "E1 lcube\n>35 WP BP rY10 <\nWP\n";

class PlayerWindow : public testing::Test, public test::FrameFixture {
protected:
    void SetUp() override
    {
        beginTest();
        FrameOptions options;
        options.workFolder = ORVEX_EXAMPLES_BUILD;
        showFrame(std::move(options));
    }
    void TearDown() override { endTest(); }

    AnimationWindow* animate(const QString& text)
    {
        m_editor = editorWith(text, path("cube.m3d"));
        return newAnimationWindow(m_editor);
    }
    static void key(AnimationWindow* window, Qt::Key key) { QTest::keyClick(window, key); }
    static bool settled(AnimationWindow* window)
    {
        return QTest::qWaitFor([window] { return !window->player().working(); }, 20000);
    }

    // Opens the window's context menu as a right click does and chooses the
    // entry with the text; the entries' texts and whether each could be
    // chosen go to `seen`.
    static bool choose(AnimationWindow* window, const QString& text, QStringList* seen = nullptr)
    {
        bool chosen = false;
        QTimer::singleShot(0, window, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* wanted = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) continue;
                const QString name = action->text().section(QLatin1Char('\t'), 0, 0);
                if (seen) *seen << name + (action->isEnabled() ? "" : " (off)");
                if (name == text && action->isEnabled()) wanted = action;
            }
            menu->close();
            if (wanted) {
                wanted->trigger();
                chosen = true;
            }
        });
        const QPoint place(20, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, place, window->mapToGlobal(place));
        QApplication::sendEvent(window, &event);
        return chosen;
    }

    ScriptEditor* m_editor = nullptr;
};

}  // namespace

TEST_F(PlayerWindow, KeysStepJumpAndPlayTheRun)
{
    AnimationWindow* window = animate(kTurningCube);
    ASSERT_TRUE(window);
    Player& player = window->player();
    EXPECT_FALSE(player.showsPicture()) << "the still picture comes first";

    key(window, Qt::Key_Left);
    ASSERT_TRUE(settled(window));
    const int steps = player.timeline().steps();
    EXPECT_EQ(steps, 36 * 2 + 1);
    EXPECT_EQ(player.timeline().position(), steps - 1);
    EXPECT_TRUE(player.showsPicture());

    const struct {
        Qt::Key key;
        int position;
    } kKeys[] = {{Qt::Key_Home, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1},
                 {Qt::Key_End, steps}, {Qt::Key_Left, steps - 1}};
    for (const auto& k : kKeys) {
        key(window, k.key);
        EXPECT_EQ(player.timeline().position(), k.position) << k.key;
        EXPECT_EQ(player.timeline().state(), Timeline::State::Paused);
    }

    // The window shows the step's picture, drawn as the window draws.
    key(window, Qt::Key_Home);
    key(window, Qt::Key_Right);
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB888);
    WindowPictures expected(*player.recording(Look::Windows), shown.width(), shown.height());
    expected.seek(1);
    int differing = 0;
    // Above the line that says where the run stands.
    for (int y = 0; y < shown.height() - 30; ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const gdi::Rgb pixel = expected.image().pixel(x, y);
            differing += shown.pixel(x, y) != qRgb(pixel.red, pixel.green, pixel.blue);
        }
    EXPECT_EQ(differing, 0);

    for (int n = 0; n < 4; ++n) key(window, Qt::Key_Plus);
    EXPECT_EQ(player.timeline().speed(), 16.0);
    key(window, Qt::Key_Space);
    EXPECT_EQ(player.timeline().state(), Timeline::State::Playing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.timeline().state() == Timeline::State::Paused; }, 10000));
    EXPECT_EQ(player.timeline().position(), steps);

    key(window, Qt::Key_Escape);
    EXPECT_FALSE(player.showsPicture());
}

TEST_F(PlayerWindow, TheContextMenuOffersTheSameCommandsAndTheLooks)
{
    AnimationWindow* window = animate(kTurningCube);
    ASSERT_TRUE(window);
    Player& player = window->player();
    QStringList seen;
    ASSERT_TRUE(choose(window, "To &Start", &seen));
    EXPECT_EQ(seen, QStringList({"&Play", "Step &Back", "Step &Forward", "To &Start", "To &End",
                                 "Still P&icture (off)", "F&aster", "S&lower", "&Windows Look", "&DOS Look",
                                 "Save as &GIF...", "Save as P&NG..."}));
    ASSERT_TRUE(settled(window));
    EXPECT_EQ(player.timeline().position(), 0);

    seen.clear();
    ASSERT_TRUE(choose(window, "Step &Forward", &seen));
    EXPECT_TRUE(seen.contains("Step &Back (off)")) << seen.join(", ").toStdString();
    EXPECT_TRUE(seen.contains("Still P&icture"));
    EXPECT_EQ(player.timeline().position(), 1);

    // The screen's look: 640 x 480 scaled to fit, on black.
    ASSERT_TRUE(choose(window, "&DOS Look"));
    ASSERT_TRUE(settled(window));
    EXPECT_EQ(player.look(), Look::Dos);
    EXPECT_EQ(player.timeline().position(), 1);
    window->repaint();
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(shown.width() / 2, 2), qRgb(0, 0, 0));
    // The cube in the screen's white, greyed where the picture is scaled down.
    int drawn = 0;
    for (int y = 0; y < shown.height() - 30; ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            drawn += qRed(pixel) > 60 && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
        }
    EXPECT_GT(drawn, 20);

    ASSERT_TRUE(choose(window, "&Play"));
    EXPECT_EQ(player.timeline().state(), Timeline::State::Playing);
    ASSERT_TRUE(choose(window, "&Pause"));
    EXPECT_EQ(player.timeline().state(), Timeline::State::Paused);
    ASSERT_TRUE(choose(window, "&Windows Look"));
    EXPECT_EQ(player.look(), Look::Windows);
}

TEST_F(PlayerWindow, SavedFilesAreTheAnimatorsByteForByte)
{
    AnimationWindow* window = animate(kTurningCube);
    ASSERT_TRUE(window);
    const std::string script = m_folder->file("run.m3d");
    std::ofstream(script) << kTurningCube;
    for (const char* kind : {"gif", "png"}) {
        SCOPED_TRACE(kind);
        const std::string ours = m_folder->file(std::string("ide.") + kind);
        const std::string orns = m_folder->file(std::string("orn.") + kind);
        m_prompter.fileNames.push_back(QString::fromStdString(ours));
        ASSERT_TRUE(choose(window, std::string(kind) == "gif" ? "Save as &GIF..." : "Save as P&NG..."));
        ASSERT_TRUE(settled(window));
        EXPECT_EQ(m_prompter.log.last(), QString("save|") + m_folder->file("cube.").c_str() + kind);
        const std::string saved = test::readText(ours);

        // The animator paces by the wall clock, so a busy machine can stretch
        // one of its runs; such a run is made again before it counts.
        std::string expected;
        for (int attempt = 0; attempt < 4 && expected != saved; ++attempt) {
            const test::ChildRun orn = test::runChild({ORVEX_ORN_PROGRAM, script}, ORVEX_EXAMPLES_BUILD,
                                                      {{"ORVEX_SCREEN", std::string(kind) + ":" + orns},
                                                       {"ORVEX_SPEED", std::nullopt}});
            ASSERT_EQ(orn.exitCode, 0) << orn.output << orn.errors;
            expected = test::readText(orns);
        }
        EXPECT_GT(expected.size(), 100u);
        EXPECT_TRUE(saved == expected);
    }
    EXPECT_FALSE(window->player().showsPicture()) << "saving leaves the still picture shown";

    // A file that cannot be written is said, in a message box.
    m_prompter.fileNames.push_back(QString::fromStdString(m_folder->file("no/such/folder/x.gif")));
    ASSERT_TRUE(choose(window, "Save as &GIF..."));
    ASSERT_TRUE(settled(window));
    ASSERT_TRUE(m_prompter.log.last().startsWith("message|Save as GIF|cannot create")) << m_prompter.log.last().toStdString();
}

TEST_F(PlayerWindow, ATextChangeStopsTheRecordingAndShowsTheStillPictureAgain)
{
    AnimationWindow* window = animate(kTurningCube);
    ASSERT_TRUE(window);
    Player& player = window->player();
    key(window, Qt::Key_Home);
    ASSERT_TRUE(settled(window));
    ASSERT_TRUE(player.showsPicture());
    m_editor->editControl().setPlainText("E1 lcube\nWP\n");
    EXPECT_FALSE(player.showsPicture());
    EXPECT_FALSE(player.timeline().hasRun());
    key(window, Qt::Key_End);
    ASSERT_TRUE(settled(window));
    EXPECT_EQ(player.timeline().steps(), 1);

    // A script that never ends: the change ends its recording at once,
    // long before the recording's own time bound.
    m_editor->editControl().setPlainText("E1 lcube\n>32000 >32000 WP BP rY1 < <\n");
    key(window, Qt::Key_Home);
    EXPECT_TRUE(player.working());
    QElapsedTimer stopping;
    stopping.start();
    m_editor->editControl().setPlainText("E1 lcube\nWP\n");
    EXPECT_FALSE(player.working());
    EXPECT_LT(stopping.elapsed(), 1000);
}
