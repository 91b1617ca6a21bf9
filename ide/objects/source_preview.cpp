// Following an editor's text with the preview, and marking its errors.
#include "ide/objects/source_preview.h"

#include "ide/objects/source_marks.h"

#include <QFileInfo>

namespace orvex::ide::objects {

// The bytes come from the editor's textBytes(), unchanged; refresh() hands this snapshot to the
// preview together with the file's bare name.
std::string sourceSnapshot(const owl::FileEditor& editor) { return editor.textBytes(); }

bool isObjectSourceName(const QString& fileName)
{
    // Only the part after the last dot counts, so "a.b.3DD" is a source and "a.3dd.bak" is not.
    return QFileInfo(fileName).suffix().compare(QStringLiteral("3dd"), Qt::CaseInsensitive) == 0;
}

bool isObjectFileName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.compare(QStringLiteral("3d2"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QStringLiteral("3ds"), Qt::CaseInsensitive) == 0;
}

SourcePreview::SourcePreview(owl::FileEditor& editor, ObjectPreview& preview)
    : QObject(&preview), m_editor(&editor), m_preview(preview)
{
    // Each textChanged restarts this single-shot timer, so a burst of typing ends in one refresh,
    // kQuietTime (100 ms) after the last change.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietTime);
    connect(&m_quiet, &QTimer::timeout, this, &SourcePreview::refresh);
    connect(&editor, &owl::FileEditor::textChanged, &m_quiet, qOverload<>(&QTimer::start));
    connect(&preview, &ObjectPreview::compiled, this, &SourcePreview::compiled);
    // The account line is set more than once on the way to a picture; the
    // status line hears of each change once.
    connect(&preview, &ObjectPreview::statusChanged, this, [this](const QString& text) {
        // Only the first line of the preview's status text goes out, and only when it differs from
        // the last one sent.
        const QString line = text.section(QLatin1Char('\n'), 0, 0);
        if (line == m_lastStatus) return;
        m_lastStatus = line;
        emit statusChanged(line);
    });
    // Makes the preview follow the text from the start, before any typing.
    refresh();
}

SourcePreview::~SourcePreview()
{
    // The QPointer is null if the editor went first; otherwise an empty list takes this preview's
    // marks off it.
    if (m_editor) markDiagnostics(m_editor->textControl(), {});
}

void SourcePreview::refresh()
{
    if (!m_editor) return;
    const QString name = QFileInfo(m_editor->fileName()).fileName();
    // Marks are cleared along with the message so that marks from an earlier compile do not stay
    // on text that is no longer compiled.
    if (m_editor->textControl().textSize() > kLiveCharacters) {
        m_preview.showMessage(tr("%1 is too large to be compiled as it is typed; Compile Objects compiles it.")
                                  .arg(name));
        markDiagnostics(m_editor->textControl(), {});
        return;
    }
    m_preview.setSourceText(sourceSnapshot(*m_editor), name.toStdString());
}

void SourcePreview::compiled()
{
    // Each compile replaces all marks with the preview's current diagnostics.
    if (m_editor) markDiagnostics(m_editor->textControl(), m_preview.diagnostics());
}

}  // namespace orvex::ide::objects
