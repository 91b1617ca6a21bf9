// The tool palette window and its latched picture buttons.
#include "tool_palette.h"

#include "pixel_lines.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace orvex::ide {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kLightGrey = qRgb(192, 192, 192);

// A radio-style picture button: it stays drawn down while it is the latched
// one, and while the mouse holds it.
class PaletteButton : public QAbstractButton {
public:
    PaletteButton(QImage picture, QWidget* parent) : QAbstractButton(parent), m_picture(std::move(picture))
    {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        resize(kPaletteButtonSize, kPaletteButtonSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, render());
    }

private:
    QImage render() const
    {
        const bool pressed = isDown() || isChecked();
        // The frame's width and the picture's shift when down: one pixel on a
        // 32-pixel button.
        const int d = 1;
        QImage image(size(), QImage::Format_RGB32);
        image.fill(kLightGrey);
        if (!m_picture.isNull()) {
            QPainter painter(&image);
            painter.drawImage(pressed ? d : 0, pressed ? d : 0, m_picture);
        }
        const int left = 0;
        const int top = 0;
        const int right = width();
        const int bottom = height();
        drawPolyline(image, {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}},
                     kBlack);
        const int e = pressed ? d : 0;
        const QRgb leftTop = pressed ? kBlack : kWhite;
        const QRgb bottomRight = pressed ? kWhite : kBlack;
        drawPolyline(image, {{left + e, bottom - e}, {left + e, top + e}, {right - e, top + e}}, leftTop);
        drawPolyline(image, {{left + e, bottom - e}, {right - e, bottom - e}, {right - e, top + e}}, bottomRight);
        return image;
    }

    QImage m_picture;
};

}  // namespace

PalettePlacement placePalette(QPoint topRight, int columns, int rows, bool flipped)
{
    const int across = flipped ? rows : columns;
    const int down = flipped ? columns : rows;
    PalettePlacement placement;
    const int width = across * kPaletteButtonSize + 1;
    placement.window =
        QRect(topRight.x() - width, topRight.y(), width, kPaletteCaptionHeight + down * (kPaletteButtonSize + 1));
    placement.buttons.resize(static_cast<std::size_t>(across * down));
    for (int i = 0; i < across; ++i) {
        for (int j = 1; j <= down; ++j) {
            placement.buttons[static_cast<std::size_t>(i * down + j - 1)] =
                QRect(i * kPaletteButtonSize, kPaletteCaptionHeight + (j - 1) * kPaletteButtonSize, kPaletteButtonSize,
                      kPaletteButtonSize);
        }
    }
    return placement;
}

namespace {

std::vector<QImage> resourcePictures(const QString& prefix, int count)
{
    std::vector<QImage> pictures;
    for (int i = 1; i <= count; ++i) pictures.emplace_back(QStringLiteral(":/pictures/%1%2.png").arg(prefix).arg(i));
    return pictures;
}

}  // namespace

ToolPalette::ToolPalette(QWidget* editor, int columns, int rows, const QString& prefix)
    : ToolPalette(editor, resourcePictures(prefix, columns * rows), columns, rows)
{
}

ToolPalette::ToolPalette(QWidget* editor, const std::vector<QImage>& pictures, int columns, int rows)
    : QWidget(editor, Qt::Tool | Qt::FramelessWindowHint), m_editor(editor), m_columns(columns),
      m_rows(rows), m_group(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Tools"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(kLightGrey));
    setPalette(background);

    m_group->setExclusive(true);
    for (int i = 1; i <= columns * rows; ++i) {
        const std::size_t index = static_cast<std::size_t>(i - 1);
        auto* button = new PaletteButton(index < pictures.size() ? pictures[index] : QImage(), this);
        m_group->addButton(button, kPaletteFirstButtonId - 1 + i);
        m_buttons.push_back(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        giveFocusBack();
        if (m_sink) m_sink(id + kPaletteMessageOffset);
    });
    watchEditorChain();
}

// A move of the editor's MDI window or of the frame moves the editor on the
// screen without a move event of its own, so every window up the chain is watched.
void ToolPalette::watchEditorChain()
{
    for (const QPointer<QObject>& watched : m_watched) {
        if (watched) watched->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget* w = m_editor; w != nullptr; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.push_back(w);
    }
}

bool ToolPalette::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        // The editor or one of its windows went into another window, as an
        // editor does when the MDI area wraps it: watch the new chain.
        // Filters are not changed while this one runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                watchEditorChain();
                place();
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        place();
        break;
    case QEvent::WindowStateChange:
        updateShown();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ToolPalette::place()
{
    const PalettePlacement placement =
        placePalette(m_editor->mapToGlobal(QPoint(m_editor->width(), 0)), m_columns, m_rows, m_flipped);
    setGeometry(placement.window);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setGeometry(placement.buttons[i]);
}

void ToolPalette::giveFocusBack()
{
    m_editor->activateWindow();
    m_editor->setFocus();
}

void ToolPalette::flip()
{
    m_flipped = !m_flipped;
    place();
    giveFocusBack();
}

void ToolPalette::editorActivated()
{
    m_editorActive = true;
    place();
    updateShown();
}

void ToolPalette::editorDeactivated()
{
    m_editorActive = false;
    updateShown();
}

// A minimised editor is an icon at the bottom of the frame: its palette
// would float on its own, below the frame.
bool ToolPalette::editorMinimised() const
{
    for (const QWidget* w = m_editor; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (w->windowState() & Qt::WindowMinimized) return true;
    }
    return false;
}

void ToolPalette::updateShown()
{
    if (m_editorActive && !editorMinimised()) {
        place();
        show();
    } else {
        hide();
    }
}

QRect ToolPalette::captionRect() const { return QRect(0, 0, width(), kPaletteCaptionHeight); }

QRect ToolPalette::closeBoxRect() const
{
    const int side = kPaletteCaptionHeight - 4;
    return QRect(width() - side - 2, 2, side, side);
}

int ToolPalette::latchedId() const { return m_group->checkedId() < 0 ? 0 : m_group->checkedId(); }

QWidget* ToolPalette::button(int id) const { return m_group->button(id); }

bool ToolPalette::event(QEvent* event)
{
    // Where the platform reports a double-click on a caption of its own, it
    // flips the palette too.
    if (event->type() == QEvent::NonClientAreaMouseButtonDblClick) {
        flip();
        return true;
    }
    return QWidget::event(event);
}

// The caption keeps the active look, as the palette never takes the focus.
void ToolPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect caption = captionRect();
    painter.fillRect(caption, QColor(0, 0, 128));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(kPaletteCaptionHeight - 6);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(caption.adjusted(4, 0, -kPaletteCaptionHeight, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     windowTitle());
    const QRect box = closeBoxRect();
    painter.fillRect(box, QColor(kLightGrey));
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3));
    painter.drawLine(box.topRight() + QPoint(-3, 3), box.bottomLeft() + QPoint(3, -3));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ToolPalette::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !captionRect().contains(at)) return QWidget::mousePressEvent(event);
    if (closeBoxRect().contains(at)) {
        close();
        return;
    }
    // The window system moves the palette where it can; elsewhere it follows
    // the mouse. Either way the next placement puts it back at its editor.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    m_dragFrom = at;
}

void ToolPalette::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFrom) move(event->globalPosition().toPoint() - *m_dragFrom);
}

void ToolPalette::mouseReleaseEvent(QMouseEvent*) { m_dragFrom.reset(); }

void ToolPalette::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && captionRect().contains(at) && !closeBoxRect().contains(at)) flip();
}

void ToolPalette::closeEvent(QCloseEvent* event)
{
    // The close box only hides the palette; its editor brings it back.
    event->ignore();
    hide();
}

// Window managers keep caption double-clicks for themselves, so the palette
// also offers the flip on its context menu.
void ToolPalette::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Flip"), this, &ToolPalette::flip);
    menu.exec(event->globalPos());
}

}  // namespace orvex::ide
