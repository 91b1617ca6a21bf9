// The offscreen adapters: the PNG file written when graphics close, and the
// adapter that finds no hardware (or no usable window back-end).
#include "screen_adapter.h"

#include "graph_result.h"
#include "platform/raster/palette.h"
#include "platform/raster/png_file.h"

#include <cstring>
#include <optional>
#include <vector>

namespace orvex::screen {
namespace {

// The picture goes to a temporary file beside the target, renamed over it
// when graphics close: a run that fails, or a picture that cannot be
// written whole, leaves an older picture as it was.
class PngAdapter : public ScreenAdapter {
public:
    explicit PngAdapter(std::string path) : m_path(std::move(path)) {}

    // The file is created at the start so that a name that cannot be
    // written stops the program before it draws, not silently at its end.
    int open(std::string& detail) override
    {
        if (!m_file) {
            m_file.emplace();
            const dos::ReplaceResult opened = m_file->openPath(m_path);
            if (!opened.ok()) {
                m_file.reset();
                detail = "cannot create " + m_path + ": " + std::strerror(opened.systemError);
                return grIOerror;
            }
        }
        return grOk;
    }

    void present(const FrameBuffer&) override {}
    void leaveGraphics() override {}

    int close(const FrameBuffer& frame, std::string& detail) override
    {
        if (!m_file) {
            return grOk;
        }
        // Colour numbers above 15 would index past the palette; keep the low bits.
        std::vector<std::uint8_t> pixels = frame.pixels();
        for (auto& pixel : pixels) {
            pixel &= 0x0F;
        }
        const raster::PngPicture picture{raster::PngPicture::Form::Indexed, frame.width(), frame.height(), pixels,
                                         raster::kScreenPalette};
        const bool written = raster::finishPng(m_path, picture, *m_file, detail);
        m_file.reset();
        return written ? grOk : grIOerror;
    }

    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override { return InputState::Running; }

private:
    std::string m_path;
    std::optional<dos::ReplacingFile> m_file;  ///< from open to close
};

// An adapter whose open fails with a result and a detail of its choosing.
class FailingAdapter : public ScreenAdapter {
public:
    FailingAdapter(int result, std::string detail) : m_result(result), m_detail(std::move(detail)) {}

    int open(std::string& detail) override
    {
        detail = m_detail;
        return m_result;
    }
    void present(const FrameBuffer&) override {}
    void leaveGraphics() override {}
    int close(const FrameBuffer&, std::string&) override { return grOk; }
    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override { return InputState::Running; }

private:
    int m_result;
    std::string m_detail;
};

}  // namespace

std::unique_ptr<ScreenAdapter> makeWindowAdapter();

std::unique_ptr<ScreenAdapter> makeFailingAdapter(int result, std::string detail)
{
    return std::make_unique<FailingAdapter>(result, std::move(detail));
}

std::unique_ptr<ScreenAdapter> makeAdapter(const ScreenSetting& setting)
{
    switch (setting.kind) {
    case AdapterKind::PngFile:
        return std::make_unique<PngAdapter>(setting.pngPath);
    case AdapterKind::GifFile:
        return makeGifAdapter(setting.gifPath);
    case AdapterKind::NoAdapter:
        return makeFailingAdapter(grNotDetected, {});
    case AdapterKind::Window:
        break;
    }
    return makeWindowAdapter();
}

}  // namespace orvex::screen
