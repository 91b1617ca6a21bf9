// The offscreen adapters: the PNG file written when graphics close, and the
// adapter that finds no hardware.
#include "png_writer.h"
#include "screen_adapter.h"

#include "graph_result.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvex::screen {
namespace {

class PngAdapter : public ScreenAdapter {
public:
    explicit PngAdapter(std::string path) : m_path(std::move(path)) {}
    ~PngAdapter() override
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }

    // The file is created at the start so that a name that cannot be
    // written stops the program before it draws, not silently at its end.
    int open(std::string& detail) override
    {
        if (m_file == nullptr) {
            m_file = std::fopen(m_path.c_str(), "wb");
            if (m_file == nullptr) {
                detail = "cannot create " + m_path + ": " + std::strerror(errno);
                return grIOerror;
            }
        }
        return grOk;
    }

    void present(const FrameBuffer&) override {}
    void leaveGraphics() override {}

    int close(const FrameBuffer& frame, std::string& detail) override
    {
        if (m_file == nullptr) {
            return grOk;
        }
        std::FILE* file = m_file;
        m_file = nullptr;
        std::string error;
        const bool written = writePngToFile(file, frame, error);
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed) {
            detail = "cannot write " + m_path + (written ? std::string(": ") + std::strerror(errno) : ": " + error);
            return grIOerror;
        }
        return grOk;
    }

    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override { return InputState::Running; }

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
};

class NoAdapter : public ScreenAdapter {
public:
    int open(std::string&) override { return grNotDetected; }
    void present(const FrameBuffer&) override {}
    void leaveGraphics() override {}
    int close(const FrameBuffer&, std::string&) override { return grOk; }
    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override { return InputState::Running; }
};

}  // namespace

std::unique_ptr<ScreenAdapter> makeWindowAdapter();

std::unique_ptr<ScreenAdapter> makeAdapter(const ScreenSetting& setting)
{
    switch (setting.kind) {
    case AdapterKind::PngFile:
        return std::make_unique<PngAdapter>(setting.pngPath);
    case AdapterKind::GifFile:
        return makeGifAdapter(setting.gifPath);
    case AdapterKind::NoAdapter:
        return std::make_unique<NoAdapter>();
    case AdapterKind::Window:
        break;
    }
    return makeWindowAdapter();
}

}  // namespace orvex::screen
