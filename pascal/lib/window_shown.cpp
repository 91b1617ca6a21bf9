// The window back-end on the display: each window is a framework window
// whose client picture the program's paint handler draws through a device
// context, with the program's menu, icon and cursor. The window system
// starts with the first window and stays for the rest of the process.
#include "paint_context.h"
#include "c_boundary.h"
#include "window_backend.h"
#include "program_resources.h"

#include "platform/owl/image_window.h"
#include "platform/owl/program_icons.h"
#include "platform/owl/resource_dialog.h"
#include "platform/screen/program_stop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include <cfenv>
#include <memory>
#include <new>
#include <unordered_set>

namespace {

// Windows' message box button sets and answers, by the numbers programs use.
enum : int32_t { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7 };
// The flags carry the button set in the low four bits and the icon in the next four: 0x24 asks for
// Yes and No with a question mark.
constexpr int32_t kButtonsMask = 0xF;
constexpr int32_t kIconMask = 0xF0;

// Free Pascal programs run with floating-point traps on (a division by zero
// is a run-time error there); the window system counts on them being off.
// Every entry into it masks the traps, and every call back into the program
// puts the program's own setting back for the length of the call.
const fenv_t* programEnvironment = nullptr;

// Guards an entry from the program into the window system. feholdexcept saves the caller's
// environment in m_program, clears the flags and stops traps. Only the outermost guard publishes
// that saved environment, so nested entries keep pointing at the program's own setting.
class QuietFloatingPoint {
public:
    QuietFloatingPoint() : m_outer(programEnvironment)
    {
        feholdexcept(&m_program);
        if (m_outer == nullptr) programEnvironment = &m_program;
    }
    // The outermost guard withdraws the pointer before its storage goes. fesetenv reinstates the
    // saved environment, dropping flags raised meanwhile.
    ~QuietFloatingPoint()
    {
        if (m_outer == nullptr) programEnvironment = nullptr;
        fesetenv(&m_program);
    }
    QuietFloatingPoint(const QuietFloatingPoint&) = delete;
    QuietFloatingPoint& operator=(const QuietFloatingPoint&) = delete;

private:
    const fenv_t* m_outer;
    fenv_t m_program;
};

// Wraps each call back into the program: the window system's environment is saved and the
// program's installed, then swapped back on exit. Outside any entry guard programEnvironment is
// null, and the environment stays as it is.
class ProgramFloatingPoint {
public:
    ProgramFloatingPoint()
    {
        fegetenv(&m_window);
        if (programEnvironment != nullptr) fesetenv(programEnvironment);
    }
    ~ProgramFloatingPoint() { fesetenv(&m_window); }
    ProgramFloatingPoint(const ProgramFloatingPoint&) = delete;
    ProgramFloatingPoint& operator=(const ProgramFloatingPoint&) = delete;

private:
    fenv_t m_window;
};

// One window as the C interface sees it. The handler lambdas keep a raw pointer to this object,
// and destroy clears the close handler before deleting it.
struct ShownWindow : OrvWindow {
    std::unique_ptr<orvex::owl::ImageWindow> window;
    OrvPaintHandler paint = nullptr;
    OrvCommandHandler command = nullptr;
    void* context = nullptr;
    // Set only while run is inside its event loop; destroy uses it to tell whether it was called
    // from a handler.
    QEventLoop* loop = nullptr;
    bool closed = false;
    bool destroyWhenRun = false;  ///< destroyed by a handler while it ran
};

// Holds every window create handed out that destroy has not yet removed. Pointers from the program
// are checked against it before the cast, so a stale or foreign pointer gives ORV_NO_OBJECT.
std::unordered_set<OrvWindow*>& liveWindows()
{
    static std::unordered_set<OrvWindow*> windows;
    return windows;
}

ShownWindow* liveWindow(OrvWindow* window)
{
    return window != nullptr && liveWindows().contains(window) ? static_cast<ShownWindow*>(window) : nullptr;
}

using orvex::pascal::guarded;

QString text(const char* characters, int32_t length)
{
    // Null characters or a length of zero or less give an empty string; otherwise the bytes are
    // decoded in the local 8-bit encoding.
    return characters != nullptr && length > 0 ? QString::fromLocal8Bit(characters, length) : QString();
}

// The application lives as long as the process: programs make windows one
// after another, and Qt allows one application per process.
bool startApplication()
{
    // An application made elsewhere is reused. The statics keep argc and argv alive as long as
    // QApplication holds on to them.
    if (QApplication::instance() != nullptr) return true;
    static int argc = 1;
    static char name[] = "orvex";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    // Closing a window must not quit the application; each run ends only its own loop.
    application->setQuitOnLastWindowClosed(false);
    return true;
}

// An owner not in the registry, null included, leaves the box or dialog without a parent widget.
QWidget* ownerWidget(OrvWindow* owner)
{
    ShownWindow* live = liveWindow(owner);
    return live != nullptr ? live->window.get() : nullptr;
}

QMessageBox::StandardButtons buttonsOf(int32_t flags)
{
    switch (flags & kButtonsMask) {
    case 1:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case 2:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case 3:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4:
        return QMessageBox::Yes | QMessageBox::No;
    case 5:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconOf(int32_t flags)
{
    switch (flags & kIconMask) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// OK and any button not listed answer 1.
int32_t answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return kIdCancel;
    case QMessageBox::Abort:
        return kIdAbort;
    case QMessageBox::Retry:
        return kIdRetry;
    case QMessageBox::Ignore:
        return kIdIgnore;
    case QMessageBox::Yes:
        return kIdYes;
    case QMessageBox::No:
        return kIdNo;
    default:
        return kIdOk;
    }
}

// Marks the window closed, so a later run returns at once, and ends the run's loop when one is
// active.
void finish(ShownWindow& shown)
{
    shown.closed = true;
    if (shown.loop != nullptr) shown.loop->quit();
}

}  // namespace

namespace orvex::pascal::shown {

int32_t create(const char* title, int32_t titleLength, int32_t x, int32_t y, int32_t width, int32_t height,
               OrvResource menu, OrvPaintHandler paint, OrvCommandHandler command, void* context, OrvWindow** window)
{
    return guarded([&] {
        const QuietFloatingPoint quiet;
        if (!startApplication()) {
            orvex::screen::stopProgram(1, "The window system could not start");
            return int32_t{ORV_FAILED};
        }
        auto made = std::make_unique<ShownWindow>();
        made->paint = paint;
        made->command = command;
        made->context = context;
        made->window = std::make_unique<owl::ImageWindow>(text(title, titleLength), x, y, width, height);
        owl::ImageWindow& shownWindow = *made->window;
        ShownWindow* self = made.get();
        // Each menu item with a nonzero command gets a handler that calls the program's command
        // handler with that number, under the program's floating-point setting.
        if (const owl::MenuResource* resource = findMenu(menu)) {
            shownWindow.setMenu(*resource);
            for (const owl::MenuItem& item : resource->items) {
                if (item.command == 0) continue;
                const int id = item.command;
                shownWindow.commands().set(id, [self, id] {
                    const ProgramFloatingPoint program;
                    if (self->command != nullptr) self->command(self->context, id);
                });
            }
        }
        shownWindow.setWindowIcon(owl::programIcon("ORICO"));
        if (const auto cursor = owl::programCursor("ORCUR")) shownWindow.centralWidget()->setCursor(*cursor);
        // The device context is made before, and destroyed after, the program's environment is in
        // force, so its own work runs with traps off.
        shownWindow.setPaintHandler([self](gdi::RgbImage& client) {
            PaintContext dc(client);
            const ProgramFloatingPoint program;
            if (self->paint != nullptr) self->paint(self->context, dc.handle());
        });
        shownWindow.setCloseHandler([self] { finish(*self); });
        // Registered before ownership passes to the program, so the handle is accepted by owns and
        // the other calls at once.
        liveWindows().insert(self);
        *window = made.release();
        return int32_t{ORV_OK};
    });
}

bool owns(OrvWindow* window) { return liveWindow(window) != nullptr; }

bool active() { return !liveWindows().empty(); }

int32_t run(OrvWindow* window)
{
    ShownWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        const QuietFloatingPoint quiet;
        // A window closed before its run skips the loop and is never shown.
        if (!live->closed) {
            QEventLoop loop;
            live->loop = &loop;
            live->window->show();
            loop.exec();
            live->loop = nullptr;
        }
        // A destroy from a handler during the loop only set the flag. With loop now null, the
        // deferred destroy deletes the window.
        if (live->destroyWhenRun) {
            live->destroyWhenRun = false;
            destroy(live);
        }
        return int32_t{ORV_OK};
    });
}

int32_t invalidate(OrvWindow* window, int32_t erase)
{
    ShownWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    const QuietFloatingPoint quiet;
    live->window->invalidate(erase != 0);
    return ORV_OK;
}

int32_t close(OrvWindow* window)
{
    ShownWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        const QuietFloatingPoint quiet;
        if (live->window->isVisible()) live->window->close();  // the close handler ends the run
        // Runs even when the window was not visible, so a window never shown is also marked closed
        // and an active run still ends.
        finish(*live);
        return int32_t{ORV_OK};
    });
}

int32_t normalSize(OrvWindow* window, int32_t* width, int32_t* height)
{
    ShownWindow* live = liveWindow(window);
    // Null outputs are reported as ORV_NO_OBJECT, like an unknown window.
    if (live == nullptr || width == nullptr || height == nullptr) return ORV_NO_OBJECT;
    const QuietFloatingPoint quiet;
    const QSize size = live->window->normalSize();
    *width = size.width();
    *height = size.height();
    return ORV_OK;
}

int32_t destroy(OrvWindow* window)
{
    ShownWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        const QuietFloatingPoint quiet;
        if (live->loop != nullptr) {
            // A handler destroys the window it runs in: it goes when the run is over.
            live->destroyWhenRun = true;
            close(live);
            return int32_t{ORV_OK};
        }
        // Removed from the registry first, with its close handler cleared. Deleting the framework
        // window then cannot call finish on the freed object, and later calls on the handle give
        // ORV_NO_OBJECT.
        liveWindows().erase(live);
        live->window->setCloseHandler(nullptr);
        delete live;
        return int32_t{ORV_OK};
    });
}

int32_t messageBox(OrvWindow* owner, const char* message, int32_t messageLength, const char* caption,
                   int32_t captionLength, int32_t flags, int32_t* answer)
{
    if (answer == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        const QuietFloatingPoint quiet;
        QMessageBox box(iconOf(flags), text(caption, captionLength), text(message, messageLength), buttonsOf(flags),
                        ownerWidget(owner));
        *answer = answerOf(box.exec());
        return int32_t{ORV_OK};
    });
}

int32_t dialogExecute(OrvWindow* owner, const char* name, int32_t nameLength, int32_t* result)
{
    if (result == nullptr) return ORV_NO_OBJECT;
    *result = 0;
    const std::string_view resource = orvex::pascal::textOf(name, nameLength);
    const owl::DialogResource* dialog = findDialog(resource);
    if (dialog == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        const QuietFloatingPoint quiet;
        *result = owl::executeDialog(*dialog, ownerWidget(owner), owl::programIcon);
        return int32_t{ORV_OK};
    });
}

}  // namespace orvex::pascal::shown
