// The application object.
#include "platform/owl/application.h"

namespace orvex::owl {

Application::Application(int& argc, char** argv, const QString& name) : QApplication(argc, argv)
{
    setApplicationName(name);
    setQuitOnLastWindowClosed(true);
}

int Application::run() { return exec(); }

}  // namespace orvex::owl
