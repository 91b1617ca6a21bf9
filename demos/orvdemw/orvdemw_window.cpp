// orvdemw's window: menu commands, timer, set-up and the paint of the scene.
#include "orvdemw_window.h"

#include "pascal/lib/program_resources.h"
#include "pascal/lib/window_settings.h"
#include "platform/owl/program_icons.h"
#include "platform/owl/resource_dialog.h"

namespace orvex::demos {

OrvdemwWindow::OrvdemwWindow(owl::Prompter& prompter, RandomSource& random, std::string folder)
    : owl::ImageWindow(kOrvdemwTitle, kOrvdemwX, kOrvdemwY, kOrvdemwWidth, kOrvdemwHeight), m_prompter(prompter),
      m_scene(random), m_folder(std::move(folder))
{
    // The menu is set only when the ORMEN resource is found. Without it the window still runs,
    // with no menu.
    if (const owl::MenuResource* menu = pascal::findMenu(pascal::menuHandle("ORMEN"))) setMenu(*menu);
    setWindowIcon(owl::programIcon("ORICO"));
    if (const auto cursor = owl::programCursor("ORCUR")) centralWidget()->setCursor(*cursor);

    commands().set(kCommandAbout, [this] {
        if (const owl::DialogResource* about = pascal::findDialog("ORABO")) {
            owl::executeDialog(*about, this, owl::programIcon);
        }
    });
    commands().set(kCommandRedraw, [this] { invalidate(true); });
    commands().set(kCommandExit, [this] { close(); });
    // Each paint wraps the client image in a fresh device context and passes the scene facts read
    // at that moment, so maximised state and full-screen size are never stale.
    setPaintHandler([this](gdi::RgbImage& client) {
        gdi::DeviceContext dc(client);
        m_scene.paint(dc, facts());
    });
}

bool OrvdemwWindow::setUp()
{
    // Each tick invalidates the whole window, which leads to the paint handler set in the
    // constructor. The timer and the Redraw command repaint the same way.
    startTimer(kOrvdemwTimerMilliseconds, [this] { invalidate(true); });
    // The load answers with an empty value on success. Anything else is taken as a failure, and
    // its content is not shown.
    if (!m_scene.load(m_folder).empty()) {
        loadError();
        return false;
    }
    return true;
}

WindowFacts OrvdemwWindow::facts() const
{
    WindowFacts facts;
    facts.maximised = isMaximized();
    const QSize fullScreen = fullScreenClientSize();
    facts.fullScreenClientWidth = fullScreen.width();
    facts.fullScreenClientHeight = fullScreen.height();
    return facts;  // the creation attributes: 150 x 150, whatever the size now
}

void OrvdemwWindow::loadError()
{
    // The message box opens with this window as its parent before close is called, so it appears
    // while the window still stands.
    m_prompter.message(this, kLoadErrorCaption, kLoadErrorText);
    close();
}

}  // namespace orvex::demos
