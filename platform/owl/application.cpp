// The application object.
#include "platform/owl/application.h"

#include <QTimer>

#include <new>

namespace orvex::owl {

Application::Application(int& argc, char** argv, const QString& name) : QApplication(argc, argv)
{
    setApplicationName(name);
    setQuitOnLastWindowClosed(true);
}

int Application::run() { return exec(); }

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Said once the stack has unwound and the memory it held is free
        // again; a burst of failing events is said once.
        if (!m_reportWaiting) {
            try {
                QTimer::singleShot(0, this, [this] {
                    m_reportWaiting = false;
                    if (m_memoryShort) m_memoryShort();
                });
                m_reportWaiting = true;
            } catch (const std::bad_alloc&) {
                // Too short even to say so: the event is still given up.
            }
        }
        return false;
    }
}

}  // namespace orvex::owl
