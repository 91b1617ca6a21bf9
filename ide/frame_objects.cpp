// The frame's commands for object sources and object files.
#include "ide/frame_objects.h"

#include "ide/command_table.h"
#include "ide/objects/object_compile.h"
#include "ide/objects/object_files.h"
#include "ide/objects/object_source_highlighter.h"
#include "ide/objects/source_marks.h"
#include "ide/objects/source_preview.h"
#include "ide/ormi_frame.h"
#include "ide/resource_images.h"
#include "ide/script_highlighter.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace orvex::ide {

namespace {

constexpr QSize kPreviewSize{380, 420};

// Builds a top-level window owned by the given widget. It is used for an editor's preview, owned
// by the editor, and for an object file's view, owned by the frame.
objects::ObjectPreview* newPreviewWindow(QWidget* owner, const QString& caption)
{
    auto* preview = new objects::ObjectPreview(owner);
    // Owned by the frame's window as animation windows are, so that it stays
    // above the frame while the user types into the editor beside it.
    preview->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Closing the window destroys it, so previewOf stops finding it and the next preview() call
    // builds a fresh one.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(caption);
    preview->setWindowIcon(images::icon(images::kAnimationIcon));
    preview->resize(kPreviewSize);
    return preview;
}

}  // namespace

FrameObjects::FrameObjects(OrmiFrame& frame) : QObject(&frame), m_frame(frame)
{
    setObjectName(QStringLiteral("FrameObjects"));
    // One worker thread: a newer Compile Objects waits in the pool until the older run, including
    // any writing it began, has returned, so two runs never write files at once.
    m_compiler.setMaxThreadCount(1);
}

// Looks only among the editor's direct children, where preview() puts its window. Views made by
// showObjectFile belong to the frame and are never found here.
objects::ObjectPreview* FrameObjects::previewOf(ScriptEditor& editor) const
{
    return editor.findChild<objects::ObjectPreview*>(QString(), Qt::FindDirectChildrenOnly);
}

objects::ObjectPreview* FrameObjects::preview(ScriptEditor& editor)
{
    if (objects::ObjectPreview* open = previewOf(editor)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* preview = newPreviewWindow(&editor, QStringLiteral("Preview ") + QFileInfo(editor.scriptName()).fileName());
    // Beside the editor's window, at its top.
    QWidget* around = editor.subWindow() ? static_cast<QWidget*>(editor.subWindow()) : &editor;
    // The preview is a top-level dialog, so the point is taken in global coordinates: 8 pixels
    // past the window's right edge, level with its top. A 600-pixel-wide sub-window at global
    // (100, 50) puts the preview at (708, 50).
    preview->move(around->mapToGlobal(QPoint(around->width() + 8, 0)));
    auto* link = new objects::SourcePreview(editor, *preview);
    connect(link, &objects::SourcePreview::statusChanged, this, [this, &editor](const QString& text) {
        // Only the active editor's preview speaks on the status line, so a preview beside an
        // editor in the background does not overwrite it.
        if (m_frame.activeEditor() == &editor) emit statusText(text);
    });
    preview->show();
    return preview;
}

// One compile request, shared between the frame's thread and the worker. The editor pointer goes
// null if the editor is destroyed first. The check polls stop. Checked and report are filled on
// the worker and read only in finishCompile.
struct FrameObjects::CompileRun {
    QPointer<ScriptEditor> editor;
    QString name;
    std::atomic<bool> stop{false};
    objects::CompiledSource checked;
    objects::CompileReport report;
};

FrameObjects::~FrameObjects()
{
    // Ends a running check early, then blocks until the worker has returned.
    if (m_compiling) m_compiling->stop.store(true);
    m_compiler.waitForDone();
}

void FrameObjects::compileObjects(ScriptEditor& editor)
{
    // A newer request stands for a newer text.
    if (m_compiling) m_compiling->stop.store(true);
    // Each request gets its own run, and m_compiling always names the newest one, so an older
    // run's result can be told apart from it.
    auto run = std::make_shared<CompileRun>();
    run->editor = &editor;
    run->name = QFileInfo(editor.fileName()).fileName();
    m_compiling = run;
    emit statusText(QStringLiteral("Compiling the objects of %1...").arg(run->name));
    // The text and path are taken here, on the frame's thread, so the worker never touches the
    // editor. The run is shared, so it outlives m_compiling being reset or replaced.
    m_compiler.start([this, run, text = objects::sourceSnapshot(editor), path = editor.fileName().toStdString()] {
        // The check is the part that takes long, and it writes nothing, so it
        // may be stopped; the writing that follows a good check goes to its end.
        run->checked = objects::compileObjectSource(text, run->name.toStdString(), &run->stop);
        // Only an uncancelled check leads to writing. The writing gets no stop flag and runs to
        // its end. Its exit code decides, in finishCompile, whether errors are shown.
        if (!run->checked.cancelled) run->report = objects::compileObjectFiles(text, path);
        // Queued to this object, so finishCompile and every window it opens run on the frame's
        // thread.
        QMetaObject::invokeMethod(this, [this, run] { finishCompile(run); }, Qt::QueuedConnection);
    });
}

void FrameObjects::finishCompile(const std::shared_ptr<CompileRun>& run)
{
    // Cleared only if this is still the newest run. For example, run A is stopped by run B, and
    // A's result arrives while B runs; m_compiling stays B, so isCompiling stays true.
    if (m_compiling == run) m_compiling.reset();
    if (run->checked.cancelled) {
        emit statusText(QStringLiteral("Compile Objects of %1 cancelled; nothing was written").arg(run->name));
        emit compileEnded();
        return;
    }
    const objects::CompileReport& report = run->report;
    if (report.exitCode != 0) {
        // Errors are marked only if the editor still exists and the check found one. The report's
        // text is shown in any case.
        if (ScriptEditor* editor = run->editor) {
            // The check had the same parse; its place goes in the editor.
            if (const objects::SourceDiagnostic* error = run->checked.firstError()) {
                objects::markDiagnostics(editor->textControl(), run->checked.diagnostics);
                objects::moveCaretTo(editor->textControl(), *error);
                emit statusText(objects::diagnosticText(*error));
            }
        }
        m_frame.prompter().message(&m_frame, QStringLiteral("Compile Objects"),
                                   QString::fromStdString(report.text).trimmed());
        emit compileEnded();
        return;
    }
    QString written;
    for (const std::string& path : report.written) written += QStringLiteral("\n") + QString::fromStdString(path);
    // Exit code 0 with nothing written means no object was defined. Three files give "3 object
    // files written:" followed by the three paths, one per line.
    const QString summary = report.written.empty()
                                ? QStringLiteral("%1 defines no object to write (NOGEN everywhere).").arg(run->name)
                                : QStringLiteral("%1 object files written:").arg(report.written.size()) + written;
    m_frame.prompter().message(&m_frame, QStringLiteral("Compile Objects"), summary);
    emit statusText(QStringLiteral("%1 object files written beside %2").arg(report.written.size()).arg(run->name));
    emit compileEnded();
}

objects::ObjectPreview* FrameObjects::showObjectFile(const QString& fileName)
{
    // Each call opens a new window, even for a file already shown.
    auto* view = newPreviewWindow(&m_frame, QStringLiteral("Object ") + QFileInfo(fileName).fileName());
    view->showObjectFile(fileName);
    view->show();
    return view;
}

void FrameObjects::editorActivated(ScriptEditor& editor)
{
    if (objects::ObjectPreview* open = previewOf(editor))
        emit statusText(open->statusText().section(QLatin1Char('\n'), 0, 0));
}

void FrameObjects::editorClosing(ScriptEditor& editor)
{
    // Cancels only a check of this editor. A run already writing still finishes and writes its
    // files.
    if (m_compiling && m_compiling->editor == &editor) m_compiling->stop.store(true);
    delete previewOf(editor);
}

void FrameObjects::editorRenamed(ScriptEditor& editor)
{
    const bool objectSource = editor.isObjectSource();
    if (!objectSource) delete previewOf(editor);
    // Colours follow the kind, where the editor has colours (a large text has none).
    QTextDocument* document = editor.colouredDocument();
    if (!document) return;
    bool coloured = false;
    bool rightKind = false;
    // A highlighter detached from the document is skipped and does not count. Those of the wrong
    // kind are deleted. For example, a script renamed to an object source loses its
    // ScriptHighlighter and, below, gets an ObjectSourceHighlighter.
    for (QSyntaxHighlighter* colouring : document->findChildren<QSyntaxHighlighter*>()) {
        if (!colouring->document()) continue;
        coloured = true;
        if ((dynamic_cast<objects::ObjectSourceHighlighter*>(colouring) != nullptr) == objectSource)
            rightKind = true;
        else
            delete colouring;
    }
    // Nothing new is made for a document that had no attached colouring, or that still has one of
    // the right kind.
    if (!coloured || rightKind) return;
    if (objectSource)
        new objects::ObjectSourceHighlighter(document);
    else
        new ScriptHighlighter(document);
}

}  // namespace orvex::ide
