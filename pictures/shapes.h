// The wireframe models the pictures are made of. Each model is written as an
// object file and read back through the toolkit, so the pictures show the
// objects exactly as the toolkit loads, moves and projects them.
#pragma once

#include "orvex/rt_obj.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvex::pictures {

/// Points, z up, and lines between point numbers counted from 1.
struct Shape {
    std::string name;
    std::vector<point3d> points;
    std::vector<std::pair<int, int>> lines;
};

Shape cubeShape(double half);
/// Square base on z = -half, apex on z = +half.
Shape pyramidShape(double half);
Shape octahedronShape(double half);
/// Upright, sides polygons of sides corners.
Shape cylinderShape(double radius, double halfHeight, int sides);
/// Meridians and parallels; poles on the z axis.
Shape globeShape(double radius, int meridians, int parallels);
/// A square grid in the x-y plane, cells lines per side.
Shape gridShape(double half, int cells);

/// Writes models into a folder of object files and opens them as objects.
class ShapeShelf {
public:
    explicit ShapeShelf(std::string folder) : m_folder(std::move(folder)) {}

    /// The loaded object in colour number colour; null with error set when the
    /// file cannot be written or read back.
    std::unique_ptr<obj3d> open(const Shape& shape, int colour, std::string& error) const;

private:
    std::string m_folder;
};

}  // namespace orvex::pictures
