// The window back-end without a display.
#include "offscreen_window.h"

#include "window_settings.h"

#include "platform/raster/png_file.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace orvex::pascal {
namespace {

// A picture larger than this on either side is cut to it, so that a
// program's odd size cannot ask for gigabytes.
constexpr int kLargestSide = 8192;

// Stands in for a display window by painting into an in-memory RGB picture whose sides are clamped
// to 1..kLargestSide; run writes that picture to a PNG file when it ends.
class OffscreenWindow : public OrvWindow {
public:
    OffscreenWindow(int width, int height, const owl::MenuResource* menu, std::string picturePath,
                    WindowHandlers handlers)
        : m_image(std::clamp(width, 1, kLargestSide), std::clamp(height, 1, kLargestSide)), m_menu(menu),
          m_picturePath(std::move(picturePath)), m_handlers(std::move(handlers))
    {
    }

    // Both settings are read before anything paints, so a bad setting returns false without
    // calling a handler. The picture is still written when a handler closes the window early, and
    // a failed write also returns false with error filled.
    bool run(std::string& error) override
    {
        const std::optional<int> paints = readPaints(error);
        if (!paints) return false;
        const std::optional<std::vector<int>> commands = readCommands(m_menu, error);
        if (!commands) return false;
        for (int i = 0; i < *paints && !m_closed; ++i) {
            // Forcing erase gives each of the initial paints a freshly cleared picture, whatever
            // the previous paint left.
            m_erase = true;
            paintOnce();
        }
        for (int command : *commands) {
            if (m_closed) break;
            if (m_handlers.command) m_handlers.command(command);
            // Only a command whose handler called invalidate repaints; invalidate(false) paints
            // over the current picture without clearing it.
            if (!m_closed && m_invalid) paintOnce();
        }
        m_closed = true;
        return raster::replacePng(m_picturePath, m_image, error);
    }

    void invalidate(bool erase) override
    {
        m_invalid = true;
        // Erase stays set until the next paint, so invalidate(true) followed by invalidate(false)
        // still clears.
        m_erase = m_erase || erase;
    }

    void close() override { m_closed = true; }
    WindowSize normalSize() const override { return {m_image.width(), m_image.height()}; }
    bool shown() const override { return false; }

private:
    void paintOnce()
    {
        // Both flags are reset before the handler runs, so an invalidate made while painting
        // survives for the next paint.
        m_invalid = false;
        if (m_erase) m_image.fill({255, 255, 255});
        m_erase = false;
        if (m_handlers.paint) m_handlers.paint(m_image);
    }

    gdi::RgbImage m_image;
    const owl::MenuResource* m_menu;
    std::string m_picturePath;
    WindowHandlers m_handlers;
    bool m_closed = false;
    bool m_invalid = false;
    bool m_erase = true;
};

}  // namespace

std::unique_ptr<OrvWindow> makeOffscreenWindow(int width, int height, const owl::MenuResource* menu,
                                               std::string picturePath, WindowHandlers handlers)
{
    return std::make_unique<OffscreenWindow>(width, height, menu, std::move(picturePath), std::move(handlers));
}

int defaultAnswer(int flags)
{
    // Only the low four bits choose the button set; for example, flags 0x23 masks to 3 and answers
    // 6.
    switch (flags & 0xF) {
    case 2:
        return 3;  // abort, retry, ignore: abort
    case 3:        // yes, no, cancel: yes
    case 4:
        return 6;  // yes, no: yes
    case 5:
        return 4;  // retry, cancel: retry
    default:
        return 1;  // OK
    }
}

}  // namespace orvex::pascal
