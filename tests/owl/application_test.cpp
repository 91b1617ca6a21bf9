// The application object outlives an event handler that runs short of memory.
#include "platform/owl/application.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>

#include <new>

using namespace orvex::owl;

namespace {

// A window whose key handler runs short of memory, as Qt's editor may.
class Greedy : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { throw std::bad_alloc(); }
};

}  // namespace

TEST(Application, EventRunningShortOfMemoryIsGivenUpAndSaidOnce)
{
    int argc = 1;
    char name[] = "application_test";
    char* argv[] = {name, nullptr};
    Application app(argc, argv, QStringLiteral("Test"));
    int said = 0;
    app.setMemoryShortHandler([&said] { ++said; });
    Greedy window;
    QWidget other;
    for (int i = 0; i < 3; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        EXPECT_FALSE(QApplication::sendEvent(&window, &key));
    }
    EXPECT_EQ(said, 0);
    QApplication::processEvents();
    EXPECT_EQ(said, 1);
    // Events go on being delivered.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&other, &key);
    QApplication::sendEvent(&window, &key);
    QApplication::processEvents();
    EXPECT_EQ(said, 2);
}
