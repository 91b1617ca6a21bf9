// The MDI frame: routing, accelerators, the "Window" list, the MDI
// operations and the client-area layout.
#include "platform/owl/mdi_frame.h"

#include "platform/owl/caption_text.h"
#include "platform/owl/file_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

namespace orvex::owl {

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent) {}

void MdiClient::setBackgroundPicture(const QPixmap& picture)
{
    m_picture = picture;
    viewport()->update();
}

void MdiClient::setBackgroundShown(bool shown)
{
    m_shown = shown;
    viewport()->update();
}

void MdiClient::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    if (!m_shown || m_picture.isNull()) return;
    QPainter painter(viewport());
    painter.drawPixmap(viewport()->rect(), m_picture);
}

namespace {

// The caption as the child shows it: the unsaved mark where the title asks
// for one.
QString shownCaption(const QWidget& child)
{
    QString caption = child.windowTitle();
    caption.replace(QStringLiteral("[*]"), child.isWindowModified() ? QStringLiteral("*") : QString());
    return caption;
}

// Children's captions cut in front of the file's name instead of at their end.
class ChildCaptionStyle : public QProxyStyle {
public:
    static constexpr int kLabelInset = 14;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        if (control != CC_TitleBar || bar == nullptr || widget == nullptr || bar->text.isEmpty()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionTitleBar cut(*bar);
        // Styles draw the label inset in its rectangle (up to 14 pixels), some
        // with the painter's font rather than the option's: the cut text has
        // to fit both ways, or the style cuts it again at its end.
        const int width = subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget).width() - kLabelInset;
        const QFontMetrics& given = bar->fontMetrics;
        const QFontMetrics drawn = painter->fontMetrics();
        cut.text = cutCaption(shownCaption(*widget), width, [&](const QString& text) {
            return std::max(given.horizontalAdvance(text), drawn.horizontalAdvance(text));
        });
        QProxyStyle::drawComplexControl(control, &cut, painter, widget);
    }
};

// One style for all children, living as long as the application: a child may
// outlive its frame's client by a moment while both are being destroyed.
QStyle* childCaptionStyle()
{
    static QPointer<ChildCaptionStyle> style;
    if (!style) {
        style = new ChildCaptionStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

// The frame's client area tells the frame of every size change.
class MdiFrame::ClientArea : public QWidget {
public:
    explicit ClientArea(MdiFrame* frame) : QWidget(frame), m_frame(frame) {}

protected:
    void resizeEvent(QResizeEvent*) override { m_frame->clientAreaResized(); }

private:
    MdiFrame* m_frame;
};

MdiFrame::MdiFrame(const QString& caption, QWidget* parent)
    : QMainWindow(parent), m_clientArea(new ClientArea(this)), m_client(new MdiClient(m_clientArea))
{
    setWindowTitle(caption);
    setCentralWidget(m_clientArea);
    connect(m_client, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* now) {
        QMdiSubWindow* before = m_activeChild;
        if (now == before) return;
        m_activeChild = now;
        childActivated(now, before);
    });
    m_handlers.set(cm::kTileChildren, [this] { tileChildren(); });
    m_handlers.set(cm::kCascadeChildren, [this] { cascadeChildren(); });
    m_handlers.set(cm::kArrangeIcons, [this] { arrangeIcons(); });
    m_handlers.set(cm::kCloseChildren, [this] { closeChildren(); });
    m_handlers.set(cm::kExit, [this] { close(); });
    qApp->installEventFilter(this);
}

MdiFrame::~MdiFrame() { stopChildSignals(); }

void MdiFrame::stopChildSignals() { disconnect(m_client, nullptr, this, nullptr); }

void MdiFrame::childActivated(QMdiSubWindow*, QMdiSubWindow*) {}

void MdiFrame::dispatchCommand(int id)
{
    QWidget* start = this;
    QMdiSubWindow* current = m_client->currentSubWindow();
    if (current && current->widget())
        start = current->widget()->focusProxy() ? current->widget()->focusProxy() : current->widget();
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this && (!current || current->isAncestorOf(focus))) start = focus;
    routeCommand(start, id);
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<int> id = m_accelerators.lookup(key->keyCombination());
    if (!id) return false;
    // The control never sees the key: the override is refused so no shortcut
    // takes it, and the key itself becomes the command.
    if (event->type() == QEvent::KeyPress && (!m_commandEnabled || m_commandEnabled(*id))) dispatchCommand(*id);
    return true;
}

void MdiFrame::setWindowMenu(QMenu* menu)
{
    m_windowMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });
}

void MdiFrame::fillWindowMenu()
{
    for (QAction* action : m_windowListActions) {
        m_windowMenu->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> open = childWindows();
    if (open.isEmpty()) return;
    m_windowListActions << m_windowMenu->addSeparator();
    int number = 1;
    const QFontMetrics metrics(m_windowMenu->font());
    for (QMdiSubWindow* child : open) {
        QString title = child->widget() ? child->widget()->windowTitle() : child->windowTitle();
        title.remove(QStringLiteral("[*]"));
        title = cutCaption(title, kWindowListTextWidth,
                           [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only the first nine entries have a digit to choose them by.
        const QString label = number <= 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2");
        QAction* action = m_windowMenu->addAction(label.arg(number++).arg(title));
        action->setCheckable(true);
        action->setChecked(child == m_client->currentSubWindow());
        QPointer<QMdiSubWindow> target = child;
        connect(action, &QAction::triggered, this, [this, target] {
            if (target) m_client->setActiveSubWindow(target);
        });
        m_windowListActions << action;
    }
}

QMdiSubWindow* MdiFrame::addChild(QWidget* widget)
{
    QMdiSubWindow* child = m_client->addSubWindow(widget);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setStyle(childCaptionStyle());
    return child;
}

QList<QMdiSubWindow*> MdiFrame::childWindows() const { return m_client->subWindowList(QMdiArea::CreationOrder); }

bool MdiFrame::closeChildren()
{
    const QList<QMdiSubWindow*> open = childWindows();
    for (QMdiSubWindow* child : open) {
        if (auto* editor = qobject_cast<FileEditor*>(child->widget()); editor && !editor->canClose()) return false;
    }
    for (QMdiSubWindow* child : open) {
        if (auto* editor = qobject_cast<FileEditor*>(child->widget())) editor->approveClose();
        child->close();
    }
    return true;
}

void MdiFrame::tileChildren() { m_client->tileSubWindows(); }

std::vector<QRect> cascadePlaces(QSize client, int count, int step)
{
    std::vector<QRect> places;
    if (count <= 0) return places;
    step = std::max(1, step);
    const int room = std::min(client.width(), client.height()) / 2;
    const int perRun = std::clamp(room / step + 1, 1, count);
    const QSize size(std::max(1, client.width() - (perRun - 1) * step),
                     std::max(1, client.height() - (perRun - 1) * step));
    for (int i = 0; i < count; ++i) {
        const int offset = (i % perRun) * step;
        places.emplace_back(QPoint(offset, offset), size);
    }
    return places;
}

// Qt's own cascade sizes each window from its size hint, which for an
// editor may be no more than its caption; this one sizes them from the client.
void MdiFrame::cascadeChildren()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* child : m_client->subWindowList(QMdiArea::StackingOrder)) {
        if (child->isVisible() && !child->isMinimized()) windows << child;
    }
    if (windows.isEmpty()) return;
    QMdiSubWindow* active = m_client->activeSubWindow();
    // The active window ends on top of the stack, as it was before.
    if (active && windows.removeOne(active)) windows << active;
    const QStyle* style = windows.front()->style();
    const int step = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
                     style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.front());
    const std::vector<QRect> places = cascadePlaces(m_client->viewport()->size(), int(windows.size()), step);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized()) windows[i]->showNormal();
        windows[i]->setGeometry(places[std::size_t(i)]);
        windows[i]->raise();
    }
    if (active) m_client->setActiveSubWindow(active);
}

void MdiFrame::arrangeIcons()
{
    int x = 0;
    const int bottom = m_client->viewport()->height();
    for (QMdiSubWindow* child : childWindows()) {
        if (!child->isMinimized()) continue;
        child->move(x, bottom - child->height());
        x += child->width();
    }
}

void MdiFrame::closeEvent(QCloseEvent* event)
{
    if (closeChildren())
        event->accept();
    else
        event->ignore();
}

void MdiFrame::addLayoutChild(QWidget* widget, LayoutParticipant* participant)
{
    m_layoutChildren.push_back({widget, participant});
    layoutClientArea();
}

void MdiFrame::removeLayoutChild(QWidget* widget)
{
    std::erase_if(m_layoutChildren, [widget](const LayoutChild& child) { return child.widget == widget; });
    layoutClientArea();
}

void MdiFrame::setStatusLine(QWidget* statusLine)
{
    m_statusLine = statusLine;
    clientAreaResized();
}

void MdiFrame::layoutClientArea()
{
    QRect free = m_clientArea->rect();
    for (const LayoutChild& child : m_layoutChildren) {
        if (child.widget) child.participant->layoutIn(free, true);
    }
    m_client->setGeometry(free.left(), free.top(), free.width(), qMax(0, free.height() - kStatusLineHeight));
}

void MdiFrame::clientAreaResized()
{
    const int width = m_clientArea->width();
    const int height = m_clientArea->height();
    // A client area too low for the strip leaves the status line where it was.
    if (m_statusLine && height > kStatusLineHeight) {
        m_statusLine->setGeometry(-1, height - kStatusLineHeight, width + 2, kStatusLineHeight);
        m_statusLine->update();
    }
    layoutClientArea();
}

}  // namespace orvex::owl
