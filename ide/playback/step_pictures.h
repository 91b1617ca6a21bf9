// The picture after any step of a recording, drawn with the drawing code of
// its look: the graphics screen's frame buffer, or a device context over the
// window's image. Going forward draws only the new steps; going back starts
// from the nearest of a few kept pictures, so a step back costs a bounded
// share of the run, and the kept pictures a bounded amount of memory.
#pragma once

#include "ide/playback/paint_recording.h"
#include "platform/gdi/device_context.h"
#include "platform/raster/frame_buffer.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace orvex::ide::playback {

/// The most pictures a player keeps to step back from, beside the blank
/// one, and the most memory they may take together (a large window keeps fewer).
inline constexpr std::size_t kKeptPictures = 16;
inline constexpr std::size_t kKeptBytes = 32u << 20;

namespace detail {

// What both looks share: the way through the steps and the kept pictures.
template <typename Surface> class StepWalker {
public:
    StepWalker(const PaintRecording& recording, Surface blank, std::size_t surfaceBytes, std::uint8_t firstPen)
        : m_recording(recording), m_blank(blank), m_current(std::move(blank)), m_blankPen(firstPen), m_pen(firstPen)
    {
        m_maxKept = std::clamp<std::size_t>(kKeptBytes / std::max<std::size_t>(1, surfaceBytes), 1, kKeptPictures);
        // Spaced by drawing calls, so that no stretch between two kept
        // pictures holds more than its share of the run.
        m_spacing = std::max<std::size_t>(1, recording.ops.size() / m_maxKept);
    }
    virtual ~StepWalker() = default;

    int step() const { return m_step; }
    const Surface& surface() const { return m_current; }

    /// Makes the picture the one after `target` steps (clamped to the recording).
    void seek(int target)
    {
        target = std::clamp(target, 0, m_recording.stepCount());
        if (target < m_step) restoreBefore(target);
        while (m_step < target) {
            const std::size_t from = m_recording.opsUpTo(m_step);
            const std::size_t to = m_recording.opsUpTo(m_step + 1);
            for (std::size_t i = from; i < to; ++i) apply(m_recording.ops[i]);
            ++m_step;
            keepIfDue(to);
        }
    }

protected:
    virtual void draw(const PaintOp& op, std::uint8_t pen) = 0;
    virtual void clear() = 0;
    Surface& current() { return m_current; }

private:
    struct Kept {
        int step;
        std::size_t ops;
        std::uint8_t pen;
        Surface surface;
    };

    void apply(const PaintOp& op)
    {
        switch (op.kind) {
        case PaintOp::Kind::Pen: m_pen = op.pen; break;
        case PaintOp::Kind::Line: draw(op, m_pen); break;
        case PaintOp::Kind::Clear: clear(); break;
        case PaintOp::Kind::PaintDone: break;
        }
    }

    void restoreBefore(int target)
    {
        auto kept = m_kept.rend();
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
            if (it->step <= target) {
                kept = it;
                break;
            }
        }
        if (kept == m_kept.rend()) {
            m_current = m_blank;
            m_pen = m_blankPen;
            m_step = 0;
        } else {
            m_current = kept->surface;
            m_pen = kept->pen;
            m_step = kept->step;
        }
    }

    void keepIfDue(std::size_t ops)
    {
        const std::size_t last = m_kept.empty() ? 0 : m_kept.back().ops;
        if (ops < last + m_spacing || m_kept.size() >= m_maxKept) return;
        if (!m_kept.empty() && m_kept.back().step >= m_step) return;
        m_kept.push_back({m_step, ops, m_pen, m_current});
    }

    const PaintRecording& m_recording;
    Surface m_blank;
    Surface m_current;
    std::uint8_t m_blankPen;
    std::uint8_t m_pen;
    int m_step = 0;
    std::size_t m_spacing = 1;
    std::size_t m_maxKept = kKeptPictures;
    std::vector<Kept> m_kept;
};

}  // namespace detail

/// The graphics screen's pictures: 640 x 480 colour numbers, black at the start.
class ScreenPictures : public detail::StepWalker<raster::FrameBuffer> {
public:
    /// The recording must be of the Dos look and outlive this.
    explicit ScreenPictures(const PaintRecording& recording);
    const raster::FrameBuffer& frame() const { return surface(); }

private:
    void draw(const PaintOp& op, std::uint8_t pen) override;
    void clear() override;
};

/// The window's pictures: an image of the window's inside, white at the start.
class WindowPictures : public detail::StepWalker<gdi::RgbImage> {
public:
    /// The recording must be of the Windows look and outlive this.
    WindowPictures(const PaintRecording& recording, int width, int height);
    const gdi::RgbImage& image() const { return surface(); }

private:
    void draw(const PaintOp& op, std::uint8_t pen) override;
    void clear() override {}

    std::unique_ptr<gdi::DeviceContext> m_dc;  // over current(), which stays the same object
    std::array<gdi::PenHandle, 16> m_pens{};
};

}  // namespace orvex::ide::playback
