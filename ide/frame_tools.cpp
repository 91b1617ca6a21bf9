// The frame's side of the toolbar, status line, palettes, insertion dialogs
// and program generation.
#include "ide/frame_tools.h"

#include "ide/command_table.h"
#include "ide/tools/generation.h"
#include "ide/tools/insertion_dialog.h"
#include "ide/tools/status_line.h"
#include "ide/tools/tool_palette.h"
#include "ide/tools/toolbar_widget.h"

#include <QAction>
#include <QEvent>
#include <QMdiSubWindow>


namespace orvex::ide {
namespace {

static_assert(cmd::kPaintMessage == kPaletteFirstButtonId + kPaletteMessageOffset,
              "the palette's first button sends the paint message");

std::optional<ToolbarOrientation> orientationOf(int placementItem)
{
    switch (placementItem) {
    case cmd::kHorizontalToolbar:
        return ToolbarOrientation::Horizontal;
    case cmd::kRightVerticalToolbar:
        return ToolbarOrientation::RightVertical;
    case cmd::kLeftVerticalToolbar:
        return ToolbarOrientation::LeftVertical;
    default:
        return std::nullopt;
    }
}

}  // namespace

FrameTools::FrameTools(OrmiFrame& frame, const FrameOptions& options)
    : QObject(&frame), m_frame(frame), m_options(options)
{
    setObjectName(QStringLiteral("FrameTools"));
    QWidget& area = frame.clientArea();
    m_clientArea = &area;
    m_statusLine = new StatusLine(&area);
    area.installEventFilter(this);
    placeStatusLine();
    m_statusLine->show();

    adoptToolbar(new ToolbarWidget(&area, std::string(kIdeToolbarName), ToolbarOrientation::Horizontal),
                 RuleState::Apply);
}

ToolbarWidget* FrameTools::toolbar() const { return static_cast<ToolbarWidget*>(m_toolbarWindow.data()); }

ToolPalette* FrameTools::palette(ScriptEditor& editor) const
{
    const auto found = m_palettes.find(&editor);
    return found == m_palettes.end() ? nullptr : found->second.data();
}

void FrameTools::adoptToolbar(ToolbarWidget* toolbar, RuleState rule)
{
    m_toolbarWindow = toolbar;
    // Clicks reach the frame after the mouse handling is over, as posted
    // commands do, so a command that replaces the toolbar does not pull it
    // away under its own handler.
    toolbar->setCommandSink([this](int id) {
        QMetaObject::invokeMethod(&m_frame, [frame = &m_frame, id] { frame->dispatchCommand(id); }, Qt::QueuedConnection);
    });
    // Read when shown: the menu's words for a command can change (Animate
    // becomes Preview object for object sources).
    toolbar->setToolTips([this](int id) {
        const QAction* item = m_frame.action(id);
        return item ? toolTipText(item->text()) : QString();
    });
    if (rule == RuleState::Apply) {
        for (const ToolbarTool& tool : toolbar->model().tools()) {
            if (tool.kind == ToolKind::Button)
                toolbar->enableTool(tool.command, m_frame.enablingRule().isEnabled(tool.command));
        }
    }
    m_frame.addLayoutChild(toolbar, this);
    toolbar->show();
    // A vertical toolbar runs down to the bottom of the client area; the
    // status line lies over its end, also over a toolbar made after it.
    if (m_statusLine) m_statusLine->raise();
}

void FrameTools::layoutIn(QRect& freeRect, bool place)
{
    ToolbarWidget* toolbar = this->toolbar();
    if (!toolbar) return;
    freeRect = toQRect(toolbar->layout(place ? LayoutMode::Place : LayoutMode::Compute, toToolRect(freeRect)));
}

void FrameTools::layOut()
{
    if (m_toolbarWindow) m_toolbarWindow->hide();
    m_frame.layoutClientArea();
    if (m_toolbarWindow) m_toolbarWindow->show();
}

void FrameTools::placeToolbar(int placementItem)
{
    const std::optional<ToolbarOrientation> orientation = orientationOf(placementItem);
    ToolbarWidget* toolbar = this->toolbar();
    if (!orientation || !toolbar) return;
    if (toolbar->orientation() == *orientation) {
        // A checkable menu item chosen again has already lost its mark;
        // the placement in force keeps it.
        m_frame.checkToolbarPlacement(placementItem);
        return;
    }
    toolbar->hide();
    toolbar->setOrientation(*orientation);
    m_frame.layoutClientArea();
    toolbar->show();
    m_frame.checkToolbarPlacement(placementItem);
}

std::vector<unsigned char> FrameTools::toolbarState() const
{
    return toolbar() ? toolbar()->storeState() : std::vector<unsigned char>{};
}

QRect FrameTools::toolbarGeometry() const { return m_toolbarWindow ? m_toolbarWindow->geometry() : QRect(); }

void FrameTools::setToolbarAside()
{
    if (!m_toolbarWindow) return;
    m_frame.removeLayoutChild(m_toolbarWindow);
    m_toolbarWindow->hide();
    m_keptToolbarWindow = m_toolbarWindow;
    m_toolbarWindow = nullptr;
}

void FrameTools::putToolbarBack()
{
    if (!m_keptToolbarWindow) return;
    if (m_toolbarWindow) {
        m_frame.removeLayoutChild(m_toolbarWindow);
        delete m_toolbarWindow.data();
    }
    QWidget* kept = m_keptToolbarWindow;
    m_keptToolbarWindow = nullptr;
    m_toolbarWindow = kept;
    m_frame.addLayoutChild(kept, this);
    kept->show();
}

void FrameTools::destroyKeptToolbar()
{
    delete m_keptToolbarWindow.data();
    m_keptToolbarWindow = nullptr;
}

bool FrameTools::createToolbar(std::span<const unsigned char> state, const QRect& place)
{
    std::size_t used = 0;
    std::unique_ptr<ToolbarWidget> made = ToolbarWidget::fromState(&m_frame.clientArea(), state, used);
    if (!made) return false;
    if (m_toolbarWindow) {
        m_frame.removeLayoutChild(m_toolbarWindow);
        delete m_toolbarWindow.data();
    }
    made->setGeometry(place);
    // The stored enabled flags stand until the enabling rule is next applied.
    adoptToolbar(made.release(), RuleState::Keep);
    return true;
}

bool FrameTools::eventFilter(QObject* watched, QEvent* event)
{
    // Not asked of the frame: the client area still has events while the
    // frame around it is being destroyed.
    if (watched == m_clientArea && event->type() == QEvent::Resize) placeStatusLine();
    return QObject::eventFilter(watched, event);
}

void FrameTools::placeStatusLine()
{
    if (!m_statusLine || !m_clientArea) return;
    if (const std::optional<QRect> place = statusLineGeometry(m_clientArea->size())) {
        m_statusLine->setGeometry(*place);
        m_statusLine->raise();
        m_statusLine->update();
    }
}

ToolPalette* FrameTools::ensurePalette(ScriptEditor& editor)
{
    if (ToolPalette* existing = palette(editor)) return existing;
    auto* made = new ToolPalette(&editor);
    made->setMessageSink([&editor](int message) { editor.command(message); });
    made->hide();
    m_palettes[&editor] = made;
    return made;
}

void FrameTools::enableTool(int id, bool enabled)
{
    // The toolbar in place when the rule speaks is the one told, also after
    // a restore exchanged it.
    if (ToolbarWidget* toolbar = this->toolbar()) toolbar->enableTool(id, enabled);
}

void FrameTools::editorCreated(ScriptEditor& editor)
{
    if (m_frame.activeEditor() == &editor) editorActivated(editor);
}

// The palette's buttons insert script commands: an object source has no use for them.
void FrameTools::editorActivated(ScriptEditor& editor)
{
    if (editor.isObjectSource())
        editorDeactivated(editor);
    else
        ensurePalette(editor)->editorActivated();
}

void FrameTools::editorDeactivated(ScriptEditor& editor)
{
    if (ToolPalette* shown = palette(editor)) shown->editorDeactivated();
}

void FrameTools::editorPlaceChanged(ScriptEditor& editor)
{
    if (ToolPalette* follows = palette(editor)) follows->place();
}

// The palette is the editor's child and goes with it.
void FrameTools::editorClosing(ScriptEditor& editor)
{
    m_palettes.erase(&editor);
    if (m_reported == &editor) showRunReportOf(nullptr);
}

void FrameTools::showRunReportOf(ScriptEditor* editor)
{
    m_reported = editor;
    if (m_statusLine)
        m_statusLine->setState(editor ? editor->runReportText() : QString());
}

void FrameTools::insertPaint(ScriptEditor& editor) { editor.insertText(paintInsertionText()); }

void FrameTools::insertFromDialog(ScriptEditor& editor, InsertionKind kind)
{
    InsertionDialog dialog(kind, m_records.of(kind), &m_frame);
    const bool accepted = m_options.runDialog ? m_options.runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (accepted) editor.insertText(dialog.insertion());
}

void FrameTools::generate(ScriptEditor& editor, translator::Flavour flavour)
{
    GenerationRequest request;
    request.text = editor.textBytes();
    request.scriptName = editor.scriptName().toStdString();
    request.flavour = flavour;
    request.folder = m_frame.workFolder();
    request.date = m_options.today ? m_options.today() : translator::systemDate();

    const GenerationOutcome outcome = generateProgramFile(request);
    m_frame.prompter().message(&m_frame, QString::fromStdString(outcome.boxCaption),
                               QString::fromStdString(outcome.boxText));
    // The place is marked before the passing text is shown, which the
    // status line's new state would otherwise paint over.
    editor.showRunReport(reportOfGeneration(outcome.line, outcome.column, outcome.message));
    if (outcome.line > 0) editor.moveCaretTo(outcome.line, outcome.column);
    if (outcome.succeeded && m_statusLine) m_statusLine->showText(QString::fromStdString(outcome.statusText));
}

}  // namespace orvex::ide
