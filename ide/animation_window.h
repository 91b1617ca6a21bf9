// The animation window: a top-level window owned by a script editor that
// runs the editor's current text every time it paints, and the places
// Animate opens them at.
#pragma once

#include "ide/ide_script_host.h"
#include "macro/script_host.h"
#include "platform/gdi/device_context.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <atomic>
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
    /// How long one paint may run the script. Far above what the sample
    /// scripts need even at full-screen size, yet short enough that a script
    /// with a huge loop does not make the IDE feel frozen.
    static constexpr std::chrono::milliseconds kRunBound{200};
    /// Quiet time after the last change of the text before the window paints again.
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
    /// What the last paint drew, and how its run ended.
    const gdi::RgbImage& image() const { return m_image; }
    const macro::RunOutcome& lastOutcome() const { return m_outcome; }
    /// How many runs the window has made; tests wait on it.
    int runCount() const { return m_runs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMargins frameMargins() const;
    void textChanged();
    void run();

    ScriptEditor& m_editor;
    std::filesystem::path m_objectFolder;
    QSize m_recorded = kStartSize;
    gdi::RgbImage m_image;
    macro::RunOutcome m_outcome;
    int m_runs = 0;
    bool m_fitted = false;
    QTimer m_quiet;
    // Set when the text changes, so that a run going on at that moment stops
    // instead of finishing on a text that is already gone.
    std::atomic<bool> m_stop{false};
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
