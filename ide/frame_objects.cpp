// The frame's commands for object sources and object files.
#include "ide/frame_objects.h"

#include "ide/command_table.h"
#include "ide/objects/object_compile.h"
#include "ide/objects/object_files.h"
#include "ide/objects/source_marks.h"
#include "ide/objects/source_preview.h"
#include "ide/ormi_frame.h"
#include "ide/resource_images.h"

#include <QFileInfo>
#include <QMdiSubWindow>

namespace orvex::ide {

namespace {

constexpr QSize kPreviewSize{380, 420};

objects::ObjectPreview* newPreviewWindow(QWidget* owner, const QString& caption)
{
    auto* preview = new objects::ObjectPreview(owner);
    // Owned by the frame's window as animation windows are, so that it stays
    // above the frame while the user types into the editor beside it.
    preview->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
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
}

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
    preview->move(around->mapToGlobal(QPoint(around->width() + 8, 0)));
    auto* link = new objects::SourcePreview(editor, *preview);
    connect(link, &objects::SourcePreview::statusChanged, this, [this, &editor](const QString& text) {
        if (m_frame.activeEditor() == &editor) emit statusText(text);
    });
    preview->show();
    return preview;
}

void FrameObjects::compileObjects(ScriptEditor& editor)
{
    const std::string text = objects::sourceSnapshot(editor);
    const QString name = QFileInfo(editor.fileName()).fileName();
    const objects::CompileReport report = objects::compileObjectFiles(text, editor.fileName().toStdString());
    if (report.exitCode != 0) {
        // The compile that marks has the same parse; its place goes in the editor.
        const objects::CompiledSource compiled = objects::compileObjectSource(text, name.toStdString());
        if (const objects::SourceDiagnostic* error = compiled.firstError()) {
            objects::markDiagnostics(editor.editControl(), compiled.diagnostics);
            objects::moveCaretTo(editor.editControl(), *error);
            emit statusText(objects::diagnosticText(*error));
        }
        m_frame.prompter().message(&m_frame, QStringLiteral("Compile Objects"),
                                   QString::fromStdString(report.text).trimmed());
        return;
    }
    QString written;
    for (const std::string& path : report.written) written += QStringLiteral("\n") + QString::fromStdString(path);
    const QString summary = report.written.empty()
                                ? QStringLiteral("%1 defines no object to write (NOGEN everywhere).").arg(name)
                                : QStringLiteral("%1 object files written:").arg(report.written.size()) + written;
    m_frame.prompter().message(&m_frame, QStringLiteral("Compile Objects"), summary);
    emit statusText(QStringLiteral("%1 object files written beside %2").arg(report.written.size()).arg(name));
}

objects::ObjectPreview* FrameObjects::showObjectFile(const QString& fileName)
{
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

void FrameObjects::editorClosing(ScriptEditor& editor) { delete previewOf(editor); }

}  // namespace orvex::ide
