// Running a build's processes.
#include "ide/build/process_runner.h"

#include <QFile>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace orvex::ide::build {
namespace {

// stop() waits this long after SIGTERM before it sends SIGKILL.
constexpr int kGraceMilliseconds = 2000;

// Signals the process's group (its own, see start()), or the process alone
// while it has none yet.
void signalGroup(QProcess& process, int signal)
{
    // processId is 0 before the process has started and after it has ended, so there is nothing to
    // signal then.
    const qint64 pid = process.processId();
    if (pid <= 0) return;
    // A negative pid signals the whole group. If that fails, for example because the child has not
    // yet called setpgid, only the process itself is signalled.
    if (::kill(-static_cast<pid_t>(pid), signal) != 0) ::kill(static_cast<pid_t>(pid), signal);
}

}  // namespace

QtProcessRunner::QtProcessRunner(QObject* parent) : QObject(parent) {}

QtProcessRunner::~QtProcessRunner() { endAll(); }

void QtProcessRunner::start(const std::vector<std::string>& command, const std::filesystem::path& folder)
{
    // An empty command starts nothing and reports nothing.
    if (command.empty()) return;
    auto* process = new QProcess(this);
    process->setProgram(QFile::decodeName(QByteArray::fromStdString(command.front())));
    QStringList arguments;
    for (auto argument = command.begin() + 1; argument != command.end(); ++argument)
        arguments << QFile::decodeName(QByteArray::fromStdString(*argument));
    process->setArguments(arguments);
    process->setWorkingDirectory(QFile::decodeName(QByteArray::fromStdString(folder.string())));
    // The compiler's stderr and stdout come through readyReadStandardOutput together, in the order
    // they were written.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Nothing is typed to a build's processes: a program that reads its
    // input finds it ended rather than waiting for ever.
    process->setStandardInputFile(QProcess::nullDevice());
    // The child runs setpgid(0, 0) before exec, so its group id equals its pid, which is the id
    // signalGroup signals.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { readOutput(*process); });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        // Output still buffered is read before the end is reported, so the session gets all the
        // output before finished.
        readOutput(*process);
        if (m_current == process) m_current = nullptr;
        // deleteLater is used because the process is still emitting this signal.
        process->deleteLater();
        // The report may start the next process at once.
        if (m_reports.finished)
            m_reports.finished(
                {status == QProcess::CrashExit ? ProcessEnd::Way::Crashed : ProcessEnd::Way::Exited, exitCode});
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only FailedToStart is handled here, since that error comes without a finished signal.
        // Other endings are reported through finished.
        if (error != QProcess::FailedToStart) return;
        if (m_current == process) m_current = nullptr;
        process->deleteLater();
        // errorString can still be read here, because deleteLater takes effect only on a later
        // pass of the event loop.
        if (m_reports.failedToStart) m_reports.failedToStart(process->errorString().toStdString());
    });
    // m_current is set before start(), so a stop() made from a report during start finds the
    // process.
    m_current = process;
    process->start();
}

void QtProcessRunner::readOutput(QProcess& process)
{
    const QByteArray bytes = process.readAllStandardOutput();
    if (!bytes.isEmpty() && m_reports.output) m_reports.output(std::string_view(bytes.constData(), bytes.size()));
}

void QtProcessRunner::stop()
{
    QProcess* process = m_current;
    m_current = nullptr;
    if (!process) return;
    // This drops every connection made with this runner as context, so no more reports about the
    // process reach the session.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // The process is its own context for this connection, so it deletes itself when it ends after
    // the signal.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    signalGroup(*process, SIGTERM);
    // The timer's context is the process, so if the process ends and is deleted within the grace
    // time, the SIGKILL never runs.
    QTimer::singleShot(kGraceMilliseconds, process, [process] { signalGroup(*process, SIGKILL); });
}

void QtProcessRunner::endAll()
{
    m_current = nullptr;
    // Direct children include processes stopped earlier and still awaiting deletion. Those that
    // have already ended are skipped.
    for (QProcess* process : findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() == QProcess::NotRunning) continue;
        signalGroup(*process, SIGTERM);
        // This blocks up to 500 ms after SIGTERM and 1000 ms more after SIGKILL, so each process
        // can take up to 1.5 seconds.
        if (!process->waitForFinished(500)) {
            signalGroup(*process, SIGKILL);
            process->waitForFinished(1000);
        }
    }
}

}  // namespace orvex::ide::build
