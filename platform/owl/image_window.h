// A plain top-level window whose client area is a picture the program paints
// with the pen device context: an optional menu of numbered commands, a
// class icon and cursor, one timer, and the paint, erase and normal-size
// bookkeeping a framework window keeps.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/owl/commands.h"
#include "platform/owl/outer_size.h"
#include "platform/owl/window_resource.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>

namespace orvex::owl {

class ImageWindow : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    /// Paints the whole client area into the picture, which holds what the
    /// last paint left there unless the window was erased.
    using PaintHandler = std::function<void(gdi::RgbImage& client)>;
    /// x or y of kDefaultPosition lets the system place the window.
    static constexpr int kDefaultPosition = -32768;

    /// The outer size counts the menu bar and, once the window is shown,
    /// the frame a window manager adds; a width or height below 1 gives the
    /// 300 x 300 of a window created without a size.
    ImageWindow(const QString& title, int x, int y, int width, int height, QWidget* parent = nullptr);
    ~ImageWindow() override;

    /// The menu bar with the resource's one popup; its items go to command().
    void setMenu(const MenuResource& menu);
    /// The handlers command() runs by command number.
    CommandHandlers& commands() { return m_commands; }
    bool command(int id) override { return m_commands.dispatch(id); }

    void setPaintHandler(PaintHandler handler) { m_paint = std::move(handler); }
    /// Asks for a paint of the whole client area; erase clears it to white first.
    void invalidate(bool erase);
    /// Paints now if a paint is pending (tests and programs that cannot wait
    /// for the event loop).
    void updateNow();
    /// How many paints have run.
    int paintCount() const { return m_paints; }
    const gdi::RgbImage& client() const { return m_client; }

    /// Runs tick every period until the window is destroyed.
    void startTimer(int milliseconds, std::function<void()> tick);

    /// The outer size in the normal state: what it was made with, then what
    /// every resize while neither maximised nor minimised left, the frame
    /// included where a window manager draws one.
    QSize normalSize() const { return m_outer.outer(); }
    /// Gives the window the outer size it was made with once its frame is
    /// known; the window calls it as it is shown and painted, since a window
    /// manager tells the frame later.
    void fitOuterSize();
    /// The client size of a maximised window on the window's screen.
    QSize fullScreenClientSize() const;

    /// Runs once, when the window closes for good.
    void setCloseHandler(std::function<void()> handler) { m_closed = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ImageView;
    void paintClient();
    QMargins frameMargins() const;
    WindowShape shape() const;

    CommandHandlers m_commands;
    PaintHandler m_paint;
    std::function<void()> m_closed;
    gdi::RgbImage m_client{1, 1};
    QTimer m_timer;
    OuterSize m_outer;
    bool m_invalid = true;
    bool m_erase = true;
    int m_paints = 0;
};

}  // namespace orvex::owl
