// The documents' pictures. Each comes from the toolkit itself: the script is
// run by the interpreter, the axes and their turns are objects the library
// moves and projects, so the pictures cannot drift from what programs show.
#include "doc_pictures.h"

#include "shapes.h"
#include "sketch.h"

#include "macro/interpreter.h"
#include "macro/script_host.h"
#include "orvex/win/win_canvas.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace orvex::pictures {
namespace {

using gdi::Rgb;

Rgb colour(int number) { return win::colorTemplate[static_cast<std::size_t>(number)]; }

/// A host like the IDE's: pens for the script's colours, errors let pass. The
/// window-look test holds its pictures to the IDE's own paint, pixel for pixel.
class WindowLookHost : public macro::ScriptHost {
public:
    WindowLookHost(gdi::DeviceContext& dc, const std::vector<std::string>& lines, int width, int height)
        : m_dc(dc), m_canvas(dc, Viewport{static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), false, 15}),
          m_lines(lines), m_penBefore(dc.selectedPen())
    {
    }
    ~WindowLookHost() override
    {
        m_dc.selectPen(m_penBefore);
        for (gdi::PenHandle pen : m_pens)
            if (pen != gdi::kNoPen) m_dc.deletePen(pen);
    }
    WindowLookHost(const WindowLookHost&) = delete;
    WindowLookHost& operator=(const WindowLookHost&) = delete;

    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int lineNumber) override { return m_lines[static_cast<std::size_t>(lineNumber - 1)]; }
    void setColor(int number) override
    {
        gdi::PenHandle& pen = m_pens[static_cast<std::size_t>(number & 15)];
        if (pen == gdi::kNoPen) pen = win::createColourPen(m_dc, number);
        m_dc.selectPen(pen);
    }
    void setForeground() override { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::Black)); }
    void setBackground() override { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::White)); }
    void clearScreen() override {}
    void paintObject(baseObject& object) override { object.paint(m_canvas); }
    macro::ErrorResponse reportError(const macro::ScriptError&) override { return macro::ErrorResponse::Continue; }
    void endOfRun(const macro::RunOutcome&) override {}
    Viewport& viewport() override { return m_canvas.viewport(); }

private:
    gdi::DeviceContext& m_dc;
    win::WinCanvas m_canvas;
    const std::vector<std::string>& m_lines;
    gdi::PenHandle m_penBefore;
    std::array<gdi::PenHandle, 16> m_pens{};
};

/// A model that failed to load; carries the reason out of the drawing code.
struct ModelFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::unique_ptr<obj3d> openShape(const ShapeShelf& shelf, const Shape& shape)
{
    std::string error;
    std::unique_ptr<obj3d> object = shelf.open(shape, 0, error);
    if (!object) throw ModelFailure(error);
    return object;
}

point3d along(axis3d axis, double distance)
{
    point3d point{};
    (axis == axis3d::x ? point.x : axis == axis3d::y ? point.y : point.z) = distance;
    return point;
}

void filledArrowHead(Sketch& sketch, Pixel from, Pixel tip, Rgb ink)
{
    const double angle = std::atan2(tip.y - from.y, tip.x - from.x);
    std::vector<Pixel> head{tip};
    for (double side : {-0.45, 0.45}) {
        const double a = angle + kPi + side;
        head.push_back({static_cast<int>(std::lround(tip.x + 11 * std::cos(a))),
                        static_cast<int>(std::lround(tip.y + 11 * std::sin(a)))});
    }
    sketch.fillPolygon(head, ink);
}

/// The three axes from the origin, each with its letter, and around each a
/// three-quarter circle whose arrow shows the way a positive r turns: the
/// circle is a spoke across the axis that the library itself turns step by
/// step about that axis.
void drawAxes(Sketch& sketch, const ShapeShelf& shelf, bool perspective)
{
    const int width = sketch.image().width();
    const int height = sketch.image().height();
    const View view{width / 2, height / 2, width, perspective, 1, static_cast<double>(height) / width};
    const struct {
        axis3d axis;
        const char* letter;
        Rgb ink;
        axis3d across;
    } kAxes[] = {
        {axis3d::x, "X", colour(12), axis3d::y},
        {axis3d::y, "Y", colour(3), axis3d::z},
        {axis3d::z, "Z", colour(9), axis3d::x},
    };
    constexpr double kLength = 400;
    constexpr double kTurnAt = 260;
    constexpr double kTurnRadius = 70;
    // A scratch sketch finds where points land without drawing them.
    Sketch scratch(width, height, colour(15));
    for (const auto& a : kAxes) {
        const std::string letter = a.letter;
        Shape stick{"axis" + letter, {point3d{}, along(a.axis, kLength)}, {{1, 2}}};
        std::unique_ptr<obj3d> axisObject = openShape(shelf, stick);
        // The centre of a loaded object is the mean of its points: shift the
        // stick so that its first point lies on the origin.
        const point3d middle = along(a.axis, kLength / 2);
        axisObject->goto3DPos(middle.x, middle.y, middle.z);
        const std::vector<Pixel> ends = sketch.drawObject(*axisObject, view, a.ink);
        filledArrowHead(sketch, ends[0], ends[1], a.ink);
        // The letter beyond the tip; an axis seen end on (z in perspective,
        // pointing at the viewer) gets it below and to the left.
        double dx = ends[1].x - ends[0].x;
        double dy = ends[1].y - ends[0].y;
        const double norm = std::hypot(dx, dy);
        if (norm < 1) {
            dx = -0.6;
            dy = 0.8;
        } else {
            dx /= norm;
            dy /= norm;
        }
        const Pixel label{static_cast<int>(std::lround(ends[1].x + 22 * dx - 6)),
                          static_cast<int>(std::lround(ends[1].y + 22 * dy - 9))};
        sketch.text(letter, label, 3.0, a.ink, 2);

        point3d inner = along(a.axis, kTurnAt);
        point3d offset = along(a.across, kTurnRadius);
        Shape spoke{"turn" + letter,
                    {{inner.x + offset.x, inner.y + offset.y, inner.z + offset.z},
                     {inner.x - offset.x, inner.y - offset.y, inner.z - offset.z}},
                    {{1, 2}}};
        std::unique_ptr<obj3d> turning = openShape(shelf, spoke);
        std::vector<Pixel> arc;
        for (int step = 0; step <= 27; ++step) {
            arc.push_back(scratch.drawObject(*turning, view, a.ink)[0]);
            turning->rotate(a.axis, 10);
        }
        sketch.polyline(arc, a.ink, 1);
        filledArrowHead(sketch, arc[arc.size() - 2], arc.back(), a.ink);
    }
}

}  // namespace

gdi::RgbImage drawWindowLook(const std::vector<std::string>& scriptLines, int width, int height)
{
    gdi::RgbImage image(width, height, colour(15));
    gdi::DeviceContext dc(image);
    WindowLookHost host(dc, scriptLines, width, height);
    macro::runScript(host);
    return image;
}

std::vector<Picture> drawDocumentPictures(const std::string& modelFolder, const std::vector<std::string>& looksScript,
                                          std::string& error)
{
    const ShapeShelf shelf(modelFolder);
    std::vector<Picture> pictures;
    pictures.push_back({"look-windows", drawWindowLook(looksScript, 640, 480), std::nullopt});
    try {
        for (const bool perspective : {false, true}) {
            Sketch sketch(480, 360, colour(15));
            drawAxes(sketch, shelf, perspective);
            pictures.push_back({perspective ? "axes-perspective" : "axes-oblique", sketch.image(), std::nullopt});
        }
        for (const int size : kDesktopIconSizes) {
            std::optional<Picture> icon = drawIdeIcon(modelFolder, size, error);
            if (!icon) return {};
            icon->name = "ormi-" + std::to_string(size);
            pictures.push_back(std::move(*icon));
        }
    } catch (const ModelFailure& failure) {
        error = failure.what();
        return {};
    }
    return pictures;
}

}  // namespace orvex::pictures
