// The drawings. Sixteen-colour pictures keep to the Windows colour table;
// the background picture uses pale tints so that windows over it stay readable.
#include "pictures.h"

#include "platform/raster/png_file.h"
#include "shapes.h"
#include "sketch.h"

#include "orvex/win/win_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace orvex::pictures {
namespace {

using gdi::Rgb;

// Reads entry number of win::colorTemplate. The named constants below are filled from it once,
// when the program starts, so every sixteen-colour drawing follows that table.
Rgb colour(int number) { return win::colorTemplate[static_cast<std::size_t>(number)]; }

const Rgb kBlack = colour(0);
const Rgb kNavy = colour(1);
const Rgb kTeal = colour(2);
const Rgb kGreen = colour(3);
const Rgb kMaroon = colour(4);
const Rgb kOlive = colour(6);
const Rgb kGrey = colour(7);
const Rgb kDarkGrey = colour(8);
const Rgb kBlue = colour(9);
const Rgb kCyan = colour(10);
const Rgb kRed = colour(12);
const Rgb kSilver = colour(13);
const Rgb kYellow = colour(14);
const Rgb kWhite = colour(15);

/// Marks the see-through pixels of icons and the cursor; no drawing uses it.
constexpr Rgb kTransparent{255, 0, 254};

/// A model failed to load; carries the reason out of the drawing code.
struct ModelFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Hands out loaded models to the drawing functions.
class Workshop {
public:
    // Every model opened here is written into folder and read back from it, so the folder must
    // exist first; writeAllPictures creates it before drawing.
    explicit Workshop(const std::string& folder) : m_shelf(folder) {}

    // Turns ShapeShelf's null-with-message result into a ModelFailure, so drawing functions can
    // use the model unchecked. The first failure then unwinds to drawAllPictures or drawIdeIcon.
    // Models load with colour 0; each drawing passes its own ink to Sketch instead.
    std::unique_ptr<obj3d> open(const Shape& shape) const
    {
        std::string error;
        std::unique_ptr<obj3d> object = m_shelf.open(shape, 0, error);
        if (!object) throw ModelFailure(error);
        return object;
    }

private:
    ShapeShelf m_shelf;
};

/// A cube turned a little about its upright axis, so that three faces show.
std::unique_ptr<obj3d> turnedCube(const Workshop& shop, double half, double turnDegrees = 8)
{
    // half is half the edge length in model units, so turnedCube(shop, 320) builds a cube 640
    // units across. The turn is about z, the axis cubeShape builds its height along, so the top
    // and bottom faces stay level.
    std::unique_ptr<obj3d> cube = shop.open(cubeShape(half));
    cube->rotate(axis3d::z, turnDegrees);
    return cube;
}

/// Fills the three visible faces of a cube drawn from cubeShape's point order,
/// then draws its edges again on top.
void shadedCube(Sketch& sketch, obj3d& cube, const View& view, Rgb top, Rgb left, Rgb right, Rgb edges)
{
    // drawObject returns one projected pixel per model point, in point order, so p[0] is
    // cubeShape's point 1. The whole wireframe is drawn first, and the filled faces below then
    // cover most of the edges that lie behind them.
    const std::vector<Pixel> p = sketch.drawObject(cube, view, edges);
    // Points 1-4 lie on the bottom, 5-8 above them. The faces nearest the
    // viewer are the ones whose corners project lowest on the surface.
    auto face = [&](int a, int b, int c, int d) { return std::vector<Pixel>{p[a], p[b], p[c], p[d]}; };
    // Sums rather than averages: all faces have four corners, so comparing sums orders them the
    // same way.
    auto depth = [&](const std::vector<Pixel>& corners) {
        int sum = 0;
        for (const Pixel& corner : corners) sum += corner.y;
        return sum;
    };
    // Each side is two bottom corners and the two above them, in 0-based indices, so face(0, 1, 5,
    // 4) is model points 1, 2, 6 and 5.
    std::vector<std::vector<Pixel>> sides = {face(0, 1, 5, 4), face(1, 2, 6, 5), face(2, 3, 7, 6), face(3, 0, 4, 7)};
    // After sorting by descending depth, only sides[0] and sides[1] are filled. The other two stay
    // empty, so the turn must leave exactly two side faces towards the viewer.
    std::sort(sides.begin(), sides.end(), [&](const auto& a, const auto& b) { return depth(a) > depth(b); });
    auto centreX = [](const std::vector<Pixel>& corners) {
        int sum = 0;
        for (const Pixel& corner : corners) sum += corner.x;
        return sum;
    };
    // The colour goes by screen position, not by face index: whichever of the two faces lies
    // further left gets left. The shading therefore keeps its light direction however far the cube
    // is turned.
    const bool firstIsLeft = centreX(sides[0]) < centreX(sides[1]);
    const std::vector<Pixel> topFace = face(4, 5, 6, 7);
    // The top is filled first and the sides over it, so where the projected faces overlap the
    // sides win.
    sketch.fillPolygon(topFace, top);
    sketch.fillPolygon(sides[0], firstIsLeft ? left : right);
    sketch.fillPolygon(sides[1], firstIsLeft ? right : left);
    // Only the edges of the faces in view: the hidden ones stay hidden.
    for (const std::vector<Pixel>* outline :
         std::initializer_list<const std::vector<Pixel>*>{&topFace, &sides[0], &sides[1]}) {
        // polyline joins only consecutive points, so the first corner is repeated to close each
        // face.
        std::vector<Pixel> closed = *outline;
        closed.push_back(closed.front());
        sketch.polyline(closed, edges);
    }
}

void arrowHead(Sketch& sketch, Pixel tip, double angleDegrees, double length, Rgb ink)
{
    // The two back corners lie length pixels from the tip, 0.5 radians either side of the reverse
    // direction. For tip {30, 22}, angle 0 and length 6 they round to (25, 25) and (25, 19). y
    // grows downwards, so drawScaleTool's -45 points up and to the right.
    const double angle = angleDegrees * kPi / 180.0;
    std::vector<Pixel> head{tip};
    for (double side : {-0.5, 0.5}) {
        const double a = angle + kPi + side;
        head.push_back({static_cast<int>(std::lround(tip.x + length * std::cos(a))),
                        static_cast<int>(std::lround(tip.y + length * std::sin(a)))});
    }
    sketch.fillPolygon(head, ink);
    // Closing the outline back to head[0] draws all three edges over the fill.
    sketch.polyline({head[0], head[1], head[2], head[0]}, ink);
}

// ---- the IDE's background and start-up pictures -------------------------------

void drawBackground(Sketch& sketch, const Workshop& shop)
{
    const int width = sketch.image().width();
    const int height = sketch.image().height();
    // A pale sky fading to the horizon.
    for (int y = 0; y < height; ++y) {
        // Integer arithmetic, so shade runs from 226 at the top to 243 on the last row of a
        // 334-row picture (18 * 333 / 334 = 17). Green and blue add 4 and 12, which keeps the blue
        // at or below 255.
        const int shade = 226 + 18 * y / height;
        sketch.fillRect(0, y, width, 1,
                        {static_cast<std::uint8_t>(shade), static_cast<std::uint8_t>(shade + 4),
                         static_cast<std::uint8_t>(std::min(shade + 12, 255))});
    }
    // One view serves the floor and every model in the scene, so all of them share a single
    // projection.
    const View view{width / 2, height / 2, width, true, 1, 1.0};
    std::unique_ptr<obj3d> floor = shop.open(gridShape(600, 16));
    // The grid is built flat in z = 0 and gets the same -90 turn about x as each scene model
    // below, so the floor and the models share their tilt.
    floor->rotate(axis3d::x, -90);
    floor->move(axis3d::y, -220);
    floor->move(axis3d::z, -180);
    sketch.drawObject(*floor, view, {196, 204, 220});

    struct Placed {
        Shape shape;
        point3d at;
        double turn;
        Rgb ink;
    };
    const Rgb slate{138, 152, 186};
    const Rgb sea{120, 170, 172};
    const Rgb rose{190, 150, 160};
    // Each entry gives a model, its place, its turn in degrees about its own height axis, and its
    // ink. Places are cast to std::int16_t for moveXYZ, so they must stay within that range.
    const std::vector<Placed> scene = {
        {cubeShape(80), {-300, -140, -60}, 25, slate},          {pyramidShape(95), {-110, -125, -280}, 10, rose},
        {cylinderShape(55, 75, 12), {60, -145, -140}, 0, rose}, {globeShape(100, 12, 5), {250, -120, -50}, 0, sea},
        {octahedronShape(80), {380, -140, -330}, 30, slate},
    };
    for (const Placed& placed : scene) {
        std::unique_ptr<obj3d> object = shop.open(placed.shape);
        // The turn comes before the -90 x turn, so it spins the model about its own upright axis
        // rather than about the screen's.
        object->rotate(axis3d::z, placed.turn);
        object->rotate(axis3d::x, -90);
        object->moveXYZ(static_cast<std::int16_t>(placed.at.x), static_cast<std::int16_t>(placed.at.y),
                        static_cast<std::int16_t>(placed.at.z));
        sketch.drawObject(*object, view, placed.ink);
    }
}

void drawWelcome(Sketch& sketch, const Workshop& shop)
{
    const int width = sketch.image().width();
    const int height = sketch.image().height();
    // The same navy as the entry's background, then two frames: silver at the edge and cyan three
    // pixels in.
    sketch.fillRect(0, 0, width, height, kNavy);
    sketch.frameRect(0, 0, width, height, kSilver);
    sketch.frameRect(3, 3, width - 6, height - 6, kCyan);

    std::unique_ptr<obj3d> globe = shop.open(globeShape(240, 12, 5));
    globe->rotate(axis3d::x, 20);
    const View view{width / 2, 64, 150};
    sketch.drawObject(*globe, view, kCyan);
    // A half-height of 0 puts both rings of the cylinder in one plane, so it draws as a flat
    // 32-sided ring. It shares the globe's 20-degree x tilt and leans a further -12 about y.
    std::unique_ptr<obj3d> ring = shop.open(cylinderShape(370, 0, 32));
    ring->rotate(axis3d::x, 20);
    ring->rotate(axis3d::y, -12);
    sketch.drawObject(*ring, view, kYellow);

    const double cell = 6.0;
    // Centres the word across the picture. The division is done before the cast to int.
    const int textLeft = static_cast<int>((width - Sketch::textWidth("Ormi", cell)) / 2);
    // The black copy is drawn two pixels right and down, before the yellow one, so it shows as a
    // shadow.
    sketch.text("Ormi", {textLeft + 2, 122}, cell, kBlack, 3);
    sketch.text("Ormi", {textLeft, 120}, cell, kYellow, 3);
}

// ---- icons ----------------------------------------------------------------------

void drawIdeIcon(Sketch& sketch, const Workshop& shop)
{
    std::unique_ptr<obj3d> cube = turnedCube(shop, 320);
    // These are the same cube and colours as the public drawIdeIcon. That function's view {size /
    // 2, size / 2, size} equals {16, 16, 32} at size 32, so the catalogue's ORKICO matches
    // drawIdeIcon(…, 32, …).
    shadedCube(sketch, *cube, {16, 16, 32}, kCyan, kBlue, kNavy, kBlack);
}

void drawFileIcon(Sketch& sketch, const Workshop& shop)
{
    // A page with its top right corner cut from (20, 1) to (26, 7). The polyline on the
    // next-but-one line draws the fold inside that cut.
    const std::vector<Pixel> page{{5, 1}, {20, 1}, {26, 7}, {26, 30}, {5, 30}};
    sketch.fillPolygon(page, kWhite);
    sketch.polyline({{5, 1}, {20, 1}, {26, 7}, {26, 30}, {5, 30}, {5, 1}}, kBlack);
    sketch.polyline({{20, 1}, {20, 7}, {26, 7}}, kBlack);
    // Draws two ruled lines, at y 24 and 27. The next step would be 30, which is past the limit.
    for (int y = 24; y <= 27; y += 3) sketch.line({8, y}, {23, y}, kGrey);
    std::unique_ptr<obj3d> cube = turnedCube(shop, 190, 15);
    sketch.drawObject(*cube, {15, 12, 32}, kBlue);
}

void drawAnimationIcon(Sketch& sketch, const Workshop& shop)
{
    // One cube is drawn twice: first as a silver wireframe, then shaded at a view whose first
    // value is 7 larger. The shaded copy covers the silver one where they overlap, and the grey
    // strokes between them are drawn before it.
    std::unique_ptr<obj3d> cube = turnedCube(shop, 260);
    sketch.drawObject(*cube, {13, 16, 32}, kSilver);
    for (int y : {9, 15, 21}) sketch.thickLine({1, y}, {8, y}, kGrey, 1);
    shadedCube(sketch, *cube, {20, 16, 32}, kYellow, kRed, kMaroon, kBlack);
}

void drawDemoIcon(Sketch& sketch, const Workshop& shop)
{
    // A 35-degree turn, sharper than the default 8, for the box behind the pyramid.
    std::unique_ptr<obj3d> box = turnedCube(shop, 190, 35);
    shadedCube(sketch, *box, {22, 15, 32}, kCyan, kTeal, kNavy, kBlack);
    std::unique_ptr<obj3d> pyramid = shop.open(pyramidShape(150));
    pyramid->rotate(axis3d::z, 15);
    // Stretching z by 2.2 makes the pyramid taller than it is wide before it is projected.
    pyramid->scale(axis3d::z, 2.2);
    const std::vector<Pixel> p = sketch.drawObject(*pyramid, {11, 15, 32}, kBlack);
    // Base corners 1-4, apex 5: fill the two faces towards the viewer.
    sketch.fillPolygon({p[1], p[2], p[4]}, kMaroon);
    sketch.fillPolygon({p[2], p[3], p[4]}, kRed);
    // Outlines both filled faces. The extra line from p[2] to the apex marks the edge they share.
    sketch.polyline({p[1], p[2], p[3], p[4], p[1]}, kBlack);
    sketch.line(p[2], p[4], kBlack);
}

void drawCursor(Sketch& sketch, const Workshop&)
{
    // The arrow's tip is the hot spot itself. writeAllPictures writes the same constant to
    // ORCUR.hotspot, so the picture and the file stay in step.
    const int x = kCursorHotSpot.x;
    const int y = kCursorHotSpot.y;
    const std::vector<Pixel> arrow{{x, y},           {x, y + 18},     {x + 4, y + 14}, {x + 8, y + 21},
                                   {x + 11, y + 20}, {x + 7, y + 13}, {x + 13, y + 13}};
    sketch.fillPolygon(arrow, kWhite);
    std::vector<Pixel> outline = arrow;
    outline.push_back(arrow.front());
    sketch.polyline(outline, kBlack);
}

// ---- the About box's button ------------------------------------------------------

enum class ButtonState { Normal, Pressed, Focused };

void drawAboutButton(Sketch& sketch, const Workshop& shop, ButtonState state)
{
    const int width = sketch.image().width();
    const int height = sketch.image().height();
    sketch.fillRect(0, 0, width, height, kSilver);
    // Pressed gives the sunken bevel. shift then moves the cube's view and the text one pixel
    // right and down, so the face appears to sink.
    sketch.bevel(0, 0, width, height, state == ButtonState::Pressed);
    const int shift = state == ButtonState::Pressed ? 1 : 0;
    std::unique_ptr<obj3d> cube = turnedCube(shop, 250);
    shadedCube(sketch, *cube, {width / 2 + shift, 27 + shift, 60}, kCyan, kBlue, kNavy, kBlack);
    const double cell = 2.4;
    const int left = static_cast<int>((width - Sketch::textWidth("Ormi", cell)) / 2) + shift;
    sketch.text("Ormi", {left, 54 + shift}, cell, kNavy, 2);
    // Only the focused state gets the dotted frame, four pixels inside the edge.
    if (state == ButtonState::Focused) sketch.dottedFrame(4, 4, width - 8, height - 8, kBlack);
}

// ---- toolbar buttons, 20 x 20 on button grey -------------------------------------

void drawHelp(Sketch& sketch, const Workshop&) { sketch.text("?", {5, 3}, 2.2, kNavy, 2); }

void drawOpen(Sketch& sketch, const Workshop&)
{
    const std::vector<Pixel> back{{2, 5}, {7, 5}, {9, 7}, {15, 7}, {15, 16}, {2, 16}};
    // The back of the folder. Its outline stops at (15, 10), where the flap drawn next covers the
    // rest.
    sketch.fillPolygon(back, kOlive);
    sketch.polyline({{2, 16}, {2, 5}, {7, 5}, {9, 7}, {15, 7}, {15, 10}}, kBlack);
    const std::vector<Pixel> flap{{5, 10}, {18, 10}, {15, 16}, {2, 16}};
    sketch.fillPolygon(flap, kYellow);
    sketch.polyline({{5, 10}, {18, 10}, {15, 16}, {2, 16}, {5, 10}}, kBlack);
}

void drawSave(Sketch& sketch, const Workshop&)
{
    // Layers from the back: the navy body, the silver shutter with a navy slot, then the white
    // label. The black frame comes last so it lies over every fill.
    sketch.fillRect(3, 3, 14, 14, kNavy);
    sketch.fillRect(6, 3, 8, 5, kSilver);
    sketch.fillRect(11, 4, 2, 3, kNavy);
    sketch.fillRect(5, 10, 10, 7, kWhite);
    sketch.line({6, 12}, {13, 12}, kGrey);
    sketch.line({6, 14}, {13, 14}, kGrey);
    sketch.frameRect(3, 3, 14, 14, kBlack);
}

void drawCut(Sketch& sketch, const Workshop&)
{
    // Two blades crossing at the pivot, handles as rings below.
    sketch.polyline({{6, 1}, {12, 12}}, kDarkGrey, 2);
    sketch.polyline({{13, 1}, {7, 12}}, kBlack, 2);
    sketch.circle({6, 15}, 3, kBlack, 2);
    sketch.circle({13, 15}, 3, kBlack, 2);
    // A single silver pixel where the two blade lines cross (about x 9.5, y 7.4), so the crossing
    // stands out.
    sketch.image().setPixel(9, 7, kSilver);
}

void drawPage(Sketch& sketch, int left, int top, int width, int height)
{
    sketch.fillRect(left, top, width, height, kWhite);
    sketch.frameRect(left, top, width, height, kBlack);
    // Rules every second row from three rows below the top. For top 2 and height 12 that gives
    // rows 5, 7, 9 and 11, stopping before 12.
    for (int y = top + 3; y < top + height - 2; y += 2) sketch.line({left + 2, y}, {left + width - 3, y}, kGrey);
}

void drawCopy(Sketch& sketch, const Workshop&)
{
    drawPage(sketch, 2, 2, 10, 12);
    // The second page is drawn later and overlaps the first, so it lies in front.
    drawPage(sketch, 8, 6, 10, 12);
}

void drawPaste(Sketch& sketch, const Workshop&)
{
    sketch.fillRect(3, 4, 12, 14, kOlive);
    sketch.frameRect(3, 4, 12, 14, kBlack);
    // The clip straddles the board's top edge. The page drawn after it covers the board's lower
    // right part.
    sketch.fillRect(6, 2, 6, 4, kSilver);
    sketch.frameRect(6, 2, 6, 4, kBlack);
    drawPage(sketch, 9, 8, 9, 11);
}

void drawAnimate(Sketch& sketch, const Workshop& shop)
{
    std::unique_ptr<obj3d> cube = turnedCube(shop, 260);
    // Three red motion strokes to the left of the cube, drawn first.
    for (int y : {7, 10, 13}) sketch.line({1, y}, {5, y}, kRed);
    shadedCube(sketch, *cube, {12, 11, 20}, kCyan, kBlue, kNavy, kBlack);
}

// ---- tool palette, 32 x 32 on button grey ----------------------------------------

void drawPaintTool(Sketch& sketch, const Workshop& shop)
{
    std::unique_ptr<obj3d> cube = turnedCube(shop, 260);
    shadedCube(sketch, *cube, {12, 18, 32}, kYellow, kRed, kMaroon, kBlack);
    // A brush coming in from the top right: handle, ferrule, wet tip.
    sketch.thickLine({29, 2}, {22, 10}, kMaroon, 2);
    sketch.thickLine({21, 11}, {19, 13}, kSilver, 3);
    sketch.fillPolygon({{17, 13}, {20, 15}, {16, 19}, {15, 17}}, kRed);
    sketch.polyline({{17, 13}, {20, 15}, {16, 19}, {15, 17}, {17, 13}}, kBlack);
}

void drawScaleTool(Sketch& sketch, const Workshop& shop)
{
    std::unique_ptr<obj3d> small = turnedCube(shop, 120);
    shadedCube(sketch, *small, {7, 24, 32}, kCyan, kBlue, kNavy, kBlack);
    std::unique_ptr<obj3d> large = turnedCube(shop, 240);
    shadedCube(sketch, *large, {20, 12, 32}, kCyan, kBlue, kNavy, kBlack);
    sketch.line({11, 22}, {15, 18}, kRed);
    // The tip sits one pixel beyond the line's end at (15, 18), continuing its up-right direction.
    arrowHead(sketch, {16, 17}, -45, 4, kRed);
}

void drawRotateTool(Sketch& sketch, const Workshop& shop)
{
    std::unique_ptr<obj3d> cube = turnedCube(shop, 210);
    shadedCube(sketch, *cube, {16, 15, 32}, kCyan, kBlue, kNavy, kBlack);
    std::vector<Pixel> arc;
    // Sweeps 200 to 500 degrees in steps of 10, which is 31 points and 300 degrees of an ellipse
    // 13 wide and 6 high about (16, 16). The last point, at 140 degrees, rounds to (6, 20).
    for (int degrees = 200; degrees <= 500; degrees += 10) {
        const double angle = degrees * kPi / 180.0;
        arc.push_back({static_cast<int>(std::lround(16 + 13 * std::cos(angle))),
                       static_cast<int>(std::lround(16 + 6 * std::sin(angle)))});
    }
    sketch.polyline(arc, kRed, 1);
    // The arrow head sits at the arc's end, pointing in the direction 210 degrees.
    arrowHead(sketch, arc.back(), 180 + 30, 5, kRed);
}

void drawMoveTool(Sketch& sketch, const Workshop& shop)
{
    std::unique_ptr<obj3d> cube = turnedCube(shop, 230);
    shadedCube(sketch, *cube, {10, 13, 32}, kCyan, kBlue, kNavy, kBlack);
    sketch.thickLine({14, 22}, {27, 22}, kRed, 2);
    // The shaft ends at x 27. The head, 6 pixels long from its tip at 30, overlaps the shaft's
    // end.
    arrowHead(sketch, {30, 22}, 0, 6, kRed);
}

// ---- the catalogue ---------------------------------------------------------------

enum class Backdrop { Opaque, Transparent };

// name becomes the file name NAME.png. background fills the whole sketch before draw runs.
// backdrop decides whether that fill colour is written as transparent.
struct Entry {
    const char* name;
    int width;
    int height;
    Backdrop backdrop;
    Rgb background;
    std::function<void(Sketch&, const Workshop&)> draw;
};

// Transparent entries use kTransparent as their background, so the key colour fills only those
// pictures, and only where nothing has been drawn.
const Rgb kButtonFace{192, 192, 192};

std::vector<Entry> catalogue()
{
    // Binds a ButtonState into a drawing function of the common signature, one per About-button
    // picture.
    auto button = [](ButtonState state) {
        return [state](Sketch& sketch, const Workshop& shop) { drawAboutButton(sketch, shop, state); };
    };
    // Pictures are returned, and written, in this order.
    return {
        {"DUDADUV1", 513, 334, Backdrop::Opaque, kWhite, drawBackground},
        {"WELCOME", 220, 170, Backdrop::Opaque, kNavy, drawWelcome},
        {"ORKICO", 32, 32, Backdrop::Transparent, kTransparent, drawIdeIcon},
        {"FILEICON", 32, 32, Backdrop::Transparent, kTransparent, drawFileIcon},
        {"ANIMICO", 32, 32, Backdrop::Transparent, kTransparent, drawAnimationIcon},
        {"1111", 67, 77, Backdrop::Opaque, kButtonFace, button(ButtonState::Normal)},
        {"3111", 67, 77, Backdrop::Opaque, kButtonFace, button(ButtonState::Pressed)},
        {"5111", 67, 77, Backdrop::Opaque, kButtonFace, button(ButtonState::Focused)},
        {"501", 20, 20, Backdrop::Opaque, kButtonFace, drawHelp},
        {"502", 20, 20, Backdrop::Opaque, kButtonFace, drawOpen},
        {"503", 20, 20, Backdrop::Opaque, kButtonFace, drawSave},
        {"504", 20, 20, Backdrop::Opaque, kButtonFace, drawCut},
        {"505", 20, 20, Backdrop::Opaque, kButtonFace, drawCopy},
        {"506", 20, 20, Backdrop::Opaque, kButtonFace, drawPaste},
        {"510", 20, 20, Backdrop::Opaque, kButtonFace, drawAnimate},
        {"TB_TOOL1", 32, 32, Backdrop::Opaque, kButtonFace, drawPaintTool},
        {"TB_TOOL2", 32, 32, Backdrop::Opaque, kButtonFace, drawScaleTool},
        {"TB_TOOL3", 32, 32, Backdrop::Opaque, kButtonFace, drawRotateTool},
        {"TB_TOOL4", 32, 32, Backdrop::Opaque, kButtonFace, drawMoveTool},
        {"ORICO", 32, 32, Backdrop::Transparent, kTransparent, drawDemoIcon},
        {"ORCUR", 32, 32, Backdrop::Transparent, kTransparent, drawCursor},
    };
}

}  // namespace

std::vector<Picture> drawAllPictures(const std::string& modelFolder, std::string& error)
{
    // A single workshop serves every entry, so all models are written to and read from
    // modelFolder.
    const Workshop shop(modelFolder);
    std::vector<Picture> pictures;
    try {
        for (const Entry& entry : catalogue()) {
            // A fresh sketch for each entry, of the entry's size and already filled with its
            // background.
            Sketch sketch(entry.width, entry.height, entry.background);
            entry.draw(sketch, shop);
            std::optional<Rgb> key;
            // Only transparent entries carry a key. Opaque ones are written without alpha.
            if (entry.backdrop == Backdrop::Transparent) key = kTransparent;
            pictures.push_back({entry.name, sketch.image(), key});
        }
    } catch (const ModelFailure& failure) {
        error = failure.what();
        // The first model failure discards every picture drawn so far. The empty result, with
        // error set, is what callers test.
        return {};
    }
    return pictures;
}

std::optional<Picture> drawIdeIcon(const std::string& modelFolder, int size, std::string& error)
{
    const Workshop shop(modelFolder);
    // Only the size changes. The view scales with it, so size 16 puts the centre at 8 and the
    // scale at 16.
    Sketch sketch(size, size, kTransparent);
    try {
        std::unique_ptr<obj3d> cube = turnedCube(shop, 320);
        const View view{size / 2, size / 2, size};
        shadedCube(sketch, *cube, view, kCyan, kBlue, kNavy, kBlack);
    } catch (const ModelFailure& failure) {
        error = failure.what();
        return std::nullopt;
    }
    return Picture{"ORKICO", sketch.image(), kTransparent};
}

bool writePicture(const std::string& path, const Picture& picture, std::string& error)
{
    // A thin forwarder. The optional key decides whether the file carries transparency.
    return raster::replacePng(path, picture.image, error, picture.transparentKey);
}

bool writeAllPictures(const std::string& folder, std::string& error)
{
    std::error_code code;
    const std::string modelFolder = folder + "/models";
    // An existing folder does not count as an error. Only a failure to create it stops the run.
    std::filesystem::create_directories(modelFolder, code);
    if (code) {
        error = "cannot create " + modelFolder + ": " + code.message();
        return false;
    }
    const std::vector<Picture> pictures = drawAllPictures(modelFolder, error);
    // The catalogue is never empty, so an empty result means drawAllPictures failed and has
    // already set error.
    if (pictures.empty()) return false;
    for (const Picture& picture : pictures) {
        // Each file is named after its picture. The first write that fails stops the loop and
        // leaves error from replacePng.
        if (!raster::replacePng(folder + "/" + picture.name + ".png", picture.image, error, picture.transparentKey))
            return false;
    }
    const std::string hotSpotFile = folder + "/ORCUR.hotspot";
    std::FILE* file = std::fopen(hotSpotFile.c_str(), "w");
    if (file == nullptr) {
        error = "cannot create " + hotSpotFile;
        return false;
    }
    // The file holds "1 1\n" for the hot spot {1, 1}. The file is closed even when the write
    // failed, and both results are checked.
    const bool written = std::fprintf(file, "%d %d\n", kCursorHotSpot.x, kCursorHotSpot.y) > 0;
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write " + hotSpotFile;
        return false;
    }
    return true;
}

}  // namespace orvex::pictures
