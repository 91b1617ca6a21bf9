// The Windows demo's picture: two boxes and two pyramids drawn 60 times per
// paint in four random colours, turning and sliding out on one paint and
// back on the next. The window owns the device context; the scene owns the
// objects and everything that persists from one paint to the next.
#pragma once

#include "orvex/rt_obj.h"
#include "platform/dos/io_result.h"
#include "platform/gdi/device_context.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace orvex::demos {

/// What the demo's window shows and how it is made.
inline constexpr const char* kOrvdemwTitle = "Orvex/W - OrvDemW";
inline constexpr int kOrvdemwX = 20;
inline constexpr int kOrvdemwY = 30;
inline constexpr int kOrvdemwWidth = 150;
inline constexpr int kOrvdemwHeight = 150;
/// The timer that repaints the window.
inline constexpr int kOrvdemwTimerId = 1;
inline constexpr int kOrvdemwTimerMilliseconds = 10000;
/// The message box of a failed object load, which then closes the window.
inline constexpr const char* kLoadErrorText = "Error occured during object load";
inline constexpr const char* kLoadErrorCaption = "Alert";

/// The object files, in the order box 1, box 2, pyramid 1, pyramid 2.
inline constexpr std::array<const char*, 4> kSceneObjectFiles = {"box.3D2", "box.3D2", "pyr.3D2", "pyr.3D2"};
inline constexpr int kFramesPerPaint = 60;
inline constexpr double kTurnDegrees = 6.0;

/// Whole random numbers for the scene.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// A uniform whole number from 0 to range - 1; range is at least 1.
    virtual int below(int range) = 0;
};

/// A 32-bit Mersenne twister; a seed always gives the same numbers, on every
/// platform (no standard distribution in between).
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed);
    /// Seeded from the clock, as the program starts.
    static SeededRandom fromClock();

    int below(int range) override;

private:
    std::mt19937 m_engine;
};

/// What the window knows when it paints.
struct WindowFacts {
    /// The size held in the creation attributes.
    int attributeWidth = kOrvdemwWidth;
    int attributeHeight = kOrvdemwHeight;
    bool maximised = false;
    /// The client size of a full-screen window on this screen.
    int fullScreenClientWidth = 0;
    int fullScreenClientHeight = 0;
};

/// The largest pixel coordinates the objects project onto; the scene's own
/// viewport, so the library's process-wide extents stay as they are.
struct ProjectionExtents {
    int maxX = 0;
    int maxY = 0;
    friend bool operator==(const ProjectionExtents&, const ProjectionExtents&) = default;
};

/// The full-screen client size when maximised, else the creation attributes;
/// each clamped to 0..32767, the range the projection holds.
ProjectionExtents projectionExtents(const WindowFacts& facts);

/// The pen calls and object drawing of a paint, in the order it makes them.
class PaintDevice {
public:
    virtual ~PaintDevice() = default;
    virtual gdi::PenHandle stockPen(gdi::StockPen pen) = 0;
    /// Gives the pen it replaced.
    virtual gdi::PenHandle selectPen(gdi::PenHandle pen) = 0;
    virtual bool deletePen(gdi::PenHandle pen) = 0;
    virtual gdi::PenHandle createPen(gdi::Rgb colour) = 0;
    /// Draws the object with the selected pen, projected onto viewport.
    virtual void paint(baseObject& object, const Viewport& viewport) = 0;
};

/// A paint device over a device context, drawing through the Windows back-end.
class DeviceContextPaint : public PaintDevice {
public:
    explicit DeviceContextPaint(gdi::DeviceContext& dc) : m_dc(dc) {}

    gdi::PenHandle stockPen(gdi::StockPen pen) override { return m_dc.stockPen(pen); }
    gdi::PenHandle selectPen(gdi::PenHandle pen) override { return m_dc.selectPen(pen); }
    bool deletePen(gdi::PenHandle pen) override { return m_dc.deletePen(pen); }
    gdi::PenHandle createPen(gdi::Rgb colour) override { return m_dc.createPen(colour); }
    void paint(baseObject& object, const Viewport& viewport) override;

private:
    gdi::DeviceContext& m_dc;
};

/// An object file that did not load.
struct LoadFailure {
    int object = 0;  ///< 1..4 in the order of kSceneObjectFiles
    std::string fileName;
    dos::IoResult result = dos::kIoOk;
};

class OrvdemwScene {
public:
    /// The scene draws its colours and steps from random, which must outlive it.
    explicit OrvdemwScene(RandomSource& random);

    /// Opens and loads the four objects from folder ("" for the current
    /// one) and puts each at the origin. Every object is loaded even after a
    /// failure; the failures come back in object order (none: all loaded).
    std::vector<LoadFailure> load(const std::string& folder = "");

    /// One paint of the window: 60 frames of the four objects, then the
    /// direction flips. The device context ends with the pen it had.
    void paint(gdi::DeviceContext& dc, const WindowFacts& facts);
    /// The same on any paint device.
    void paint(PaintDevice& device, const WindowFacts& facts);

    /// Object 1..4 in the order of kSceneObjectFiles.
    const obj3d& object(int number) const { return *m_objects.at(static_cast<std::size_t>(number - 1)); }
    /// The direction of the next paint; the first paint moves inwards.
    bool outward() const { return m_outward; }
    int boxStep() const { return m_boxStep; }
    int pyramidStep() const { return m_pyramidStep; }

private:
    RandomSource& m_random;
    std::array<std::unique_ptr<obj3d>, 4> m_objects;
    std::uint8_t m_boxStep = 0;
    std::uint8_t m_pyramidStep = 0;
    bool m_outward = false;
};

/// The client area after paints paints on a fresh window, each on the
/// erased window as an invalidation leaves it.
gdi::RgbImage renderPaints(OrvdemwScene& scene, int clientWidth, int clientHeight, const WindowFacts& facts,
                           int paints);

}  // namespace orvex::demos
