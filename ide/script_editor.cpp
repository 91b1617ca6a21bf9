// The script editor's font and colour layer and its script commands.
#include "ide/script_editor.h"

#include "ide/command_table.h"
#include "ide/editor_features.h"
#include "ide/objects/object_source_highlighter.h"
#include "ide/objects/source_preview.h"
#include "ide/script_highlighter.h"

#include <QColorDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QTextBlock>

#include <algorithm>

namespace orvex::ide {

ScriptEditor::ScriptEditor(const QString& fileName, owl::Prompter& prompter) : owl::FileEditor(fileName, prompter)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    handlers().set(cmd::kEditorFont, [this] { chooseFont(); });
    handlers().set(cmd::kTextColor, [this] { chooseTextColour(); });
    setMarksUnsavedChanges(kEditorFeatures.markUnsavedChanges);
    // Lines inserted or removed above a mark move it, and the line the
    // status text names with it.
    connect(&editControl(), &QPlainTextEdit::blockCountChanged, this, [this] {
        if (m_report.kind != RunReport::Kind::Clean) emit runReportChanged();
    });
    editControl().setLineNumbersShown(kEditorFeatures.lineNumbers);
    if (kEditorFeatures.highlightScript) {
        if (isObjectSource())
            new objects::ObjectSourceHighlighter(editControl().document());
        else
            new ScriptHighlighter(editControl().document());
    }
}

ScriptEditor::~ScriptEditor() { emit closing(); }

void ScriptEditor::setUp()
{
    owl::FileEditor::setUp();
    QFont start(QStringLiteral("Courier New"));
    start.setPointSize(12);
    start.setWeight(QFont::Normal);
    // Where the face is not installed the font machinery falls back to a
    // fixed-pitch one; the logical font keeps the name asked for.
    start.setStyleHint(QFont::TypeWriter);
    m_logicalFont = start;
    editControl().setFont(start);
    applyTextColour();
}

QString ScriptEditor::scriptName() const { return fileName().isEmpty() ? QStringLiteral("Untitled") : fileName(); }

std::vector<std::string> ScriptEditor::scriptLines() const
{
    // One encoding of the whole text: the lines of the edit control are
    // joined by LF, and no line holds an LF of its own.
    const std::string bytes = textBytes();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(bytes.substr(start));
    return lines;
}

void ScriptEditor::showRunReport(const RunReport& report)
{
    if (report == m_report || !replaces(m_report, report)) return;
    m_report = report;
    owl::EditControl& edit = editControl();
    QList<QTextEdit::ExtraSelection> marks;
    if (report.kind == RunReport::Kind::Clean) {
        edit.setMarkedLine(-1);
    } else {
        edit.setMarkedLine(report.line - 1, QString::fromStdString(statusText(report)));
        const QTextBlock block = edit.document()->findBlockByNumber(report.line - 1);
        // Columns count the bytes a run read; the span is worked out on
        // them and turned back into characters of the line.
        const std::string bytes = block.isValid() ? block.text().toStdString() : std::string();
        const TextSpan span = markedSpan(bytes, report.column);
        if (span.length > 0) {
            const auto characters = [&bytes](int count) {
                return int(QString::fromUtf8(bytes.data(), count).size());
            };
            QTextEdit::ExtraSelection underline;
            underline.cursor = QTextCursor(block);
            underline.cursor.setPosition(block.position() + characters(span.start));
            underline.cursor.setPosition(block.position() + characters(span.start + span.length),
                                         QTextCursor::KeepAnchor);
            underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            underline.format.setUnderlineColor(QColor(220, 0, 0));
            marks << underline;
        }
    }
    edit.setExtraSelections(marks);
    emit runReportChanged();
}

QString ScriptEditor::runReportText() const
{
    RunReport shown = m_report;
    if (editControl().markedLine() >= 0) shown.line = editControl().markedLine() + 1;
    return QString::fromStdString(statusText(shown));
}

void ScriptEditor::moveCaretTo(int line, int column)
{
    owl::EditControl& edit = editControl();
    const QTextBlock block = edit.document()->findBlockByNumber(line - 1);
    if (line <= 0 || !block.isValid()) return;
    QTextCursor caret(block);
    caret.setPosition(block.position() + std::clamp(column - 1, 0, int(block.length() - 1)));
    edit.setTextCursor(caret);
    edit.ensureCursorVisible();
}

bool ScriptEditor::isObjectSource() const { return objects::isObjectSourceName(fileName()); }

void ScriptEditor::setEditorFont(const QFont& font, const QColor& fontColour)
{
    m_logicalFont = font;
    m_fontColour = fontColour;
    editControl().setFont(font);
    editControl().viewport()->update();
}

void ScriptEditor::setTextColour(const QColor& colour)
{
    m_textColour = colour;
    applyTextColour();
}

void ScriptEditor::applyTextColour()
{
    QPalette palette = editControl().palette();
    palette.setColor(QPalette::Text, m_textColour);
    palette.setColor(QPalette::Base, Qt::white);
    editControl().setPalette(palette);
    editControl().viewport()->update();
}

void ScriptEditor::startCustomColours()
{
    for (int k = 0; k < 16; ++k) QColorDialog::setCustomColor(k, QColor(0, 0, 16 * k));
}

void ScriptEditor::chooseFont()
{
    // The dialog lists installed faces only: where the asked face is not
    // installed it starts on the face shown, not on the first in its list.
    QFont start = m_logicalFont;
    if (!QFontDatabase::hasFamily(start.family())) start.setFamily(QFontInfo(start).family());
    if (const std::optional<QFont> chosen = prompter().font(this, start)) setEditorFont(*chosen, m_fontColour);
}

void ScriptEditor::chooseTextColour()
{
    if (const std::optional<QColor> chosen = prompter().colour(this, m_fontColour)) setTextColour(*chosen);
}

bool ScriptEditor::command(int id)
{
    if (owl::FileEditor::command(id)) return true;
    if (!isScriptCommand(id)) return false;
    emit scriptCommand(id);
    return true;
}

QMdiSubWindow* ScriptEditor::subWindow() const { return m_child; }

void ScriptEditor::attachTo(QMdiSubWindow* child)
{
    m_child = child;
    m_watchedChild = child;
    child->installEventFilter(this);
}

bool ScriptEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedChild) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) emit placeChanged();
    }
    return owl::FileEditor::eventFilter(watched, event);
}

}  // namespace orvex::ide
