// A push button drawn as a picture, one picture each for the normal, the
// pressed and the focused state.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace orvex::owl {

class BitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    BitmapButton(int id, const QPixmap& normal, const QPixmap& pressed, const QPixmap& focused,
                 QWidget* parent = nullptr);
    int id() const { return m_id; }
    QSize sizeHint() const override;
    /// The picture the button shows in its current state.
    const QPixmap& currentPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_id;
    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_focused;
};

}  // namespace orvex::owl
