// Toolbar painting and mouse handling. The picture is composed pixel by pixel
// so that lines end where window lines end (the last point of a line is not
// drawn) and greyed pictures fade exactly through the checkerboard.
#include "toolbar_widget.h"

#include "pixel_lines.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace orvex::ide {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kShadow = qRgb(128, 128, 128);
const QRgb kLightGrey = qRgb(192, 192, 192);
// The window's own border, one pixel wide on every side.
constexpr int kBorder = 1;

// The greying brush: an 8 x 8 checkerboard of grey and white whose origin is
// the client area's corner.
QRgb greyingPattern(int x, int y) { return ((x + y) & 1) == 0 ? kShadow : kWhite; }

void paintPicture(QImage& image, const QImage& picture, QPoint at, bool enabled)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int dx = at.x() + x;
            const int dy = at.y() + y;
            if (!image.rect().contains(dx, dy)) continue;
            const QRgb source = picture.pixel(x, y) & 0xFFFFFF;
            // Destination AND (pattern OR source): white pattern pixels keep
            // the background, grey ones let only the picture's light bits through.
            const QRgb shown = enabled ? source : (image.pixel(dx, dy) & (greyingPattern(dx, dy) | source));
            image.setPixel(dx, dy, 0xFF000000 | shown);
        }
    }
}

void paintButton(QImage& image, const ToolbarTool& tool, const QImage* picture)
{
    const int left = tool.rect.left;
    const int top = tool.rect.top;
    const int right = tool.rect.right;
    const int bottom = tool.rect.bottom;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            setPixelClipped(image, x, y, edge ? kBlack : kLightGrey);
        }
    }
    int offset = 2;
    if (tool.pressed) {
        drawPolyline(image, {{left + 1, bottom - 1}, {left + 1, top + 1}, {right, top + 1}}, kShadow);
        offset = 3;
    } else {
        drawPolyline(image, {{left + 1, bottom - 1}, {left + 1, top + 1}, {right - 1, top + 1}}, kWhite);
        drawPolyline(image, {{right - 1, top + 1}, {right - 1, bottom - 1}, {left + 1, bottom - 1}}, kShadow);
    }
    if (picture != nullptr) paintPicture(image, *picture, {left + offset, top + offset}, tool.enabled);
}

}  // namespace

QRect toQRect(const ToolRect& rect) { return {rect.left, rect.top, rect.width(), rect.height()}; }

ToolRect toToolRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

ToolbarPictures loadToolbarPictures(const ToolbarName& name)
{
    ToolbarPictures pictures;
    const auto entries = parseToolbarDescription(toolbarDescriptionResource(name));
    if (!entries) return pictures;
    for (const ToolbarEntry& entry : *entries) {
        if (entry.isGap()) continue;
        QImage picture(QStringLiteral(":/pictures/%1.png").arg(entry.bitmap));
        if (!picture.isNull()) pictures[entry.bitmap] = picture.convertToFormat(QImage::Format_RGB32);
    }
    return pictures;
}

QImage renderToolbar(const ToolbarModel& model, const ToolbarPictures& pictures, QSize clientSize)
{
    QImage image(clientSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(kLightGrey);
    drawPolyline(image, {{0, 0}, {clientSize.width() + 1, 0}}, kWhite);
    for (const ToolbarTool& tool : model.tools()) {
        if (tool.kind != ToolKind::Button) continue;
        const auto picture = pictures.find(tool.bitmap);
        paintButton(image, tool, picture == pictures.end() ? nullptr : &picture->second);
    }
    return image;
}

namespace {

ToolbarModel::PictureSizes sizesOf(const ToolbarPictures& pictures)
{
    return [pictures](std::uint16_t bitmap) {
        const auto picture = pictures.find(bitmap);
        if (picture == pictures.end()) return PictureSize{};
        return PictureSize{picture->second.width(), picture->second.height()};
    };
}

}  // namespace

ToolbarWidget::ToolbarWidget(QWidget* frame, ToolbarName name, ToolbarOrientation orientation)
    : ToolbarWidget(frame, name, orientation, loadToolbarPictures(name))
{
}

ToolbarWidget::ToolbarWidget(QWidget* frame, ToolbarName name, ToolbarOrientation orientation, ToolbarPictures pictures)
    : ToolbarWidget(frame, ToolbarModel(std::move(name), orientation, sizesOf(pictures)), std::move(pictures))
{
}

ToolbarWidget::ToolbarWidget(QWidget* frame, ToolbarModel model, ToolbarPictures pictures)
    : QWidget(frame), m_model(std::make_unique<ToolbarModel>(std::move(model))), m_pictures(std::move(pictures))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyWindowRect();
}

std::unique_ptr<ToolbarWidget> ToolbarWidget::fromState(QWidget* frame, std::span<const unsigned char> bytes,
                                                        std::size_t& used)
{
    // The name is only known once read; pictures are looked up for the
    // toolbar the state names.
    std::size_t probe = 0;
    std::optional<ToolbarModel> named = ToolbarModel::loadState(bytes, probe);
    if (!named) return nullptr;
    ToolbarPictures pictures = loadToolbarPictures(named->name());
    std::optional<ToolbarModel> model = ToolbarModel::loadState(bytes, used, sizesOf(pictures));
    if (!model) return nullptr;
    return std::unique_ptr<ToolbarWidget>(new ToolbarWidget(frame, std::move(*model), std::move(pictures)));
}

void ToolbarWidget::applyWindowRect() { setGeometry(toQRect(m_model->windowRect())); }

void ToolbarWidget::setOrientation(ToolbarOrientation orientation)
{
    m_model->setOrientation(orientation);
    applyWindowRect();
    update();
}

ToolRect ToolbarWidget::layout(LayoutMode mode, const ToolRect& freeRect)
{
    const ToolbarLayout result = m_model->layout(mode, freeRect);
    if (mode == LayoutMode::Place) applyWindowRect();
    if (result.repaint) update(toQRect(*result.repaint));
    return result.freeRect;
}

void ToolbarWidget::enableTool(int commandId, bool enabled)
{
    if (const std::optional<ToolRect> changed = m_model->enableTool(commandId, enabled))
        update(toQRect(*changed).translated(kBorder, kBorder).adjusted(0, 0, 1, 1));
}

void ToolbarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBlack));
    const QSize client = size() - QSize(2 * kBorder, 2 * kBorder);
    if (client.isEmpty()) return;
    painter.drawImage(kBorder, kBorder, renderToolbar(*m_model, m_pictures, client));
}

QString toolTipText(const QString& menuText)
{
    const qsizetype tab = menuText.indexOf(u'\t');
    QString text;
    // "&&" stands for one "&"; a single "&" marks the next letter.
    const QString label = menuText.left(tab);
    for (qsizetype at = 0; at < label.size(); ++at) {
        if (label[at] == u'&') {
            if (++at == label.size()) break;
        }
        text += label[at];
    }
    if (tab >= 0 && tab + 1 < menuText.size()) text += QStringLiteral(" (") + menuText.mid(tab + 1) + u')';
    return text;
}

bool ToolbarWidget::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint p = clientPoint(help->pos());
    const std::optional<int> command = m_model->commandAt(p.x(), p.y());
    const QString text = command && m_toolTips ? m_toolTips(*command) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Shown while the pointer stays on the button, so that the next button
    // gets its own.
    QRect button;
    for (const ToolbarTool& tool : m_model->tools()) {
        if (tool.kind == ToolKind::Button && tool.rect.contains(p.x(), p.y())) {
            button = toQRect(tool.rect).translated(kBorder, kBorder);
            break;
        }
    }
    QToolTip::showText(help->globalPos(), text, this, button);
    return true;
}

QPoint ToolbarWidget::clientPoint(const QPointF& widgetPoint) const
{
    return widgetPoint.toPoint() - QPoint(kBorder, kBorder);
}

void ToolbarWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = clientPoint(event->position());
    if (m_model->mousePress(p.x(), p.y())) update();
}

void ToolbarWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_model->capturing()) return;
    const QPoint p = clientPoint(event->position());
    m_model->mouseMove(p.x(), p.y());
    update();
}

void ToolbarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_model->capturing()) return;
    const QPoint p = clientPoint(event->position());
    const std::optional<int> command = m_model->mouseRelease(p.x(), p.y());
    update();
    if (command && m_sink) m_sink(*command);
}

}  // namespace orvex::ide
