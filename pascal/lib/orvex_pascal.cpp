// The C interface for Pascal programs over the object library, the DOS
// back-end and the graphics screen. Every entry catches everything: an
// exception must never unwind into Pascal frames.
#include "orvex_pascal.h"
#include "c_boundary.h"
#include "handle_registry.h"
#include "paint_context.h"

#include "orvex/ctm3d.h"
#include "orvex/dos/dos_canvas.h"
#include "orvex/dos/graphics_startup.h"
#include "orvex/hdr3d.h"
#include "orvex/project3.h"
#include "orvex/rt_obj.h"
#include "orvex/win/win_canvas.h"
#include "platform/dos/temporary_files.h"
#include "platform/screen/graph_result.h"
#include "platform/screen/graphics_screen.h"
#include "platform/screen/program_stop.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

// The opaque handle Pascal holds: it owns the library object, so deleting the handle destroys the
// object with it.
struct OrvObject {
    std::unique_ptr<orvex::baseObject> object;
};

namespace {

// Every handle open hands out, until done.
orvex::pascal::HandleRegistry<OrvObject>& objects()
{
    // A function-local static, so the registry is built on first use, before any handle can be
    // handed out or checked.
    static orvex::pascal::HandleRegistry<OrvObject> registry;
    return registry;
}

// The check every object entry makes before it dereferences a handle; a done or stray pointer is
// never followed.
bool isLive(OrvObject* handle) { return objects().live(handle) != nullptr; }

// Registers the new handle, then gives it to the caller. When the registry
// cannot take it (out of memory) the object goes again and the caller gets
// nothing: an unregistered handle could never be used or destroyed.
int32_t handOut(std::unique_ptr<OrvObject> handle, OrvObject** object)
{
    // The handle is registered while the unique_ptr still owns it, so if add throws the unique_ptr
    // deletes the object. The caller's pointer is written only after registration succeeds.
    objects().add(handle.get());
    *object = handle.release();
    return ORV_OK;
}

using orvex::axis3d;

using orvex::pascal::guarded;

// For entries that answer with a value rather than a status.
template <typename Body> int32_t valueOr(int32_t fallback, Body body) noexcept
{
    // Any exception becomes the caller's fallback, so entries that return a value never let an
    // exception escape into Pascal.
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

// The handle is checked before guarded runs, so a stale handle gives ORV_NO_OBJECT without calling
// body; a successful body always answers ORV_OK.
template <typename Body> int32_t onObject(OrvObject* handle, Body body) noexcept
{
    if (!isLive(handle)) return ORV_NO_OBJECT;
    return guarded([&] {
        body(*handle->object);
        return int32_t{ORV_OK};
    });
}

// Copies all twelve doubles into the library's matrix type, in the same row-major order
// OrvMatrix3d uses.
orvex::matrix3d toMatrix(const OrvMatrix3d& matrix)
{
    orvex::matrix3d value;
    std::copy(std::begin(matrix.m), std::end(matrix.m), value.m.begin());
    return value;
}

void fromMatrix(const orvex::matrix3d& value, OrvMatrix3d& matrix)
{
    std::copy(value.m.begin(), value.m.end(), std::begin(matrix.m));
}

// The body works on a copy that is written back only when it finishes, so a source read inside the
// body sees the caller's original values. For example, orv_append_matrix with after equal to
// target reads after before target changes.
template <typename Body> int32_t onMatrix(OrvMatrix3d* matrix, Body body) noexcept
{
    if (matrix == nullptr) return ORV_NO_OBJECT;
    orvex::matrix3d value = toMatrix(*matrix);
    body(value);
    fromMatrix(value, *matrix);
    return ORV_OK;
}

// The byte becomes an axis3d with no range check.
axis3d toAxis(OrvAxis axis) { return static_cast<axis3d>(axis); }

// Pascal strings arrive as pointer and length; a negative length is nothing.
std::string fromText(const char* text, int32_t length) { return std::string(orvex::pascal::textOf(text, length)); }

// Copies at most capacity bytes and adds no terminator. For example, ten characters into capacity
// 4 copy four and set resultLength to 4; capacity 0 copies nothing. A null buffer, a null length
// or a negative capacity gives ORV_NO_OBJECT and writes nothing.
int32_t toText(std::string_view text, char* result, int32_t capacity, int32_t* resultLength)
{
    if (result == nullptr || resultLength == nullptr || capacity < 0) return ORV_NO_OBJECT;
    const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity));
    std::memcpy(result, text.data(), length);
    *resultLength = static_cast<int32_t>(length);
    return ORV_OK;
}

// Every graphics and keyboard entry goes through this one process-wide screen, so they all share
// its state.
orvex::screen::GraphicsScreen& screen() { return orvex::screen::processScreen(); }

// Shared by the three child entries, which pass the complexObj member to call. A live handle to a
// simple object fails the dynamic_cast and gives ORV_NO_CHILD, as does an operation that returns
// false.
int32_t onChild(OrvObject* handle, bool (orvex::complexObj::*operation)(int, axis3d, double), int16_t child,
                OrvAxis axis, double value) noexcept
{
    if (!isLive(handle)) return ORV_NO_OBJECT;
    return guarded([&] {
        auto* complex = dynamic_cast<orvex::complexObj*>(handle->object.get());
        // The cast is checked first, so operation is never called through a null pointer.
        if (complex == nullptr || !(complex->*operation)(child, toAxis(axis), value)) return int32_t{ORV_NO_CHILD};
        return int32_t{ORV_OK};
    });
}

}  // namespace

extern "C" {

int32_t orv_set_stop_handler(OrvStopHandler handler)
{
    // A null handler installs an empty function, which removes any handler set before.
    return guarded([&] {
        if (handler == nullptr) {
            orvex::screen::setStopHandler({});
        } else {
            orvex::screen::setStopHandler([handler](int exitCode, std::string_view message) {
                // The message is passed as pointer and length, since the view's data need not be
                // terminated.
                handler(exitCode, message.data(), static_cast<int32_t>(message.size()));
            });
        }
        return int32_t{ORV_OK};
    });
}

int32_t orv_start_graphics(void)
{
    return guarded([] {
        orvex::dos::protectFileWrites();
        orvex::dos::startGraphics();
        return int32_t{ORV_OK};
    });
}

int32_t orv_default_extension(const char* name, int32_t nameLength, const char* ext, int32_t extLength, char* result,
                              int32_t capacity, int32_t* resultLength)
{
    // The name is copied into a std::string, the extension is added to it in place, and the result
    // is cut to capacity by toText.
    return guarded([&] {
        std::string value = fromText(name, nameLength);
        orvex::defaultExtension(value, fromText(ext, extLength));
        return toText(value, result, capacity, resultLength);
    });
}

int32_t orv_set_identity(OrvMatrix3d* matrix)
{
    return onMatrix(matrix, [](orvex::matrix3d& m) { orvex::setIdentity(m); });
}

int32_t orv_copy_matrix(OrvMatrix3d* matrix, const OrvMatrix3d* source)
{
    // Checked here because onMatrix checks only the matrix it writes.
    if (source == nullptr) return ORV_NO_OBJECT;
    return onMatrix(matrix, [&](orvex::matrix3d& m) { orvex::copyMatrix(m, toMatrix(*source)); });
}

int32_t orv_translate(OrvMatrix3d* matrix, double dx, double dy, double dz)
{
    return onMatrix(matrix, [&](orvex::matrix3d& m) { orvex::translate(m, dx, dy, dz); });
}

int32_t orv_translate_axis(OrvMatrix3d* matrix, OrvAxis axis, double distance)
{
    return onMatrix(matrix, [&](orvex::matrix3d& m) { orvex::translateAxis(m, toAxis(axis), distance); });
}

int32_t orv_scale_axes(OrvMatrix3d* matrix, double fx, double fy, double fz)
{
    return onMatrix(matrix, [&](orvex::matrix3d& m) { orvex::scaleAxes(m, fx, fy, fz); });
}

int32_t orv_scale_axis(OrvMatrix3d* matrix, OrvAxis axis, double factor)
{
    return onMatrix(matrix, [&](orvex::matrix3d& m) { orvex::scaleAxis(m, toAxis(axis), factor); });
}

int32_t orv_rotate_axis(OrvMatrix3d* matrix, OrvAxis axis, double angleDegrees)
{
    return onMatrix(matrix, [&](orvex::matrix3d& m) { orvex::rotateAxis(m, toAxis(axis), angleDegrees); });
}

int32_t orv_transform_point(const OrvMatrix3d* matrix, const OrvPoint3d* point, OrvPoint3d* result)
{
    // The point is transformed into a local before result is written, so result may be the same
    // struct as point.
    if (matrix == nullptr || point == nullptr || result == nullptr) return ORV_NO_OBJECT;
    const orvex::point3d value = orvex::transformPoint(toMatrix(*matrix), {point->x, point->y, point->z});
    *result = {value.x, value.y, value.z};
    return ORV_OK;
}

int32_t orv_append_matrix(const OrvMatrix3d* after, OrvMatrix3d* target)
{
    if (after == nullptr) return ORV_NO_OBJECT;
    return onMatrix(target, [&](orvex::matrix3d& m) { orvex::appendMatrix(toMatrix(*after), m); });
}

int32_t orv_combine_matrix(const OrvMatrix3d* first, const OrvMatrix3d* after, OrvMatrix3d* result)
{
    if (first == nullptr || after == nullptr || result == nullptr) return ORV_NO_OBJECT;
    orvex::matrix3d combined;
    // combined is a separate local, so result may alias first or after without corrupting the
    // inputs.
    orvex::combineMatrix(toMatrix(*first), toMatrix(*after), combined);
    fromMatrix(combined, *result);
    return ORV_OK;
}

int32_t orv_set_perspective(void)
{
    orvex::setPerspective();
    return ORV_OK;
}

int32_t orv_reset_perspective(void)
{
    orvex::resetPerspective();
    return ORV_OK;
}

// The flag is turned into 1 or 0 for Pascal.
int32_t orv_perspective_on(void) { return orvex::projectionSettings().perspectiveOn ? 1 : 0; }
int32_t orv_max_x(void) { return orvex::projectionSettings().maxX; }
int32_t orv_max_y(void) { return orvex::projectionSettings().maxY; }
int32_t orv_max_color(void) { return orvex::projectionSettings().maxColor; }

int32_t orv_project_point(const OrvPoint3d* point, OrvScreenPoint* result)
{
    if (point == nullptr || result == nullptr) return ORV_NO_OBJECT;
    const orvex::screenPoint value = orvex::projectPoint({point->x, point->y, point->z});
    *result = {value.x, value.y};
    return ORV_OK;
}

int32_t orv_obj3d_open(const char* name, int32_t nameLength, const OrvPoint3d* position, int16_t color,
                       OrvObject** object)
{
    if (position == nullptr || object == nullptr) return ORV_NO_OBJECT;
    *object = nullptr;
    return guarded([&] {
        auto handle = std::make_unique<OrvObject>();
        handle->object = std::make_unique<orvex::obj3d>(fromText(name, nameLength),
                                                        orvex::point3d{position->x, position->y, position->z}, color);
        return handOut(std::move(handle), object);
    });
}

int32_t orv_complex_open(const char* name, int32_t nameLength, int16_t color, OrvObject** object)
{
    if (object == nullptr) return ORV_NO_OBJECT;
    *object = nullptr;
    return guarded([&] {
        auto handle = std::make_unique<OrvObject>();
        handle->object = std::make_unique<orvex::complexObj>(fromText(name, nameLength), color);
        return handOut(std::move(handle), object);
    });
}

int32_t orv_object_done(OrvObject* object)
{
    // A null handle is accepted as a no-op, while a handle already done gives ORV_NO_OBJECT, so a
    // second done on the same pointer frees nothing.
    if (object == nullptr) return ORV_OK;
    if (!isLive(object)) return ORV_NO_OBJECT;
    return guarded([&] {
        // The handle leaves the registry before it is deleted, so the registry never holds a freed
        // address.
        objects().remove(object);
        delete object;
        return int32_t{ORV_OK};
    });
}

int32_t orv_object_show(OrvObject* object)
{
    return onObject(object, [](orvex::baseObject& o) { orvex::dos::show(o); });
}

int32_t orv_object_hide(OrvObject* object)
{
    return onObject(object, [](orvex::baseObject& o) { orvex::dos::hide(o); });
}

int32_t orv_object_paint(OrvObject* object)
{
    return onObject(object, [](orvex::baseObject& o) { orvex::dos::paint(o); });
}

int32_t orv_object_show_dc(OrvObject* object, OrvDc* dc)
{
    // The device context is checked first, so a stale dc gives ORV_NO_OBJECT even when the object
    // is live.
    OrvDc* live = orvex::pascal::liveContext(dc);
    if (live == nullptr) return ORV_NO_OBJECT;
    return onObject(object, [&](orvex::baseObject& o) { orvex::win::show(o, live->context); });
}

int32_t orv_object_hide_dc(OrvObject* object, OrvDc* dc)
{
    OrvDc* live = orvex::pascal::liveContext(dc);
    if (live == nullptr) return ORV_NO_OBJECT;
    return onObject(object, [&](orvex::baseObject& o) { orvex::win::hide(o, live->context); });
}

int32_t orv_object_paint_dc(OrvObject* object, OrvDc* dc)
{
    OrvDc* live = orvex::pascal::liveContext(dc);
    if (live == nullptr) return ORV_NO_OBJECT;
    return onObject(object, [&](orvex::baseObject& o) { orvex::win::paint(o, live->context); });
}

int32_t orv_object_project(OrvObject* object)
{
    return onObject(object, [](orvex::baseObject& o) { o.project(); });
}

int32_t orv_object_move(OrvObject* object, OrvAxis axis, double distance)
{
    return onObject(object, [&](orvex::baseObject& o) { o.move(toAxis(axis), distance); });
}

int32_t orv_object_move_xyz(OrvObject* object, int16_t dx, int16_t dy, int16_t dz)
{
    return onObject(object, [&](orvex::baseObject& o) { o.moveXYZ(dx, dy, dz); });
}

int32_t orv_object_scale(OrvObject* object, OrvAxis axis, double factor)
{
    return onObject(object, [&](orvex::baseObject& o) { o.scale(toAxis(axis), factor); });
}

int32_t orv_object_scale_xyz(OrvObject* object, double fx, double fy, double fz)
{
    return onObject(object, [&](orvex::baseObject& o) { o.scaleXYZ(fx, fy, fz); });
}

int32_t orv_object_rotate(OrvObject* object, OrvAxis axis, double angleDegrees)
{
    return onObject(object, [&](orvex::baseObject& o) { o.rotate(toAxis(axis), angleDegrees); });
}

int32_t orv_object_goto_3d_pos(OrvObject* object, double x, double y, double z)
{
    return onObject(object, [&](orvex::baseObject& o) { o.goto3DPos(x, y, z); });
}

int32_t orv_object_freeze(OrvObject* object)
{
    return onObject(object, [](orvex::baseObject& o) { o.freeze(); });
}

int32_t orv_object_find_center(OrvObject* object)
{
    return onObject(object, [](orvex::baseObject& o) { o.findCenter(); });
}

int32_t orv_object_reset_ctm(OrvObject* object)
{
    return onObject(object, [](orvex::baseObject& o) { o.resetCTM(); });
}

int32_t orv_object_load(OrvObject* object, int16_t* ioResult)
{
    if (ioResult == nullptr) return ORV_NO_OBJECT;
    // ioResult is written only when the handle is live and load returns normally.
    return onObject(object, [&](orvex::baseObject& o) { *ioResult = o.load(); });
}

int32_t orv_object_store(OrvObject* object, int16_t* ioResult)
{
    if (ioResult == nullptr) return ORV_NO_OBJECT;
    return onObject(object, [&](orvex::baseObject& o) { *ioResult = o.store(); });
}

int32_t orv_complex_move_child(OrvObject* object, int16_t child, OrvAxis axis, double distance)
{
    return onChild(object, &orvex::complexObj::moveChild, child, axis, distance);
}

int32_t orv_complex_rotate_child(OrvObject* object, int16_t child, OrvAxis axis, double angleDegrees)
{
    return onChild(object, &orvex::complexObj::rotateChild, child, axis, angleDegrees);
}

int32_t orv_complex_scale_child(OrvObject* object, int16_t child, OrvAxis axis, double factor)
{
    return onChild(object, &orvex::complexObj::scaleChild, child, axis, factor);
}

int32_t orv_graph_init(void)
{
    // The fallback is the graph error code rather than 0, so a throw still reads as a failed start
    // to a program that checks the result code.
    return valueOr(orvex::screen::grError, [] { return int32_t{screen().initGraph()}; });
}

int32_t orv_graph_result(void)
{
    return valueOr(orvex::screen::grError, [] { return int32_t{screen().graphResult()}; });
}

int32_t orv_graph_error_msg(int32_t code, char* result, int32_t capacity, int32_t* resultLength)
{
    return guarded([&] { return toText(orvex::screen::graphErrorMsg(code), result, capacity, resultLength); });
}

int32_t orv_graph_result_detail(char* result, int32_t capacity, int32_t* resultLength)
{
    return guarded([&] { return toText(screen().resultDetail(), result, capacity, resultLength); });
}

int32_t orv_graph_max_color(void)
{
    // These value entries answer 0 when the screen throws, which cannot be told apart from a real
    // 0.
    return valueOr(0, [] { return int32_t{screen().getMaxColor()}; });
}

int32_t orv_graph_max_x(void)
{
    return valueOr(0, [] { return int32_t{screen().getMaxX()}; });
}

int32_t orv_graph_max_y(void)
{
    return valueOr(0, [] { return int32_t{screen().getMaxY()}; });
}

int32_t orv_graph_set_color(int32_t color)
{
    return guarded([&] {
        screen().setColor(color);
        return int32_t{ORV_OK};
    });
}

int32_t orv_graph_get_color(void)
{
    return valueOr(0, [] { return int32_t{screen().getColor()}; });
}

int32_t orv_graph_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return guarded([&] {
        screen().line(x1, y1, x2, y2);
        return int32_t{ORV_OK};
    });
}

int32_t orv_graph_out_text_xy(int32_t x, int32_t y, const char* text, int32_t textLength)
{
    return guarded([&] {
        screen().outTextXY(x, y, fromText(text, textLength));
        return int32_t{ORV_OK};
    });
}

int32_t orv_graph_clear_device(void)
{
    return guarded([] {
        screen().clearDevice();
        return int32_t{ORV_OK};
    });
}

int32_t orv_graph_restore_crt_mode(void)
{
    return guarded([] {
        screen().restoreCrtMode();
        return int32_t{ORV_OK};
    });
}

int32_t orv_graph_close(void)
{
    return valueOr(orvex::screen::grError, [] { return int32_t{screen().closeGraph()}; });
}

int32_t orv_crt_read_key(uint8_t* key)
{
    if (key == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        *key = static_cast<uint8_t>(screen().readKey());
        return int32_t{ORV_OK};
    });
}

int32_t orv_crt_key_pressed(void)
{
    // Reduces the boolean to 1 or 0; a throw also gives 0, so it reads as no key waiting.
    return valueOr(0, [] { return int32_t{screen().keyPressed() ? 1 : 0}; });
}

}  // extern "C"
