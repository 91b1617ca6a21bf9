// Playing a window's run: the recordings of its text (made off the GUI
// thread, dropped when the text changes), the timeline, the pictures of
// both looks, the keys and context menu, and saving the run as the
// animator's GIF or PNG. The window it plays in knows it only through these
// calls; the player knows the window only as the widget it draws on.
#pragma once

#include "ide/ide_script_host.h"
#include "ide/playback/paint_recording.h"
#include "ide/playback/playback_commands.h"
#include "ide/playback/screen_replay.h"
#include "ide/playback/step_pictures.h"
#include "ide/playback/timeline.h"
#include "platform/owl/prompter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QMenu;
class QPainter;
class QWidget;

namespace orvex::ide::playback {

class Player : public QObject {
    Q_OBJECT
public:
    /// What the player asks of its window, when it needs it.
    struct Window {
        QWidget* widget = nullptr;                 ///< drawn on, and the owner of prompts
        std::function<ScriptSource()> snapshot;    ///< the text as it stands, and its object folder
        std::function<QSize()> extents;            ///< the projection's extents: the recorded outer size
        std::function<QString()> saveName;         ///< the file name a save starts on, without extension
    };

    Player(Window window, owl::Prompter& prompter);
    /// Ends a recording at once and waits for a file being written.
    ~Player() override;

    /// True when the window shows the player's picture rather than its own
    /// still picture: while stepping or playing, and always in the DOS look.
    bool showsPicture() const;
    /// Draws the picture of the step shown into `area`, with a line that says
    /// where the run stands.
    void paint(QPainter& painter, QSize area);

    /// Acts on a key pressed without Ctrl or Alt; false when it is not one of the player's.
    bool key(int key);
    /// Adds the player's entries, as the state gives them, to a menu.
    void fillMenu(QMenu& menu);
    void execute(Command command);

    /// The text changed: a recording on the way stops, the recordings go, and
    /// the window shows its still picture again.
    void textChanged();

    PlayerState state() const;
    const Timeline& timeline() const { return m_timeline; }
    Look look() const { return m_look; }
    /// True while a recording or a file is being made; tests wait on it.
    bool working() const { return m_recordingLook.has_value() || m_saving; }
    /// The recording of a look, once made for the current text.
    const PaintRecording* recording(Look look) const;

signals:
    /// The picture or the state changed; the window repaints.
    void changed();

private:
    std::shared_ptr<const PaintRecording>& runOf(Look look);
    void record(Look look);
    void stopRecording();
    void recorded(std::shared_ptr<const PaintRecording> recording, int generation);
    void useRun();
    void apply(Command command);
    void save(RunFile kind);
    void startSave(RunFile kind, const QString& path);
    void saved(bool written, const QString& message, RunFile kind);
    void tick();
    Timeline::Time now() const;
    QString statusText() const;
    void paintScreen(QPainter& painter, QSize area);
    void paintWindowLook(QPainter& painter, QSize area);

    Window m_window;
    owl::Prompter& m_prompter;
    Timeline m_timeline;
    Look m_look = Look::Windows;
    std::shared_ptr<const PaintRecording> m_windowsRun;
    std::shared_ptr<const PaintRecording> m_dosRun;
    std::unique_ptr<ScreenPictures> m_screenPictures;
    std::unique_ptr<WindowPictures> m_windowPictures;

    // The recording being made: its look, its stop flag and the count that
    // tells a late result of an older text from the current one.
    std::optional<Look> m_recordingLook;
    std::shared_ptr<std::atomic<bool>> m_stop;
    int m_generation = 0;
    std::thread m_recorder;
    // What the user asked for before the run was at hand.
    std::optional<Command> m_pending;
    std::optional<std::pair<RunFile, QString>> m_pendingSave;

    bool m_saving = false;
    std::thread m_saver;

    QTimer m_ticker;
    QElapsedTimer m_clock;
};

}  // namespace orvex::ide::playback
