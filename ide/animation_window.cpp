// Animation windows: a run of the editor's text at every paint, the recorded
// outer size, repainting after the text has been quiet, and Animate.
#include "ide/animation_window.h"

#include "ide/command_table.h"
#include "ide/ormi_frame.h"
#include "ide/pictures.h"
#include "ide/script_editor.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>

namespace orvex::ide {

namespace {

static_assert(sizeof(gdi::Rgb) == 3, "image rows are copied as packed RGB bytes");

constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Line n from 1 is the editor's line n - 1, in the bytes of the file, as
// orn reading the saved script would see it (object names included).
ScriptLines editorLines(ScriptEditor& editor)
{
    return {[&editor] { return editor.lineCount(); },
            [&editor](int lineNumber) { return editor.lineBytes(lineNumber - 1); }};
}

}  // namespace

AnimationWindow::AnimationWindow(ScriptEditor& editor, QPoint position)
    : QWidget(&editor, Qt::Window), m_editor(editor), m_image(kStartSize.width(), kStartSize.height())
{
    setObjectName(QStringLiteral("Ormi_ANIMATE"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Every paint draws the whole window; nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Animate ") + editor.scriptName());
    setWindowIcon(pictures::icon(pictures::kAnimationIcon));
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
    m_outcome = paintScript(editorLines(m_editor), m_image, m_recorded.width(), m_recorded.height(), kRunBound, &m_stop);
    ++m_runs;
}

void AnimationWindow::paintEvent(QPaintEvent*)
{
    run();
    // The run's image is shown where it lies, packed RGB rows.
    const QImage shown(reinterpret_cast<const uchar*>(m_image.pixels().data()), m_image.width(), m_image.height(),
                       m_image.width() * qsizetype(sizeof(gdi::Rgb)), QImage::Format_RGB888);
    QPainter painter(this);
    painter.drawImage(0, 0, shown);
}

void AnimationWindow::resizeEvent(QResizeEvent* event)
{
    if (!(windowState() & kNotNormal)) m_recorded = frameGeometry().size();
    QWidget::resizeEvent(event);
}

Animation::Animation(OrmiFrame& frame) : QObject(&frame), m_random(std::random_device{}())
{
    frame.registerEditorCommand(cmd::kAnimate, [this](ScriptEditor& editor) { animate(editor); });
    // While the editor goes, its text is still there: its windows go first.
    frame.addEditorHook([](ScriptEditor& editor, EditorEvent event) {
        if (event == EditorEvent::Destroyed)
            qDeleteAll(editor.findChildren<AnimationWindow*>(Qt::FindDirectChildrenOnly));
    });
}

AnimationWindow* Animation::animate(ScriptEditor& editor)
{
    std::uniform_int_distribution<int> across(0, 99);
    std::uniform_int_distribution<int> down(0, 29);
    const int x = 100 + across(m_random);
    const int y = 100 + down(m_random);
    auto* window = new AnimationWindow(editor, QPoint(x, y));
    window->show();
    // The size asked for is the outer one: where the window system tells its
    // frame, the inside gives up the frame's room.
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (!frame.isNull()) window->resize(AnimationWindow::kStartSize.shrunkBy(frame));
    return window;
}

Animation& installAnimation(OrmiFrame& frame) { return *new Animation(frame); }

}  // namespace orvex::ide
