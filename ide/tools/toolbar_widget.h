// The toolbar window: a plain child of the frame that shows a ToolbarModel and
// turns its clicks into commands for the frame.
#pragma once

#include "toolbar_model.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace orvex::ide {

QRect toQRect(const ToolRect& rect);
ToolRect toToolRect(const QRect& rect);

/// The button pictures by bitmap number, as far as they could be loaded.
using ToolbarPictures = std::map<std::uint16_t, QImage>;

/// The pictures of the description's buttons, read from ":/pictures/N.png".
ToolbarPictures loadToolbarPictures(const ToolbarName& name);

/// The toolbar's client area as it is painted: light grey, a white line
/// along the top, and every button raised, pressed or greyed.
QImage renderToolbar(const ToolbarModel& model, const ToolbarPictures& pictures, QSize clientSize);

/// A button's tooltip from the text of its command's menu item: the item's
/// text without its mnemonic marks, its shortcut in parentheses.
QString toolTipText(const QString& menuText);

class ToolbarWidget : public QWidget {
    Q_OBJECT
public:
    /// Receives the command id of a clicked button; the frame posts it to itself.
    using CommandSink = std::function<void(int commandId)>;

    ToolbarWidget(QWidget* frame, ToolbarName name, ToolbarOrientation orientation);
    /// A toolbar whose button pictures come from the caller rather than the
    /// program's resources.
    ToolbarWidget(QWidget* frame, ToolbarName name, ToolbarOrientation orientation, ToolbarPictures pictures);
    /// A toolbar read from its stored state; nothing when the state is damaged
    /// or its description is missing (the desktop load then fails).
    static std::unique_ptr<ToolbarWidget> fromState(QWidget* frame, std::span<const unsigned char> bytes,
                                                    std::size_t& used);

    const ToolbarModel& model() const { return *m_model; }
    void setCommandSink(CommandSink sink) { m_sink = std::move(sink); }
    /// Gives the tooltip of a button by its command id; none when empty.
    using ToolTips = std::function<QString(int commandId)>;
    void setToolTips(ToolTips toolTips) { m_toolTips = std::move(toolTips); }

    void setOrientation(ToolbarOrientation orientation);
    ToolbarOrientation orientation() const { return m_model->orientation(); }
    /// Takes the toolbar's room from the frame's free client rectangle and
    /// answers what is left.
    ToolRect layout(LayoutMode mode, const ToolRect& freeRect);
    void enableTool(int commandId, bool enabled);
    std::vector<unsigned char> storeState() const { return m_model->storeState(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ToolbarWidget(QWidget* frame, ToolbarModel model, ToolbarPictures pictures);
    void applyWindowRect();
    QPoint clientPoint(const QPointF& widgetPoint) const;

    std::unique_ptr<ToolbarModel> m_model;
    ToolbarPictures m_pictures;
    CommandSink m_sink;
    ToolTips m_toolTips;
};

}  // namespace orvex::ide
