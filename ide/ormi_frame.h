// The IDE's frame window: caption, menu bar and command table, the enabling
// rule, the frame's own commands (New, Open, Exit, Background BMP, help,
// About), the background picture, and the tables through which the toolbar,
// status line, palette, generation, animation and desktop parts attach.
#pragma once

#include "ide/enabling_rule.h"
#include "ide/help_window.h"
#include "ide/script_editor.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/prompter.h"

#include <QPointer>

#include <map>

class QAction;

namespace orvex::ide {

class OrmiFrame : public owl::MdiFrame {
    Q_OBJECT
public:
    using EditorHandler = std::function<void(ScriptEditor& editor)>;
    using EditorHook = std::function<void(ScriptEditor& editor, EditorEvent event)>;

    /// `helpFolder`: where the help pages are; empty for the folder installed
    /// beside the program ("../share/orvex/help" from the executable).
    explicit OrmiFrame(owl::Prompter& prompter, const QString& helpFolder = {});
    ~OrmiFrame() override;

    owl::Prompter& prompter() { return m_prompter; }
    EnablingRule& enablingRule() { return m_rule; }
    /// The menu item of a command id, or null.
    QAction* action(int id) const;

    /// A handler for a command that reaches the frame (Save and Restore
    /// Desktop, the toolbar placements); replaces the frame's own.
    void registerFrameCommand(int id, std::function<void()> handler) { handlers().set(id, std::move(handler)); }
    /// A handler for a command that reaches an editor (Animate, Generate, the
    /// palette's messages); the editor that got the command is passed in.
    /// A command nobody registered is ignored.
    void registerEditorCommand(int id, EditorHandler handler);
    bool runEditorCommand(int id, ScriptEditor& editor);
    /// Hooks told when an editor is created, activated, deactivated, moved,
    /// resized or destroyed.
    void addEditorHook(EditorHook hook) { m_editorHooks.push_back(std::move(hook)); }
    void notifyEditorHooks(ScriptEditor& editor, EditorEvent event);

    /// Opens an editor window on the file (empty for an unnamed one) and sets it up.
    ScriptEditor* newEditor(const QString& fileName);
    /// The editors in creation order.
    QList<ScriptEditor*> editors() const;
    /// The editor that commands go to, or null.
    ScriptEditor* activeEditor() const;

    void openFile();
    void toggleBackground();
    bool backgroundShown() const;
    /// Puts the check mark on one toolbar placement item (810, 811, 812) and
    /// takes it off the other two.
    void checkToolbarPlacement(int id);
    /// The name the generation commands write.
    const QString& outputName() const { return m_outputName; }

    void showHelpContents();
    void showUsingHelp();
    void showAbout();
    QString helpFolder() const { return m_helpFolder; }
    /// The open help window, if any.
    HelpWindow* helpWindow() const { return m_help; }

protected:
    void childActivated(QMdiSubWindow* now, QMdiSubWindow* before) override;

private:
    void buildMenus();
    void showHelpPage(const QString& page);

    owl::Prompter& m_prompter;
    EnablingRule m_rule;
    std::map<int, QAction*> m_actions;
    std::map<int, EditorHandler> m_editorHandlers;
    std::vector<EditorHook> m_editorHooks;
    QString m_outputName = QStringLiteral("OrProg.pas");
    QString m_helpFolder;
    QPointer<HelpWindow> m_help;
};

}  // namespace orvex::ide
