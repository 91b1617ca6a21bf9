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

namespace orvex::ide {

ScriptEditor::ScriptEditor(const QString& fileName, owl::Prompter& prompter) : owl::FileEditor(fileName, prompter)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    handlers().set(cmd::kEditorFont, [this] { chooseFont(); });
    handlers().set(cmd::kTextColor, [this] { chooseTextColour(); });
    setMarksUnsavedChanges(kEditorFeatures.markUnsavedChanges);
    // Lines inserted or removed above a mark move it, and the line the
    // status text names with it.
    connect(this, &owl::FileEditor::lineCountChanged, this, [this] {
        if (m_report.kind != RunReport::Kind::Clean) emit runReportChanged();
    });
    textControl().setLineNumbersShown(kEditorFeatures.lineNumbers);
    // Until set-up, every editor has Qt's, which a large file's compact
    // control replaces, colours and all.
    if (kEditorFeatures.highlightScript) {
        if (isObjectSource())
            new objects::ObjectSourceHighlighter(colouredDocument());
        else
            new ScriptHighlighter(colouredDocument());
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
    textControl().widget().setFont(start);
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
    owl::TextControl& edit = textControl();
    std::vector<owl::TextMark> marks;
    if (report.kind == RunReport::Kind::Clean) {
        edit.setMarkedLine(-1);
    } else {
        edit.setMarkedLine(report.line - 1, QString::fromStdString(statusText(report)));
        const int n = report.line - 1;
        // Columns count the bytes a run read; the span is worked out on
        // them and turned back into characters of the line.
        const std::string bytes = n >= 0 && n < edit.lineCount() ? edit.line(n).toStdString() : std::string();
        const TextSpan span = markedSpan(bytes, report.column);
        if (span.length > 0) {
            const auto characters = [&bytes](int count) { return int(QString::fromUtf8(bytes.data(), count).size()); };
            marks.push_back(
                {{n, characters(span.start)}, {n, characters(span.start + span.length)}, QColor(220, 0, 0), QColor()});
        }
    }
    edit.setMarks(marks);
    emit runReportChanged();
}

QString ScriptEditor::runReportText() const
{
    RunReport shown = m_report;
    if (textControl().markedLine() >= 0) shown.line = textControl().markedLine() + 1;
    return QString::fromStdString(statusText(shown));
}

void ScriptEditor::moveCaretTo(int line, int column)
{
    owl::TextControl& edit = textControl();
    if (line <= 0 || line > edit.lineCount()) return;
    // The control clamps the column to the line.
    edit.moveCaret({line - 1, column - 1});
}

bool ScriptEditor::isObjectSource() const { return objects::isObjectSourceName(fileName()); }

void ScriptEditor::setEditorFont(const QFont& font, const QColor& fontColour)
{
    m_logicalFont = font;
    m_fontColour = fontColour;
    textControl().widget().setFont(font);
    textControl().widget().update();
}

void ScriptEditor::setTextColour(const QColor& colour)
{
    m_textColour = colour;
    applyTextColour();
}

void ScriptEditor::applyTextColour()
{
    QWidget& edit = textControl().widget();
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Text, m_textColour);
    palette.setColor(QPalette::Base, Qt::white);
    edit.setPalette(palette);
    edit.update();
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
