// Making the frame, its menus and its own commands.
#include "ide/ormi_frame.h"

#include "ide/about_box.h"
#include "ide/animation_window.h"
#include "ide/command_table.h"
#include "ide/help_window.h"
#include "ide/pictures.h"
#include "platform/owl/commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace orvex::ide {

namespace {
QString text(std::string_view view) { return QString::fromLatin1(view.data(), qsizetype(view.size())); }
}  // namespace

OrmiFrame::OrmiFrame(owl::Prompter& prompter, const QString& helpFolder)
    : owl::MdiFrame(QStringLiteral("Ormi - M3D Translator")), m_prompter(prompter), m_rule(editorCommandIds()),
      m_helpFolder(helpFolder)
{
    if (m_helpFolder.isEmpty())
        m_helpFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orvex/help"));
    setWindowIcon(pictures::icon(pictures::kFrameIcon));
    buildMenus();
    for (const Accelerator& accelerator : acceleratorTable()) accelerators().add(accelerator.key, accelerator.id);
    setCommandEnabledQuery([this](int id) { return m_rule.isEnabled(id); });

    handlers().set(owl::cm::kFileNew, [this] { newEditor({}); });
    handlers().set(owl::cm::kFileOpen, [this] { openFile(); });
    handlers().set(cmd::kBackgroundBmp, [this] { toggleBackground(); });
    handlers().set(cmd::kHelpContents, [this] { showHelpContents(); });
    handlers().set(cmd::kUsingHelp, [this] { showUsingHelp(); });
    handlers().set(cmd::kAbout, [this] { showAbout(); });
    installAnimation(*this);

    client().setBackgroundPicture(pictures::load(pictures::kBackground));
    client().setBackgroundShown(true);
    action(cmd::kBackgroundBmp)->setChecked(true);

    // The set-up step: the rule greys the editor commands, then the toolbar
    // starts horizontal.
    m_rule.addObserver([this](int id, bool enabled) {
        if (QAction* item = action(id)) item->setEnabled(enabled);
    });
    m_rule.setFrameExists(true);
    m_rule.apply(false);
    checkToolbarPlacement(cmd::kHorizontalToolbar);
}

OrmiFrame::~OrmiFrame()
{
    stopChildSignals();
    // Editors report their closing to the rule and the hooks, which must still be here.
    for (QMdiSubWindow* child : childWindows()) delete child;
    m_rule.setFrameExists(false);
}

void OrmiFrame::buildMenus()
{
    for (const PopupEntry& entry : menuBarEntries()) {
        QMenu* popup = nullptr;
        if (entry.popup != Popup::Animate) {
            popup = menuBar()->addMenu(text(entry.title));
            if (entry.popup == Popup::Window) setWindowMenu(popup);
        }
        for (const Command& command : commands()) {
            if (command.popup != entry.popup) continue;
            QString label = text(command.text);
            if (!command.shortcut.empty()) label += QLatin1Char('\t') + text(command.shortcut);
            QAction* item = popup ? popup->addAction(label) : menuBar()->addAction(label);
            const int id = command.id;
            connect(item, &QAction::triggered, this, [this, id] { dispatchCommand(id); });
            m_actions[id] = item;
            if (command.separatorAfter && popup) popup->addSeparator();
        }
    }
    for (int id : {cmd::kHorizontalToolbar, cmd::kRightVerticalToolbar, cmd::kLeftVerticalToolbar, cmd::kBackgroundBmp})
        action(id)->setCheckable(true);
}

QAction* OrmiFrame::action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void OrmiFrame::registerEditorCommand(int id, EditorHandler handler)
{
    if (handler)
        m_editorHandlers[id] = std::move(handler);
    else
        m_editorHandlers.erase(id);
}

bool OrmiFrame::runEditorCommand(int id, ScriptEditor& editor)
{
    const auto found = m_editorHandlers.find(id);
    if (found == m_editorHandlers.end()) return false;
    const EditorHandler handler = found->second;
    handler(editor);
    return true;
}

void OrmiFrame::notifyEditorHooks(ScriptEditor& editor, EditorEvent event)
{
    for (const EditorHook& hook : m_editorHooks) hook(editor, event);
}

ScriptEditor* OrmiFrame::newEditor(const QString& fileName)
{
    auto* editor = new ScriptEditor(*this, fileName);
    QMdiSubWindow* child = addChild(editor);
    child->setWindowIcon(pictures::icon(pictures::kEditorIcon));
    // A new child takes two thirds of the client, each one a step below and
    // right of the one before, as children placed by default were.
    const QSize room = client().viewport()->size();
    const int step = 24 * ((childWindows().size() - 1) % 8);
    child->setGeometry(step, step, qMax(320, room.width() * 2 / 3), qMax(200, room.height() * 2 / 3));
    editor->attachTo(child);
    editor->setUp();
    child->show();
    editor->setFocus();
    editor->notify(EditorEvent::Created);
    return editor;
}

QList<ScriptEditor*> OrmiFrame::editors() const
{
    QList<ScriptEditor*> list;
    for (QMdiSubWindow* child : childWindows()) {
        if (auto* editor = qobject_cast<ScriptEditor*>(child->widget())) list << editor;
    }
    return list;
}

ScriptEditor* OrmiFrame::activeEditor() const
{
    QMdiSubWindow* current = const_cast<OrmiFrame*>(this)->client().currentSubWindow();
    return current ? qobject_cast<ScriptEditor*>(current->widget()) : nullptr;
}

void OrmiFrame::openFile()
{
    if (const std::optional<QString> name = m_prompter.openFileName(this, QStringLiteral("*.M3D"))) newEditor(*name);
}

void OrmiFrame::toggleBackground()
{
    const bool shown = !client().backgroundShown();
    client().setBackgroundShown(shown);
    action(cmd::kBackgroundBmp)->setChecked(shown);
}

bool OrmiFrame::backgroundShown() const { return const_cast<OrmiFrame*>(this)->client().backgroundShown(); }

void OrmiFrame::checkToolbarPlacement(int id)
{
    for (int placement : {cmd::kHorizontalToolbar, cmd::kRightVerticalToolbar, cmd::kLeftVerticalToolbar})
        action(placement)->setChecked(placement == id);
}

void OrmiFrame::childActivated(QMdiSubWindow* now, QMdiSubWindow* before)
{
    if (before) {
        if (auto* editor = qobject_cast<ScriptEditor*>(before->widget())) editor->notify(EditorEvent::Deactivated);
    }
    if (now) {
        if (auto* editor = qobject_cast<ScriptEditor*>(now->widget())) editor->notify(EditorEvent::Activated);
    }
}

void OrmiFrame::showHelpContents() { showHelpPage(QStringLiteral("contents.md")); }

void OrmiFrame::showUsingHelp() { showHelpPage(QStringLiteral("using-help.md")); }

void OrmiFrame::showHelpPage(const QString& page)
{
    const QString path = QDir(m_helpFolder).filePath(page);
    if (!QFileInfo::exists(path)) {
        m_prompter.message(this, QStringLiteral("Ormi Help"),
                           QStringLiteral("The help file \"%1\" cannot be found.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!m_help) {
        m_help = new HelpWindow(m_prompter, this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_help->showPage(path);
    m_help->show();
    m_help->raise();
}

void OrmiFrame::showAbout()
{
    AboutBox about(this);
    about.exec();
}

}  // namespace orvex::ide
