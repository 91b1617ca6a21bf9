// A picture being drawn: wireframe objects through the Windows back-end, plus
// the flat fills, frames and stroke letters buttons and icons need.
#pragma once

#include "orvex/rt_obj.h"
#include "platform/gdi/device_context.h"

#include <string_view>
#include <vector>

namespace orvex::pictures {

struct Pixel {
    int x = 0;
    int y = 0;
};

/// Where an object lands: the toolkit projects onto a surface size pixels wide
/// centred on (centreX, centreY) in the picture.
struct View {
    int centreX = 0;
    int centreY = 0;
    int size = 0;
    bool perspective = false;
    /// 1 for hairlines; 2 doubles every line one pixel right and down.
    int thickness = 1;
    /// The surface's height over its width. The oblique view draws vertical
    /// distances long; a flatter surface makes its cubes look like cubes.
    double aspect = kObliqueAspect;

    static constexpr double kObliqueAspect = 0.62;
};

class Sketch {
public:
    Sketch(int width, int height, gdi::Rgb background);

    gdi::RgbImage& image() { return m_image; }

    /// Both end points included.
    void line(Pixel from, Pixel to, gdi::Rgb colour);
    /// A square pen of width pixels centred on the line.
    void thickLine(Pixel from, Pixel to, gdi::Rgb colour, int width);
    void polyline(const std::vector<Pixel>& points, gdi::Rgb colour, int width = 1);
    void fillRect(int left, int top, int width, int height, gdi::Rgb colour);
    void frameRect(int left, int top, int width, int height, gdi::Rgb colour);
    /// A raised (or, with sunken, pressed) button edge two pixels deep.
    void bevel(int left, int top, int width, int height, bool sunken);
    /// Every other pixel of the rectangle's edge, as a focus frame.
    void dottedFrame(int left, int top, int width, int height, gdi::Rgb colour);
    /// Pixels whose centres lie inside the polygon (even-odd rule).
    void fillPolygon(const std::vector<Pixel>& corners, gdi::Rgb colour);
    /// An approximate circle outline.
    void circle(Pixel centre, double radius, gdi::Rgb colour, int width = 1);

    /// Letters O, r, m, i, X, Y, Z and ? on a grid of cell pixels per unit, each glyph
    /// four units wide and six high; strokes of the given width.
    void text(std::string_view letters, Pixel topLeft, double cell, gdi::Rgb colour, int width);
    static double textWidth(std::string_view letters, double cell);

    /// Projects the object onto the view and draws it with a pen of colour
    /// through the Windows back-end. Where its points landed in the picture
    /// comes back, for faces a caller wants to fill.
    std::vector<Pixel> drawObject(obj3d& object, const View& view, gdi::Rgb colour);

private:
    gdi::RgbImage m_image;
};

}  // namespace orvex::pictures
