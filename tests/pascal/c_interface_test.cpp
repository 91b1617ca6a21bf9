// The C interface Pascal programs bind to: status codes instead of crashes
// for missing objects, text and records crossing as plain data, the start-up
// ending through the installed stop handler, and painting reaching the screen.
#include "support/indexed_png.h"
#include "object_bytes.h"
#include "orvex_pascal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using orvex::test::kOneLine;
using orvex::test::TempDir;

// Two children of one line each, the second placed 100 further along y.
std::vector<unsigned char> twoChildren()
{
    // The complex file is a six-byte block followed by two child records, each a copy of kOneLine,
    // and the second copy is changed only at the four bytes patched below.
    std::vector<unsigned char> bytes = {0x82, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), kOneLine.begin(), kOneLine.end());
    // Copying into a new vector keeps the shared kOneLine constant unpatched for the other tests.
    std::vector<unsigned char> second = kOneLine;
    second[6 + 6] = 0x87;  // first point's y = 100
    second[6 + 11] = 0x48;
    second[24 + 6] = 0x87;  // second point's y = 100
    second[24 + 11] = 0x48;
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

// EXPECT_EQ is used instead of ASSERT_EQ because gtest's ASSERT macros only work in functions
// returning void. On failure the test goes on with whatever handle the call left, which starts as
// null.
OrvObject* openSimple(const std::string& name)
{
    const OrvPoint3d origin{0, 0, 0};
    OrvObject* object = nullptr;
    // The name crosses as a pointer plus a length, so the call reads exactly name.size()
    // characters.
    EXPECT_EQ(orv_obj3d_open(name.data(), static_cast<int32_t>(name.size()), &origin, 15, &object), ORV_OK);
    return object;
}

OrvObject* openComplex(const std::string& name)
{
    OrvObject* object = nullptr;
    EXPECT_EQ(orv_complex_open(name.data(), static_cast<int32_t>(name.size()), 15, &object), ORV_OK);
    return object;
}

// A handle that is not open is refused before it is followed, whether it is
// null, was destroyed already, or never came from open: a Pascal object used
// after done (or a copy of one) stops with a run-time error, never touches
// freed memory.
TEST(PascalInterface, HandlesThatAreNotOpenAreRefused)
{
    TempDir dir;
    orvex::test::writeBytes(dir.file("line.3d2"), kOneLine);
    // The pointer value is kept after done so that the calls below can be tried on a handle that
    // was freed.
    OrvObject* destroyed = openSimple(dir.file("line.3d2"));
    ASSERT_EQ(orv_object_done(destroyed), ORV_OK);
    OrvPoint3d notAnObject{1, 2, 3};
    const struct {
        const char* name;
        OrvObject* handle;
    } kHandles[] = {
        {"null", nullptr},
        {"destroyed", destroyed},
        {"stray pointer", reinterpret_cast<OrvObject*>(&notAnObject)},
    };
    // io is captured by reference by the load and store lambdas, and its value is never checked
    // here.
    int16_t io = 0;
    const struct {
        const char* name;
        std::function<int32_t(OrvObject*)> call;
    } kCalls[] = {
        {"show", [](OrvObject* o) { return orv_object_show(o); }},
        {"hide", [](OrvObject* o) { return orv_object_hide(o); }},
        {"paint", [](OrvObject* o) { return orv_object_paint(o); }},
        {"project", [](OrvObject* o) { return orv_object_project(o); }},
        {"move", [](OrvObject* o) { return orv_object_move(o, 0, 1.0); }},
        {"moveXYZ", [](OrvObject* o) { return orv_object_move_xyz(o, 1, 2, 3); }},
        {"scale", [](OrvObject* o) { return orv_object_scale(o, 1, 2.0); }},
        {"scaleXYZ", [](OrvObject* o) { return orv_object_scale_xyz(o, 1, 2, 3); }},
        {"rotate", [](OrvObject* o) { return orv_object_rotate(o, 2, 30.0); }},
        {"goto3DPos", [](OrvObject* o) { return orv_object_goto_3d_pos(o, 1, 2, 3); }},
        {"freeze", [](OrvObject* o) { return orv_object_freeze(o); }},
        {"findCenter", [](OrvObject* o) { return orv_object_find_center(o); }},
        {"resetCTM", [](OrvObject* o) { return orv_object_reset_ctm(o); }},
        {"load", [&io](OrvObject* o) { return orv_object_load(o, &io); }},
        {"store", [&io](OrvObject* o) { return orv_object_store(o, &io); }},
        {"moveChild", [](OrvObject* o) { return orv_complex_move_child(o, 1, 0, 1.0); }},
        {"rotateChild", [](OrvObject* o) { return orv_complex_rotate_child(o, 1, 0, 1.0); }},
        {"scaleChild", [](OrvObject* o) { return orv_complex_scale_child(o, 1, 0, 1.0); }},
    };
    // Every handle meets every call, giving 3 × 18 = 54 checks, and each one must return
    // ORV_NO_OBJECT.
    for (const auto& handle : kHandles) {
        for (const auto& c : kCalls) {
            // A failure message is labelled with both names, for example "destroyed paint".
            SCOPED_TRACE(std::string(handle.name) + " " + c.name);
            EXPECT_EQ(c.call(handle.handle), ORV_NO_OBJECT);
        }
    }
    // Destroying twice, or what was never opened, frees nothing.
    EXPECT_EQ(orv_object_done(destroyed), ORV_NO_OBJECT);
    EXPECT_EQ(orv_object_done(reinterpret_cast<OrvObject*>(&notAnObject)), ORV_NO_OBJECT);
    // A null handle is the one case where done reports success, unlike the destroyed and stray
    // handles above.
    EXPECT_EQ(orv_object_done(nullptr), ORV_OK);
    EXPECT_EQ(notAnObject.x, 1.0);
}

TEST(PascalInterface, MissingArgumentsAreRefusedNotFollowed)
{
    TempDir dir;
    orvex::test::writeBytes(dir.file("line.3d2"), kOneLine);
    // The handle is valid, so the load and store cases can fail only because of their null result
    // pointer.
    OrvObject* object = openSimple(dir.file("line.3d2"));
    const struct {
        const char* name;
        std::function<int32_t()> call;
    } kCases[] = {
        {"open without a place for the handle",
         [] {
             const OrvPoint3d origin{};
             return orv_obj3d_open("a", 1, &origin, 1, nullptr);
         }},
        {"open without a position",
         [] {
             OrvObject* opened = nullptr;
             return orv_obj3d_open("a", 1, nullptr, 1, &opened);
         }},
        {"complex open without a place for the handle", [] { return orv_complex_open("a", 1, 1, nullptr); }},
        {"load without a place for the result", [object] { return orv_object_load(object, nullptr); }},
        {"store without a place for the result", [object] { return orv_object_store(object, nullptr); }},
        {"matrix", [] { return orv_set_identity(nullptr); }},
        {"projection without a result",
         [] {
             const OrvPoint3d point{};
             return orv_project_point(&point, nullptr);
         }},
        {"key without a place for it", [] { return orv_crt_read_key(nullptr); }},
    };
    // Each case passes nullptr where the call would read or write, and a missing argument is
    // reported with the same ORV_NO_OBJECT code as a missing object.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), ORV_NO_OBJECT);
    }
    // The lambdas captured the pointer by value, so it is still the open object and must be
    // released here.
    EXPECT_EQ(orv_object_done(object), ORV_OK);
}

TEST(PascalInterface, LoadReportsIoResultsThroughTheStatus)
{
    TempDir dir;
    orvex::test::writeBytes(dir.file("line.3d2"), kOneLine);
    // The short file holds only the first 20 bytes of kOneLine.
    orvex::test::writeBytes(dir.file("short.3d2"), {kOneLine.begin(), kOneLine.begin() + 20});
    std::vector<unsigned char> strayLine = kOneLine;
    strayLine[54 + 5] = 0x40;  // the line's second point: 3.0, of two points
    orvex::test::writeBytes(dir.file("stray.3d2"), strayLine);
    const struct {
        const char* name;
        std::string file;
        int16_t ioResult;
    } kCases[] = {
        {"whole file", dir.file("line.3d2"), 0},
        {"missing file", dir.file("none.3d2"), 2},
        {"file ends inside a point", dir.file("short.3d2"), 100},
        {"line to a point the file does not have", dir.file("stray.3d2"), 13},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        OrvObject* object = openSimple(c.file);
        // io starts at -1, so a load that never writes it fails the comparison even in the case
        // that expects 0.
        int16_t io = -1;
        // The status stays ORV_OK even when reading fails, and the failure shows only in io,
        // compared with the value from the case table.
        EXPECT_EQ(orv_object_load(object, &io), ORV_OK);
        EXPECT_EQ(io, c.ioResult);
        // A failed load leaves an object that may still be painted and moved.
        EXPECT_EQ(orv_object_move(object, 0, 10.0), ORV_OK);
        EXPECT_EQ(orv_object_paint(object), ORV_OK);
        EXPECT_EQ(orv_object_show(object), ORV_OK);
        EXPECT_EQ(orv_object_done(object), ORV_OK);
    }
}

TEST(PascalInterface, StoreWritesWhatLoadReads)
{
    TempDir dir;
    orvex::test::writeBytes(dir.file("line.3d2"), kOneLine);
    OrvObject* object = openSimple(dir.file("line.3d2"));
    int16_t io = -1;
    ASSERT_EQ(orv_object_load(object, &io), ORV_OK);
    ASSERT_EQ(io, 0);
    // Removing the file first means the comparison below can only pass on bytes that store wrote,
    // not on the file left from before.
    std::filesystem::remove(dir.file("line.3d2"));
    ASSERT_EQ(orv_object_store(object, &io), ORV_OK);
    EXPECT_EQ(io, 0);
    // Store must reproduce the loaded file byte for byte, at the name given to open.
    EXPECT_EQ(orvex::test::readBytes(dir.file("line.3d2")), kOneLine);
    orv_object_done(object);
}

TEST(PascalInterface, ChildOperationsNeedAComplexObjectAndAChild)
{
    TempDir dir;
    orvex::test::writeBytes(dir.file("pair.3ds"), twoChildren());
    orvex::test::writeBytes(dir.file("line.3d2"), kOneLine);
    OrvObject* complex = openComplex(dir.file("pair.3ds"));
    OrvObject* simple = openSimple(dir.file("line.3d2"));
    int16_t io = -1;
    ASSERT_EQ(orv_object_load(complex, &io), ORV_OK);
    ASSERT_EQ(io, 0);
    ASSERT_EQ(orv_object_load(simple, &io), ORV_OK);
    ASSERT_EQ(io, 0);
    const struct {
        const char* name;
        OrvObject* object;
        int16_t child;
        int32_t status;
    } kCases[] = {
        // clang-format off
        {"first child",                     complex,  1, ORV_OK},
        {"last child",                      complex,  2, ORV_OK},
        {"child 0",                         complex,  0, ORV_NO_CHILD},
        {"one past the last child",         complex,  3, ORV_NO_CHILD},
        {"negative child",                  complex, -1, ORV_NO_CHILD},
        {"a simple object has no children", simple,   1, ORV_NO_CHILD},
        // clang-format on
    };
    // All three child operations must give the same status for each case.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orv_complex_move_child(c.object, c.child, 1, 5.0), c.status);
        EXPECT_EQ(orv_complex_rotate_child(c.object, c.child, 2, 90.0), c.status);
        EXPECT_EQ(orv_complex_scale_child(c.object, c.child, 0, 2.0), c.status);
    }
    orv_object_done(complex);
    orv_object_done(simple);
}

std::string defaultExtension(const std::string& name, const std::string& ext, int32_t capacity = 256)
{
    // The buffer is filled with '?' so that any byte the call does not write stands out. If length
    // stays -1, the cast gives the largest size_t and substr returns the whole '?' buffer, which
    // fails the comparison visibly.
    std::string result(static_cast<std::size_t>(capacity), '?');
    int32_t length = -1;
    EXPECT_EQ(orv_default_extension(name.data(), static_cast<int32_t>(name.size()), ext.data(),
                                    static_cast<int32_t>(ext.size()), result.data(), capacity, &length),
              ORV_OK);
    return result.substr(0, static_cast<std::size_t>(length));
}

TEST(PascalInterface, TextCrossesAsCharactersAndLength)
{
    // A name without an extension gets '.' and the extension, while an existing extension is kept
    // as written, case included.
    EXPECT_EQ(defaultExtension("pyr", "3d2"), "pyr.3d2");
    EXPECT_EQ(defaultExtension("pyr.3D2", "3d2"), "pyr.3D2");
    EXPECT_EQ(defaultExtension("", "3d2"), ".3d2");
    // A Pascal string holds 255 characters: the library cuts, and a short
    // buffer cuts again rather than overflow.
    EXPECT_EQ(defaultExtension(std::string(253, 'a'), "3d2"), std::string(253, 'a') + ".3");
    // A capacity of 4 leaves room only for "pyr.", which is still reported as a success.
    EXPECT_EQ(defaultExtension("pyr", "3d2", 4), "pyr.");

    int32_t length = -1;
    char buffer[8];
    // A null name with a negative length is treated as empty, giving ".x" just as the empty-string
    // case above does.
    EXPECT_EQ(orv_default_extension(nullptr, -5, "x", 1, buffer, sizeof buffer, &length), ORV_OK);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), ".x");
    // A null output buffer is refused instead of written.
    EXPECT_EQ(orv_default_extension("a", 1, "x", 1, nullptr, 8, &length), ORV_NO_OBJECT);
}

TEST(PascalInterface, MatricesKeepTheirLayout)
{
    OrvMatrix3d matrix{};
    ASSERT_EQ(orv_set_identity(&matrix), ORV_OK);
    // m holds 12 doubles: the 3×3 part in rows of three (diagonal at 0, 4 and 8), then the
    // translation row at 9 to 11.
    EXPECT_EQ(matrix.m[0], 1.0);
    EXPECT_EQ(matrix.m[4], 1.0);
    EXPECT_EQ(matrix.m[8], 1.0);
    ASSERT_EQ(orv_translate(&matrix, 10, 20, 30), ORV_OK);
    EXPECT_EQ(matrix.m[9], 10.0);  // the translation row comes last
    EXPECT_EQ(matrix.m[10], 20.0);
    EXPECT_EQ(matrix.m[11], 30.0);

    // A quarter turn about z after the translation: x goes to y.
    OrvMatrix3d turn{};
    orv_set_identity(&turn);
    orv_rotate_axis(&turn, 2, 90.0);
    OrvMatrix3d both{};
    // Combining applies matrix and then turn: (100,0,0) is translated to (110,20,30), and the
    // quarter turn about z maps (x,y) to (−y,x), giving (−20,110,30).
    ASSERT_EQ(orv_combine_matrix(&matrix, &turn, &both), ORV_OK);
    const OrvPoint3d point{100, 0, 0};
    OrvPoint3d moved{};
    ASSERT_EQ(orv_transform_point(&both, &point, &moved), ORV_OK);
    EXPECT_NEAR(moved.x, -20.0, 1e-9);
    EXPECT_NEAR(moved.y, 110.0, 1e-9);
    EXPECT_NEAR(moved.z, 30.0, 1e-9);

    // An axis code beyond z changes nothing.
    OrvMatrix3d unchanged = both;
    // Axis 2 is z, as used above, and code 3 is still accepted with status ORV_OK.
    ASSERT_EQ(orv_rotate_axis(&unchanged, 3, 45.0), ORV_OK);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(unchanged.m[i], both.m[i]) << i;
}

std::string graphMessage(int32_t code)
{
    char buffer[256];
    int32_t length = 0;
    EXPECT_EQ(orv_graph_error_msg(code, buffer, sizeof buffer, &length), ORV_OK);
    return std::string(buffer, static_cast<std::size_t>(length));
}

TEST(PascalInterface, GraphMessages)
{
    EXPECT_EQ(graphMessage(0), "No error");
    EXPECT_EQ(graphMessage(-2), "Graphics hardware not detected");
    // A code with no message of its own is reported with its number in the text.
    EXPECT_EQ(graphMessage(-15), "Graphics error (-15)");
}

// A code of -1 means the stop handler was never called.
struct Stop {
    int32_t code = -1;
    std::string message;
};
// recordStop is handed over as a plain function with no state of its own, so it writes its results
// here.
Stop g_stop;

void recordStop(int32_t exitCode, const char* message, int32_t length)
{
    g_stop.code = exitCode;
    // The message crosses as characters plus a length, so it is copied with assign and no
    // terminator is needed.
    g_stop.message.assign(message, static_cast<std::size_t>(length));
}

class PascalStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_stop is reset before each test so that one test's stop cannot satisfy the next test's
        // checks.
        g_stop = {};
        ASSERT_EQ(orv_set_stop_handler(recordStop), ORV_OK);
    }
    void TearDown() override
    {
        // Graphics, the stop handler and the screen setting are all undone, so later tests start
        // with no screen, no handler and no ORVEX_SCREEN.
        orv_graph_close();
        orv_set_stop_handler(nullptr);
        unsetenv("ORVEX_SCREEN");
    }
};

TEST_F(PascalStartUp, FailureEndsThroughTheStopHandler)
{
    setenv("ORVEX_SCREEN", "none", 1);
    // Start-up still returns ORV_OK, and the failure is reported only through the handler, with
    // exit code 1.
    EXPECT_EQ(orv_start_graphics(), ORV_OK);
    EXPECT_EQ(g_stop.code, 1);
    EXPECT_EQ(g_stop.message, "Graphics error: Graphics hardware not detected");
}

TEST_F(PascalStartUp, PaintReachesThePictureClosingWrites)
{
    TempDir dir;
    const std::string picture = dir.file("screen.png");
    // A "png:" setting followed by a path sends the screen to that picture file instead of a
    // window.
    setenv("ORVEX_SCREEN", ("png:" + picture).c_str(), 1);
    ASSERT_EQ(orv_start_graphics(), ORV_OK);
    // A code still at -1 shows that start-up did not stop, and the handler's message is printed if
    // it did.
    ASSERT_EQ(g_stop.code, -1) << g_stop.message;
    // The maxima are inclusive, which gives a 640 × 480 screen with colours 0 to 15.
    EXPECT_EQ(orv_max_x(), 639);
    EXPECT_EQ(orv_max_y(), 479);
    EXPECT_EQ(orv_max_color(), 15);

    orvex::test::writeBytes(dir.file("line.3d2"), kOneLine);
    OrvObject* object = openSimple(dir.file("line.3d2"));
    int16_t io = -1;
    ASSERT_EQ(orv_object_load(object, &io), ORV_OK);
    ASSERT_EQ(io, 0);
    ASSERT_EQ(orv_graph_set_color(12), ORV_OK);
    ASSERT_EQ(orv_object_paint(object), ORV_OK);
    // Offscreen nobody can press a key: the wait ends at once with Enter.
    uint8_t key = 0;
    ASSERT_EQ(orv_crt_read_key(&key), ORV_OK);
    EXPECT_EQ(key, 13);
    // Closing graphics is what writes the picture, so the file is read only after this call.
    ASSERT_EQ(orv_graph_close(), 0);

    const auto written = orvex::test::readIndexedPng(picture);
    ASSERT_TRUE(written.valid());
    for (const OrvPoint3d& end : {OrvPoint3d{0, 0, 0}, OrvPoint3d{100, 0, 0}}) {
        OrvScreenPoint pixel{};
        // Each point is projected with the library's own projection, so the test needs no screen
        // geometry of its own to find the pixel that must hold colour 12.
        ASSERT_EQ(orv_project_point(&end, &pixel), ORV_OK);
        EXPECT_EQ(written.at(pixel.x, pixel.y), 12) << pixel.x << "," << pixel.y;
    }
    orv_object_done(object);
}

}  // namespace
