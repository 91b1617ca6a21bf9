// The window side of the C interface with windows on a display (Qt's
// offscreen platform stands in for one): paints into the client area, menu
// commands, the normal size that follows resizes, closing and destroying.
#include "orvex_pascal.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// The window system's font cache stays for the life of the process (the
// library's application is never torn down): not a leak of ours. Read by the
// leak checker of sanitized builds, unused otherwise.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// What a window tells the test.
struct Program {
    std::function<void(OrvDc*)> paint = [](OrvDc*) {};
    std::function<void(int)> command = [](int) {};
    std::vector<int> commands;
    int paints = 0;
};

void paintProgram(void* context, OrvDc* dc)
{
    auto* program = static_cast<Program*>(context);
    ++program->paints;
    program->paint(dc);
}

void commandProgram(void* context, int32_t command)
{
    auto* program = static_cast<Program*>(context);
    program->commands.push_back(command);
    program->command(command);
}

class ShownWindow : public ::testing::Test {
protected:
    ShownWindow()
    {
        unsetenv("ORVEX_SCREEN");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~ShownWindow() override
    {
        if (m_window != nullptr) orv_window_destroy(m_window);
    }

    OrvWindow* create(int width, int height, bool withMenu = true)
    {
        const OrvResource menu = withMenu ? orv_load_menu("ORMEN", 5) : 0;
        EXPECT_EQ(orv_window_create("Shown", 5, 20, 30, width, height, menu, paintProgram, commandProgram, &m_program,
                                    &m_window),
                  ORV_OK);
        return m_window;
    }
    /// The framework window behind the handle: the one top-level main window.
    static QMainWindow* topLevel()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<QMainWindow*>(widget); window != nullptr && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    }
    /// Runs the window, doing step once its loop runs.
    void runWith(std::function<void()> step)
    {
        QTimer::singleShot(0, [step = std::move(step)] { step(); });
        EXPECT_EQ(orv_window_run(m_window), ORV_OK);
    }

    Program m_program;
    OrvWindow* m_window = nullptr;
};

TEST_F(ShownWindow, PaintsTheClientAreaWithThePensOfTheProgram)
{
    m_program.paint = [](OrvDc* dc) {
        OrvGdiObject pen = 0;
        OrvGdiObject previous = 0;
        ASSERT_EQ(orv_gdi_create_pen(ORV_PS_SOLID, 1, 0x0000FF, &pen), ORV_OK);  // red, as 0x00BBGGRR
        ASSERT_EQ(orv_gdi_select_object(dc, pen, &previous), ORV_OK);
        OrvObject* nothing = nullptr;
        EXPECT_EQ(orv_object_paint_dc(nothing, dc), ORV_NO_OBJECT);
        orv_gdi_select_object(dc, previous, &pen);
        EXPECT_EQ(orv_gdi_delete_object(pen), 1);
    };
    create(160, 120);
    QImage shown;
    runWith([&] {
        QMainWindow* window = topLevel();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString("Shown"));
        // The size asked for is the outer one: the frame counts where the
        // window system draws one (the offscreen one reports a frame too).
        EXPECT_EQ(window->frameGeometry().size(), QSize(160, 120));
        EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(20, 30));
        EXPECT_FALSE(window->windowIcon().isNull());
        shown = window->centralWidget()->grab().toImage();
        orv_window_close(m_window);
    });
    EXPECT_GE(m_program.paints, 1);
    EXPECT_EQ(orv_gdi_pen_count(), 0);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(ShownWindow, MenuCommandsReachTheProgramAndExitEndsTheRun)
{
    m_program.command = [this](int command) {
        if (command == 102) orv_window_invalidate(m_window, 1);
        if (command == 103) orv_window_close(m_window);
    };
    create(200, 200);
    int paintsBeforeRedraw = 0;
    runWith([&] {
        QMainWindow* window = topLevel();
        ASSERT_NE(window, nullptr);
        const QList<QAction*> items = window->menuBar()->actions().at(0)->menu()->actions();
        ASSERT_EQ(items.size(), 4);
        items[0]->trigger();              // About, not handled by this program
        window->centralWidget()->grab();  // paints what is due, shown or not
        paintsBeforeRedraw = m_program.paints;
        items[1]->trigger();              // Re-draw
        window->centralWidget()->grab();  // paints what is due, shown or not
        EXPECT_EQ(m_program.paints, paintsBeforeRedraw + 1);
        items[3]->trigger();  // Exit
    });
    EXPECT_EQ(m_program.commands, (std::vector<int>{101, 102, 103}));
    EXPECT_GE(paintsBeforeRedraw, 1);
}

TEST_F(ShownWindow, TheNormalSizeFollowsResizesButNotTheMaximisedState)
{
    create(0, 0, false);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(orv_window_normal_size(m_window, &width, &height), ORV_OK);
    EXPECT_EQ(width, 300);  // made without a size
    EXPECT_EQ(height, 300);
    QSize outer;
    runWith([&] {
        QMainWindow* window = topLevel();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->frameGeometry().size(), QSize(300, 300));
        window->resize(220, 140);  // the inside
        outer = window->frameGeometry().size();
        window->showMaximized();
        QApplication::processEvents();
        orv_window_close(m_window);
    });
    ASSERT_EQ(orv_window_normal_size(m_window, &width, &height), ORV_OK);
    EXPECT_EQ(QSize(width, height), outer);
    EXPECT_GE(width, 220);
    EXPECT_GE(height, 140);
}

TEST_F(ShownWindow, AWindowDestroyedByItsOwnHandlerGoesWhenTheRunIsOver)
{
    m_program.command = [this](int command) {
        if (command == 103) orv_window_destroy(m_window);
    };
    create(150, 150);
    runWith([&] {
        QMainWindow* window = topLevel();
        ASSERT_NE(window, nullptr);
        window->menuBar()->actions().at(0)->menu()->actions().at(3)->trigger();
    });
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(orv_window_normal_size(m_window, &width, &height), ORV_NO_OBJECT);
    m_window = nullptr;
}

// A program whose objects fail to load shows its error box and closes the
// window from the paint, once for every object: each box shows, the paint
// goes on to its end, and the window closes after it.
TEST_F(ShownWindow, APaintThatClosesItsWindowAfterEveryBoxEndsTheRunCleanly)
{
    for (const int boxes : {2, 3, 9}) {
        SCOPED_TRACE(boxes);
        bool paintEnded = false;
        m_program = Program{};
        m_program.paint = [&](OrvDc*) {
            for (int i = 0; i < boxes; ++i) {
                int32_t button = 0;
                EXPECT_EQ(orv_message_box(m_window, "Error occured during object load", 32, "Alert", 5, 0x30, &button),
                          ORV_OK);
                EXPECT_EQ(button, 1);
                EXPECT_EQ(orv_window_close(m_window), ORV_OK);
                // Closing it under its own paint lets the framework free the
                // picture the paint is finishing: it closes after the paint.
                EXPECT_NE(topLevel(), nullptr);
            }
            paintEnded = true;
        };
        create(150, 150);  // starts the window system, which the timer needs
        int answered = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++answered;
                box->accept();
            }
        });
        answer.start(5);
        runWith([&] {
            QMainWindow* window = topLevel();
            ASSERT_NE(window, nullptr);
            window->centralWidget()->grab();  // paints what is due, shown or not
        });
        EXPECT_EQ(answered, boxes);
        EXPECT_TRUE(paintEnded);
        EXPECT_EQ(m_program.paints, 1);
        EXPECT_EQ(topLevel(), nullptr) << "the window closed after its paint";
        EXPECT_EQ(orv_window_destroy(m_window), ORV_OK);
        m_window = nullptr;
    }
}

}  // namespace
