// The frame's side of Build and Run: the frame makes one and calls it when a
// build command reaches a script's editor. It owns the messages pane, docked
// at the bottom of the frame, and the processes a build starts, which end
// with it. The parts in ide/build know nothing of the frame.
#pragma once

#include "ide/build/build_session.h"
#include "ide/build/messages_pane.h"
#include "ide/build/process_runner.h"
#include "ide/script_editor.h"
#include "translator/generator_state.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace orvex::ide {

class OrmiFrame;
struct FrameOptions;

class FrameBuild : public QObject, private build::BuildListener {
    Q_OBJECT
public:
    /// Made by the frame, which owns it; it lives as long as the frame does.
    FrameBuild(OrmiFrame& frame, const FrameOptions& options);
    /// Ends the compiler or the program a build started.
    ~FrameBuild() override;

    /// Writes the editor's program, compiles it with orfpc and starts it when
    /// it compiles; the pane shows each step. What is going is stopped first.
    void buildAndRun(ScriptEditor& editor, translator::Flavour flavour);
    /// Stops the build going: its program is not compiled, or the compiler
    /// or the program is ended.
    void stop();
    /// Whether a build is writing, compiling or running its program.
    bool busy() const;

    /// The pane, or null before the first build.
    build::MessagesPane* pane() const { return m_pane; }
    build::BuildSession& session() { return m_session; }
    build::QtProcessRunner& runner() { return *m_runner; }
    /// What the build last put on the status line.
    const QString& statusText() const { return m_statusText; }

private:
    void show(const build::PaneLine& line) override;
    void status(const std::string& text) override;
    void stageChanged(build::BuildStage stage) override;
    build::MessagesPane& ensurePane();
    /// The written program of build `number`, back on the GUI thread.
    void takePrepared(int number, const build::PreparedBuild& prepared);
    void goToScriptPlace(int line, int column);

    OrmiFrame& m_frame;
    const FrameOptions& m_options;
    build::QtProcessRunner* m_runner;  // a child
    build::BuildSession m_session;
    QPointer<build::MessagesPane> m_pane;
    /// The editor of the build shown in the pane: its links lead there.
    QPointer<ScriptEditor> m_editor;
    QString m_statusText;
    /// Writes the programs, one at a time.
    QThreadPool m_writer;
    int m_buildNumber = 0;
    /// The build whose program is being written; 0 for none.
    int m_preparing = 0;
};

}  // namespace orvex::ide
