// The runner of a build's processes over QProcess: started in a process group
// of their own, so that stopping orfpc also stops the compiler it started,
// and their output read as it comes, off the GUI thread's way.
#pragma once

#include "ide/build/build_session.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

#include <functional>
#include <string_view>

namespace orvex::ide::build {

class QtProcessRunner : public QObject, public ProcessRunner {
    Q_OBJECT
public:
    /// Where the reports about the running process go.
    struct Reports {
        std::function<void(std::string_view)> output;
        std::function<void(ProcessEnd)> finished;
        std::function<void(std::string_view)> failedToStart;
    };

    explicit QtProcessRunner(QObject* parent = nullptr);
    /// Ends every process it started.
    ~QtProcessRunner() override;

    void setReports(Reports reports) { m_reports = std::move(reports); }
    void start(const std::vector<std::string>& command, const std::filesystem::path& folder) override;
    /// Asks the process group to end, and makes it end two seconds later if
    /// it has not; returns at once.
    void stop() override;
    /// Ends every process now, waiting for each a moment; nothing more is
    /// reported. For the IDE's closing.
    void endAll();

    /// The process running now, or null.
    QProcess* current() const { return m_current; }

private:
    void readOutput(QProcess& process);

    Reports m_reports;
    QPointer<QProcess> m_current;
};

}  // namespace orvex::ide::build
