// Drawing helpers over an RGB image.
#include "sketch.h"

#include "orvex/project3.h"
#include "orvex/win/win_canvas.h"

#include <algorithm>
#include <cmath>

namespace orvex::pictures {
namespace {

/// Never drawn by any picture, so it marks the empty pixels of the scratch surface.
constexpr gdi::Rgb kScratchKey{1, 254, 3};

// The surface is as tall as its width times the aspect, rounded: a size of 100 at the oblique
// aspect 0.62 gives 62 rows.
int surfaceHeight(const View& view) { return static_cast<int>(std::lround(view.size * view.aspect)); }

/// Restores the process-wide projection settings the drawing changes.
class ProjectionScope {
public:
    // Takes a copy of the current settings before changing them; the destructor writes that copy
    // back, so the settings are restored when the scope ends, even if drawing throws. A surface
    // 100 wide and 62 high sets maxX to 99 and maxY to 61, the last pixel on each axis.
    ProjectionScope(const View& view) : m_saved(projectionSettings())
    {
        ProjectionSettings& settings = projectionSettings();
        settings.perspectiveOn = view.perspective;
        settings.maxX = static_cast<std::int16_t>(view.size - 1);
        settings.maxY = static_cast<std::int16_t>(surfaceHeight(view) - 1);
    }
    // Copying is deleted so that each saved copy is written back exactly once.
    ProjectionScope(const ProjectionScope&) = delete;
    ProjectionScope& operator=(const ProjectionScope&) = delete;
    ~ProjectionScope() { projectionSettings() = m_saved; }

private:
    ProjectionSettings m_saved;
};

// One polyline in glyph grid units; a letter can have several.
struct Stroke {
    std::vector<std::pair<double, double>> points;
};

/// Glyph strokes on a 4 x 6 grid, y down.
std::vector<Stroke> glyph(char letter)
{
    // Each letter without a case has no strokes, so text leaves a blank where it would be and
    // still advances by 5.5 cells.
    switch (letter) {
    case 'O':
        return {{{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}};
    case 'r':
        return {{{{0, 2}, {0, 6}}}, {{{0, 3.5}, {1.5, 2}, {3, 2}, {3.5, 2.5}}}};
    case 'm':
        return {{{{0, 2}, {0, 6}}}, {{{0, 3}, {1, 2}, {2, 3}, {2, 6}}}, {{{2, 3}, {3, 2}, {4, 3}, {4, 6}}}};
    case 'i':
        // The dot of the i is a stroke only 0.4 units long, so at small cells both of its ends can
        // round to one pixel; text makes that case one pixel taller.
        return {{{{0.5, 2.5}, {0.5, 6}}}, {{{0.5, 0.5}, {0.5, 0.9}}}};
    case 'X':
        return {{{{0, 0}, {4, 6}}}, {{{4, 0}, {0, 6}}}};
    case 'Y':
        return {{{{0, 0}, {2, 3}, {4, 0}}}, {{{2, 3}, {2, 6}}}};
    case 'Z':
        return {{{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}};
    case '?':
        return {{{{0, 1.5}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {2, 3.5}, {2, 4.2}}}, {{{2, 5.6}, {2, 6}}}};
    default:
        return {};
    }
}

// The advance is the glyph's ink width plus a gap of 1.5 units: 0.5 + 1.5 = 2 for i, 3.5 + 1.5 = 5
// for r, and 4 + 1.5 = 5.5 for the rest.
double advance(char letter) { return letter == 'i' ? 2.0 : letter == 'r' ? 5.0 : 5.5; }

/// Where a glyph's ink ends, in grid units.
double inkWidth(char letter) { return letter == 'i' ? 0.5 : letter == 'r' ? 3.5 : 4.0; }

}  // namespace

Sketch::Sketch(int width, int height, gdi::Rgb background) : m_image(width, height, background) {}

// The previous pen is selected again before this one is deleted, so the context is not left
// holding a deleted pen.
void Sketch::line(Pixel from, Pixel to, gdi::Rgb colour)
{
    gdi::DeviceContext dc(m_image);
    const gdi::PenHandle pen = dc.createPen(colour);
    const gdi::PenHandle previous = dc.selectPen(pen);
    dc.moveTo(from.x, from.y);
    dc.lineTo(to.x, to.y);
    dc.selectPen(previous);
    dc.deletePen(pen);
    // The device context leaves the end point out.
    m_image.setPixel(to.x, to.y, colour);
}

void Sketch::thickLine(Pixel from, Pixel to, gdi::Rgb colour, int width)
{
    // Draws width × width copies of the line, each shifted by one offset pair. Width 3 gives low
    // -1 and offsets -1..1. Width 2 gives low 0, because -1 / 2 truncates to 0, so the offsets are
    // 0..1 and even widths grow right and down.
    const int low = -(width - 1) / 2;
    for (int dy = low; dy < low + width; ++dy)
        for (int dx = low; dx < low + width; ++dx) line({from.x + dx, from.y + dy}, {to.x + dx, to.y + dy}, colour);
}

void Sketch::polyline(const std::vector<Pixel>& points, gdi::Rgb colour, int width)
{
    // With fewer than two points nothing is drawn. Each segment includes both of its ends, so a
    // shared corner is drawn twice with the same colour.
    for (std::size_t i = 1; i < points.size(); ++i) thickLine(points[i - 1], points[i], colour, width);
}

void Sketch::fillRect(int left, int top, int width, int height, gdi::Rgb colour)
{
    // A zero or negative width or height draws nothing.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) m_image.setPixel(x, y, colour);
}

void Sketch::frameRect(int left, int top, int width, int height, gdi::Rgb colour)
{
    // The right and bottom edges are at width - 1 and height - 1, so a frame 10 wide covers
    // columns left to left + 9. The last point repeats the first to close the outline.
    polyline({{left, top},
              {left + width - 1, top},
              {left + width - 1, top + height - 1},
              {left, top + height - 1},
              {left, top}},
             colour);
}

void Sketch::bevel(int left, int top, int width, int height, bool sunken)
{
    const gdi::Rgb light{255, 255, 255};
    const gdi::Rgb shadow{128, 128, 128};
    const gdi::Rgb dark{0, 0, 0};
    frameRect(left, top, width, height, dark);
    // These lie one pixel inside the dark frame: with width 20 the frame is at left + 19 and right
    // is left + 18.
    const int right = left + width - 2;
    const int bottom = top + height - 2;
    const gdi::Rgb topLeft = sunken ? shadow : light;
    line({left + 1, top + 1}, {right - 1, top + 1}, topLeft);
    line({left + 1, top + 1}, {left + 1, bottom - 1}, topLeft);
    if (sunken) return;  // pressed buttons show only the inner shadow
    // A raised edge gets two rows of shadow on the right and bottom, at right and at right - 1,
    // which makes the edge two pixels deep.
    line({right, top + 1}, {right, bottom}, shadow);
    line({left + 1, bottom}, {right, bottom}, shadow);
    line({right - 1, top + 2}, {right - 1, bottom - 1}, shadow);
    line({left + 2, bottom - 1}, {right - 1, bottom - 1}, shadow);
}

void Sketch::dottedFrame(int left, int top, int width, int height, gdi::Rgb colour)
{
    for (int x = left; x < left + width; ++x) {
        // Parity is counted from left, so the dots always start on the rectangle's corner wherever
        // the rectangle sits.
        if ((x - left) % 2 == 0) {
            m_image.setPixel(x, top, colour);
            m_image.setPixel(x, top + height - 1, colour);
        }
    }
    for (int y = top; y < top + height; ++y) {
        if ((y - top) % 2 == 0) {
            m_image.setPixel(left, y, colour);
            m_image.setPixel(left + width - 1, y, colour);
        }
    }
}

void Sketch::fillPolygon(const std::vector<Pixel>& corners, gdi::Rgb colour)
{
    // Fewer than three corners enclose no area.
    if (corners.size() < 3) return;
    // Every row of the image is scanned, not only the rows the polygon spans.
    for (int y = 0; y < m_image.height(); ++y) {
        const double centreY = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Pixel a = corners[i];
            const Pixel b = corners[(i + 1) % corners.size()];
            // The edge counts only when its ends lie on opposite sides of the row centre. A corner
            // lying exactly on the centre counts as above, so two edges meeting there are not both
            // counted, and horizontal edges are skipped. The division below can therefore never be
            // by zero.
            if ((a.y + 0.5 <= centreY) == (b.y + 0.5 <= centreY)) continue;
            // Corners are taken as pixel centres, hence the + 0.5 on each coordinate.
            const double t = (centreY - (a.y + 0.5)) / (b.y - a.y);
            crossings.push_back(a.x + 0.5 + t * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings pair up into inside spans (even-odd). A pixel is filled when its centre
        // x + 0.5 lies within a span: crossings 2.5 and 6.5 give x from ceil(2.0) = 2 to
        // floor(6.0) = 6.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5));
                 x <= static_cast<int>(std::floor(crossings[i + 1] - 0.5)); ++x)
                m_image.setPixel(x, y, colour);
        }
    }
}

void Sketch::circle(Pixel centre, double radius, gdi::Rgb colour, int width)
{
    // The loop runs to kSteps inclusive, so the last point equals the first and the 32-segment
    // outline closes.
    constexpr int kSteps = 32;
    std::vector<Pixel> points;
    for (int i = 0; i <= kSteps; ++i) {
        const double angle = 2.0 * kPi * i / kSteps;
        points.push_back({static_cast<int>(std::lround(centre.x + radius * std::cos(angle))),
                          static_cast<int>(std::lround(centre.y + radius * std::sin(angle)))});
    }
    polyline(points, colour, width);
}

void Sketch::text(std::string_view letters, Pixel topLeft, double cell, gdi::Rgb colour, int width)
{
    // The pen position stays fractional across letters, and each point is rounded on its own, so
    // rounding does not build up along the text.
    double x = topLeft.x;
    for (char letter : letters) {
        for (const Stroke& stroke : glyph(letter)) {
            std::vector<Pixel> points;
            for (const auto& [gx, gy] : stroke.points)
                points.push_back({static_cast<int>(std::lround(x + gx * cell)),
                                  static_cast<int>(std::lround(topLeft.y + gy * cell))});
            // A stroke whose ends land on one pixel is stretched one pixel down, so the dot shows
            // as two pixels rather than one.
            if (points.size() == 2 && points[0].x == points[1].x && points[0].y == points[1].y) points[1].y += 1;
            polyline(points, colour, width);
        }
        x += advance(letter) * cell;
    }
}

double Sketch::textWidth(std::string_view letters, double cell)
{
    if (letters.empty()) return 0;
    double width = 0;
    // Every letter but the last adds its advance, and the last adds only its ink, so the gap after
    // the text is not counted: "Oi" at cell 2 gives 5.5·2 + 0.5·2 = 12.
    for (char letter : letters.substr(0, letters.size() - 1)) width += advance(letter) * cell;
    return width + inkWidth(letters.back()) * cell;
}

std::vector<Pixel> Sketch::drawObject(obj3d& object, const View& view, gdi::Rgb colour)
{
    // The surface is centred on the view's centre: size 100, height 62 and centre (200, 150) give
    // left 150 and top 119.
    const int height = surfaceHeight(view);
    const int left = view.centreX - view.size / 2;
    const int top = view.centreY - height / 2;
    // The scratch surface starts filled with the key, so afterwards any pixel that differs from it
    // was drawn.
    gdi::RgbImage scratch(view.size, height, kScratchKey);
    std::vector<Pixel> landed;
    {
        // The projection settings apply only inside this block; projecting, painting and reading
        // the screen points all happen before they are restored.
        const ProjectionScope projection(view);
        gdi::DeviceContext dc(scratch);
        const gdi::PenHandle pen = dc.createPen(colour);
        const gdi::PenHandle previous = dc.selectPen(pen);
        object.project();
        win::paint(object, dc);
        dc.selectPen(previous);
        dc.deletePen(pen);
        // These are surface coordinates; they are moved into picture coordinates after the block.
        for (const screenPoint& point : object.screenPoints()) landed.push_back({point.x, point.y});
        // Line ends the device context left out.
        for (const Pixel& point : landed) scratch.setPixel(point.x, point.y, colour);
    }
    for (Pixel& point : landed) point = {point.x + left, point.y + top};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < view.size; ++x) {
            const gdi::Rgb pixel = scratch.pixel(x, y);
            // Key pixels are skipped so the picture underneath stays visible. Each drawn pixel is
            // copied into a thickness × thickness block to its right and below: thickness 2 paints
            // a 2 × 2 block.
            if (pixel == kScratchKey) continue;
            for (int dy = 0; dy < view.thickness; ++dy)
                for (int dx = 0; dx < view.thickness; ++dx) m_image.setPixel(left + x + dx, top + y + dy, pixel);
        }
    }
    return landed;
}

}  // namespace orvex::pictures
