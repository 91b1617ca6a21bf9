// The status line: a grey strip along the bottom of the frame on which a
// command writes one line of text that lasts until the strip is next
// repainted, and which otherwise shows the state of the active editor's
// script (where its run found an error).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvex::ide {

/// Height of the strip the frame keeps free below the MDI client.
inline constexpr int kStatusLineHeight = 20;

/// Where the status line goes in a frame client area of the given size: the
/// bottom 20 pixels, its side borders just outside. Nothing when the client
/// area is 20 pixels high or less; the status line then stays where it is.
std::optional<QRect> statusLineGeometry(QSize frameClient);

/// Paints the strip's inside; with text, "I:" and the text at (5, 2) on
/// RGB(130, 130, 130) and a black line just after it.
void paintStatusLine(QPainter& painter, QSize size, const QString* text);

class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* frame);

    /// Shows "I:" + text now. The text is not kept: the next repaint, after
    /// the strip was covered for instance, leaves the plain strip, or the state.
    void showText(const QString& text);
    /// A text that stands until it is changed and is painted, in the same
    /// place, whenever no passing text is shown; empty for none.
    void setState(const QString& text);
    const QString& state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_showing;
    QString m_state;
};

}  // namespace orvex::ide
