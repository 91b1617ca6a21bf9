// The DOS demo's run: the choreography as a table of loops, each loop body a
// list of paint, rotate and move operations.
#include "orvdemo.h"

#include "orvex/dos/dos_canvas.h"
#include "orvex/project3.h"
#include "platform/screen/graphics_screen.h"

#include <initializer_list>
#include <vector>

namespace orvex::demos {
namespace {

// Each Operation does one of these: paint the object in the current colour, turn it about an axis,
// or slide it along one.
enum class Action { Paint, Rotate, Move };

struct Operation {
    Action action;
    axis3d axis = axis3d::x;
    double amount = 0.0;  // degrees for Rotate, world units for Move
};

// One row of the choreography: the body runs in order, iterations times; a loop without newColour
// paints in whatever colour the previous loop left set.
struct Loop {
    int iterations;
    bool newColour;  // a random colour at the start of every iteration
    std::vector<Operation> body;
};

// A paint needs only its action, so axis and amount keep their defaults.
constexpr Operation P{Action::Paint};
constexpr Operation rotateBy(axis3d axis, double degrees) { return {Action::Rotate, axis, degrees}; }
constexpr Operation moveBy(axis3d axis, double units) { return {Action::Move, axis, units}; }

const std::vector<Loop>& choreography()
{
    using enum axis3d;
    // Played top to bottom; the last row slides the object 450 × -1 = -450 units along x while it
    // turns, and the one-iteration row turns it half round about z in the colour the row before
    // left.
    static const std::vector<Loop> kLoops = {
        {15, true, {P, rotateBy(z, 12)}},
        {60, true, {P, rotateBy(x, 6), P}},
        {1, false, {P, rotateBy(z, 180)}},
        {60, true, {P, rotateBy(y, 6), P}},
        {120, true, {P, rotateBy(x, 6), P, P, rotateBy(y, 6), P}},
        {120, true, {P, rotateBy(x, 3), P, P, rotateBy(y, 3), P, P, rotateBy(z, 6), P}},
        {30, true, {P, rotateBy(z, 6), P}},
        {120, true, {P, rotateBy(x, 3), P, P, rotateBy(y, 6), P, P, rotateBy(z, 3), P}},
        {450, true, {P, moveBy(x, -1), rotateBy(x, 3), P}},
    };
    return kLoops;
}

void perform(const Operation& operation, obj3d& object, DemoScreen& screen)
{
    switch (operation.action) {
    case Action::Paint:
        screen.paint(object);
        break;
    case Action::Rotate:
        object.rotate(operation.axis, operation.amount);
        break;
    case Action::Move:
        object.move(operation.axis, operation.amount);
        break;
    }
}

// The error procedure every DOS program of the toolkit carries: text mode,
// an empty line, the message with its number, a key, and the end.
int error(DemoScreen& screen, std::ostream& out, int kind, unsigned number)
{
    // Text mode comes first so that the message can be read; the key wait then holds it on screen
    // before the graphics are closed.
    screen.restoreCrtMode();
    out << '\n' << (kind == 1 ? "I/O error #" : "General error #");
    // A number of 0 leaves just "I/O error #" or "General error #" on the line.
    if (number != 0) {
        out << number;
    }
    out << std::endl;
    screen.readKey();
    screen.closeGraph();
    return kExitDemoError;
}

}  // namespace

int ColourGenerator::next(int maxColor)
{
    // xorshift32: a full-period generator over the non-zero 32-bit states.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    if (maxColor < 1) {
        return 1;
    }
    // The 32-bit state times maxColor, shifted down 32 bits, falls in 0..maxColor-1 without a
    // modulo; e.g. maxColor 15 and a state of 2^31 after the shifts give 7, so colour 8.
    return 1 + static_cast<int>((std::uint64_t{m_state} * static_cast<std::uint64_t>(maxColor)) >> 32);
}

int choreographyPaintCount()
{
    int paints = 0;
    for (const Loop& loop : choreography()) {
        for (const Operation& operation : loop.body) {
            // A paint counts once per iteration of its loop: the first row adds 15, the second 2 ×
            // 60 = 120, and the whole table 3136.
            paints += operation.action == Action::Paint ? loop.iterations : 0;
        }
    }
    return paints;
}

int runOrvdemo(DemoScreen& screen, std::ostream& out, const std::string& objectFile)
{
    screen.outTextXY(kBannerX, kBannerY, kBanner);
    resetPerspective();
    const point3d zeroPoint{0.0, 0.0, 0.0};
    const int maxColor = screen.maxColor();
    obj3d object(objectFile, zeroPoint, static_cast<std::int16_t>(maxColor));
    const dos::IoResult ee = object.load();
    // A failed load ends the run as an I/O error with the load's code, before the choreography
    // starts.
    if (ee != dos::kIoOk) {
        return error(screen, out, 1, static_cast<std::uint16_t>(ee));
    }
    object.goto3DPos(0, 0, 0);
    resetPerspective();

    ColourGenerator colours;
    for (const Loop& loop : choreography()) {
        for (int i = 0; i < loop.iterations; ++i) {
            // The colour changes once per iteration, before its body, so every paint of one
            // iteration shares it.
            if (loop.newColour) {
                screen.setColor(colours.next(maxColor));
            }
            for (const Operation& operation : loop.body) {
                perform(operation, object, screen);
            }
        }
    }
    screen.readKey();
    screen.closeGraph();
    return kExitDemoDone;
}

int ProcessDemoScreen::maxColor() { return screen::processScreen().getMaxColor(); }

void ProcessDemoScreen::setColor(int colour) { screen::processScreen().setColor(colour); }

void ProcessDemoScreen::outTextXY(int x, int y, std::string_view text)
{
    screen::processScreen().outTextXY(x, y, text);
}

void ProcessDemoScreen::paint(baseObject& object) { dos::paint(object); }

void ProcessDemoScreen::restoreCrtMode() { screen::processScreen().restoreCrtMode(); }

void ProcessDemoScreen::readKey() { screen::processScreen().readKey(); }

void ProcessDemoScreen::closeGraph() { screen::processScreen().closeGraph(); }

}  // namespace orvex::demos
