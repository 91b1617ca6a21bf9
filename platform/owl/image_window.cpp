// The plain top-level window over Qt: a central view shows the picture the
// paint handler draws; a resize or an invalidation makes the next paint.
#include "image_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace orvex::owl {

namespace {

constexpr int kDefaultSide = 300;

}  // namespace

/// The client area: asks the window for a paint when one is due, then shows
/// the picture.
class ImageView : public QWidget {
public:
    explicit ImageView(ImageWindow& window) : QWidget(&window), m_window(window)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_window.m_outer.fitted())
            QMetaObject::invokeMethod(&m_window, &ImageWindow::fitOuterSize, Qt::QueuedConnection);
        m_window.paintClient();
        const gdi::RgbImage& client = m_window.m_client;
        static_assert(sizeof(gdi::Rgb) == 3);
        const QImage picture(reinterpret_cast<const uchar*>(client.pixels().data()), client.width(), client.height(),
                             client.width() * 3, QImage::Format_RGB888);
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
    }

private:
    ImageWindow& m_window;
};

ImageWindow::ImageWindow(const QString& title, int x, int y, int width, int height, QWidget* parent)
    : QMainWindow(parent), m_outer(QSize(width >= 1 ? width : kDefaultSide, height >= 1 ? height : kDefaultSide))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(new ImageView(*this));
    resize(m_outer.outer());
    if (x != kDefaultPosition && y != kDefaultPosition) move(x, y);
}

ImageWindow::~ImageWindow() { m_timer.stop(); }

void ImageWindow::setMenu(const MenuResource& menu)
{
    QMenu* popup = menuBar()->addMenu(QString::fromUtf8(menu.popup.data(), static_cast<qsizetype>(menu.popup.size())));
    for (const MenuItem& item : menu.items) {
        if (item.command == 0) {
            popup->addSeparator();
            continue;
        }
        QAction* action =
            popup->addAction(QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
        const int id = item.command;
        connect(action, &QAction::triggered, this, [this, id] { routeCommand(this, id); });
    }
    // The menu bar belongs to the outer size: the client gives way to it.
    resize(m_outer.outer().shrunkBy(m_outer.fitted() ? frameMargins() : QMargins()));
}

void ImageWindow::invalidate(bool erase)
{
    m_invalid = true;
    m_erase = m_erase || erase;
    centralWidget()->update();
}

void ImageWindow::updateNow()
{
    if (m_invalid) centralWidget()->repaint();
    if (m_invalid) paintClient();  // a hidden window gets no paint events
}

void ImageWindow::startTimer(int milliseconds, std::function<void()> tick)
{
    m_timer.disconnect();
    connect(&m_timer, &QTimer::timeout, this, [tick = std::move(tick)] {
        if (tick) tick();
    });
    m_timer.start(milliseconds);
}

QSize ImageWindow::fullScreenClientSize() const
{
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    QSize size = screen->availableGeometry().size();
    if (menuWidget() != nullptr) size.rheight() -= menuBar()->sizeHint().height();
    return size.expandedTo(QSize(0, 0));
}

QMargins ImageWindow::frameMargins() const { return windowHandle() ? windowHandle()->frameMargins() : QMargins(); }

WindowShape ImageWindow::shape() const
{
    return isMaximized() || isMinimized() || isFullScreen() ? WindowShape::NotNormal : WindowShape::Normal;
}

void ImageWindow::fitOuterSize()
{
    if (const std::optional<QSize> inside = m_outer.fit(frameMargins(), shape())) resize(*inside);
}

void ImageWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Before the first paint where the frame is known already; otherwise
    // once the window manager has told it.
    fitOuterSize();
    if (!m_outer.fitted()) QMetaObject::invokeMethod(this, &ImageWindow::fitOuterSize, Qt::QueuedConnection);
}

void ImageWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The inside the event gives plus the frame: the frame's own geometry
    // may not have caught up with the resize yet. A frame that has just
    // become known first gets the window fitted to its outer size.
    const QMargins frame = frameMargins();
    if (!frame.isNull() && !m_outer.fitted())
        QMetaObject::invokeMethod(this, &ImageWindow::fitOuterSize, Qt::QueuedConnection);
    else
        m_outer.resized(event->size(), frame, shape());
    // A window of another size is drawn afresh, as the class styles that
    // redraw on every resize ask for.
    invalidate(true);
}

void ImageWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    m_timer.stop();
    if (m_closed) {
        auto closed = std::move(m_closed);
        m_closed = nullptr;
        closed();
    }
}

void ImageWindow::paintClient()
{
    const QSize size = centralWidget()->size().expandedTo(QSize(1, 1));
    if (size.width() != m_client.width() || size.height() != m_client.height()) {
        m_client = gdi::RgbImage(size.width(), size.height());
        m_erase = false;  // a new picture starts white
        m_invalid = true;
    }
    if (!m_invalid) return;
    m_invalid = false;
    if (m_erase) m_client.fill({255, 255, 255});
    m_erase = false;
    ++m_paints;
    if (m_paint) m_paint(m_client);
}

}  // namespace orvex::owl
