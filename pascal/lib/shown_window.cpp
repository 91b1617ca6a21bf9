// The window plugin: each window is a framework window on the display whose
// client picture the program's paint handler draws, with the program's menu,
// icon and cursor; message boxes and dialogs over it. The window system
// starts with the first window and stays for the rest of the process.
#include "window_plugin.h"

#include "platform/owl/image_window.h"
#include "platform/owl/program_icons.h"
#include "platform/owl/resource_dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <cfenv>
#include <memory>
#include <new>

namespace {

using orvex::pascal::WindowHandlers;
using orvex::pascal::WindowSize;

// Windows' message box button sets and answers, by the numbers programs use.
enum : int32_t { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7 };
constexpr int32_t kButtonsMask = 0xF;
constexpr int32_t kIconMask = 0xF0;

// Free Pascal programs run with floating-point traps on (a division by zero
// is a run-time error there); the window system counts on them being off.
// Every entry into it masks the traps, and every call back into the program
// puts the program's own setting back for the length of the call.
const fenv_t* programEnvironment = nullptr;

class QuietFloatingPoint {
public:
    QuietFloatingPoint() : m_outer(programEnvironment)
    {
        feholdexcept(&m_program);
        if (m_outer == nullptr) programEnvironment = &m_program;
    }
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

QString text(std::string_view characters)
{
    return QString::fromLocal8Bit(characters.data(), static_cast<qsizetype>(characters.size()));
}

// The application lives as long as the process: programs make windows one
// after another, and Qt allows one application per process.
bool startApplication()
{
    if (QApplication::instance() != nullptr) return true;
    static int argc = 1;
    static char name[] = "orvex";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    application->setQuitOnLastWindowClosed(false);
    return true;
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

class ShownWindow : public OrvWindow {
public:
    ShownWindow(std::string_view title, int x, int y, int width, int height, const orvex::owl::MenuResource* menu,
                WindowHandlers handlers)
        : m_handlers(std::move(handlers)), m_window(text(title), x, y, width, height)
    {
        if (menu != nullptr) {
            m_window.setMenu(*menu);
            for (const orvex::owl::MenuItem& item : menu->items) {
                if (item.command == 0) continue;
                const int id = item.command;
                m_window.commands().set(id, [this, id] {
                    const ProgramFloatingPoint program;
                    if (m_handlers.command) m_handlers.command(id);
                });
            }
        }
        m_window.setWindowIcon(orvex::owl::programIcon("ORICO"));
        if (const auto cursor = orvex::owl::programCursor("ORCUR")) m_window.centralWidget()->setCursor(*cursor);
        m_window.setPaintHandler([this](orvex::gdi::RgbImage& client) {
            {
                const ProgramFloatingPoint program;
                m_painting = true;
                if (m_handlers.paint) m_handlers.paint(client);
                m_painting = false;
            }
            if (m_closeAfterPaint) closeLater();
        });
        m_window.setCloseHandler([this] { finish(); });
    }
    ~ShownWindow() override
    {
        const QuietFloatingPoint quiet;
        m_window.setCloseHandler(nullptr);
    }

    bool run(std::string& /*error*/) override
    {
        const QuietFloatingPoint quiet;
        if (!m_closed) {
            QEventLoop loop;
            m_loop = &loop;
            m_window.show();
            loop.exec();
            m_loop = nullptr;
        }
        // Closed from a paint, the run ends before the window goes.
        if (m_window.isVisible()) m_window.close();
        return true;
    }

    void invalidate(bool erase) override
    {
        const QuietFloatingPoint quiet;
        m_window.invalidate(erase);
    }

    void close() override
    {
        const QuietFloatingPoint quiet;
        // A window closed from its own paint (a program's load error) goes
        // once the paint is over: the framework still finishes that paint
        // on the window, and a prompt shown meanwhile would let it free the
        // window's picture under the paint.
        if (m_painting) {
            m_closeAfterPaint = true;
        } else if (m_window.isVisible()) {
            m_window.close();  // the close handler ends the run
        }
        finish();
    }

    WindowSize normalSize() const override
    {
        const QuietFloatingPoint quiet;
        const QSize size = m_window.normalSize();
        return {size.width(), size.height()};
    }

    bool shown() const override { return true; }
    void* owner() override { return &m_window; }

private:
    void closeLater()
    {
        m_closeAfterPaint = false;
        QTimer::singleShot(0, &m_window, [this] {
            const QuietFloatingPoint quiet;
            if (m_window.isVisible()) m_window.close();
        });
    }

    void finish()
    {
        m_closed = true;
        if (m_loop != nullptr) m_loop->quit();
    }

    WindowHandlers m_handlers;
    orvex::owl::ImageWindow m_window;
    QEventLoop* m_loop = nullptr;
    bool m_closed = false;
    bool m_painting = false;
    bool m_closeAfterPaint = false;
};

// Owners are windows of this plugin: only those answer with a widget.
QWidget* ownerWidget(OrvWindow* owner)
{
    return owner != nullptr ? static_cast<orvex::owl::ImageWindow*>(owner->owner()) : nullptr;
}

class QtWindowSystem : public orvex::pascal::ShownWindowSystem {
public:
    std::unique_ptr<OrvWindow> create(std::string_view title, int x, int y, int width, int height,
                                      const orvex::owl::MenuResource* menu, WindowHandlers handlers) override
    {
        const QuietFloatingPoint quiet;
        if (!startApplication()) return nullptr;
        return std::make_unique<ShownWindow>(title, x, y, width, height, menu, std::move(handlers));
    }

    int messageBox(OrvWindow* owner, std::string_view message, std::string_view caption, int flags) override
    {
        const QuietFloatingPoint quiet;
        QMessageBox box(iconOf(flags), text(caption), text(message), buttonsOf(flags), ownerWidget(owner));
        return answerOf(box.exec());
    }

    int executeDialog(OrvWindow* owner, const orvex::owl::DialogResource& dialog) override
    {
        const QuietFloatingPoint quiet;
        return orvex::owl::executeDialog(dialog, ownerWidget(owner), orvex::owl::programIcon);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) orvex::pascal::ShownWindowSystem* orvex_pascal_shown_windows_1()
{
    static QtWindowSystem system;
    return &system;
}
