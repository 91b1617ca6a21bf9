// A wireframe object shown from a chosen side: the object made by the library
// from the bytes of its object file, turned, zoomed and projected by the
// library, and drawn with its Windows back-end into an image.
#pragma once

#include "ide/objects/object_compile.h"

#include "orvex/rt_obj.h"
#include "platform/dos/io_result.h"
#include "platform/gdi/device_context.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace orvex::ide::objects {

enum class Projection { Parallel, Perspective };
/// Current objects are drawn black; the last good one of a source that no
/// longer compiles is drawn grey.
enum class Tone { Current, Stale };

/// How the object is shown: turned about x, then about y (degrees, about its
/// centre), scaled by zoom about its centre, projected as the library does.
struct ViewTurn {
    double aboutXDegrees = 0;
    double aboutYDegrees = 0;
    double zoom = 1;
    Projection projection = Projection::Parallel;
};

/// The bytes of one object file, held for the library to read as often as
/// the view is drawn. The library reads objects from named files only, so the
/// bytes sit in an anonymous file in memory: nothing is written to a disk.
class ObjectBytes {
public:
    ObjectBytes(ObjectKind kind, std::span<const std::byte> bytes);
    ~ObjectBytes();
    ObjectBytes(const ObjectBytes&) = delete;
    ObjectBytes& operator=(const ObjectBytes&) = delete;

    ObjectKind kind() const { return m_kind; }
    /// A new library object read from the bytes, or null with the code the
    /// library's load gave in result.
    std::unique_ptr<baseObject> load(dos::IoResult& result) const;
    /// Why the library refuses these bytes (its code 13), in words.
    std::string refusal() const;

private:
    ObjectKind m_kind;
    std::vector<std::byte> m_bytes;
    int m_memoryFile = -1;
};

struct ObjectCounts {
    int points = 0;
    int lines = 0;
    int children = 0;
};
ObjectCounts countsOf(const baseObject& object);

/// The zoom at which the object, turned any way, stays inside the view.
double fittingZoom(const baseObject& object);

/// Draws object, as loaded and not yet moved, into image (whitened first):
/// moved so that its centre lies on the world's origin (to the nearest unit,
/// as the library's goto3DPos moves), then seen with turn. The projection maps
/// the world square -500..+500 onto the whole image.
void drawObject(baseObject& object, const ViewTurn& turn, Tone tone, gdi::RgbImage& image);

/// What the library says about a code its load gave, for a message.
std::string loadFailureText(dos::IoResult result);

}  // namespace orvex::ide::objects
