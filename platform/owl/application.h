// The application object: a named Qt application that runs its message loop
// until the main window closes, and that outlives running short of memory
// in an event handler.
#pragma once

#include <QApplication>

#include <functional>

namespace orvex::owl {

class Application : public QApplication {
    Q_OBJECT
public:
    /// `argc` must outlive the application, as Qt requires.
    Application(int& argc, char** argv, const QString& name);
    /// Runs the message loop; the exit code of the program.
    int run();

    /// Called, from the message loop after the event that ran short of
    /// memory was given up, to tell the user: the windows and their texts are
    /// still there, but the action did not complete.
    void setMemoryShortHandler(std::function<void()> handler) { m_memoryShort = std::move(handler); }

    /// Hands the event on; an event handler that runs short of memory gives
    /// the event up instead of ending the program with every unsaved text.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void()> m_memoryShort;
    bool m_reportWaiting = false;
};

}  // namespace orvex::owl
