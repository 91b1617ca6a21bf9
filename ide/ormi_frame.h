// The IDE's frame window: caption, menu bar and command table, the enabling
// rule, the frame's own commands (New, Open, Exit, Background BMP, help,
// About), the background picture, and the one place where the parts are
// joined: the frame makes the editors, the tools, the desktop, the object
// sources' previews and the animation, and wires their signals; none of
// them knows the frame.
#pragma once

#include "ide/animation_window.h"
#include "ide/enabling_rule.h"
#include "ide/help_window.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/prompter.h"
#include "translator/generator_state.h"

#include <QPointer>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QAction;

namespace orvex::ide {

class FrameBuild;
class FrameDesktop;
class FrameObjects;
class FrameTools;
class InsertionDialog;
class ScriptEditor;

/// What the frame takes from the world, replaceable in tests.
struct FrameOptions {
    /// Where the help pages are; empty for the folder installed beside the
    /// program ("../share/orvex/help" from the executable).
    QString helpFolder;
    /// Where the scripts' object files are looked up and "OrProg.pas" and the
    /// desktop file are written; empty for the current folder of the moment.
    std::filesystem::path workFolder;
    /// The date written into generated programs; the system date when empty.
    std::function<translator::CalendarDate()> today;
    /// Runs an insertion dialog and answers whether it was accepted; a modal
    /// exec() when empty.
    std::function<bool(InsertionDialog&)> runDialog;
    /// Where Build and Run looks for orfpc first; empty for the folder of
    /// the running program.
    std::filesystem::path programFolder;
    /// The folders it looks in next, as PATH holds them; PATH when unset.
    std::optional<std::string> searchPath;
};

class OrmiFrame : public owl::MdiFrame {
    Q_OBJECT
public:
    explicit OrmiFrame(owl::Prompter& prompter, FrameOptions options = {});
    ~OrmiFrame() override;

    owl::Prompter& prompter() { return m_prompter; }
    EnablingRule& enablingRule() { return m_rule; }
    /// The menu item of a command id, or null.
    QAction* action(int id) const;
    FrameTools& tools() { return *m_tools; }
    FrameDesktop& desktop() { return *m_desktop; }
    FrameObjects& objects() { return *m_objects; }
    FrameBuild& build() { return *m_build; }
    Animation& animation() { return m_animation; }
    /// The folder of FrameOptions::workFolder, the current one when none was given.
    std::filesystem::path workFolder() const;

    /// Opens an editor window on the file (empty for an unnamed one) and sets it up.
    ScriptEditor* newEditor(const QString& fileName);
    /// The editors in creation order.
    QList<ScriptEditor*> editors() const;
    /// The editor that commands go to, or null.
    ScriptEditor* activeEditor() const;

    void openFile();
    /// Open and the command line: an editor on the named file. A file that
    /// is open already gets its editor activated; a folder is refused with
    /// a message box (null); a name that does not exist makes an empty
    /// editor of that name, a new file, as the status line says.
    ScriptEditor* openEditor(const QString& fileName);
    /// Open and the command line for any document: an object file in a
    /// read-only view of its own, anything else as openEditor() does.
    void openDocument(const QString& fileName);
    /// Shows the object file read only, in a window of its own.
    QWidget* showObjectFile(const QString& fileName);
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
    QString helpFolder() const { return m_options.helpFolder; }
    /// The open help window, if any.
    HelpWindow* helpWindow() const { return m_help; }

protected:
    void childActivated(QMdiSubWindow* now, QMdiSubWindow* before) override;

private:
    void buildMenus();
    void wireEditor(ScriptEditor& editor);
    void runScriptCommand(ScriptEditor& editor, int id);
    void editorClosing(ScriptEditor& editor);
    void showHelpPage(const QString& page);

    owl::Prompter& m_prompter;
    FrameOptions m_options;
    EnablingRule m_rule;
    std::map<int, QAction*> m_actions;
    QString m_outputName = QStringLiteral("OrProg.pas");
    QPointer<HelpWindow> m_help;
    Animation m_animation;
    FrameTools* m_tools = nullptr;      // children of the frame
    FrameDesktop* m_desktop = nullptr;
    FrameObjects* m_objects = nullptr;
    FrameBuild* m_build = nullptr;
};

}  // namespace orvex::ide
