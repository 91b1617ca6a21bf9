// Animation windows: runs of the editor's text handed to the window's worker
// when the text has been quiet or the size changed, the last finished
// picture shown at every paint, the recorded outer size, and Animate.
#include "ide/animation_window.h"

#include "ide/resource_images.h"
#include "ide/runs/run_report.h"
#include "ide/script_editor.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace orvex::ide {

namespace {

static_assert(sizeof(gdi::Rgb) == 3, "image rows are copied as packed RGB bytes");

// An owned window: the window system keeps it above the frame (a plain
// top-level window would not be marked as the frame's), with the caption,
// system menu, sizing frame and minimise and maximise boxes of an
// overlapped window.
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

AnimationWindow::AnimationWindow(ScriptEditor& editor, QPoint position, std::filesystem::path objectFolder)
    : QWidget(&editor, kWindowFlags), m_editor(editor), m_objectFolder(std::move(objectFolder)),
      m_image(kStartSize.width(), kStartSize.height()),
      m_player({this, [this] { return ScriptSource{m_editor.scriptLines(), m_objectFolder}; },
                [this] { return m_recorded; }, [this] { return saveName(); }},
               editor.prompter())
{
    setObjectName(QStringLiteral("Ormi_ANIMATE"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Every paint draws the whole window; nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Animate ") + editor.scriptName());
    setWindowIcon(images::icon(images::kAnimationIcon));
    // Space, the arrows, Home and End play the run.
    setFocusPolicy(Qt::StrongFocus);
    move(position);
    resize(kStartSize);
    m_recorded = kStartSize;

    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietTime);
    connect(&m_quiet, &QTimer::timeout, this, &AnimationWindow::rerun);
    connect(&m_editor, &owl::FileEditor::textChanged, this, &AnimationWindow::textChanged);
    connect(&m_worker, &RunWorker::finished, this, &AnimationWindow::takeFinishedRun);
    connect(&m_player, &playback::Player::changed, this, qOverload<>(&QWidget::update));
}

AnimationWindow::~AnimationWindow() = default;

// The run of a text that is already gone stops at once; the new text runs
// once typing pauses.
void AnimationWindow::textChanged()
{
    m_worker.cancel();
    m_player.textChanged();
    m_quiet.start();
}

// A saved run is named after the script, beside it; an unnamed one in the
// object folder.
QString AnimationWindow::saveName() const
{
    const QString file = m_editor.fileName();
    if (file.isEmpty()) return QString::fromStdString((m_objectFolder / "Untitled").string());
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName());
}

void AnimationWindow::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && m_player.key(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnimationWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    m_player.fillMenu(menu);
    menu.exec(event->globalPos());
}

void AnimationWindow::rerun()
{
    m_quiet.stop();
    m_askedPicture = size();
    m_askedExtents = m_recorded;
    // The text as it stands now, taken once: the run reads this snapshot,
    // as orn reads a saved file, object names included.
    m_worker.start(RunRequest{ScriptSource{m_editor.scriptLines(), m_objectFolder}, m_askedPicture, m_askedExtents});
}

void AnimationWindow::takeFinishedRun()
{
    std::optional<FinishedRun> finished = m_worker.take();
    if (!finished) return;
    m_image = std::move(finished->picture);
    m_run = std::move(finished->run);
    m_outcome = m_run.outcome;
    ++m_runs;
    m_editor.showRunReport(reportOfRun(m_run, m_worker.bound()));
    update();
    emit runFinished();
}

void AnimationWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_askedPicture.isValid()) rerun();
}

// Uncovering, moving or raising the window shows the picture it has; only a
// new text or a new size runs the script again.
void AnimationWindow::paintEvent(QPaintEvent* event)
{
    if (!m_fitted) QMetaObject::invokeMethod(this, &AnimationWindow::fitOuterSize, Qt::QueuedConnection);
    if (m_player.showsPicture()) {
        QPainter painter(this);
        m_player.paint(painter, size());
        return;
    }
    // The picture is shown where it lies, packed RGB rows; while a run for a
    // larger size is going on, the rest is the white of an empty picture.
    const QImage shown(reinterpret_cast<const uchar*>(m_image.pixels().data()), m_image.width(), m_image.height(),
                       m_image.width() * qsizetype(sizeof(gdi::Rgb)), QImage::Format_RGB888);
    QPainter painter(this);
    const QRegion rest = QRegion(event->rect()).subtracted(QRect(0, 0, m_image.width(), m_image.height()));
    for (const QRect& part : rest) painter.fillRect(part, Qt::white);
    painter.drawImage(0, 0, shown);
}

QMargins AnimationWindow::frameMargins() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

void AnimationWindow::fitOuterSize()
{
    const QMargins frame = frameMargins();
    if (m_fitted || frame.isNull()) return;
    m_fitted = true;
    if (!(windowState() & kNotNormal)) resize(m_recorded.shrunkBy(frame));
}

void AnimationWindow::resizeEvent(QResizeEvent* event)
{
    // The inside the event gives plus the frame: the frame's own geometry
    // may not have caught up with the resize yet. A frame that has just
    // become known first gets the window fitted to the outer size it had.
    const QMargins frame = frameMargins();
    if (!frame.isNull() && !m_fitted)
        QMetaObject::invokeMethod(this, &AnimationWindow::fitOuterSize, Qt::QueuedConnection);
    else if (!(windowState() & kNotNormal))
        m_recorded = event->size().grownBy(frame);
    QWidget::resizeEvent(event);
    // A new size is a new picture; before the window is shown its first
    // run is asked for when it is.
    if (m_askedPicture.isValid() && (event->size() != m_askedPicture || m_recorded != m_askedExtents)) rerun();
}

Animation::Animation() : m_random(std::random_device{}()) {}

void Animation::closeWindowsOf(ScriptEditor& editor)
{
    qDeleteAll(editor.findChildren<AnimationWindow*>(Qt::FindDirectChildrenOnly));
}

AnimationWindow* Animation::animate(ScriptEditor& editor, const std::filesystem::path& objectFolder)
{
    std::uniform_int_distribution<int> across(0, 99);
    std::uniform_int_distribution<int> down(0, 29);
    const int x = 100 + across(m_random);
    const int y = 100 + down(m_random);
    auto* window = new AnimationWindow(editor, QPoint(x, y), objectFolder);
    window->show();
    window->fitOuterSize();
    return window;
}

}  // namespace orvex::ide
