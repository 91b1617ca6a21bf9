// The script editor's font and colour layer and its ties to the frame.
#include "ide/script_editor.h"

#include "ide/command_table.h"
#include "ide/editor_features.h"
#include "ide/ormi_frame.h"
#include "ide/script_highlighter.h"

#include <QColorDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiSubWindow>

namespace orvex::ide {

ScriptEditor::ScriptEditor(OrmiFrame& frame, const QString& fileName)
    : owl::FileEditor(fileName, frame.prompter()), m_frame(frame)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    handlers().set(cmd::kEditorFont, [this] { chooseFont(); });
    handlers().set(cmd::kTextColor, [this] { chooseTextColour(); });
    setMarksUnsavedChanges(kEditorFeatures.markUnsavedChanges);
    editControl().setLineNumbersShown(kEditorFeatures.lineNumbers);
    if (kEditorFeatures.highlightScript) new ScriptHighlighter(editControl().document());
    m_frame.enablingRule().editorOpened();
}

ScriptEditor::~ScriptEditor()
{
    notify(EditorEvent::Destroyed);
    m_frame.enablingRule().editorClosed();
}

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
    return m_frame.runEditorCommand(id, *this);
}

QMdiSubWindow* ScriptEditor::subWindow() const { return m_child; }

void ScriptEditor::attachTo(QMdiSubWindow* child)
{
    m_child = child;
    m_watchedChild = child;
    child->installEventFilter(this);
}

void ScriptEditor::notify(EditorEvent event) { m_frame.notifyEditorHooks(*this, event); }

bool ScriptEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedChild) {
        if (event->type() == QEvent::Move)
            notify(EditorEvent::Moved);
        else if (event->type() == QEvent::Resize)
            notify(EditorEvent::Resized);
    }
    return owl::FileEditor::eventFilter(watched, event);
}

}  // namespace orvex::ide
