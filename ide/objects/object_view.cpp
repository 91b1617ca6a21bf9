// Drawing an object from its file's bytes through the library.
#include "ide/objects/object_view.h"

#include "orvex/win/win_canvas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvex::ide::objects {

namespace {

/// The reals of an object file read one by one, as the library reads them.
class RealCursor {
public:
    explicit RealCursor(std::span<const std::byte> bytes) : m_bytes(bytes) {}
    // Each real takes six bytes, decoded by decodeReal6. A tail shorter than six fails without
    // moving: 10 bytes yield one real, then false.
    bool next(double& value)
    {
        if (m_at + 6 > m_bytes.size()) return false;
        Real6Bytes raw{};
        for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(m_bytes[m_at + i]);
        m_at += raw.size();
        value = decodeReal6(raw);
        return true;
    }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_at = 0;
};

/// A count as read: whole numbers without a fraction, anything else as it reads.
std::string countText(double value)
{
    // Values below 1e15 in size print as whole numbers truncated toward zero, so 300 gives "300".
    // Larger values, and NaN, go through %g: 1e20 gives "1e+20".
    if (std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

constexpr const char* kEndsEarly = "the file ends before the object does";

/// Why a simple object's block is refused, or "" when it is not.
std::string simpleRefusal(RealCursor& cursor)
{
    double value = 0;
    if (!cursor.next(value)) return kEndsEarly;
    // Counts are truncated, so 2.9 reads as 2 points. The negated range test also refuses NaN.
    const double points = std::trunc(value);
    if (!(points >= 1 && points <= kMaxPoints))
        return "it gives " + countText(points) + " points, and an object has 1 to 255";
    // Coordinates are skipped, three reals per point. Only their presence is checked.
    for (int i = 0; i < 3 * static_cast<int>(points); ++i)
        if (!cursor.next(value)) return kEndsEarly;
    if (!cursor.next(value)) return kEndsEarly;
    const double lines = std::trunc(value);
    if (!(lines >= 0 && lines <= kMaxLines))
        return "it gives " + countText(lines) + " lines, and an object has 0 to 255";
    for (int line = 1; line <= static_cast<int>(lines); ++line) {
        for (int end = 0; end < 2; ++end) {
            if (!cursor.next(value)) return kEndsEarly;
            const double point = std::trunc(value);
            if (!(point >= 1 && point <= points))
                return "line " + std::to_string(line) + " names point " + countText(point) +
                       ", and the object has points 1 to " + std::to_string(static_cast<int>(points));
        }
    }
    // An empty string means the bytes are accepted. Bytes left after the last line are not
    // examined.
    return {};
}

}  // namespace

// The bytes are kept twice: in m_bytes for refusal, and in a memory file for the library's loads.
ObjectBytes::ObjectBytes(ObjectKind kind, std::span<const std::byte> bytes)
    : m_kind(kind), m_bytes(bytes.begin(), bytes.end())
{
    m_memoryFile = memfd_create("orvex-object", MFD_CLOEXEC);
    // When the memory file cannot be made, or a write fails or writes nothing, m_memoryFile stays
    // -1 and load reports too many open files.
    if (m_memoryFile < 0) return;
    std::size_t done = 0;
    while (done < m_bytes.size()) {
        const ssize_t wrote = ::write(m_memoryFile, m_bytes.data() + done, m_bytes.size() - done);
        if (wrote <= 0) {
            ::close(m_memoryFile);
            m_memoryFile = -1;
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

ObjectBytes::~ObjectBytes()
{
    if (m_memoryFile >= 0) ::close(m_memoryFile);
}

std::unique_ptr<baseObject> ObjectBytes::load(dos::IoResult& result) const
{
    if (m_memoryFile < 0) {
        result = dos::kIoTooManyOpenFiles;
        return nullptr;
    }
    // Opening the descriptor's name opens the memory file anew, from its start.
    const std::string name = "/proc/self/fd/" + std::to_string(m_memoryFile);
    std::unique_ptr<baseObject> object;
    if (m_kind == ObjectKind::Simple)
        object = std::make_unique<obj3d>(name, point3d{}, 15);
    else
        object = std::make_unique<complexObj>(name, 15);
    result = object->load();
    // On a failed load the half-read object is discarded, so the caller gets null with the code in
    // result.
    if (result != dos::kIoOk) object.reset();
    return object;
}

std::string ObjectBytes::refusal() const
{
    RealCursor cursor(m_bytes);
    if (m_kind == ObjectKind::Simple) return simpleRefusal(cursor);
    double value = 0;
    if (!cursor.next(value)) return kEndsEarly;
    // The child count is rounded here but truncated for points and lines. Each child is then
    // checked as a simple object from the same cursor, and the first failing child is named,
    // counting from 1.
    const double children = std::round(value);
    if (!(children >= 1 && children <= kMaxChildren))
        return "it gives " + countText(children) + " children, and a complex object has 1 to 15";
    for (int child = 1; child <= static_cast<int>(children); ++child) {
        const std::string why = simpleRefusal(cursor);
        if (!why.empty()) return "child " + std::to_string(child) + ": " + why;
    }
    return {};
}

// A complex object's points and lines are sums over its children. An object of neither type gives
// all zeros.
ObjectCounts countsOf(const baseObject& object)
{
    ObjectCounts counts;
    if (const auto* simple = dynamic_cast<const obj3d*>(&object)) {
        counts.points = simple->pointCount();
        counts.lines = simple->lineCount();
    } else if (const auto* complex = dynamic_cast<const complexObj*>(&object)) {
        counts.children = complex->childCount();
        for (int child = 1; child <= complex->childCount(); ++child) {
            counts.points += complex->child(child).pointCount();
            counts.lines += complex->child(child).lineCount();
        }
    }
    return counts;
}

double fittingZoom(const baseObject& object)
{
    const point3d centre = object.position();
    // farthest is the greatest distance of any point, children included, from the object's
    // position. A farthest of 140 gives zoom 2; an object without points keeps zoom 1.
    double farthest = 0;
    const auto reach = [&](const obj3d& simple) {
        for (const point3d& point : simple.points())
            farthest = std::max(farthest, std::hypot(point.x - centre.x, point.y - centre.y, point.z - centre.z));
    };
    if (const auto* simple = dynamic_cast<const obj3d*>(&object)) reach(*simple);
    if (const auto* complex = dynamic_cast<const complexObj*>(&object))
        for (int child = 1; child <= complex->childCount(); ++child) reach(complex->child(child));
    // The oblique view adds up to 0.71 of depth to each screen axis and
    // perspective enlarges the near side by up to half: 280 units stay inside 500.
    return farthest > 0 ? 280.0 / farthest : 1.0;
}

void drawObject(baseObject& object, const ViewTurn& turn, Tone tone, gdi::RgbImage& image)
{
    image.fill({255, 255, 255});
    gdi::DeviceContext dc(image);
    // A grey pen is created only for stale pictures. The pen selected before is kept so it can be
    // put back.
    const gdi::PenHandle grey = tone == Tone::Stale ? dc.createPen({160, 160, 160}) : gdi::kNoPen;
    const gdi::PenHandle before = dc.selectPen(tone == Tone::Stale ? grey : dc.stockPen(gdi::StockPen::Black));
    // Extents are the last pixel index as a 16-bit value: a 400-pixel image gives 399, and an
    // empty one gives 0.
    const auto extent = [](int pixels) { return static_cast<std::int16_t>(std::clamp(pixels - 1, 0, 32767)); };
    win::WinCanvas canvas(dc, Viewport{extent(image.width()), extent(image.height()),
                                       turn.projection == Projection::Perspective, 15});
    // The centre is moved to the origin first, so the turns about x and then y, and the scaling,
    // all happen about the centre. A zoom of 1 skips scaling.
    object.goto3DPos(0, 0, 0);
    object.rotate(axis3d::x, turn.aboutXDegrees);
    object.rotate(axis3d::y, turn.aboutYDegrees);
    if (turn.zoom != 1) object.scaleXYZ(turn.zoom, turn.zoom, turn.zoom);
    object.paint(canvas);
    // The old pen is selected again before the grey one is deleted, so the pen being deleted is no
    // longer the context's current pen.
    dc.selectPen(before);
    if (grey != gdi::kNoPen) dc.deletePen(grey);
}

std::string loadFailureText(dos::IoResult result)
{
    switch (result) {
    case dos::kIoFileNotFound:
        return "the file is not there (code 2)";
    case dos::kIoPathNotFound:
        return "its folder is not there (code 3)";
    case dos::kIoAccessDenied:
        return "it may not be read (code 5)";
    case dos::kIoInvalidData:
        return "the library refuses it (code 13)";
    case dos::kIoReadPastEnd:
        return "it ends before the object does (code 100)";
    default:
        // Codes not listed are reported by number alone.
        return "the library could not read it (code " + std::to_string(result) + ")";
    }
}

}  // namespace orvex::ide::objects
