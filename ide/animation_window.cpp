// Animation windows: a run of the editor's text at every paint, the recorded
// outer size, repainting after the text has been quiet, and Animate.
#include "ide/animation_window.h"

#include "ide/resource_images.h"
#include "ide/script_editor.h"

#include <QImage>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QTextDocument>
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
    : QWidget(&editor, kWindowFlags), m_editor(editor), m_objectFolder(std::move(objectFolder)), m_image(kStartSize.width(), kStartSize.height())
{
    setObjectName(QStringLiteral("Ormi_ANIMATE"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Every paint draws the whole window; nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Animate ") + editor.scriptName());
    setWindowIcon(images::icon(images::kAnimationIcon));
    move(position);
    resize(kStartSize);
    m_recorded = kStartSize;

    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietTime);
    connect(&m_quiet, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(m_editor.editControl().document(), &QTextDocument::contentsChanged, this, &AnimationWindow::textChanged);
}

AnimationWindow::~AnimationWindow() = default;

void AnimationWindow::textChanged()
{
    m_stop.store(true, std::memory_order_relaxed);
    m_quiet.start();
}

void AnimationWindow::run()
{
    const int width = std::max(1, this->width());
    const int height = std::max(1, this->height());
    if (m_image.width() != width || m_image.height() != height) m_image = gdi::RgbImage(width, height);
    m_stop.store(false, std::memory_order_relaxed);
    // The text as it stands now, taken once: the run reads this snapshot,
    // as orn reads a saved file, object names included.
    const ScriptSource source{m_editor.scriptLines(), m_objectFolder};
    m_outcome = paintScript(source, m_image, m_recorded.width(), m_recorded.height(), kRunBound, &m_stop);
    ++m_runs;
}

void AnimationWindow::paintEvent(QPaintEvent*)
{
    if (!m_fitted) QMetaObject::invokeMethod(this, &AnimationWindow::fitOuterSize, Qt::QueuedConnection);
    run();
    // The run's image is shown where it lies, packed RGB rows.
    const QImage shown(reinterpret_cast<const uchar*>(m_image.pixels().data()), m_image.width(), m_image.height(),
                       m_image.width() * qsizetype(sizeof(gdi::Rgb)), QImage::Format_RGB888);
    QPainter painter(this);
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
