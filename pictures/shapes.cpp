// Wireframe models and their object files.
#include "shapes.h"

#include "orvex/real6_stream.h"
#include "platform/dos/dos_file.h"

#include <cmath>

namespace orvex::pictures {
namespace {

int addPoint(Shape& shape, double x, double y, double z)
{
    shape.points.push_back({x, y, z});
    // Returns the new point's 1-based number, the numbering that lines and the object file use:
    // the first point added is 1.
    return static_cast<int>(shape.points.size());
}

/// Joins first..first+count-1 into a closed ring.
void addRing(Shape& shape, int first, int count)
{
    for (int i = 0; i < count; ++i) shape.lines.emplace_back(first + i, first + (i + 1) % count);
}

}  // namespace

Shape cubeShape(double half)
{
    Shape shape{"cube", {}, {}};
    // Points 1 to 4 form the bottom at z = -half and points 5 to 8 the top, with point i+4
    // directly above point i. shadedCube relies on this order.
    for (double z : {-half, half}) {
        addPoint(shape, -half, -half, z);
        addPoint(shape, half, -half, z);
        addPoint(shape, half, half, z);
        addPoint(shape, -half, half, z);
    }
    addRing(shape, 1, 4);
    addRing(shape, 5, 4);
    // The four uprights join each bottom corner to the one above it, which makes 12 edges in all.
    for (int i = 1; i <= 4; ++i) shape.lines.emplace_back(i, i + 4);
    return shape;
}

Shape pyramidShape(double half)
{
    Shape shape{"pyramid", {}, {}};
    addPoint(shape, -half, -half, -half);
    addPoint(shape, half, -half, -half);
    addPoint(shape, half, half, -half);
    addPoint(shape, -half, half, -half);
    // The apex is point 5, above the centre of the base. Four edges go up to it, for 8 edges in
    // all.
    const int apex = addPoint(shape, 0, 0, half);
    addRing(shape, 1, 4);
    for (int i = 1; i <= 4; ++i) shape.lines.emplace_back(i, apex);
    return shape;
}

Shape octahedronShape(double half)
{
    Shape shape{"octahedron", {}, {}};
    addPoint(shape, half, 0, 0);
    addPoint(shape, 0, half, 0);
    addPoint(shape, -half, 0, 0);
    addPoint(shape, 0, -half, 0);
    const int top = addPoint(shape, 0, 0, half);
    // Points 1 to 4 form the middle square and 5 and 6 the two tips. Every square corner joins
    // both tips, so there are 12 edges.
    const int bottom = addPoint(shape, 0, 0, -half);
    addRing(shape, 1, 4);
    for (int i = 1; i <= 4; ++i) {
        shape.lines.emplace_back(i, top);
        shape.lines.emplace_back(i, bottom);
    }
    return shape;
}

Shape cylinderShape(double radius, double halfHeight, int sides)
{
    // Only sides goes into the name; the radius and height do not. Two cylinders with the same
    // side count share one object file, which each open rewrites before reading it back.
    Shape shape{"cylinder" + std::to_string(sides), {}, {}};
    for (double z : {-halfHeight, halfHeight}) {
        for (int i = 0; i < sides; ++i) {
            const double angle = 2.0 * kPi * i / sides;
            addPoint(shape, radius * std::cos(angle), radius * std::sin(angle), z);
        }
    }
    addRing(shape, 1, sides);
    addRing(shape, sides + 1, sides);
    // Uprights are drawn only from odd points, so 32 sides give 16 of them and 12 sides give 6.
    for (int i = 1; i <= sides; i += 2) shape.lines.emplace_back(i, i + sides);
    return shape;
}

Shape globeShape(double radius, int meridians, int parallels)
{
    Shape shape{"globe" + std::to_string(meridians) + "x" + std::to_string(parallels), {}, {}};
    const int north = addPoint(shape, 0, 0, radius);
    const int south = addPoint(shape, 0, 0, -radius);
    // Rings of latitude, each meridians points round.
    for (int ring = 1; ring <= parallels; ++ring) {
        // The parallels split 180 degrees into parallels + 1 equal steps. With 5 parallels the
        // rings sit at 60, 30, 0, -30 and -60 degrees.
        const double latitude = kPi / 2 - kPi * ring / (parallels + 1);
        const int first = static_cast<int>(shape.points.size()) + 1;
        for (int i = 0; i < meridians; ++i) {
            const double longitude = 2.0 * kPi * i / meridians;
            addPoint(shape, radius * std::cos(latitude) * std::cos(longitude),
                     radius * std::cos(latitude) * std::sin(longitude), radius * std::sin(latitude));
        }
        addRing(shape, first, meridians);
    }
    for (int i = 0; i < meridians; ++i) {
        int previous = north;
        for (int ring = 0; ring < parallels; ++ring) {
            // The poles are points 1 and 2, so ring r, counted from 0, starts at point 3 + r *
            // meridians. Here i picks the same longitude on every ring.
            const int current = 3 + ring * meridians + i;
            shape.lines.emplace_back(previous, current);
            previous = current;
        }
        shape.lines.emplace_back(previous, south);
    }
    return shape;
}

Shape gridShape(double half, int cells)
{
    Shape shape{"grid" + std::to_string(cells), {}, {}};
    for (int i = 0; i <= cells; ++i) {
        // There are cells + 1 lines in each direction. gridShape(600, 16) spaces them 75 apart: 34
        // lines joining 68 points.
        const double along = -half + 2.0 * half * i / cells;
        const int a = addPoint(shape, along, -half, 0);
        const int b = addPoint(shape, along, half, 0);
        shape.lines.emplace_back(a, b);
        const int c = addPoint(shape, -half, along, 0);
        const int d = addPoint(shape, half, along, 0);
        shape.lines.emplace_back(c, d);
    }
    return shape;
}

std::unique_ptr<obj3d> ShapeShelf::open(const Shape& shape, int colour, std::string& error) const
{
    Real6Writer writer;
    // The layout is the point count, then x, y and z for each point, then the line count, then
    // both 1-based end numbers of each line. The counts are written as reals, like the
    // coordinates.
    writer.write(static_cast<double>(shape.points.size()));
    for (const point3d& point : shape.points) {
        writer.write(point.x);
        writer.write(point.y);
        writer.write(point.z);
    }
    writer.write(static_cast<double>(shape.lines.size()));
    for (const auto& [from, to] : shape.lines) {
        writer.write(from);
        writer.write(to);
    }
    // The file name comes from the shape's name alone, so every cube, whatever its size, is
    // written to cube.3d2 just before it is read.
    const std::string fileName = m_folder + "/" + shape.name + ".3d2";
    if (writer.result() != dos::kIoOk || dos::writeWholeFile(fileName, writer.bytes()) != dos::kIoOk) {
        error = "cannot write the model " + fileName;
        return nullptr;
    }
    auto object = std::make_unique<obj3d>(fileName, point3d{}, static_cast<std::int16_t>(colour));
    // The file is read back at once through obj3d's own loader, so a bad model shows here as an
    // I/O result rather than while drawing.
    if (const dos::IoResult result = object->load(); result != dos::kIoOk) {
        error = "cannot read the model " + fileName + " back (I/O result " + std::to_string(result) + ")";
        return nullptr;
    }
    return object;
}

}  // namespace orvex::pictures
