// The IDE's real frame for a test: shown on Qt's offscreen platform, every
// prompt answered by a scripted prompter, with a folder of the test's own.
#pragma once

#include "ide/animation_window.h"
#include "ide/command_table.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace orvex::test {

/// A base for a QTest object or a GoogleTest fixture, whose tests use the
/// frame, the prompter and the folder as their own members. A QTest object
/// lives through all its tests, so each test opens with beginTest() and
/// closes with endTest() (its init and cleanup).
class FrameFixture {
protected:
    /// A fresh folder, and a prompter with empty queues and log.
    void beginTest()
    {
        m_folder = std::make_unique<TempDir>();
        m_prompter = owl::ScriptedPrompter();
    }

    /// The frame goes, then the windows it left to deferred deletion, then
    /// the folder: nothing of one test is there in the next.
    void endTest()
    {
        m_frame.reset();
        settle();
        m_folder.reset();
    }

    /// A new frame of that size, shown.
    void showFrame(ide::FrameOptions options = {}, QSize size = {800, 600})
    {
        m_frame = std::make_unique<ide::OrmiFrame>(m_prompter, std::move(options));
        m_frame->resize(size);
        m_frame->show();
    }
    /// The same, for tests that need the window system's answer first (places,
    /// geometry): false when the frame is never exposed.
    [[nodiscard]] bool showFrameExposed(ide::FrameOptions options = {}, QSize size = {800, 600})
    {
        showFrame(std::move(options), size);
        return QTest::qWaitForWindowExposed(m_frame.get());
    }

    /// Options that make the test's folder the frame's work folder, where the
    /// desktop file and generated programs go and object files are looked up.
    ide::FrameOptions workingInFolder() const
    {
        ide::FrameOptions options;
        options.workFolder = m_folder->path();
        return options;
    }

    /// Editors and other windows close through the event loop's deferred deletion.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    bool enabled(int id) const { return m_frame->action(id)->isEnabled(); }
    bool checked(int id) const { return m_frame->action(id)->isChecked(); }

    QString folderPath() const { return QString::fromStdString(m_folder->path().string()); }
    /// A name in the test's folder; a relative name may go down into folders.
    QString path(const QString& name) const { return QDir(folderPath()).filePath(name); }
    /// Writes a file of the test's folder byte for byte and gives its path.
    QString script(const QString& name, const QByteArray& text)
    {
        const QString where = path(name);
        QFile out(where);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(text);
        return where;
    }

    /// A new editor, the active one, holding the text under that name (none: untitled).
    ide::ScriptEditor* editorWith(const QString& text, const QString& fileName = {})
    {
        ide::ScriptEditor* editor = m_frame->newEditor(fileName);
        editor->editControl().setPlainText(text);
        return editor;
    }

    static QList<ide::AnimationWindow*> windowsOf(ide::ScriptEditor* editor)
    {
        return editor->findChildren<ide::AnimationWindow*>(Qt::FindDirectChildrenOnly);
    }
    /// Animate on the active editor: the one window it added, once exposed,
    /// or null when it added none, more than one, or the window never showed.
    ide::AnimationWindow* newAnimationWindow(ide::ScriptEditor* editor)
    {
        const qsizetype before = windowsOf(editor).size();
        m_frame->dispatchCommand(ide::cmd::kAnimate);
        const QList<ide::AnimationWindow*> windows = windowsOf(editor);
        if (windows.size() != before + 1 || !QTest::qWaitForWindowExposed(windows.last())) return nullptr;
        return windows.last();
    }

    std::unique_ptr<TempDir> m_folder;
    owl::ScriptedPrompter m_prompter;
    std::unique_ptr<ide::OrmiFrame> m_frame;
};

}  // namespace orvex::test
