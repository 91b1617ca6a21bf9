// The Windows demo's paint: colours, steps, the per-object pen sequence and
// the table of turns and slides.
#include "orvdemw_scene.h"

#include "orvex/project3.h"
#include "orvex/win/win_canvas.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace orvex::demos {
namespace {

// How one object moves on an outward paint; an inward paint does the
// opposite and uses the colour counted from the other end.
struct Motion {
    int outwardColour;  // index into c1..c4
    int inwardColour;
    int sign;  // of the turn and of the slide along the axis
    axis3d axis;
    bool box;  // slides by the box step, else by the pyramid step
};

constexpr std::array<Motion, 4> kMotions = {{
    {0, 3, +1, axis3d::x, true},   // box 1
    {1, 2, -1, axis3d::x, true},   // box 2
    {2, 1, +1, axis3d::y, false},  // pyramid 1
    {3, 0, -1, axis3d::y, false},  // pyramid 2
}};

constexpr int kColourComponents = 255;  // components 0..254
constexpr int kLargestStep = 20;

// The colour numbers of Windows drawing, 0..15.
constexpr std::int16_t kWindowsMaxColor = 15;

int clampExtent(int value) { return std::clamp(value, 0, 32767); }

}  // namespace

SeededRandom::SeededRandom(std::uint32_t seed) : m_engine(seed) {}

SeededRandom SeededRandom::fromClock()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return SeededRandom(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

int SeededRandom::below(int range)
{
    if (range <= 1) return 0;
    // Scaling the full 32-bit draw keeps the numbers the same on every
    // standard library, which the standard distributions do not promise.
    const std::uint64_t draw = m_engine();
    return static_cast<int>((draw * static_cast<std::uint64_t>(range)) >> 32);
}

ProjectionExtents projectionExtents(const WindowFacts& facts)
{
    if (facts.maximised) {
        return {clampExtent(facts.fullScreenClientWidth), clampExtent(facts.fullScreenClientHeight)};
    }
    return {clampExtent(facts.attributeWidth), clampExtent(facts.attributeHeight)};
}

void DeviceContextPaint::paint(baseObject& object, const Viewport& viewport)
{
    win::WinCanvas canvas(m_dc, viewport);
    object.paint(canvas);
}

OrvdemwScene::OrvdemwScene(RandomSource& random) : m_random(random)
{
    // Empty objects until load, so that a paint before it draws nothing.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        m_objects[i] = std::make_unique<obj3d>(kSceneObjectFiles[i], point3d{}, std::int16_t{0});
    }
}

std::vector<LoadFailure> OrvdemwScene::load(const std::string& folder)
{
    const point3d zeroPoint{0.0, 0.0, 0.0};
    std::vector<LoadFailure> failures;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        const std::string name =
            folder.empty() ? kSceneObjectFiles[i] : (std::filesystem::path(folder) / kSceneObjectFiles[i]).string();
        m_objects[i] = std::make_unique<obj3d>(name, zeroPoint, projectionSettings().maxColor);
        if (const dos::IoResult ee = m_objects[i]->load(); ee != dos::kIoOk) {
            failures.push_back({static_cast<int>(i) + 1, name, ee});
        }
        m_objects[i]->goto3DPos(0, 0, 0);
    }
    return failures;
}

void OrvdemwScene::paint(gdi::DeviceContext& dc, const WindowFacts& facts)
{
    DeviceContextPaint device(dc);
    paint(device, facts);
}

void OrvdemwScene::paint(PaintDevice& device, const WindowFacts& facts)
{
    std::array<gdi::Rgb, 4> colours;
    for (gdi::Rgb& colour : colours) {
        colour.red = static_cast<std::uint8_t>(m_random.below(kColourComponents));
        colour.green = static_cast<std::uint8_t>(m_random.below(kColourComponents));
        colour.blue = static_cast<std::uint8_t>(m_random.below(kColourComponents));
    }
    if (m_outward) {
        m_boxStep = static_cast<std::uint8_t>(m_random.below(kLargestStep) + 1);
        m_pyramidStep = static_cast<std::uint8_t>(m_random.below(kLargestStep) + 1);
    }
    // The window's own viewport: oblique view, whatever another window or
    // the process-wide setting holds.
    const ProjectionExtents extents = projectionExtents(facts);
    const Viewport viewport{static_cast<std::int16_t>(extents.maxX), static_cast<std::int16_t>(extents.maxY), false,
                            kWindowsMaxColor};

    // The white stock pen stands as the current pen until the first object
    // replaces it; deleting it is refused like any stock pen's deletion.
    gdi::PenHandle currentPen = device.stockPen(gdi::StockPen::White);
    const gdi::PenHandle previousPen = device.selectPen(currentPen);
    for (int frame = 1; frame <= kFramesPerPaint; ++frame) {
        for (std::size_t i = 0; i < m_objects.size(); ++i) {
            const Motion& motion = kMotions[i];
            const int sign = m_outward ? motion.sign : -motion.sign;
            const gdi::Rgb colour =
                colours[static_cast<std::size_t>(m_outward ? motion.outwardColour : motion.inwardColour)];
            device.selectPen(previousPen);
            device.deletePen(currentPen);
            currentPen = device.createPen(colour);
            device.selectPen(currentPen);
            obj3d& object = *m_objects[i];
            device.paint(object, viewport);
            object.rotate(axis3d::z, sign * kTurnDegrees);
            object.move(motion.axis, sign * (motion.box ? m_boxStep : m_pyramidStep));
        }
    }
    m_outward = !m_outward;
    device.selectPen(previousPen);
    device.deletePen(currentPen);
}

gdi::RgbImage renderPaints(OrvdemwScene& scene, int clientWidth, int clientHeight, const WindowFacts& facts, int paints)
{
    gdi::RgbImage image(clientWidth, clientHeight);
    gdi::DeviceContext dc(image);
    for (int i = 0; i < paints; ++i) {
        image.fill({255, 255, 255});
        scene.paint(dc, facts);
    }
    return image;
}

}  // namespace orvex::demos
