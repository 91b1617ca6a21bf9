// The MDI frame and its client: children listed in the "Window" popup, tile,
// cascade, arrange icons and close all, command routing from the focused
// window up to the frame, accelerators, and the layout of the client area
// between the frame's own children and the MDI client.
#pragma once

#include "platform/owl/commands.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <vector>

class QMdiSubWindow;

namespace orvex::owl {

/// The MDI client, with an optional picture stretched over it under the children.
class MdiClient : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiClient(QWidget* parent = nullptr);
    void setBackgroundPicture(const QPixmap& picture);
    const QPixmap& backgroundPicture() const { return m_picture; }
    void setBackgroundShown(bool shown);
    bool backgroundShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_shown = false;
};

/// A child of the frame that takes room in the client area before the MDI
/// client gets the rest (a toolbar). `freeRect` is in the frame's client
/// coordinates; a participant shrinks it by the room it takes. With
/// `place` false it only computes.
class LayoutParticipant {
public:
    virtual ~LayoutParticipant() = default;
    virtual void layoutIn(QRect& freeRect, bool place) = 0;
};

/// Where Cascade puts `count` windows in a client area of size `client`,
/// bottom of the stack first: each one `step` pixels (a caption's height)
/// right of and below the one before, all as large as the client less the
/// offsets of their run. A run ends before its windows would be smaller than
/// half the client; the next one starts again at the top left.
std::vector<QRect> cascadePlaces(QSize client, int count, int step);

class MdiFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    /// The height at the bottom of the client area kept for the status line.
    static constexpr int kStatusLineHeight = 20;
    /// How wide an entry of the "Window" list may be before it is cut.
    static constexpr int kWindowListTextWidth = 400;

    explicit MdiFrame(const QString& caption, QWidget* parent = nullptr);
    ~MdiFrame() override;

    MdiClient& client() { return *m_client; }
    /// The widget that is the frame's client area: parent of the MDI client,
    /// the toolbar and the status line.
    QWidget& clientArea() { return *m_clientArea; }

    /// The handlers the frame runs when a command reaches it.
    CommandHandlers& handlers() { return m_handlers; }
    bool command(int id) override { return m_handlers.dispatch(id); }
    /// Sends a command the way the menu, an accelerator or a toolbar does:
    /// to the focused window first (the active child's control when the
    /// focus is elsewhere), then up the parents to the frame.
    void dispatchCommand(int id);
    Accelerators& accelerators() { return m_accelerators; }
    /// Decides whether an accelerator's command may run (a greyed command may not).
    void setCommandEnabledQuery(std::function<bool(int)> query) { m_commandEnabled = std::move(query); }

    /// The popup that lists the open children after its own items.
    void setWindowMenu(QMenu* menu);
    QMdiSubWindow* addChild(QWidget* widget);
    QList<QMdiSubWindow*> childWindows() const;
    /// Asks every child whether it may close; only when all agree are they
    /// all closed. One refusal keeps every child open.
    bool closeChildren();
    void tileChildren();
    void cascadeChildren();
    /// Lines minimised children up along the bottom of the client.
    void arrangeIcons();

    /// Children that take room from the client area, asked in this order.
    void addLayoutChild(QWidget* widget, LayoutParticipant* participant);
    void removeLayoutChild(QWidget* widget);
    /// The strip along the bottom; placed on every size change.
    void setStatusLine(QWidget* statusLine);
    QWidget* statusLine() const { return m_statusLine; }
    /// Gives each layout child its room, then the MDI client the rest less
    /// the status line's strip.
    void layoutClientArea();

protected:
    /// Called when the active child changes; either may be null.
    virtual void childActivated(QMdiSubWindow* now, QMdiSubWindow* before);
    /// Stops the child activation signal; derived frames call it before their
    /// members go, since children die after them.
    void stopChildSignals();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ClientArea;
    void clientAreaResized();
    void fillWindowMenu();

    QWidget* m_clientArea;
    MdiClient* m_client;
    CommandHandlers m_handlers;
    Accelerators m_accelerators;
    std::function<bool(int)> m_commandEnabled;
    QPointer<QMenu> m_windowMenu;
    QList<QAction*> m_windowListActions;
    QPointer<QMdiSubWindow> m_activeChild;
    struct LayoutChild {
        QPointer<QWidget> widget;
        LayoutParticipant* participant;
    };
    std::vector<LayoutChild> m_layoutChildren;
    QPointer<QWidget> m_statusLine;
};

}  // namespace orvex::owl
