// Loads the input as a simple and as a complex object file; whatever loads
// must store, load back equal, and survive moving and painting.
#include "fuzz_support.h"

#include "tests/support/recording_canvas.h"
#include "orvex/rt_obj.h"

#include <string>

namespace {

using namespace orvex;
using orvex::fuzz::require;

// Every check loads and stores this one file in the scratch folder.
constexpr const char* kFileName = "in.obj";

// Only points and lines are compared. Position and transforms are not.
bool sameGeometry(const obj3d& a, const obj3d& b) { return a.points() == b.points() && a.lines() == b.lines(); }

/// Every line of the object reaches the canvas once per paint.
void paintCounted(baseObject& object, RecordingCanvas& canvas, std::size_t lines)
{
    // The canvas is cleared first, so the count covers only this paint.
    canvas.clear();
    object.paint(canvas);
    require(canvas.lines().size() == lines, "a paint drew another number of lines than the object holds");
}

/// A store that fails must leave the file as it was.
void storeOrKeep(baseObject& object)
{
    std::string before;
    require(fuzz::readScratchFile(kFileName, before), "the object file vanished");
    // The file is read before the store, so a failed store can be compared against it. A
    // successful store ends the check.
    if (object.store() == dos::kIoOk) return;
    std::string after;
    require(fuzz::readScratchFile(kFileName, after) && after == before, "a failed store changed the file");
}

void checkSimple()
{
    obj3d object(kFileName, point3d{}, 9);
    if (object.load() != dos::kIoOk) {
        require(object.points().empty() && object.lines().empty(), "a failed load left geometry behind");
        return;
    }
    require(object.store() == dos::kIoOk, "a loaded simple object could not be stored");
    obj3d again(kFileName, point3d{}, 9);
    require(again.load() == dos::kIoOk, "a stored simple object did not load");
    require(sameGeometry(object, again), "a stored simple object loaded back different");

    // The two canvases differ only in the third Viewport field: one is built oblique, the other
    // with perspective.
    RecordingCanvas oblique(Viewport{639, 479, false, 15});
    RecordingCanvas perspective(Viewport{639, 479, true, 15});
    const std::size_t lines = object.lines().size();
    paintCounted(object, oblique, lines);
    // Large moves, a negative scale and a far position must still draw every line of the object,
    // each exactly once.
    object.move(axis3d::x, 125.5);
    object.rotate(axis3d::y, 33);
    object.scale(axis3d::z, -2.5);
    object.goto3DPos(-40, 7, 1e6);
    paintCounted(object, oblique, lines);
    paintCounted(object, perspective, lines);
    // Extreme scale factors and 16-bit edge coordinates push the projection toward overflow. The
    // line count must still hold.
    object.scaleXYZ(1e30, 1e-30, 3);
    object.moveXYZ(32767, -32768, 1);
    paintCounted(object, perspective, lines);
    // Stores the frozen object. A store that fails here must leave the file as it was loaded.
    object.freeze();
    storeOrKeep(object);
    object.resetCTM();
    object.hide(oblique);
    object.show(oblique);
}

void checkComplex()
{
    complexObj object(kFileName, 4);
    if (object.load() != dos::kIoOk) {
        // A failed load must leave the object empty: childCount falls back to zero.
        require(object.childCount() == 0, "a failed load left children behind");
        return;
    }
    require(object.store() == dos::kIoOk, "a loaded complex object could not be stored");
    complexObj again(kFileName, 4);
    require(again.load() == dos::kIoOk, "a stored complex object did not load");
    require(again.childCount() == object.childCount(), "a stored complex object lost children");
    std::size_t lines = 0;
    // Children are numbered from 1 through childCount. Each one's lines add to the total a paint
    // must draw.
    for (int child = 1; child <= object.childCount(); ++child) {
        require(sameGeometry(object.child(child), again.child(child)), "a stored child loaded back different");
        lines += object.child(child).lines().size();
    }

    RecordingCanvas oblique(Viewport{319, 199, false, 3});
    RecordingCanvas perspective(Viewport{319, 199, true, 3});
    paintCounted(object, oblique, lines);
    // One child past the last must be refused, the others move on their own.
    for (int child = 0; child <= object.childCount() + 1; ++child) {
        const bool inRange = child >= 1 && child <= object.childCount();
        require(object.moveChild(child, axis3d::z, -75) == inRange, "a child number was taken wrongly");
        require(object.rotateChild(child, axis3d::x, 270) == inRange, "a child number was taken wrongly");
        require(object.scaleChild(child, axis3d::y, 0.5) == inRange, "a child number was taken wrongly");
    }
    object.rotate(axis3d::z, -45);
    object.move(axis3d::y, 1e9);
    paintCounted(object, perspective, lines);
    object.goto3DPos(0, 0, 0);
    paintCounted(object, oblique, lines);
    storeOrKeep(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchFolder();
    fuzz::writeScratchFile(kFileName, data, size);
    checkSimple();
    // The input is written again because checkSimple may have stored over the file.
    fuzz::writeScratchFile(kFileName, data, size);
    checkComplex();
    return 0;
}
