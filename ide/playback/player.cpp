// The player of an animation window's run.
#include "ide/playback/player.h"

#include "platform/raster/palette.h"

#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace orvex::ide::playback {

namespace {

// paintWindowLook hands the image to Qt as RGB888 with a stride of width * 3. That only holds
// while each pixel is exactly three bytes.
static_assert(sizeof(gdi::Rgb) == 3, "image rows are shown as packed RGB bytes");

// The longest wait between two looks at the timeline while playing: a
// frame of the window's 60 a second.
constexpr int kLongestTickMs = 16;

QString captionOf(RunFile kind) { return kind == RunFile::Gif ? QStringLiteral("Save as GIF") : QStringLiteral("Save as PNG"); }

// Example: 2000000 has 7 digits. A comma goes in at index 4, giving "2000,000", then at index 1,
// giving "2,000,000". Numbers under 1000 never enter the loop.
QString withThousands(std::size_t number)
{
    QString digits = QString::number(number);
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return digits;
}

}  // namespace

// now() counts from this start. The ticker fires once per start, and tick() arms it again only
// while playing.
Player::Player(Window window, owl::Prompter& prompter) : m_window(std::move(window)), m_prompter(prompter)
{
    m_clock.start();
    m_ticker.setSingleShot(true);
    connect(&m_ticker, &QTimer::timeout, this, &Player::tick);
}

// The stop flag makes the recorder return promptly. A save cannot be stopped, so the destructor
// waits for it to finish.
Player::~Player()
{
    stopRecording();
    if (m_saver.joinable()) m_saver.join();
}

// This returns the slot itself, so that recorded() can store a new run into it.
std::shared_ptr<const PaintRecording>& Player::runOf(Look look) { return look == Look::Dos ? m_dosRun : m_windowsRun; }

const PaintRecording* Player::recording(Look look) const
{
    return (look == Look::Dos ? m_dosRun : m_windowsRun).get();
}

Timeline::Time Player::now() const { return Timeline::Time{m_clock.nsecsElapsed() / 1000}; }

bool Player::showsPicture() const { return m_look == Look::Dos || m_timeline.state() != Timeline::State::Still; }

// hasRun needs both a recording of the look shown and a run held by the timeline; either one alone
// reads as no run.
PlayerState Player::state() const
{
    PlayerState state;
    state.state = m_timeline.state();
    state.position = m_timeline.position();
    state.steps = m_timeline.steps();
    state.hasRun = recording(m_look) != nullptr && m_timeline.hasRun();
    state.look = m_look;
    state.speed = m_timeline.speed();
    state.busy = m_saving;
    return state;
}

// The flag is set before the join so the interpreter ends the run instead of running to its bound.
// Clearing m_recordingLook lets record() start again and makes working() false.
void Player::stopRecording()
{
    if (m_stop) m_stop->store(true, std::memory_order_relaxed);
    if (m_recorder.joinable()) m_recorder.join();
    m_stop.reset();
    m_recordingLook.reset();
}

// The run goes on its own thread on a snapshot of the text; a newer text
// stops it through the flag the interpreter asks.
void Player::record(Look look)
{
    // Only one recorder thread exists at a time. A request for another look stops the current one.
    // Bumping the generation makes the stopped run's late result be ignored.
    if (m_recordingLook == look) return;
    stopRecording();
    const ScriptSource source = m_window.snapshot();
    const QSize extents = m_window.extents();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stop = stop;
    m_recordingLook = look;
    const int generation = ++m_generation;
    // The thread gets copies of the text and extents and a shared stop flag, so it touches no
    // member while it runs. The result reaches the GUI thread only through the queued call.
    m_recorder = std::thread([this, source, look, extents, stop, generation] {
        auto recording = std::make_shared<const PaintRecording>(
            recordRun(source, look, extents.width(), extents.height(), stop.get()));
        // Dropped with the player if it goes first: the player is the context.
        QMetaObject::invokeMethod(
            this, [this, recording, generation] { recorded(recording, generation); }, Qt::QueuedConnection);
    });
}

// This runs on the GUI thread. A result whose generation is old, from a stopped run or an older
// text, is dropped. The recorder has already finished its work by the time it queues this call, so
// the join is short.
void Player::recorded(std::shared_ptr<const PaintRecording> recording, int generation)
{
    if (generation != m_generation) return;
    if (m_recorder.joinable()) m_recorder.join();
    m_recordingLook.reset();
    m_stop.reset();
    runOf(recording->look) = recording;
    if (recording->look == m_look) useRun();
    // A save waits only for the Dos run, whatever look is shown. A pending command is applied only
    // when the run of the look shown arrives.
    if (m_pendingSave && m_dosRun) {
        const auto [kind, path] = *m_pendingSave;
        m_pendingSave.reset();
        startSave(kind, path);
    }
    if (m_pending && recording->look == m_look) {
        const Command command = *m_pending;
        m_pending.reset();
        apply(command);
    }
    emit changed();
}

// The timeline follows the run of the look shown, at the speed chosen.
void Player::useRun()
{
    const auto& run = runOf(m_look);
    if (!run) return;
    m_timeline.retime(stepTimes(*run, m_timeline.speed()), now());
    if (m_look == Look::Dos)
        m_screenPictures = std::make_unique<ScreenPictures>(*run);
    else
        m_windowPictures.reset();
}

// The generation bump also drops any result that was already queued before the recorder stopped.
void Player::textChanged()
{
    stopRecording();
    ++m_generation;
    m_pending.reset();
    m_pendingSave.reset();
    m_ticker.stop();
    m_windowsRun.reset();
    m_dosRun.reset();
    m_screenPictures.reset();
    m_windowPictures.reset();
    m_timeline.dropRun();
    emit changed();
}

bool Player::key(int key)
{
    const auto command = commandForKey(key);
    if (!command) return false;
    execute(*command);
    return true;
}

// The group is owned by the menu and goes with it. Being exclusive, it turns the two looks into
// radio items. The state is read once, so every entry reflects the same moment.
void Player::fillMenu(QMenu& menu)
{
    const PlayerState now = state();
    // The looks are one choice of two, shown as radio items.
    auto* looks = new QActionGroup(&menu);
    for (const MenuEntry& entry : menuEntries()) {
        if (entry.separated) menu.addSeparator();
        const EntryState shown = entryState(entry, now);
        QString text = QString::fromStdString(shown.text);
        // The text after the tab only shows the key; pressing the key reaches the player through
        // key(), not through the action.
        if (*entry.shortcut) text += QLatin1Char('\t') + QString::fromLatin1(entry.shortcut);
        QAction* action = menu.addAction(text);
        action->setEnabled(shown.enabled);
        action->setCheckable(shown.checkable);
        action->setChecked(shown.checked);
        if (shown.checkable) action->setActionGroup(looks);
        const Command command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { execute(command); });
    }
}

// Only one pending command is kept, so a later one replaces an earlier one. A look switch without
// a run records only when the player's picture is shown: always for Dos, and for Windows only when
// not still.
void Player::execute(Command command)
{
    switch (command) {
    case Command::WindowsLook:
    case Command::DosLook:
        m_look = command == Command::DosLook ? Look::Dos : Look::Windows;
        if (runOf(m_look)) useRun();
        else if (showsPicture()) record(m_look);
        break;
    case Command::Faster:
    case Command::Slower:
        // The timeline reports whether the speed changed; only then is the run retimed.
        if (command == Command::Faster ? m_timeline.faster() : m_timeline.slower()) useRun();
        break;
    case Command::SaveGif: save(RunFile::Gif); break;
    case Command::SavePng: save(RunFile::Png); break;
    default:
        if (runOf(m_look) && m_timeline.hasRun()) {
            apply(command);
        } else {
            m_pending = command;
            record(m_look);
        }
        break;
    }
    emit changed();
}

void Player::apply(Command command)
{
    switch (command) {
    case Command::PlayPause: m_timeline.togglePlay(now()); break;
    case Command::StepBack: m_timeline.step(-1); break;
    case Command::StepForward: m_timeline.step(1); break;
    case Command::ToStart: m_timeline.toStart(); break;
    case Command::ToEnd: m_timeline.toEnd(); break;
    case Command::StillPicture: m_timeline.showStill(); break;
    default: break;
    }
    // Calling tick() at once draws the first frame and arms the ticker.
    if (m_timeline.state() == Timeline::State::Playing) tick();
    else m_ticker.stop();
}

// When playing stops, for example at the last step, changed is emitted and the ticker is not armed
// again.
void Player::tick()
{
    if (m_timeline.tick(now())) emit changed();
    if (m_timeline.state() != Timeline::State::Playing) {
        emit changed();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_timeline.untilNextStep(now()));
    // Example: with the next step 250 ms away the wait is 16 ms, and with it due now it is 1 ms.
    m_ticker.start(std::clamp(static_cast<int>(wait.count()), 1, kLongestTickMs));
}

// The file is named first; the run of the screen is recorded if it is not
// at hand yet, and written on its own thread.
void Player::save(RunFile kind)
{
    // A second save is ignored while one is being written. A cancelled dialog or an empty name
    // does nothing.
    if (m_saving) return;
    const QString extension = kind == RunFile::Gif ? QStringLiteral(".gif") : QStringLiteral(".png");
    const std::optional<QString> path = m_prompter.saveFileName(m_window.widget, m_window.saveName() + extension);
    if (!path || path->isEmpty()) return;
    if (m_dosRun) {
        startSave(kind, *path);
        return;
    }
    m_pendingSave = std::make_pair(kind, *path);
    record(Look::Dos);
}

void Player::startSave(RunFile kind, const QString& path)
{
    if (m_saver.joinable()) m_saver.join();
    m_saving = true;
    // The shared pointer keeps the run alive even if textChanged drops m_dosRun during the write.
    // The speed is fixed at the start of the save.
    std::shared_ptr<const PaintRecording> run = m_dosRun;
    const double speed = m_timeline.speed();
    m_saver = std::thread([this, run, kind, file = path.toStdString(), speed] {
        const SaveOutcome outcome = saveRun(*run, kind, file, speed);
        QMetaObject::invokeMethod(
            this,
            [this, outcome, kind] { saved(outcome.written, QString::fromStdString(outcome.message), kind); },
            Qt::QueuedConnection);
    });
}

void Player::saved(bool written, const QString& message, RunFile kind)
{
    if (m_saver.joinable()) m_saver.join();
    m_saving = false;
    // Only a failure is reported; a written file ends without a message.
    if (!written) m_prompter.message(m_window.widget, captionOf(kind), message);
    emit changed();
}

QString Player::statusText() const
{
    const PaintRecording* run = recording(m_look);
    // This also covers the time after a text change, before a new recording arrives.
    if (!run || !m_timeline.hasRun()) return QStringLiteral("Recording the run...");
    QString text = QStringLiteral("Paint %1 of %2").arg(m_timeline.position()).arg(m_timeline.steps());
    switch (m_timeline.state()) {
    case Timeline::State::Playing: text += QStringLiteral(" - playing"); break;
    case Timeline::State::Paused: text += QStringLiteral(" - paused"); break;
    case Timeline::State::Still: break;
    }
    text += QStringLiteral(" - speed %1").arg(m_timeline.speed());
    switch (run->end) {
    case RecordingEnd::TimeBound:
        text += QStringLiteral(" - stopped after %1 s: the script would go on")
                    .arg(RecordingLimits{}.bound.count() / 1000.0);
        break;
    case RecordingEnd::Capped:
        text += QStringLiteral(" - holds the first %1 drawing calls").arg(withThousands(run->ops.size()));
        break;
    case RecordingEnd::Error:
        if (run->outcome.error)
            text += QStringLiteral(" - line %1: %2")
                        .arg(run->outcome.error->lineNumber)
                        .arg(QString::fromStdString(run->outcome.error->message));
        break;
    case RecordingEnd::Completed:
    case RecordingEnd::Cancelled: break;
    }
    if (m_saving) text += QStringLiteral(" - saving");
    return text;
}

void Player::paint(QPainter& painter, QSize area)
{
    if (m_look == Look::Dos) {
        paintScreen(painter, area);
    } else {
        paintWindowLook(painter, area);
    }
    // The status strip is left out only when a run of the look is at hand and the picture is
    // still. While waiting it says "Recording the run...".
    if (m_timeline.state() == Timeline::State::Still && runOf(m_look)) return;
    // The line that says where the run stands, over the picture's foot.
    const QString text = statusText();
    const QFontMetrics metrics(painter.font());
    // The strip is the font's height plus 4 px, in translucent black. The text is elided to the
    // strip's width less the 4 px margins on each side.
    const int height = metrics.height() + 4;
    const QRect strip(0, area.height() - height, area.width(), height);
    painter.fillRect(strip, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(text, Qt::ElideRight, strip.width() - 8));
}

// 640 x 480 in the screen's palette, scaled to fit and centred on black.
void Player::paintScreen(QPainter& painter, QSize area)
{
    painter.fillRect(QRect(QPoint(0, 0), area), Qt::black);
    if (!m_dosRun) {
        // Painting is what starts a missing Dos recording; record() returns at once if that look
        // is already being recorded.
        record(Look::Dos);
        return;
    }
    if (!m_screenPictures) m_screenPictures = std::make_unique<ScreenPictures>(*m_dosRun);
    m_screenPictures->seek(m_timeline.position());
    const raster::FrameBuffer& frame = m_screenPictures->frame();
    // The image wraps the frame's bytes, one per pixel, without copying, so it is used only within
    // this call.
    QImage picture(frame.pixels().data(), frame.width(), frame.height(), frame.width(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const raster::Rgb& entry : raster::kScreenPalette) colours.append(qRgb(entry.red, entry.green, entry.blue));
    // Colour numbers hold their low four bits only; the rest of the table stays black.
    while (colours.size() < 256) colours.append(qRgb(0, 0, 0));
    picture.setColorTable(colours);
    // Example: a 640 x 480 frame in an 800 x 400 area becomes 533 x 400 at x = 133. A frame of
    // width 0 gives an empty target, so nothing is drawn.
    const QSize fitted = frame.width() > 0 ? QSize(frame.width(), frame.height()).scaled(area, Qt::KeepAspectRatio) : QSize();
    const QRect target(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
}

// The window's own picture of the step, white where nothing is drawn.
void Player::paintWindowLook(QPainter& painter, QSize area)
{
    painter.fillRect(QRect(QPoint(0, 0), area), Qt::white);
    const QSize extents = m_window.extents();
    // The stored run is discarded and recorded again when the window's extents no longer match it.
    if (!m_windowsRun || m_windowsRun->extentWidth != extents.width() || m_windowsRun->extentHeight != extents.height()) {
        // Resized: the projection's extents changed, so the run is drawn anew.
        if (m_windowsRun) {
            m_windowsRun.reset();
            m_windowPictures.reset();
        }
        record(Look::Windows);
        return;
    }
    // The size is held at one pixel or more, so WindowPictures never gets an empty image.
    const int width = std::max(1, area.width());
    const int height = std::max(1, area.height());
    // The pictures are rebuilt for a new area size, then moved to the timeline's step.
    if (!m_windowPictures || m_windowPictures->image().width() != width || m_windowPictures->image().height() != height)
        m_windowPictures = std::make_unique<WindowPictures>(*m_windowsRun, width, height);
    m_windowPictures->seek(m_timeline.position());
    const gdi::RgbImage& image = m_windowPictures->image();
    // The image is wrapped without copying, with a stride of width * 3 bytes of packed RGB.
    const QImage shown(reinterpret_cast<const uchar*>(image.pixels().data()), image.width(), image.height(),
                       image.width() * qsizetype(sizeof(gdi::Rgb)), QImage::Format_RGB888);
    painter.drawImage(0, 0, shown);
}

}  // namespace orvex::ide::playback
