// Simple and complex objects: transformation, projection, drawing and files.
#include "rt_obj.h"

#include "platform/dos/dos_file.h"
#include "project3.h"

#include <cmath>

namespace orvex {
namespace {

// move checks this before calling component, whose default branch would otherwise send any other
// value to z.
bool validAxis(axis3d axis) { return static_cast<unsigned>(axis) <= 2; }

double& component(point3d& point, axis3d axis)
{
    switch (axis) {
    case axis3d::x:
        return point.x;
    case axis3d::y:
        return point.y;
    default:
        return point.z;
    }
}

/// Applies a scaling or rotation with centre as its fixed point.
template <typename Operation> void aboutPoint(matrix3d& ctm, const point3d& centre, Operation operation)
{
    translate(ctm, -centre.x, -centre.y, -centre.z);
    operation(ctm);
    translate(ctm, centre.x, centre.y, centre.z);
}

/// Reads a count stored as a real and truncated; a count outside lowest..highest
/// (NaN included) marks the data invalid and gives -1.
int readCount(Real6Reader& reader, int lowest, int highest)
{
    // Truncation maps 3.9 to 3 and -0.5 to -0, so a line count of -0.5 passes as 0 while a point
    // count of 0.9 fails. NaN fails both comparisons and is rejected.
    const double value = std::trunc(reader.read());
    // A failed read already holds its own code, so -1 is returned without calling rejectData.
    if (reader.result() != dos::kIoOk) return -1;
    if (!(value >= lowest && value <= highest)) {
        reader.rejectData();
        return -1;
    }
    return static_cast<int>(value);
}

}  // namespace

// ---- baseObject -------------------------------------------------------------

baseObject::baseObject(const std::string& name, std::int16_t color)
    : m_fileName(name.substr(0, kMaxStringLength)), m_color(color)
{
}

void baseObject::show(Canvas& canvas)
{
    InkSelection ink(canvas, Ink::Show, m_color);
    paint(canvas);
}

void baseObject::hide(Canvas& canvas)
{
    InkSelection ink(canvas, Ink::Hide, m_color);
    paint(canvas);
}

void baseObject::move(axis3d axis, double distance)
{
    // An axis outside 0..2 changes neither matrix nor position, yet the projection is still marked
    // stale.
    if (validAxis(axis)) {
        translateAxis(m_ctm, axis, distance);
        component(m_position, axis) += distance;
    }
    m_projected = false;
}

void baseObject::moveXYZ(std::int16_t dx, std::int16_t dy, std::int16_t dz)
{
    // The whole-unit offsets go into both the matrix and the reference point, which keeps position
    // in step with the translation.
    translate(m_ctm, dx, dy, dz);
    m_position.x += dx;
    m_position.y += dy;
    m_position.z += dz;
    m_projected = false;
}

void baseObject::scale(axis3d axis, double factor)
{
    // Scaling, scaleXYZ and rotating all pivot on m_position, which load sets through findCenter
    // and which move keeps current.
    aboutPoint(m_ctm, m_position, [&](matrix3d& ctm) { scaleAxis(ctm, axis, factor); });
    m_projected = false;
}

void baseObject::scaleXYZ(double fx, double fy, double fz)
{
    aboutPoint(m_ctm, m_position, [&](matrix3d& ctm) { scaleAxes(ctm, fx, fy, fz); });
    m_projected = false;
}

void baseObject::rotate(axis3d axis, double angleDegrees)
{
    aboutPoint(m_ctm, m_position, [&](matrix3d& ctm) { rotateAxis(ctm, axis, angleDegrees); });
    m_projected = false;
}

void baseObject::goto3DPos(double x, double y, double z)
{
    // Example: position x 10.4 and target 0 give an offset of -10.4, rounded to -10, which leaves
    // x at 0.4.
    moveXYZ(roundToInt16(x - m_position.x), roundToInt16(y - m_position.y), roundToInt16(z - m_position.z));
}

void baseObject::freeze()
{
    // The base form holds no points, so the translation that goto3DPos adds is dropped with the
    // rest of the matrix. obj3d's form bakes it into its points before the reset.
    goto3DPos(0, 0, 0);
    setIdentity(m_ctm);
    m_position = {};
    m_projected = false;
}

void baseObject::resetCTM()
{
    setIdentity(m_ctm);
    m_projected = false;
}

dos::IoResult baseObject::load()
{
    dos::DosFile file;
    // The open result is returned as it is. After that, the reader carries the first read or data
    // failure.
    if (const dos::IoResult opened = file.openRead(m_fileName); opened != dos::kIoOk) return opened;
    Real6Reader reader(file);
    readData(reader);
    file.close();
    // The centre is computed only from a fully read body, because findCenter reads the geometry
    // that readData just installed.
    if (reader.result() == dos::kIoOk) findCenter();
    m_projected = false;
    return reader.result();
}

dos::IoResult baseObject::store()
{
    Real6Writer writer;
    // writeData runs to the end even after an encoding error, and the collected bytes are then
    // discarded with the writer.
    writeData(writer);
    if (writer.result() != dos::kIoOk) return writer.result();
    return dos::writeWholeFile(m_fileName, writer.bytes());
}

// ---- obj3d ------------------------------------------------------------------

obj3d::obj3d(const std::string& name, const point3d& /*position*/, std::int16_t color) : baseObject(name, color) {}

void obj3d::paint(Canvas& canvas)
{
    // With no points or no lines there is nothing to draw, so not even the projection is computed.
    if (m_points.empty() || m_lines.empty()) return;
    // Projection is redone when the object changed or when the last projection was made for
    // another canvas's viewport, so two canvases can draw the same object one after the other.
    if (!projectedFor(canvas.viewportKey())) projectOnto(canvas.viewport(), canvas.viewportKey());
    // Line ends were checked against the point count when the object was read.
    for (const line3d& line : m_lines) canvas.drawLine(m_screenPoints[line.from - 1], m_screenPoints[line.to - 1]);
}

void obj3d::project() { projectOnto(projectionSettings(), processViewportKey()); }

void obj3d::projectOnto(const Viewport& viewport, const ViewportKey& key)
{
    // The screen array always matches the point count, so every line end that readData accepted
    // indexes inside it.
    m_screenPoints.resize(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_screenPoints[i] = projectPoint(transformPoint(m_ctm, m_points[i]), viewport);
    m_projected = true;
    // The key records which viewport these pixels belong to, and projectedFor compares it on the
    // next paint.
    m_projectedFor = key;
}

void obj3d::freeze()
{
    // Once the reference point is at the origin, each point is replaced by its transformed form,
    // so the object keeps its shape and orientation under an identity matrix.
    goto3DPos(0, 0, 0);
    for (point3d& point : m_points) point = transformPoint(m_ctm, point);
    m_projected = false;
    setIdentity(m_ctm);
    m_position = {};
}

void obj3d::findCenter()
{
    // An object without points has no centre; its position stays where it is.
    if (m_points.empty()) return;
    // The centre is the mean of the transformed points. For example, (0,0,0) and (2,4,6) under the
    // identity give (1,2,3).
    point3d sum;
    for (const point3d& point : m_points) {
        const point3d world = transformPoint(m_ctm, point);
        sum.x += world.x;
        sum.y += world.y;
        sum.z += world.z;
    }
    const double count = static_cast<double>(m_points.size());
    m_position = {sum.x / count, sum.y / count, sum.z / count};
}

void obj3d::writeData(Real6Writer& writer)
{
    // Counts and line ends are written as reals in the order readData expects: point count, x y z
    // for each point, line count, then from and to for each line.
    writer.write(pointCount());
    for (const point3d& point : m_points) {
        writer.write(point.x);
        writer.write(point.y);
        writer.write(point.z);
    }
    writer.write(lineCount());
    for (const line3d& line : m_lines) {
        writer.write(line.from);
        writer.write(line.to);
    }
}

void obj3d::readData(Real6Reader& reader)
{
    // Read into locals so that a bad or short file leaves nothing drawable behind.
    m_points.clear();
    m_lines.clear();
    m_screenPoints.clear();
    m_projected = false;

    // At least one point is required, while a body with zero lines is accepted.
    const int pointTotal = readCount(reader, 1, kMaxPoints);
    if (pointTotal < 0) return;
    std::vector<point3d> points(static_cast<std::size_t>(pointTotal));
    for (point3d& point : points) {
        point.x = reader.read();
        point.y = reader.read();
        point.z = reader.read();
    }
    const int lineTotal = readCount(reader, 0, kMaxLines);
    if (lineTotal < 0) return;
    std::vector<line3d> lines(static_cast<std::size_t>(lineTotal));
    for (line3d& line : lines) {
        // An end of 0 or above pointTotal fails the whole body, for example a line to point 5 in a
        // four-point object.
        const int from = readCount(reader, 1, pointTotal);
        const int to = readCount(reader, 1, pointTotal);
        if (from < 0 || to < 0) return;
        line = {static_cast<std::int16_t>(from), static_cast<std::int16_t>(to)};
    }
    if (reader.result() != dos::kIoOk) return;

    // Only a complete body reaches the members. Any earlier return leaves the vectors that were
    // cleared above empty.
    m_points = std::move(points);
    m_lines = std::move(lines);
    m_screenPoints.resize(m_points.size());
}

// ---- complexObj -------------------------------------------------------------

complexObj::complexObj(const std::string& name, std::int16_t color) : baseObject(name, color) {}

void complexObj::paint(Canvas& canvas)
{
    // When the parent projects, it also projects every child under the same key. Otherwise each
    // child's own paint checks its own cache.
    if (!projectedFor(canvas.viewportKey())) projectOnto(canvas.viewport(), canvas.viewportKey());
    for (const auto& child : m_children) child->paint(canvas);
}

void complexObj::project() { projectOnto(projectionSettings(), processViewportKey()); }

void complexObj::projectOnto(const Viewport& viewport, const ViewportKey& key)
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // The child's matrix is recombined with the parent's on every projection, just before the
        // child projects with its m_ctm.
        combineMatrix(m_childCTM[i], m_ctm, m_children[i]->m_ctm);
        m_children[i]->projectOnto(viewport, key);
    }
    m_projected = true;
    m_projectedFor = key;
}

void complexObj::move(axis3d axis, double distance) { baseObject::move(axis, distance); }
void complexObj::scale(axis3d axis, double factor) { baseObject::scale(axis, factor); }
void complexObj::rotate(axis3d axis, double angleDegrees) { baseObject::rotate(axis, angleDegrees); }

void complexObj::findCenter()
{
    // The result is the mean of the children's freshly computed centres; for example, centres
    // (0,0,0) and (4,0,0) give (2,0,0). With no children the position stays at the origin.
    m_position = {};
    if (m_children.empty()) return;
    for (const auto& child : m_children) {
        child->findCenter();
        m_position.x += child->position().x;
        m_position.y += child->position().y;
        m_position.z += child->position().z;
    }
    const double count = static_cast<double>(m_children.size());
    m_position = {m_position.x / count, m_position.y / count, m_position.z / count};
}

void complexObj::writeData(Real6Writer& writer)
{
    writer.write(childCount());
    for (const auto& child : m_children) child->writeData(writer);
}

void complexObj::readData(Real6Reader& reader)
{
    m_children.clear();
    m_projected = false;

    // The child count is rounded, unlike the counts inside each body.
    const double value = std::round(reader.read());
    if (reader.result() != dos::kIoOk) return;
    // Rounding half away from zero makes 0.6 one child and 15.4 fifteen, while 0.4 rounds to 0 and
    // is rejected.
    if (!(value >= 1 && value <= kMaxChildren)) {
        reader.rejectData();
        return;
    }
    std::vector<std::unique_ptr<obj3d>> children;
    for (int i = 0; i < static_cast<int>(value); ++i) {
        // Each child is a fresh object in the parent's colour, and the children read their bodies
        // one after another from the same reader.
        auto child = std::make_unique<obj3d>("Child", point3d{}, m_color);
        child->readData(reader);
        // A failing child discards the children already read. m_children was cleared above, so the
        // object is left with none.
        if (reader.result() != dos::kIoOk) return;
        child->findCenter();
        children.push_back(std::move(child));
    }
    m_children = std::move(children);
    // The relative matrices restart as default-constructed matrices, the same value a new object's
    // m_ctm starts with.
    m_childCTM.fill(matrix3d{});
}

template <typename Operation> bool complexObj::changeChild(int child, Operation operation)
{
    // Numbers are 1-based. 0, negatives and numbers above childCount return false and change
    // nothing.
    if (child < 1 || child > childCount()) return false;
    obj3d& target = *m_children[child - 1];
    matrix3d& relative = m_childCTM[child - 1];
    // The child's relative matrix is loaded into its m_ctm, changed by the ordinary obj3d
    // operation and saved back. As a result, the child pivots on its own position.
    target.m_ctm = relative;
    operation(target);
    relative = target.m_ctm;
    appendMatrix(m_ctm, target.m_ctm);
    return true;
}

bool complexObj::moveChild(int child, axis3d axis, double distance)
{
    return changeChild(child, [&](obj3d& target) { target.move(axis, distance); });
}

bool complexObj::rotateChild(int child, axis3d axis, double angleDegrees)
{
    return changeChild(child, [&](obj3d& target) { target.rotate(axis, angleDegrees); });
}

bool complexObj::scaleChild(int child, axis3d axis, double factor)
{
    return changeChild(child, [&](obj3d& target) { target.scale(axis, factor); });
}

}  // namespace orvex
