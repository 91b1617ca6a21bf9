// The application object: a named Qt application that runs its message loop
// until the main window closes.
#pragma once

#include <QApplication>

namespace orvex::owl {

class Application : public QApplication {
    Q_OBJECT
public:
    /// `argc` must outlive the application, as Qt requires.
    Application(int& argc, char** argv, const QString& name);
    /// Runs the message loop; the exit code of the program.
    int run();
};

}  // namespace orvex::owl
