// Build and Run on the frame.
#include "ide/frame_build.h"

#include "ide/frame_tools.h"
#include "ide/ormi_frame.h"
#include "ide/tools/status_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>

#include <cstdlib>

namespace orvex::ide {
namespace {

constexpr int kPaneHeight = 190;

std::filesystem::path pathOf(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace

FrameBuild::FrameBuild(OrmiFrame& frame, const FrameOptions& options)
    : QObject(&frame), m_frame(frame), m_options(options), m_runner(new build::QtProcessRunner(this)),
      m_session(*m_runner, *this)
{
    setObjectName(QStringLiteral("FrameBuild"));
    m_writer.setMaxThreadCount(1);
    m_runner->setReports({
        [this](std::string_view bytes) { m_session.output(bytes); },
        [this](build::ProcessEnd end) { m_session.finished(end); },
        [this](std::string_view reason) { m_session.failedToStart(reason); },
    });
}

// The session goes before the runner, a child: nothing may report to it
// then. A program being written is finished first; its report to this
// object is dropped with it.
FrameBuild::~FrameBuild()
{
    m_writer.waitForDone();
    m_runner->endAll();
}

bool FrameBuild::busy() const { return m_preparing != 0 || m_session.stage() != build::BuildStage::Idle; }

void FrameBuild::stop()
{
    if (m_preparing == 0) {
        m_session.stop();
        return;
    }
    // The program may still be written; it is not compiled.
    m_preparing = 0;
    const std::string text = "Stopped before compiling.";
    show({build::PaneLine::Kind::Error, text});
    status(text);
    if (m_pane) m_pane->setStage(build::BuildStage::Idle, {});
}

void FrameBuild::buildAndRun(ScriptEditor& editor, translator::Flavour flavour)
{
    stop();
    build::MessagesPane& pane = ensurePane();
    pane.clear();
    pane.show();
    pane.raise();
    m_editor = &editor;

    build::BuildRequest request;
    request.scriptText = editor.textBytes();
    request.scriptFile = editor.fileName().isEmpty() ? std::filesystem::path() : pathOf(editor.fileName());
    request.ideFolder = m_frame.workFolder();
    request.programFolder =
        m_options.programFolder.empty() ? pathOf(QCoreApplication::applicationDirPath()) : m_options.programFolder;
    if (m_options.searchPath) {
        request.searchPath = *m_options.searchPath;
    } else if (const char* path = std::getenv("PATH")) {
        request.searchPath = path;
    }
    request.flavour = flavour;
    request.date = m_options.today ? m_options.today() : translator::systemDate();

    // A large script makes a large program: it is generated and written
    // off the GUI thread.
    const int number = ++m_buildNumber;
    m_preparing = number;
    pane.setStage(build::BuildStage::Compiling, QStringLiteral("Writing the program"));
    m_writer.start([this, number, request] {
        const build::PreparedBuild prepared = build::prepareBuild(request);
        QMetaObject::invokeMethod(
            this, [this, number, prepared] { takePrepared(number, prepared); }, Qt::QueuedConnection);
    });
}

void FrameBuild::takePrepared(int number, const build::PreparedBuild& prepared)
{
    if (number != m_preparing) return;  // stopped, or a newer build began
    m_preparing = 0;
    for (const build::PaneLine& line : prepared.lines) show(line);
    if (!prepared.job) {
        status(prepared.status);
        if (m_pane) m_pane->setStage(build::BuildStage::Idle, {});
        return;
    }
    m_session.start(*prepared.job);
}

build::MessagesPane& FrameBuild::ensurePane()
{
    if (!m_pane) {
        m_pane = new build::MessagesPane(&m_frame);
        m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_pane);
        // About ten lines: the editors keep most of the frame.
        m_frame.resizeDocks({m_pane}, {kPaneHeight}, Qt::Vertical);
        connect(m_pane, &build::MessagesPane::placeChosen, this, &FrameBuild::goToScriptPlace);
        connect(m_pane, &build::MessagesPane::stopRequested, this, [this] { stop(); });
    }
    return *m_pane;
}

void FrameBuild::show(const build::PaneLine& line)
{
    if (m_pane) m_pane->addLine(line);
}

void FrameBuild::status(const std::string& text)
{
    m_statusText = QString::fromLocal8Bit(text);
    if (StatusLine* line = m_frame.tools().statusLine()) line->showText(m_statusText);
}

void FrameBuild::stageChanged(build::BuildStage stage)
{
    if (!m_pane) return;
    const build::BuildJob* job = m_session.job();
    QString what;
    if (job && stage == build::BuildStage::Compiling)
        what = QStringLiteral("Compiling %1").arg(QString::fromStdString(job->plan.source.filename().string()));
    else if (job && stage == build::BuildStage::Running)
        what = QStringLiteral("Running %1").arg(QString::fromStdString(job->plan.program.filename().string()));
    m_pane->setStage(stage, what);
}

// The caret goes to the start of the line, or to the column where the line
// holds it, in the editor of the build; the editor becomes the active one.
void FrameBuild::goToScriptPlace(int line, int column)
{
    if (!m_editor) {
        status("The script of this build is no longer open");
        return;
    }
    if (QMdiSubWindow* child = m_editor->subWindow()) m_frame.client().setActiveSubWindow(child);
    if (qMax(1, line) > m_editor->lineCount()) return;
    m_editor->moveCaretTo(qMax(1, line), column);
    m_editor->textControl().widget().setFocus();
}

}  // namespace orvex::ide
