// The animation window: a top-level window owned by a script editor that
// shows the picture of the editor's current text, drawn by a worker of its
// own off the GUI thread, and the places Animate opens them at.
#pragma once

#include "ide/ide_script_host.h"
#include "ide/playback/player.h"
#include "ide/runs/run_worker.h"
#include "macro/script_host.h"
#include "platform/gdi/device_context.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <random>

namespace orvex::ide {

class ScriptEditor;

class AnimationWindow : public QWidget {
    Q_OBJECT
public:
    /// Outer size at construction.
    static constexpr QSize kStartSize{300, 300};
    /// How long one run may go on. Runs go off the GUI thread, so a long
    /// one holds nothing but its own window: long enough for a script of
    /// some hundred thousand paints, short enough that a script with an
    /// endless loop soon shows that it was stopped.
    static constexpr std::chrono::milliseconds kRunBound{2000};
    /// Quiet time after the last change of the text before the window runs it again.
    static constexpr std::chrono::milliseconds kQuietTime{100};

    /// Caption "Animate " + the editor's script name, placed with its outer
    /// top-left corner at `position`; the script's object files are looked
    /// up in `objectFolder`. A child of the editor, so it goes with it.
    AnimationWindow(ScriptEditor& editor, QPoint position, std::filesystem::path objectFolder);
    ~AnimationWindow() override;

    /// The outer size the projection uses: the size at construction, then
    /// the size after every resize to a normal state. Outer means the frame
    /// included where the window system draws one, the inside where none
    /// does; once the frame is known the window is fitted to keep the outer
    /// size it had.
    QSize recordedSize() const { return m_recorded; }
    /// Gives the window the outer size it was made with once its frame is
    /// known; Animate calls it when the window is shown, and the window again
    /// on its first paints, as a window manager tells the frame later.
    void fitOuterSize();
    /// The picture the window shows: what the last finished run drew, and
    /// how that run ended.
    const gdi::RgbImage& image() const { return m_image; }
    const macro::RunOutcome& lastOutcome() const { return m_outcome; }
    const ScriptRun& lastRun() const { return m_run; }
    /// How many runs have finished and been shown.
    int runCount() const { return m_runs; }
    /// Whether a run is going on or due (the text changed and the window
    /// waits for typing to pause).
    bool running() const { return m_worker.busy() || m_quiet.isActive(); }
    /// Runs the editor's text as it stands now; the run going on, if any,
    /// is stopped. Changes of the text and of the size call it by themselves.
    void rerun();
    /// The run played paint by paint, and the window's keys and context menu for it.
    playback::Player& player() { return m_player; }

signals:
    /// A run has finished and its picture is shown.
    void runFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMargins frameMargins() const;
    void textChanged();
    void takeFinishedRun();
    QString saveName() const;

    ScriptEditor& m_editor;
    std::filesystem::path m_objectFolder;
    QSize m_recorded = kStartSize;
    gdi::RgbImage m_image{0, 0};
    macro::RunOutcome m_outcome;
    ScriptRun m_run;
    int m_runs = 0;
    bool m_fitted = false;
    // The sizes of the run asked for last: a resize that changes neither
    // asks for no new run.
    QSize m_askedPicture;
    QSize m_askedExtents;
    QTimer m_quiet;
    // Its recordings stop before the window's parts go.
    playback::Player m_player;
    // Last, so that it goes first: its thread ends before anything a
    // delivery could reach.
    RunWorker m_worker{kRunBound};
};

/// Animate: opens animation windows at pseudo-random places, x = 100 + 0..99
/// and y = 100 + 0..29.
class Animation {
public:
    Animation();

    /// Makes the places drawn from now on repeat from run to run.
    void seed(unsigned value) { m_random.seed(value); }
    AnimationWindow* animate(ScriptEditor& editor, const std::filesystem::path& objectFolder);
    /// Closes the editor's animation windows; the frame calls it while the
    /// editor's text is still there.
    static void closeWindowsOf(ScriptEditor& editor);

private:
    std::mt19937 m_random;
};

}  // namespace orvex::ide
