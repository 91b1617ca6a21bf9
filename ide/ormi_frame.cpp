// Making the frame, its menus and its own commands, and joining the parts.
#include "ide/ormi_frame.h"

#include "ide/about_box.h"
#include "ide/command_table.h"
#include "ide/frame_build.h"
#include "ide/frame_desktop.h"
#include "ide/frame_tools.h"
#include "ide/frame_objects.h"
#include "ide/objects/source_preview.h"
#include "ide/help_window.h"
#include "ide/script_editor.h"
#include "ide/tools/status_line.h"
#include "ide/resource_images.h"
#include "platform/owl/commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <system_error>

namespace orvex::ide {

namespace {
// Converts as Latin-1 with the view's explicit length, so the command table's strings need no
// terminating null.
QString text(std::string_view view) { return QString::fromLatin1(view.data(), qsizetype(view.size())); }
}  // namespace

OrmiFrame::OrmiFrame(owl::Prompter& prompter, FrameOptions options)
    : owl::MdiFrame(QStringLiteral("Ormi - M3D Translator")), m_prompter(prompter), m_options(std::move(options)),
      m_rule(editorCommandIds())
{
    // Every editor command is told which kinds of document it applies to before any editor exists.
    for (int id : editorCommandIds()) m_rule.setDocuments(id, documentsOf(id));
    if (m_options.helpFolder.isEmpty())
        m_options.helpFolder =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orvex/help"));
    setWindowIcon(images::icon(images::kFrameIcon));
    buildMenus();
    for (const Accelerator& accelerator : acceleratorTable()) accelerators().add(accelerator.key, accelerator.id);
    // Menus and toolbar ask the enabling rule whether a command is enabled.
    setCommandEnabledQuery([this](int id) { return m_rule.isEnabled(id); });

    // The parts are made after the menus, so each can find the actions; the status line may be
    // missing, and then the objects' status text has nowhere to go.
    m_tools = new FrameTools(*this, m_options);
    m_desktop = new FrameDesktop(*this);
    m_objects = new FrameObjects(*this);
    m_build = new FrameBuild(*this, m_options);
    if (StatusLine* status = m_tools->statusLine())
        connect(m_objects, &FrameObjects::statusText, status, &StatusLine::showText);

    handlers().set(owl::cm::kFileNew, [this] { newEditor({}); });
    handlers().set(owl::cm::kFileOpen, [this] { openFile(); });
    handlers().set(cmd::kBackgroundBmp, [this] { toggleBackground(); });
    handlers().set(cmd::kHelpContents, [this] { showHelpContents(); });
    handlers().set(cmd::kUsingHelp, [this] { showUsingHelp(); });
    handlers().set(cmd::kAbout, [this] { showAbout(); });
    // The id is captured by value, so each placement item gets its own handler.
    for (int id : {cmd::kHorizontalToolbar, cmd::kRightVerticalToolbar, cmd::kLeftVerticalToolbar})
        handlers().set(id, [this, id] { m_tools->placeToolbar(id); });
    handlers().set(cmd::kSaveDesktop, [this] { m_desktop->save(); });
    handlers().set(cmd::kRestoreDesktop, [this] { m_desktop->restore(); });

    // The picture is shown from the start, and the Background BMP check mark matches that.
    client().setBackgroundPicture(images::load(images::kBackground));
    client().setBackgroundShown(true);
    action(cmd::kBackgroundBmp)->setChecked(true);

    // The set-up step: the rule greys the editor commands in the menu and on
    // the toolbar, then the toolbar starts horizontal.
    m_rule.addObserver([this](int id, bool enabled) {
        // action() is null for an id without a menu item, so only existing items are greyed; the
        // toolbar is told in any case.
        if (QAction* item = action(id)) item->setEnabled(enabled);
        m_tools->enableTool(id, enabled);
    });
    // The observer is added before apply(false), so the first application already reaches every
    // menu item and tool.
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
        // Commands of the Animate group get no popup of their own; they are placed directly on the
        // menu bar.
        if (entry.popup != Popup::Animate) {
            popup = menuBar()->addMenu(text(entry.title));
            if (entry.popup == Popup::Window) setWindowMenu(popup);
        }
        for (const Command& command : commands()) {
            if (command.popup != entry.popup) continue;
            QString label = text(command.text);
            // The shortcut is only label text after a tab; the keys themselves come from the
            // accelerator table the constructor registers.
            if (!command.shortcut.empty()) label += QLatin1Char('\t') + text(command.shortcut);
            QAction* item = popup ? popup->addAction(label) : menuBar()->addAction(label);
            const int id = command.id;
            // Every item goes through dispatchCommand, so the frame's handlers and the enabling
            // rule apply to menu clicks as to keys.
            connect(item, &QAction::triggered, this, [this, id] { dispatchCommand(id); });
            m_actions[id] = item;
            if (command.separatorAfter && popup) popup->addSeparator();
        }
    }
    // Made checkable so the marks set by toggleBackground() and checkToolbarPlacement() show.
    for (int id : {cmd::kHorizontalToolbar, cmd::kRightVerticalToolbar, cmd::kLeftVerticalToolbar, cmd::kBackgroundBmp})
        action(id)->setCheckable(true);
}

QAction* OrmiFrame::action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

std::filesystem::path OrmiFrame::workFolder() const
{
    if (!m_options.workFolder.empty()) return m_options.workFolder;
    std::error_code error;
    // With an error_code, a failing current_path() returns an empty path instead of throwing.
    return std::filesystem::current_path(error);
}

ScriptEditor* OrmiFrame::newEditor(const QString& fileName)
{
    auto* editor = new ScriptEditor(fileName, m_prompter);
    // The rule learns of the editor before it is wired and shown.
    m_rule.editorOpened();
    wireEditor(*editor);
    QMdiSubWindow* child = addChild(editor);
    child->setWindowIcon(images::icon(images::kEditorIcon));
    // A new child takes two thirds of the client, each one a step below and
    // right of the one before, as children placed by default were.
    const QSize room = client().viewport()->size();
    // Children step 24 pixels per window and wrap after eight: the 1st at 0, the 2nd at 24, the
    // 8th at 168, the 9th at 0 again.
    const int step = 24 * ((childWindows().size() - 1) % 8);
    // For a 900x600 viewport a child is 600x400; for 400x250 the minimum 320x200 applies.
    child->setGeometry(step, step, qMax(320, room.width() * 2 / 3), qMax(200, room.height() * 2 / 3));
    // The editor is attached to its window before setUp, and the tools and desktop hear of it only
    // once it is shown and focused.
    editor->attachTo(child);
    editor->setUp();
    child->show();
    editor->setFocus();
    m_tools->editorCreated(*editor);
    m_desktop->editorPlaceChanged(*editor);
    return editor;
}

void OrmiFrame::wireEditor(ScriptEditor& editor)
{
    // Each lambda captures the editor by reference; its connections end when either the editor or
    // the frame is destroyed.
    connect(&editor, &ScriptEditor::scriptCommand, this, [this, &editor](int id) { runScriptCommand(editor, id); });
    connect(&editor, &ScriptEditor::placeChanged, this, [this, &editor] {
        m_tools->editorPlaceChanged(editor);
        m_desktop->editorPlaceChanged(editor);
    });
    connect(&editor, &ScriptEditor::closing, this, [this, &editor] { editorClosing(editor); });
    connect(&editor, &ScriptEditor::runReportChanged, this, [this, &editor] {
        // Only the active editor's run report is shown; reports of background editors change
        // silently.
        if (activeEditor() == &editor) m_tools->showRunReportOf(&editor);
    });
    // Save As may change the kind of file the editor holds, and with it its commands.
    connect(&editor, &owl::FileEditor::fileNameChanged, this, [this, &editor] {
        m_objects->editorRenamed(editor);
        // Replays activation with no previous window, so the rule's document kind and the Animate
        // label follow the new name without deactivating anything.
        if (activeEditor() == &editor) childActivated(editor.subWindow(), nullptr);
    });
}

void OrmiFrame::runScriptCommand(ScriptEditor& editor, int id)
{
    // Compile Objects only applies to object sources, and Build and Run only to scripts; any other
    // id does nothing.
    switch (id) {
    case cmd::kAnimate:
        // Object sources are previewed in Animate's place.
        if (editor.isObjectSource())
            m_objects->preview(editor);
        else
            m_animation.animate(editor, workFolder());
        break;
    case cmd::kCompileObjects:
        if (editor.isObjectSource()) m_objects->compileObjects(editor);
        break;
    case cmd::kGenerateDos:
        m_tools->generate(editor, translator::Flavour::Dos);
        break;
    case cmd::kGenerateWindows:
        m_tools->generate(editor, translator::Flavour::Windows);
        break;
    case cmd::kBuildRunDos:
    case cmd::kBuildRunWindows:
        if (!editor.isObjectSource()) {
            m_build->buildAndRun(editor,
                                 id == cmd::kBuildRunDos ? translator::Flavour::Dos : translator::Flavour::Windows);
        }
        break;
    case cmd::kPaintMessage:
        m_tools->insertPaint(editor);
        break;
    case cmd::kScaleMessage:
        m_tools->insertFromDialog(editor, InsertionKind::Scale);
        break;
    case cmd::kRotateMessage:
        m_tools->insertFromDialog(editor, InsertionKind::Rotate);
        break;
    case cmd::kMoveMessage:
        m_tools->insertFromDialog(editor, InsertionKind::Move);
        break;
    default:
        break;
    }
}

// While the editor goes its text is still there: its animation windows go
// first, before they could paint from a text that is being torn down.
void OrmiFrame::editorClosing(ScriptEditor& editor)
{
    Animation::closeWindowsOf(editor);
    m_objects->editorClosing(editor);
    m_tools->editorClosing(editor);
    m_desktop->editorClosing(editor);
    // The rule is told last, after every part has let go of the editor.
    m_rule.editorClosed();
}

QList<ScriptEditor*> OrmiFrame::editors() const
{
    QList<ScriptEditor*> list;
    for (QMdiSubWindow* child : childWindows()) {
        // Children whose widget is not a ScriptEditor are left out.
        if (auto* editor = qobject_cast<ScriptEditor*>(child->widget())) list << editor;
    }
    return list;
}

ScriptEditor* OrmiFrame::activeEditor() const
{
    // client() is not const, hence the cast in this const query.
    QMdiSubWindow* current = const_cast<OrmiFrame*>(this)->client().currentSubWindow();
    return current ? qobject_cast<ScriptEditor*>(current->widget()) : nullptr;
}

void OrmiFrame::openFile()
{
    if (const std::optional<QString> name = m_prompter.openFileName(this, QStringLiteral("*.M3D *.3DD *.3D2 *.3DS")))
        openDocument(*name);
}

void OrmiFrame::openDocument(const QString& fileName)
{
    // A folder with an object suffix is not shown as an object file; it goes to openEditor, which
    // refuses it.
    if (objects::isObjectFileName(fileName) && !QFileInfo(fileName).isDir())
        showObjectFile(QFileInfo(fileName).absoluteFilePath());
    else
        openEditor(fileName);
}

QWidget* OrmiFrame::showObjectFile(const QString& fileName) { return m_objects->showObjectFile(fileName); }

ScriptEditor* OrmiFrame::openEditor(const QString& fileName)
{
    const QFileInfo file(fileName);
    for (ScriptEditor* editor : editors()) {
        // Unnamed editors never match; QFileInfo equality compares the files the names refer to,
        // so "./a.m3d" and its absolute path meet.
        if (!editor->fileName().isEmpty() && QFileInfo(editor->fileName()) == file) {
            client().setActiveSubWindow(editor->subWindow());
            return editor;
        }
    }
    // When confirmOpening refuses, nothing opens and null is returned.
    if (!owl::confirmOpening(fileName, m_prompter, this)) return nullptr;
    ScriptEditor* editor = newEditor(file.absoluteFilePath());
    // A name with no file behind it still gets an editor; the status line calls it a new file.
    if (!file.exists()) {
        if (StatusLine* status = m_tools->statusLine())
            status->showText(QStringLiteral("New file ") + QDir::toNativeSeparators(file.absoluteFilePath()));
    }
    return editor;
}

void OrmiFrame::toggleBackground()
{
    // The new state is the opposite of the client's, and the check mark follows it.
    const bool shown = !client().backgroundShown();
    client().setBackgroundShown(shown);
    action(cmd::kBackgroundBmp)->setChecked(shown);
}

bool OrmiFrame::backgroundShown() const { return const_cast<OrmiFrame*>(this)->client().backgroundShown(); }

void OrmiFrame::checkToolbarPlacement(int id)
{
    // Exactly one of the three placement items ends up checked.
    for (int placement : {cmd::kHorizontalToolbar, cmd::kRightVerticalToolbar, cmd::kLeftVerticalToolbar})
        action(placement)->setChecked(placement == id);
}

void OrmiFrame::childActivated(QMdiSubWindow* now, QMdiSubWindow* before)
{
    // The window left behind is deactivated before the new one is set up.
    if (before) {
        if (auto* editor = qobject_cast<ScriptEditor*>(before->widget())) m_tools->editorDeactivated(*editor);
    }
    if (now) {
        if (auto* editor = qobject_cast<ScriptEditor*>(now->widget())) {
            // The kind decides both which commands the rule enables and what the Animate item is
            // called.
            const Documents kind = editor->isObjectSource() ? Documents::ObjectSources : Documents::Scripts;
            m_rule.setActiveDocument(kind);
            action(cmd::kAnimate)->setText(text(animateText(kind)));
            m_tools->editorActivated(*editor);
            m_objects->editorActivated(*editor);
            m_tools->showRunReportOf(editor);
        } else {
            // A child that is not an editor clears the run report; with no child at all, nothing
            // changes.
            m_tools->showRunReportOf(nullptr);
        }
    }
}

void OrmiFrame::showHelpContents() { showHelpPage(QStringLiteral("contents.md")); }

void OrmiFrame::showUsingHelp() { showHelpPage(QStringLiteral("using-help.md")); }

void OrmiFrame::showHelpPage(const QString& page)
{
    const QString path = QDir(m_options.helpFolder).filePath(page);
    // A missing page gives a message box and leaves any open help window as it is.
    if (!QFileInfo::exists(path)) {
        m_prompter.message(this, QStringLiteral("Ormi Help"),
                           QStringLiteral("The help file \"%1\" cannot be found.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // With WA_DeleteOnClose a closed window deletes itself, the QPointer goes null, and the next
    // request makes a new one.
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
    // Modal, on the stack; it is gone when exec() returns.
    AboutBox about(this);
    about.exec();
}

}  // namespace orvex::ide
